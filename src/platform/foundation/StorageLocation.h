#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace tarnwick::platform {

// Where the checkout's lasting state (user defaults, key store) lives: a folder the host chooses,
// by default the application's data folder of the user. Memory-only keeps nothing between runs
// (unit tests). A change applies to the stores opened after it; stores already handed out keep
// their place.
class StorageLocation {
public:
    // The folder, or nothing when memory-only.
    static std::optional<std::filesystem::path> folder();
    static void setFolder(std::filesystem::path folder);
    static void setMemoryOnly();
    // Back to the application's data folder.
    static void reset();

    // The file `fileName` in the folder, or nothing when memory-only.
    static std::optional<std::filesystem::path> file(const std::string& fileName);

    // The process-wide store of type T for the current location: built from `file(fileName)` on
    // first use and again after every change of the location.
    template <class T> static std::shared_ptr<T> shared(const std::string& fileName);

private:
    static std::uint64_t generation();
};

template <class T> std::shared_ptr<T> StorageLocation::shared(const std::string& fileName)
{
    static std::mutex mutex;
    static std::shared_ptr<T> store;
    static std::uint64_t openedIn = 0;
    std::lock_guard lock(mutex);
    const auto current = generation();
    if (!store || openedIn != current) {
        store = std::make_shared<T>(file(fileName));
        openedIn = current;
    }
    return store;
}

} // namespace tarnwick::platform
