/*
 * Keeps settings as one JSON object in memory, which answers every read, and mirrors it to an
 * optional file. The constructor loads that file once; later edits go through a single routine
 * that changes the object and rewrites the file under one mutex. Typed getters copy the stored
 * value out under the same mutex, then check its JSON type, so a mismatch yields nothing rather
 * than an exception.
 */
#include "platform/foundation/UserDefaults.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/StorageLocation.h"

#include <nlohmann/json.hpp>

#include <functional>

namespace tarnwick::platform {

namespace {
using Json = nlohmann::ordered_json;
} // namespace

struct UserDefaults::Private {
    std::optional<std::filesystem::path> file;
    mutable std::mutex mutex;
    Json values = Json::object();
    bool saved = true;

    // Takes no lock, since only the constructor calls it. Parsing with exceptions off turns
    // malformed text into a discarded value, which is no object, so `values` stays empty.
    void load()
    {
        const auto text = file ? AtomicFile::read(*file) : std::nullopt;
        if (!text) {
            return;
        }
        auto parsed = Json::parse(*text, nullptr, false);
        if (parsed.is_object()) {
            values = std::move(parsed);
        }
    }

    // Editing and writing share one lock, so files are written in the order of the edits. `edit`
    // must not call back into a method that locks: the mutex is not recursive.
    void change(const std::function<void(Json&)>& edit)
    {
        std::lock_guard lock(mutex);
        edit(values);
        // Without a file, a change counts as saved. Ill-formed UTF-8 in a string would make a
        // strict dump throw; here the file gets replacement characters while memory keeps the
        // original bytes.
        saved = !file || AtomicFile::write(*file, values.dump(2, ' ', false, Json::error_handler_t::replace));
    }

    std::optional<Json> value(const std::string& key) const
    {
        std::lock_guard lock(mutex);
        const auto found = values.find(key);
        if (found == values.end()) {
            return std::nullopt;
        }
        return *found;
    }
};

std::shared_ptr<UserDefaults> UserDefaults::standard()
{
    return StorageLocation::shared<UserDefaults>("UserDefaults.json");
}

UserDefaults::UserDefaults(std::optional<std::filesystem::path> file)
    : d(std::make_unique<Private>())
{
    d->file = std::move(file);
    d->load();
}

UserDefaults::~UserDefaults() = default;

void UserDefaults::setString(const std::string& key, const std::string& value)
{
    d->change([&](Json& values) { values[key] = value; });
}

void UserDefaults::setBool(const std::string& key, bool value)
{
    d->change([&](Json& values) { values[key] = value; });
}

void UserDefaults::setInteger(const std::string& key, std::int64_t value)
{
    d->change([&](Json& values) { values[key] = value; });
}

void UserDefaults::setDouble(const std::string& key, double value)
{
    d->change([&](Json& values) { values[key] = value; });
}

void UserDefaults::removeObject(const std::string& key)
{
    // Spares a file rewrite when the key is absent. The lock is released before `change` takes it
    // again; if the key vanishes in between, the erase does nothing.
    if (contains(key)) {
        d->change([&](Json& values) { values.erase(key); });
    }
}

bool UserDefaults::contains(const std::string& key) const
{
    std::lock_guard lock(d->mutex);
    return d->values.contains(key);
}

std::optional<std::string> UserDefaults::string(const std::string& key) const
{
    const auto stored = d->value(key);
    if (!stored || !stored->is_string()) {
        return std::nullopt;
    }
    return stored->get<std::string>();
}

std::optional<bool> UserDefaults::boolean(const std::string& key) const
{
    const auto stored = d->value(key);
    if (!stored || !stored->is_boolean()) {
        return std::nullopt;
    }
    return stored->get<bool>();
}

std::optional<std::int64_t> UserDefaults::integer(const std::string& key) const
{
    const auto stored = d->value(key);
    // Read directly because a detour through double would round large values: 9007199254740993
    // would become 9007199254740992.
    if (stored && stored->is_number_integer()) {
        return stored->get<std::int64_t>();
    }
    const auto value = number(key);
    // Truncates toward zero; a value outside the integer range has no integer form.
    constexpr double limit = 9223372036854775808.0; // 2^63
    // The negated test also rejects NaN, which fails both comparisons. -2^63 passes, 2^63 does
    // not.
    if (!value || !(*value >= -limit && *value < limit)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(*value);
}

std::optional<double> UserDefaults::number(const std::string& key) const
{
    const auto stored = d->value(key);
    if (stored && stored->is_boolean()) {
        return stored->get<bool>() ? 1.0 : 0.0;
    }
    if (!stored || !stored->is_number()) {
        return std::nullopt;
    }
    return stored->get<double>();
}

bool UserDefaults::lastSaveSucceeded() const
{
    std::lock_guard lock(d->mutex);
    return d->saved;
}

} // namespace tarnwick::platform
