/*
 * Resolves names inside a temporary directory and writes files there, handing back paths as plain
 * strings.
 */
#include "platform/testing/ScratchFolder.h"

#include <fstream>

namespace tarnwick::platform::testing {

std::string ScratchFolder::path() const { return folder_.path().toStdString(); }

std::string ScratchFolder::path(const std::string& name) const
{
    return folder_.filePath(QString::fromStdString(name)).toStdString();
}

std::string ScratchFolder::write(const std::string& name, const std::string& text) const
{
    const auto written = path(name);
    // The stream is a temporary, so the file is closed before its path is returned.
    std::ofstream(written) << text;
    return written;
}

} // namespace tarnwick::platform::testing
