/*
 * Builds the hash a session start has to carry and checks a posted hash against it. One field list
 * fixes the order in which the values are joined, the digest is spelled in lower-case hex, and the
 * comparison brings the posted text to that spelling first.
 */
#include "MerchantHash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>

namespace tarnwick::sandbox {

const std::vector<std::string>& MerchantHash::fieldOrder()
{
    static const std::vector<std::string> order { "key", "txnid", "amount", "productinfo", "firstname", "email",
        "phone", "udf1", "udf2", "udf3", "udf4", "udf5", "udf6", "udf7", "udf8", "udf9", "udf10" };
    return order;
}

std::string MerchantHash::compute(const std::map<std::string, std::string>& fields, const std::string& salt)
{
    std::string text;
    for (const auto& name : fieldOrder()) {
        const auto found = fields.find(name);
        // An absent field still gets its separator, so key "K" without a txnid starts "K||" and
        // later values keep their places.
        text += found == fields.end() ? std::string() : found->second;
        text += '|';
    }
    text += salt;
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha512(), nullptr);
    // The joined text ends in the salt, so it is overwritten before its memory is released.
    OPENSSL_cleanse(text.data(), text.size());
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += hex[digest[i] >> 4];
        out += hex[digest[i] & 0x0f];
    }
    return out;
}

bool MerchantHash::matches(const std::string& posted, const std::string& expected)
{
    std::string lower = posted;
    std::transform(lower.begin(), lower.end(), lower.begin(),
        [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Sizes come first because CRYPTO_memcmp reads the same number of bytes from both buffers.
    return lower.size() == expected.size() && CRYPTO_memcmp(lower.data(), expected.data(), lower.size()) == 0;
}

} // namespace tarnwick::sandbox
