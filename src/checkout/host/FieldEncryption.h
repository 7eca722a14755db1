#pragma once

#include <optional>
#include <string>

namespace tarnwick {

// The encryption of one form field with the session's public key, shared by the card, saved-card
// and discount screens (each screen's rsaEncryption(text:) calls it with its own publicKey).
class FieldEncryption {
public:
    // Whether a failure writes the console note "Error while encrypting" (card entry stays silent).
    enum class FailureNote { Print, Silent };

    // Base64 of the text's UTF-8 bytes encrypted under `publicKey` with the configured key tag;
    // the empty text when there is no key or the encryption fails. Never logs the text.
    static std::string rsaEncryption(const std::string& text, const std::optional<std::string>& publicKey,
        FailureNote note = FailureNote::Print);
};

} // namespace tarnwick
