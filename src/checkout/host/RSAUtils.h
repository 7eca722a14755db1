#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnwick {

// RSA encryption of card fields with the gateway's public key (PKCS#1 v1.5, blocks of the key's
// size). The key arrives as base64 of a DER SubjectPublicKeyInfo; it is kept in the key store under
// the caller's tag followed by "-" and a hash of the key text, so a key is imported once and found
// again in later checkouts and later runs.
class RSAUtils {
public:
    using Bytes = std::vector<std::uint8_t>;
    enum class Padding { None = 0, PKCS1 = 1 };

    struct Config {
        // While true, a key's item tag carries the hash of the key text; while false, the tag alone.
        static inline bool useKeyHashes = true;
    };

    // A public key ready to encrypt with.
    class Key;
    using KeyRef = std::shared_ptr<const Key>;

    // Finds or imports the key, then encrypts. Nothing when the key cannot be imported or found, or a
    // block fails; empty input gives empty output.
    static std::optional<Bytes> encryptWithRSAPublicKey(const Bytes& data, const std::string& pubkeyBase64,
        const std::string& keychainTag);

    static KeyRef getRSAKeyFromKeychain(const std::string& tag);
    // Decodes the key text (strict base64) and imports it under `tagName`, replacing what was there.
    static KeyRef addRSAPublicKey(const std::string& key, const std::string& tagName);
    static void deleteRSAKeyFromKeychain(const std::string& tag);
    // Encrypts in chunks of (block size - 11) bytes, each into one whole block.
    static std::optional<Bytes> encryptWithRSAKey(const Bytes& data, const Key& key, Padding padding);

    // The item tag of a key text: `keychainTag`, then (while hashing) "-" and keyHash as signed decimal.
    static std::string itemTag(const std::string& keychainTag, std::string_view keyText);
    // FNV-1a 64 of the key text's bytes, read as a signed number: the same in every run.
    static std::int64_t keyHash(std::string_view keyText);

private:
    static KeyRef addRSAPublicKey(const Bytes& pubkey, const std::string& tagName);
    static std::optional<Bytes> stripPublicKeyHeader(const Bytes& d);
};

} // namespace tarnwick
