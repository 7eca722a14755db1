/*
 * Hands the text's bytes to RSAUtils and returns the result as Base64; a missing key and a failed
 * encryption take the same path to the empty text.
 */
#include "checkout/host/FieldEncryption.h"

#include "checkout/host/Base64.h"
#include "checkout/host/Logger.h"
#include "checkout/host/RSAUtils.h"
#include "paywithtarnwick/CheckoutSettings.h"

namespace tarnwick {

std::string FieldEncryption::rsaEncryption(const std::string& text, const std::optional<std::string>& publicKey,
    FailureNote note)
{
    std::optional<RSAUtils::Bytes> cipher;
    if (publicKey) {
        cipher = RSAUtils::encryptWithRSAPublicKey(
            RSAUtils::Bytes(text.begin(), text.end()), *publicKey, CheckoutSettings::current().keyTag);
    }
    // An empty text with a usable key gives zero bytes, which is a success, so no note is printed.
    if (!cipher) {
        if (note == FailureNote::Print)
            Logger::printLine("Error while encrypting");
        return {};
    }
    return Base64::encode(*cipher);
}

} // namespace tarnwick
