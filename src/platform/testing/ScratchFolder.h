#pragma once

#include <QTemporaryDir>

#include <string>

namespace tarnwick::platform::testing {

// A folder of a test's own for the files it hands to the code under test, removed with it.
class ScratchFolder {
public:
    std::string path() const;
    // Where `name` stands in the folder, whether or not it was written.
    std::string path(const std::string& name) const;
    // Writes `text` as `name` in the folder; its path.
    std::string write(const std::string& name, const std::string& text) const;

private:
    QTemporaryDir folder_;
};

} // namespace tarnwick::platform::testing
