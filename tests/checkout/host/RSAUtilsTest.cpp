#include "GatewayKeyPair.h"
#include "checkout/host/Base64.h"
#include "checkout/host/FieldEncryption.h"
#include "checkout/host/RSAUtils.h"
#include "paywithtarnwick/CheckoutSettings.h"
#include "platform/foundation/KeyStore.h"
#include "platform/foundation/StorageLocation.h"
#include "platform/testing/ConsoleCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace tarnwick {
namespace {

using platform::KeyStore;
using platform::StorageLocation;
using sandbox::GatewayKeyPair;

// The tag the field encryption files keys under.
const std::string tag = CheckoutSettings::current().keyTag;

KeyStore::Query queryFor(const std::string& itemTag) { return { KeyStore::classKey, KeyStore::keyTypeRSA, itemTag }; }

std::vector<std::uint8_t> bytesOf(const std::string& base64) { return *Base64::decode(base64); }

class RSAUtilsTest : public testing::Test {
protected:
    static void SetUpTestSuite() { key2048_ = new GatewayKeyPair(2048); }
    static void TearDownTestSuite() { delete key2048_; }
    void SetUp() override { StorageLocation::setMemoryOnly(); }

    static std::string publicKey() { return key2048_->publicKeyBase64(); }
    // Whether the cipher text decrypts to `plain` with the matching private key.
    static bool decryptsTo(const std::string& cipherText, const std::string& plain)
    {
        return key2048_->decryptBase64(cipherText) == std::optional<std::string>(plain);
    }
    static std::optional<KeyStore::Item> storedItem(const std::string& keyText)
    {
        return KeyStore::standard()->find(queryFor(RSAUtils::itemTag(tag, keyText)));
    }
    static std::string encrypt(const std::string& plain, const std::optional<std::string>& key)
    {
        return FieldEncryption::rsaEncryption(plain, key, FieldEncryption::FailureNote::Silent);
    }

    static inline GatewayKeyPair* key2048_ = nullptr;
};

TEST_F(RSAUtilsTest, CardNumberFillsOneBlockAndDecryptsBack)
{
    const std::string card = "4111111111111111";
    const std::string cipher = encrypt(card, publicKey());
    EXPECT_EQ(cipher.size(), 344U);
    EXPECT_EQ(cipher.substr(342), "==");
    EXPECT_TRUE(decryptsTo(cipher, card));
}

TEST_F(RSAUtilsTest, BlocksHold245BytesEach)
{
    const std::pair<std::size_t, std::size_t> sizes[] = { { 1, 256 }, { 245, 256 }, { 246, 512 }, { 490, 512 },
        { 491, 768 } };
    for (const auto& [plainLength, cipherLength] : sizes) {
        const std::string plain(plainLength, 'x');
        const auto cipher = RSAUtils::encryptWithRSAPublicKey(
            RSAUtils::Bytes(plain.begin(), plain.end()), publicKey(), tag);
        ASSERT_TRUE(cipher) << plainLength;
        EXPECT_EQ(cipher->size(), cipherLength) << plainLength;
        EXPECT_TRUE(key2048_->decrypt(*cipher) == std::optional<std::string>(plain)) << plainLength;
    }
}

TEST_F(RSAUtilsTest, TextIsEncryptedAsItsUtf8Bytes)
{
    const std::string name = "Ren\xC3\xA9 \xE2\x82\xB9";
    EXPECT_TRUE(decryptsTo(encrypt(name, publicKey()), name));
}

TEST_F(RSAUtilsTest, EmptyTextGivesEmptyTextButImportsTheKey)
{
    platform::testing::ConsoleCapture console;
    EXPECT_EQ(FieldEncryption::rsaEncryption("", publicKey()), "");
    EXPECT_EQ(console.text(), "");
    EXPECT_TRUE(storedItem(publicKey()));
}

TEST_F(RSAUtilsTest, KeyIsImportedOnceAndFoundAfterARestart)
{
    const auto folder = std::filesystem::temp_directory_path() / ("rsautils-test-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    StorageLocation::setFolder(folder);
    encrypt("1234", publicKey());
    encrypt("5678", publicKey());
    EXPECT_EQ(KeyStore::standard()->addCount(), 1);

    StorageLocation::setFolder(folder); // a new store reading the same file, as after a restart
    EXPECT_TRUE(decryptsTo(encrypt("1234", publicKey()), "1234"));
    EXPECT_EQ(KeyStore::standard()->addCount(), 0);
    StorageLocation::setMemoryOnly();
    std::filesystem::remove_all(folder);
}

TEST_F(RSAUtilsTest, ItemTagCarriesAStableSignedHash)
{
    EXPECT_EQ(RSAUtils::itemTag(tag, ""), tag + "--3750763034362895579");
    EXPECT_EQ(RSAUtils::keyHash("a"), static_cast<std::int64_t>(0xaf63dc4c8601ec8cULL));
    EXPECT_NE(RSAUtils::itemTag(tag, "key one"), RSAUtils::itemTag(tag, "key two"));
    RSAUtils::Config::useKeyHashes = false;
    EXPECT_EQ(RSAUtils::itemTag(tag, "key one"), tag);
    RSAUtils::Config::useKeyHashes = true;
}

TEST_F(RSAUtilsTest, HeaderStripsToTheBytesAfterTheUnusedBitsByte)
{
    // A 2048-bit key's header: 30 82 xx xx, the algorithm, 03 82 xx xx 00 - long-form lengths.
    auto spki = bytesOf(publicKey());
    ASSERT_EQ(spki[1], 0x82);
    ASSERT_EQ(spki[19], 0x03);
    ASSERT_EQ(spki[20], 0x82);
    spki.push_back(0xEE); // bytes behind the structure come along
    const std::string keyText = Base64::encode(spki);
    EXPECT_TRUE(decryptsTo(encrypt("4111", keyText), "4111"));
    const auto item = storedItem(keyText);
    ASSERT_TRUE(item);
    EXPECT_TRUE(item->valueData == std::string(spki.begin() + 24, spki.end()));

    // Short-form lengths, and a length byte of exactly 0x80 read as one byte.
    const GatewayKeyPair small(512);
    auto shortForm = bytesOf(small.publicKeyBase64());
    ASSERT_LT(shortForm[1], 0x80);
    EXPECT_FALSE(encrypt("4111", small.publicKeyBase64()).empty());
    shortForm[1] = 0x80;
    const std::string oddLength = Base64::encode(shortForm);
    EXPECT_TRUE(small.decryptBase64(encrypt("4111", oddLength)) == std::optional<std::string>("4111"));
}

TEST_F(RSAUtilsTest, KeysThatAreNoRsaSubjectPublicKeyInfoFail)
{
    const auto spki = bytesOf(publicKey());
    const std::string bare = Base64::encode(std::vector<std::uint8_t>(spki.begin() + 24, spki.end()));
    const std::string pem = "-----BEGIN PUBLIC KEY-----\n" + publicKey() + "\n-----END PUBLIC KEY-----\n";
    auto otherAlgorithm = spki;
    otherAlgorithm[18] = 0x01; // a NULL with content
    auto usedBits = spki;
    usedBits[23] = 0x01;
    const std::pair<const char*, std::string> keys[] = {
        { "bare PKCS#1", bare },
        { "PEM", pem },
        { "line break", publicKey().substr(0, 64) + "\n" + publicKey().substr(64) },
        { "missing padding", "QUJD" + std::string("QQ") },
        { "empty", "" },
        { "other parameters", Base64::encode(otherAlgorithm) },
        { "unused bits", Base64::encode(usedBits) },
        { "cut in the header", Base64::encode(std::vector<std::uint8_t>(spki.begin(), spki.begin() + 21)) },
    };
    for (const auto& [name, keyText] : keys) {
        EXPECT_EQ(encrypt("4111111111111111", keyText), "") << name;
        EXPECT_FALSE(storedItem(keyText)) << name;
    }
    EXPECT_EQ(KeyStore::standard()->addCount(), 0);
}

TEST_F(RSAUtilsTest, RefusedAddLeavesNoItem)
{
    KeyStore::standard()->failNextAdds(KeyStore::writeFailed);
    EXPECT_EQ(encrypt("4111", publicKey()), "");
    EXPECT_FALSE(storedItem(publicKey()));
    EXPECT_TRUE(decryptsTo(encrypt("4111", publicKey()), "4111"));
}

TEST_F(RSAUtilsTest, AddThatStoresNothingGivesNothing)
{
    // "Duplicate item" counts as stored, but the lookup that follows finds nothing.
    KeyStore::standard()->failNextAdds(KeyStore::duplicateItem);
    EXPECT_EQ(encrypt("4111", publicKey()), "");
    EXPECT_FALSE(storedItem(publicKey()));
}

TEST_F(RSAUtilsTest, FailureNoteIsPrintedUnlessSilent)
{
    platform::testing::ConsoleCapture console;
    EXPECT_EQ(FieldEncryption::rsaEncryption("4111", std::nullopt), "");
    EXPECT_EQ(FieldEncryption::rsaEncryption("4111", std::string("not base64!")), "");
    EXPECT_EQ(console.take(), "Error while encrypting\nError while encrypting\n");
    EXPECT_EQ(encrypt("4111", std::nullopt), "");
    EXPECT_EQ(console.take(), "");
}

} // namespace
} // namespace tarnwick
