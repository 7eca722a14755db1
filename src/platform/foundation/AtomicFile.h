#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace tarnwick::platform {

// Whole-file reads and writes for the lasting stores. A write goes to a new file beside the target
// and is renamed over it, so a crash leaves the old contents or the new ones, never a mix. Files
// are readable and writable by their owner only.
class AtomicFile {
public:
    // The contents, or nothing when the file does not exist or cannot be read.
    static std::optional<std::string> read(const std::filesystem::path& path);
    // Creates missing folders; false when the file could not be written.
    static bool write(const std::filesystem::path& path, const std::string& contents);
};

} // namespace tarnwick::platform
