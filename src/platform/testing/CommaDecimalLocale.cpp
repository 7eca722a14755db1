#include "platform/testing/CommaDecimalLocale.h"

#include <clocale>
#include <stdexcept>

namespace tarnwick::platform::testing {

CommaDecimalLocale::CommaDecimalLocale()
{
    // The C locale's name may be a list of categories; it is copied before anything changes it.
    const char* current = std::setlocale(LC_ALL, nullptr);
    savedC_ = current ? current : "C";
    try {
        savedCpp_ = std::locale::global(std::locale(name));
    } catch (const std::runtime_error&) {
        return;
    }
    std::setlocale(LC_ALL, name);
    set_ = true;
}

CommaDecimalLocale::~CommaDecimalLocale()
{
    if (!set_)
        return;
    // The C++ locale first: making a named locale global also sets the C locale, which comes back after.
    std::locale::global(savedCpp_);
    std::setlocale(LC_ALL, savedC_.c_str());
}

std::string CommaDecimalLocale::whyNot() const
{
    return std::string("the locale ") + name
        + " is not generated on this machine (scripts/install-deps.sh generates it, as make test does)";
}

} // namespace tarnwick::platform::testing
