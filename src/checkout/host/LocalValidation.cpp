/*
 * Tests texts against patterns that are each built once, on the first call, and then shared; the
 * network test goes straight to the platform.
 */
#include "checkout/host/LocalValidation.h"

#include "platform/foundation/RegexPredicate.h"
#include "platform/net/Reachability.h"

namespace tarnwick {

bool LocalValidation::isValidEmail(const std::string& testEmail)
{
    // Narrower than Payment::validateEmail(), which takes up to 64 letters at the end: an address
    // ending in ".museum" passes there and fails here.
    static const platform::RegexPredicate pattern("[A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\\.[A-Za-z]{2,4}");
    return pattern.evaluate(testEmail);
}

bool LocalValidation::isValidPan(const std::string& testEmail)
{
    static const platform::RegexPredicate pattern("[A-Z]{5}[0-9]{4}[A-Z]{1}");
    return pattern.evaluate(testEmail);
}

bool LocalValidation::isConnectedToNetwork() { return platform::Reachability::isConnectedToNetwork(); }

bool LocalValidation::isValidPassword(const std::string& password) const
{
    // The two lookaheads demand a letter and a digit, and the final class bars everything else:
    // "abcdefg1" passes, "abcdef-1" fails.
    static const platform::RegexPredicate pattern("^(?=.*[A-Za-z])(?=.*\\d)[A-Za-z\\d]{8,}$");
    return pattern.evaluate(password);
}

} // namespace tarnwick
