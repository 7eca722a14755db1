#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::sandbox {

// The gateway's RSA key pair for card fields: the public half goes to the client in every session
// reply, the private half decrypts what the client encrypted. Made fresh at every start.
class GatewayKeyPair {
public:
    explicit GatewayKeyPair(int bits = 2048);
    ~GatewayKeyPair();
    GatewayKeyPair(const GatewayKeyPair&) = delete;
    GatewayKeyPair& operator=(const GatewayKeyPair&) = delete;

    // Base64 (no line breaks) of the DER SubjectPublicKeyInfo: the session reply's "public_key".
    std::string publicKeyBase64() const;
    // The private key as PKCS#8 PEM, for tools that decrypt on their own.
    std::string privateKeyPem() const;

    // Decrypts base64 text made of PKCS#1 v1.5 blocks of the key's size, joined; nothing when the
    // text is not base64, a block is short or a block does not decrypt.
    std::optional<std::string> decryptBase64(const std::string& cipherText) const;
    std::optional<std::string> decrypt(const std::vector<std::uint8_t>& cipher) const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace tarnwick::sandbox
