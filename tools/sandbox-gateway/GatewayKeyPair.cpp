/*
 * Generates an RSA key, exports both halves as text and decrypts what was encrypted with the
 * public half. Encrypted text is first decoded from base64, then split into blocks of the key's
 * size, whose plain texts are joined in order. Malformed or undecryptable input gives an empty
 * optional, while a failed key generation throws from the constructor.
 */
#include "GatewayKeyPair.h"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <stdexcept>

namespace tarnwick::sandbox {

namespace {

std::string base64Encode(const unsigned char* data, std::size_t length)
{
    // Three bytes make four characters, rounded up: 256 bytes give 344. `EVP_EncodeBlock` also
    // writes a closing NUL, which lands on the string's own terminator.
    std::string out(4 * ((length + 2) / 3), '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data, static_cast<int>(length));
    out.resize(static_cast<std::size_t>(written));
    return out;
}

std::optional<std::vector<std::uint8_t>> base64Decode(const std::string& text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    std::vector<std::uint8_t> out(3 * text.size() / 4);
    const int written = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
        static_cast<int>(text.size()));
    if (written < 0)
        return std::nullopt;
    // `EVP_DecodeBlock` counts padding as decoded zero bytes. For "TQ==" it reports 3, and taking
    // off the two signs leaves the one real byte. Without this the cipher's length would not match
    // the block size.
    std::size_t padding = 0;
    for (auto it = text.rbegin(); it != text.rend() && *it == '=' && padding < 2; ++it)
        ++padding;
    out.resize(static_cast<std::size_t>(written) - padding);
    return out;
}

} // namespace

struct GatewayKeyPair::Private {
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key { nullptr, EVP_PKEY_free };
};

GatewayKeyPair::GatewayKeyPair(int bits)
    : d(std::make_unique<Private>())
{
    d->key.reset(EVP_RSA_gen(static_cast<unsigned int>(bits)));
    if (!d->key)
        throw std::runtime_error("sandbox: cannot generate the RSA key pair");
}

// Defined here because destroying the `unique_ptr` needs the complete `Private`, which the header
// only declares.
GatewayKeyPair::~GatewayKeyPair() = default;

std::string GatewayKeyPair::publicKeyBase64() const
{
    // Starting from null makes `i2d_PUBKEY` allocate the buffer itself, so it must be released
    // with `OPENSSL_free`.
    unsigned char* der = nullptr;
    const int length = i2d_PUBKEY(d->key.get(), &der);
    std::string text = base64Encode(der, static_cast<std::size_t>(length));
    OPENSSL_free(der);
    return text;
}

std::string GatewayKeyPair::privateKeyPem() const
{
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    PEM_write_bio_PrivateKey(bio.get(), d->key.get(), nullptr, nullptr, 0, nullptr, nullptr);
    char* data = nullptr;
    // `data` points into memory the BIO owns, so the text is copied out before the BIO is freed.
    const long length = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, static_cast<std::size_t>(length));
}

std::optional<std::string> GatewayKeyPair::decryptBase64(const std::string& cipherText) const
{
    const auto cipher = base64Decode(cipherText);
    if (!cipher)
        return std::nullopt;
    return decrypt(*cipher);
}

std::optional<std::string> GatewayKeyPair::decrypt(const std::vector<std::uint8_t>& cipher) const
{
    const auto blockSize = static_cast<std::size_t>(EVP_PKEY_get_size(d->key.get()));
    // With a 2048-bit key a block is 256 bytes: 512 bytes are two blocks, 257 are refused.
    if (cipher.empty() || cipher.size() % blockSize != 0)
        return std::nullopt;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new(d->key.get(), nullptr),
        EVP_PKEY_CTX_free);
    if (EVP_PKEY_decrypt_init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0)
        return std::nullopt;
    std::string plain;
    std::vector<unsigned char> block(blockSize);
    for (std::size_t offset = 0; offset < cipher.size(); offset += blockSize) {
        // `length` goes in as the room available and comes out as the plain text's size, so it
        // must be reset for each block.
        std::size_t length = block.size();
        if (EVP_PKEY_decrypt(ctx.get(), block.data(), &length, cipher.data() + offset, blockSize) <= 0)
            return std::nullopt;
        plain.append(reinterpret_cast<const char*>(block.data()), length);
    }
    return plain;
}

} // namespace tarnwick::sandbox
