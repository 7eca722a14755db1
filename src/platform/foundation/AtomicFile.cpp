/*
 * Loads a whole file into a string, and replaces a file through a uniquely named temporary one.
 * The write keeps a fixed order: fill, sync, close, then rename over the target, so the target's
 * name is never given to partly written contents.
 */
#include "platform/foundation/AtomicFile.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace tarnwick::platform {

namespace {
// ::write may accept fewer bytes than offered, so the loop resumes at `done`; empty contents
// succeed without a call.
bool writeAll(int fd, const std::string& contents)
{
    std::size_t done = 0;
    while (done < contents.size()) {
        const auto n = ::write(fd, contents.data() + done, contents.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}
} // namespace

std::optional<std::string> AtomicFile::read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string contents { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    if (in.bad()) {
        return std::nullopt;
    }
    return contents;
}

bool AtomicFile::write(const std::filesystem::path& path, const std::string& contents)
{
    std::error_code error;
    // A failure here is not reported at once: mkstemp fails next if the folder is absent.
    std::filesystem::create_directories(path.parent_path(), error);
    std::string temporary = path.string() + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data()); // created with mode 0600
    if (fd < 0) {
        return false;
    }
    const bool written = writeAll(fd, contents) && ::fsync(fd) == 0;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

} // namespace tarnwick::platform
