/*
 * Keeps one process-wide choice of storage place: a set folder, the application's data folder, or
 * memory only. The setters all go through change, which replaces the choice and raises a
 * generation number under one lock. The shared template compares that number with the one its
 * store was opened in to decide whether to build a new store.
 */
#include "platform/foundation/StorageLocation.h"

#include <QStandardPaths>

namespace tarnwick::platform {

namespace {
struct Setting {
    std::mutex mutex;
    bool memoryOnly = false;
    std::optional<std::filesystem::path> folder; // nothing: the application's data folder
    std::uint64_t generation = 1;
};

Setting& setting()
{
    static Setting instance;
    return instance;
}

void change(bool memoryOnly, std::optional<std::filesystem::path> folder)
{
    auto& s = setting();
    std::lock_guard lock(s.mutex);
    s.memoryOnly = memoryOnly;
    s.folder = std::move(folder);
    // Raised even when the same place is set again, so that also makes shared open a new store.
    ++s.generation;
}

std::filesystem::path applicationDataFolder()
{
    return std::filesystem::path(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation).toStdString());
}
} // namespace

std::optional<std::filesystem::path> StorageLocation::folder()
{
    auto& s = setting();
    std::lock_guard lock(s.mutex);
    if (s.memoryOnly) {
        return std::nullopt;
    }
    return s.folder ? *s.folder : applicationDataFolder();
}

void StorageLocation::setFolder(std::filesystem::path folder)
{
    change(false, std::move(folder));
}

void StorageLocation::setMemoryOnly()
{
    change(true, std::nullopt);
}

void StorageLocation::reset()
{
    change(false, std::nullopt);
}

std::optional<std::filesystem::path> StorageLocation::file(const std::string& fileName)
{
    // Takes no lock here, because folder locks the same non-recursive mutex.
    auto place = folder();
    if (!place) {
        return std::nullopt;
    }
    return *place / fileName;
}

std::uint64_t StorageLocation::generation()
{
    auto& s = setting();
    std::lock_guard lock(s.mutex);
    // shared reads this number before it asks for the file. If the location changes in between,
    // the older number is recorded and the next call opens the store again.
    return s.generation;
}

} // namespace tarnwick::platform
