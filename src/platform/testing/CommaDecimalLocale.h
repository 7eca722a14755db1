#pragma once

#include <locale>
#include <string>

namespace tarnwick::platform::testing {

// While it lives, the process runs in a locale that writes numbers with a decimal comma (de_DE.UTF-8),
// for the C library and as the global C++ locale, as a host started in such a locale does once Qt has
// set the C locale from the environment; both are put back when it goes.
//
//     const CommaDecimalLocale comma;
//     if (!comma.isSet())
//         GTEST_SKIP() << comma.whyNot();
class CommaDecimalLocale {
public:
    static constexpr const char* name = "de_DE.UTF-8";

    CommaDecimalLocale();
    ~CommaDecimalLocale();
    CommaDecimalLocale(const CommaDecimalLocale&) = delete;
    CommaDecimalLocale& operator=(const CommaDecimalLocale&) = delete;

    // False when the machine has no such locale generated; nothing was changed then.
    bool isSet() const { return set_; }
    // Why it is not set, and how to generate it.
    std::string whyNot() const;

private:
    bool set_ = false;
    std::string savedC_;
    std::locale savedCpp_;
};

} // namespace tarnwick::platform::testing
