// The gateway's public key as the card fields' encryption imports it: base64 text of a DER
// SubjectPublicKeyInfo. The first byte chooses whether the rest is that text itself or the DER bytes
// (then encoded here), so both the base64 reader and the DER reader are explored.
#include "checkout/host/Base64.h"
#include "checkout/host/RSAUtils.h"
#include "platform/foundation/StorageLocation.h"
#include "platform/testing/QuietConsole.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using tarnwick::RSAUtils;
    static const tarnwick::platform::testing::QuietConsole quiet;
    static const bool memoryOnly = (tarnwick::platform::StorageLocation::setMemoryOnly(), true);
    (void)memoryOnly;
    if (size == 0)
        return 0;
    const RSAUtils::Bytes rest(data + 1, data + size);
    const std::string key = data[0] % 2 ? tarnwick::Base64::encode(rest) : std::string(rest.begin(), rest.end());
    const std::string tag = "fuzz.key";
    const RSAUtils::Bytes plain { 'f', 'u', 'z', 'z' };
    const auto cipher = RSAUtils::encryptWithRSAPublicKey(plain, key, tag);
    if (cipher && cipher->empty())
        __builtin_trap();
    RSAUtils::deleteRSAKeyFromKeychain(RSAUtils::itemTag(tag, key));
    return 0;
}
