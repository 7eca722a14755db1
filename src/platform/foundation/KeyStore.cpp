/*
 * Holds key items in a vector and mirrors all but the private keys to a JSON file. The constructor
 * loads the file once; after that, add and remove copy the vector, change the copy and hand it to
 * commit, which writes the file before it swaps the copy in. One mutex covers the items and the
 * test counters, and the public methods take it themselves, so the helpers in Private must not
 * lock it again. Without a file the same path runs and saving simply succeeds.
 */
#include "platform/foundation/KeyStore.h"

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/StorageLocation.h"

#include <QByteArray>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <mutex>
#include <vector>

namespace tarnwick::platform {

namespace {
using Json = nlohmann::json;

bool matches(const KeyStore::Item& item, const KeyStore::Query& query)
{
    return item.itemClass == query.itemClass && item.keyType == query.keyType
        && item.applicationTag == query.applicationTag;
}

bool sameIdentity(const KeyStore::Item& a, const KeyStore::Item& b)
{
    // Unlike matches, this also compares the key class, so a public and a private key may share
    // one tag while a second public key under that tag is a duplicate.
    return a.itemClass == b.itemClass && a.keyType == b.keyType && a.applicationTag == b.applicationTag
        && a.keyClass == b.keyClass;
}

bool isPersisted(const KeyStore::Item& item)
{
    return item.keyClass != KeyStore::keyClassPrivate;
}

std::string toBase64(const std::string& bytes)
{
    // Tags and key data may hold arbitrary bytes, which a JSON string cannot, hence Base64.
    // fromRawData does not copy, which is fine here because the bytes are encoded before the
    // expression ends.
    return QByteArray::fromRawData(bytes.data(), static_cast<qsizetype>(bytes.size())).toBase64().toStdString();
}

std::string fromBase64(const std::string& text)
{
    return QByteArray::fromBase64(QByteArray::fromStdString(text)).toStdString();
}

Json toJson(const KeyStore::Item& item)
{
    return { { "class", item.itemClass }, { "keyType", item.keyType }, { "tag", toBase64(item.applicationTag) },
        { "keyClass", item.keyClass }, { "data", toBase64(item.valueData) } };
}

std::optional<KeyStore::Item> fromJson(const Json& entry)
{
    const char* fields[] = { "class", "keyType", "tag", "keyClass", "data" };
    const bool complete = entry.is_object() && std::all_of(std::begin(fields), std::end(fields), [&](const char* f) {
        // The order matters: reading a missing member of a const object is undefined, so contains
        // has to come first, and is_object before both.
        return entry.contains(f) && entry[f].is_string();
    });
    if (!complete) {
        return std::nullopt;
    }
    const auto text = [&](const char* field) { return entry[field].get<std::string>(); };
    return KeyStore::Item { text("class"), text("keyType"), fromBase64(text("tag")), text("keyClass"),
        fromBase64(text("data")) };
}
} // namespace

struct KeyStore::Private {
    std::optional<std::filesystem::path> file;
    mutable std::mutex mutex;
    std::vector<Item> items;
    int adds = 0;
    int failuresLeft = 0;
    int failureStatus = success;

    void load()
    {
        const auto text = file ? AtomicFile::read(*file) : std::nullopt;
        // With exceptions turned off a malformed text gives a discarded value, which is not an
        // array, so it ends at the same early return as a missing file.
        const auto parsed = text ? Json::parse(*text, nullptr, false) : Json();
        if (!parsed.is_array()) {
            return;
        }
        for (const auto& entry : parsed) {
            // An entry with a missing or non-text field is skipped alone; the others still load.
            if (auto item = fromJson(entry)) {
                items.push_back(std::move(*item));
            }
        }
    }

    bool save(const std::vector<Item>& candidate) const
    {
        if (!file) {
            return true;
        }
        // Starting from an array makes an empty list come out as [] rather than null.
        Json entries = Json::array();
        for (const auto& item : candidate) {
            if (isPersisted(item)) {
                entries.push_back(toJson(item));
            }
        }
        // The replace handler turns invalid UTF-8 in the plain text fields into U+FFFD; the
        // default handler would throw here.
        return AtomicFile::write(*file, entries.dump(2, ' ', false, Json::error_handler_t::replace));
    }

    // Applies a change only once it is on disk, so memory and file never disagree.
    int commit(std::vector<Item> candidate)
    {
        // Expects the caller to hold the mutex from copying the items until this returns, or a
        // change made in between would be overwritten.
        if (!save(candidate)) {
            return writeFailed;
        }
        items = std::move(candidate);
        return success;
    }
};

std::shared_ptr<KeyStore> KeyStore::standard()
{
    return StorageLocation::shared<KeyStore>("KeyStore.json");
}

KeyStore::KeyStore(std::optional<std::filesystem::path> file)
    : d(std::make_unique<Private>())
{
    d->file = std::move(file);
    d->load();
}

KeyStore::~KeyStore() = default;

int KeyStore::add(const Item& item)
{
    std::lock_guard lock(d->mutex);
    // Counted before any outcome is known, so forced failures and duplicates are included in
    // addCount.
    ++d->adds;
    if (d->failuresLeft > 0) {
        --d->failuresLeft;
        return d->failureStatus;
    }
    const bool present = std::any_of(d->items.begin(), d->items.end(),
        [&](const Item& stored) { return sameIdentity(stored, item); });
    if (present) {
        return duplicateItem;
    }
    auto candidate = d->items;
    candidate.push_back(item);
    return d->commit(std::move(candidate));
}

std::optional<KeyStore::Item> KeyStore::find(const Query& query) const
{
    std::lock_guard lock(d->mutex);
    // A query has no key class, so when a public and a private key share a tag, the one added
    // first is returned.
    const auto found = std::find_if(d->items.begin(), d->items.end(),
        [&](const Item& item) { return matches(item, query); });
    if (found == d->items.end()) {
        return std::nullopt;
    }
    return *found;
}

int KeyStore::remove(const Query& query)
{
    std::lock_guard lock(d->mutex);
    auto candidate = d->items;
    // Erasing from the copy leaves the stored items untouched if the write then fails.
    if (std::erase_if(candidate, [&](const Item& item) { return matches(item, query); }) == 0) {
        return itemNotFound;
    }
    return d->commit(std::move(candidate));
}

void KeyStore::failNextAdds(int status, int count)
{
    std::lock_guard lock(d->mutex);
    d->failureStatus = status;
    d->failuresLeft = count;
}

int KeyStore::addCount() const
{
    std::lock_guard lock(d->mutex);
    return d->adds;
}

} // namespace tarnwick::platform
