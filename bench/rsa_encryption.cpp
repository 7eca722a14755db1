// Field encryption of a 16-digit card number with a 2048-bit gateway key: the first call of a
// checkout imports the key into the key store, later calls find it there.
#include "GatewayKeyPair.h"
#include "checkout/host/FieldEncryption.h"
#include "checkout/host/RSAUtils.h"
#include "paywithtarnwick/CheckoutSettings.h"
#include "platform/foundation/StorageLocation.h"

#include <benchmark/benchmark.h>

namespace {

using tarnwick::FieldEncryption;

const std::string cardNumber = "4111111111111111";

const std::string& publicKey()
{
    static const std::string key = tarnwick::sandbox::GatewayKeyPair(2048).publicKeyBase64();
    return key;
}

void BM_RsaEncryptionFirstCallImportsTheKey(benchmark::State& state)
{
    tarnwick::platform::StorageLocation::setMemoryOnly();
    const std::string itemTag
        = tarnwick::RSAUtils::itemTag(tarnwick::CheckoutSettings::current().keyTag, publicKey());
    for (auto _ : state) {
        state.PauseTiming();
        tarnwick::RSAUtils::deleteRSAKeyFromKeychain(itemTag);
        state.ResumeTiming();
        benchmark::DoNotOptimize(FieldEncryption::rsaEncryption(cardNumber, publicKey()));
    }
}
BENCHMARK(BM_RsaEncryptionFirstCallImportsTheKey)->Unit(benchmark::kMicrosecond);

void BM_RsaEncryptionLaterCallFindsTheKey(benchmark::State& state)
{
    tarnwick::platform::StorageLocation::setMemoryOnly();
    FieldEncryption::rsaEncryption(cardNumber, publicKey());
    for (auto _ : state)
        benchmark::DoNotOptimize(FieldEncryption::rsaEncryption(cardNumber, publicKey()));
}
BENCHMARK(BM_RsaEncryptionLaterCallFindsTheKey)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
