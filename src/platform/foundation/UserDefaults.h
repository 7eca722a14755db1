#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace tarnwick::platform {

// Small named settings that outlast the process: text, Boolean, integer and floating values under
// text keys, kept in one JSON file that every change rewrites in full. Without a file the values
// live in memory only. Thread-safe.
class UserDefaults {
public:
    // The process's defaults, in the current StorageLocation.
    static std::shared_ptr<UserDefaults> standard();

    // Loads `file` when it exists; an unreadable or malformed file starts empty.
    explicit UserDefaults(std::optional<std::filesystem::path> file);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    void setString(const std::string& key, const std::string& value);
    void setBool(const std::string& key, bool value);
    void setInteger(const std::string& key, std::int64_t value);
    void setDouble(const std::string& key, double value);
    // Removing a key that is not there does nothing.
    void removeObject(const std::string& key);

    bool contains(const std::string& key) const;
    // Each getter reads a value stored with the matching setter; the number getters also read each
    // other's values (integers truncate) and Booleans as 0 or 1. Anything else gives nothing.
    std::optional<std::string> string(const std::string& key) const;
    std::optional<bool> boolean(const std::string& key) const;
    std::optional<std::int64_t> integer(const std::string& key) const;
    std::optional<double> number(const std::string& key) const;

    // False when the last change could not be written to the file (the value is still kept).
    bool lastSaveSucceeded() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tarnwick::platform
