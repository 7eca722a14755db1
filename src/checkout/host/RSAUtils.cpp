/*
 * Encrypts bytes with a public key given as Base64 text, keeping the key in the platform's key
 * store so that later calls can skip decoding it. encryptWithRSAPublicKey() looks the key up by
 * tag and, on a miss, has addRSAPublicKey() decode it, strip its header, try it, store it and read
 * it back. encryptWithRSAKey() then works through the data block by block. Failures come back as
 * nothing or null.
 */
#include "checkout/host/RSAUtils.h"

#include "checkout/host/Base64.h"
#include "checkout/host/Logger.h"
#include "platform/foundation/KeyStore.h"

#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>
#include <array>

namespace tarnwick {

using platform::KeyStore;

class RSAUtils::Key {
public:
    // Takes ownership: the key is freed with this object, so the caller must not free it.
    explicit Key(EVP_PKEY* key)
        : key_(key, EVP_PKEY_free)
    {
    }
    EVP_PKEY* get() const { return key_.get(); }
    // For RSA this is the modulus length in bytes, 256 for a 2048-bit key.
    std::size_t blockSize() const { return static_cast<std::size_t>(EVP_PKEY_get_size(key_.get())); }

    // A key from PKCS#1 RSAPublicKey DER bytes; trailing bytes after the structure are ignored.
    static KeyRef fromPkcs1(const std::string& der)
    {
        // OpenSSL moves the pointer it is given, so it gets a local one.
        const auto* cursor = reinterpret_cast<const unsigned char*>(der.data());
        EVP_PKEY* key = d2i_PublicKey(EVP_PKEY_RSA, nullptr, &cursor, static_cast<long>(der.size()));
        return key ? std::make_shared<const Key>(key) : nullptr;
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
};

namespace {

constexpr std::size_t pkcs1Overhead = 11;

KeyStore::Query queryFor(const std::string& tag) { return { KeyStore::classKey, KeyStore::keyTypeRSA, tag }; }

// The AlgorithmIdentifier of rsaEncryption with NULL parameters.
constexpr std::array<std::uint8_t, 15> rsaAlgorithmIdentifier { 0x30, 0x0D, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7,
    0x0D, 0x01, 0x01, 0x01, 0x05, 0x00 };

// Position after a DER length that starts at `i`, or nothing when it runs past the end. The
// length's value is not needed: everything after the BIT STRING's first byte is the key.
std::optional<std::size_t> skipLength(const RSAUtils::Bytes& d, std::size_t i)
{
    if (i >= d.size())
        return std::nullopt;
    // Up to 0x80 the length is one byte; above that, the low bits count the bytes that follow.
    // With i = 1 and d[1] = 0x82 the result is 4. It may equal the size, so callers test it before
    // reading there.
    const std::size_t next = d[i] <= 0x80 ? i + 1 : i + 1 + (d[i] - 0x80U);
    if (next > d.size())
        return std::nullopt;
    return next;
}

} // namespace

std::optional<RSAUtils::Bytes> RSAUtils::encryptWithRSAPublicKey(const Bytes& data, const std::string& pubkeyBase64,
    const std::string& keychainTag)
{
    const std::string tag = itemTag(keychainTag, pubkeyBase64);
    // A stored item that cannot be parsed also comes back null, and the call below then replaces
    // it.
    KeyRef key = getRSAKeyFromKeychain(tag);
    if (!key)
        key = addRSAPublicKey(pubkeyBase64, tag);
    if (!key)
        return std::nullopt;
    return encryptWithRSAKey(data, *key, Padding::PKCS1);
}

RSAUtils::KeyRef RSAUtils::getRSAKeyFromKeychain(const std::string& tag)
{
    const auto item = KeyStore::standard()->find(queryFor(tag));
    if (!item)
        return nullptr;
    return Key::fromPkcs1(item->valueData);
}

RSAUtils::KeyRef RSAUtils::addRSAPublicKey(const std::string& key, const std::string& tagName)
{
    const auto bytes = Base64::decode(key);
    if (!bytes)
        return nullptr;
    return addRSAPublicKey(*bytes, tagName);
}

RSAUtils::KeyRef RSAUtils::addRSAPublicKey(const Bytes& pubkey, const std::string& tagName)
{
    // The old item goes before the new bytes are checked, so a rejected key does not leave an
    // earlier one in use.
    deleteRSAKeyFromKeychain(tagName);
    const auto stripped = stripPublicKeyHeader(pubkey);
    if (!stripped)
        return nullptr;
    const std::string der(stripped->begin(), stripped->end());
    // A key that cannot be read would be stored only to fail at every later lookup.
    if (!Key::fromPkcs1(der))
        return nullptr;
    const int status = KeyStore::standard()->add(
        KeyStore::Item { KeyStore::classKey, KeyStore::keyTypeRSA, tagName, KeyStore::keyClassPublic, der });
    // A duplicate counts as stored; the lookup below returns what the store holds under the tag.
    if (status != KeyStore::success && status != KeyStore::duplicateItem)
        return nullptr;
    return getRSAKeyFromKeychain(tagName);
}

void RSAUtils::deleteRSAKeyFromKeychain(const std::string& tag) { KeyStore::standard()->remove(queryFor(tag)); }

std::optional<RSAUtils::Bytes> RSAUtils::encryptWithRSAKey(const Bytes& data, const Key& key, Padding padding)
{
    const std::size_t blockSize = key.blockSize();
    if (data.empty())
        return Bytes {};
    if (blockSize <= pkcs1Overhead)
        return std::nullopt;
    // PKCS#1 v1.5 padding needs at least 11 bytes, so a 256-byte block holds 245: 300 bytes go as
    // 245 and 55 and come out as 512.
    const std::size_t chunkSize = blockSize - pkcs1Overhead;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(key.get(), nullptr),
        EVP_PKEY_CTX_free);
    const int opensslPadding = padding == Padding::PKCS1 ? RSA_PKCS1_PADDING : RSA_NO_PADDING;
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), opensslPadding) <= 0)
        return std::nullopt;
    Bytes out;
    out.reserve((data.size() + chunkSize - 1) / chunkSize * blockSize);
    Bytes block(blockSize);
    for (std::size_t start = 0; start < data.size(); start += chunkSize) {
        const std::size_t length = std::min(chunkSize, data.size() - start);
        // Capacity on the way in, bytes written on the way out, so it is set anew for each block.
        std::size_t written = block.size();
        const int status = EVP_PKEY_encrypt(ctx.get(), block.data(), &written, data.data() + start, length);
        if (status <= 0) {
            Logger::printLine("Error while ecrypting: " + std::to_string(status));
            return std::nullopt;
        }
        out.insert(out.end(), block.begin(), block.end());
    }
    return out;
}

// The hash of the key text keeps a changed public key from picking up the item of an earlier one.
std::string RSAUtils::itemTag(const std::string& keychainTag, std::string_view keyText)
{
    if (!Config::useKeyHashes)
        return keychainTag;
    return keychainTag + "-" + std::to_string(keyHash(keyText));
}

// This is 64-bit FNV-1a. The result becomes part of a stored item's tag, so a different algorithm
// would no longer find items stored before; std::hash makes no promise across runs.
std::int64_t RSAUtils::keyHash(std::string_view keyText)
{
    std::uint64_t hash = 0xcbf29ce484222325ULL;
    for (const unsigned char c : keyText) {
        hash ^= c;
        hash *= 0x100000001b3ULL;
    }
    return static_cast<std::int64_t>(hash);
}

// Returns the PKCS#1 key inside a SubjectPublicKeyInfo structure. For a usual 2048-bit key the
// first length ends at 4, the identifier at 19 and the second length at 23, and the key starts at
// 24. Bare PKCS#1 bytes give nothing, since they lack the identifier.
std::optional<RSAUtils::Bytes> RSAUtils::stripPublicKeyHeader(const Bytes& d)
{
    if (d.empty() || d[0] != 0x30)
        return std::nullopt;
    auto i = skipLength(d, 1);
    if (!i || *i + rsaAlgorithmIdentifier.size() > d.size()
        || !std::equal(rsaAlgorithmIdentifier.begin(), rsaAlgorithmIdentifier.end(), d.begin() + static_cast<long>(*i)))
        return std::nullopt;
    std::size_t position = *i + rsaAlgorithmIdentifier.size();
    if (position >= d.size() || d[position] != 0x03)
        return std::nullopt;
    i = skipLength(d, position + 1);
    // In a BIT STRING this byte counts unused bits, and a key made of whole bytes has none.
    if (!i || *i >= d.size() || d[*i] != 0x00)
        return std::nullopt;
    return Bytes(d.begin() + static_cast<long>(*i) + 1, d.end());
}

} // namespace tarnwick
