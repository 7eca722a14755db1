/*
 * Checks a store for keys that can live in memory or in a JSON file. An item is identified by
 * class, key type, tag and key class, while a query leaves the key class out and so can match
 * several items. Stores made with std::nullopt have no file; the file tests use a temporary folder
 * that belongs to the fixture. Statuses returned by add() and remove() tell success, duplicates,
 * absent items and failed writes apart.
 */
#include "platform/foundation/KeyStore.h"
#include "platform/foundation/StorageLocation.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using tarnwick::platform::KeyStore;
using tarnwick::platform::StorageLocation;

namespace {

KeyStore::Item rsaKey(const std::string& tag, const std::string& keyClass, const std::string& bytes)
{
    return { KeyStore::classKey, KeyStore::keyTypeRSA, tag, keyClass, bytes };
}

// Without a key class the query matches the public and the private key of a tag alike; find() then
// returns the one added first.
KeyStore::Query byTag(const std::string& tag)
{
    return { KeyStore::classKey, KeyStore::keyTypeRSA, tag };
}

std::string contents(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class KeyStoreTest : public ::testing::Test {
protected:
    // The storage location is shared by the whole process, so a folder set by one test would
    // otherwise still apply in the next, after that folder has been deleted.
    void TearDown() override { StorageLocation::reset(); }

    std::filesystem::path file() const { return std::filesystem::path(dir.path().toStdString()) / "keys.json"; }

    QTemporaryDir dir;
    const std::string tag = "com.example.checkout.key--4417";
    // The length is given because the ninth byte is zero: built from the bare literal, the string
    // would end after eight bytes. The zero and 0xff also show that arbitrary bytes survive the
    // file.
    const std::string der { "\x30\x82\x01\x0a\x02\x82\x01\x01\x00\xff", 10 };
};

TEST_F(KeyStoreTest, FindsTheFirstItemAddedUnderClassKeyTypeAndTag)
{
    KeyStore store(std::nullopt);
    ASSERT_EQ(store.add(rsaKey("other", KeyStore::keyClassPublic, "x")), KeyStore::success);
    ASSERT_EQ(store.add(rsaKey(tag, KeyStore::keyClassPublic, der)), KeyStore::success);
    // Not a duplicate, although the tag is the same, because the key class differs.
    ASSERT_EQ(store.add(rsaKey(tag, KeyStore::keyClassPrivate, "secret")), KeyStore::success);

    EXPECT_EQ(store.find(byTag(tag)), rsaKey(tag, KeyStore::keyClassPublic, der));
    EXPECT_EQ(store.find({ KeyStore::classKey, "ec", tag }), std::nullopt);
    EXPECT_EQ(store.find({ "password", KeyStore::keyTypeRSA, tag }), std::nullopt);
    EXPECT_EQ(store.find(byTag(tag + "x")), std::nullopt);
}

TEST_F(KeyStoreTest, AddingTheSameItemAgainAnswersDuplicateAndKeepsTheFirst)
{
    KeyStore store(std::nullopt);
    ASSERT_EQ(store.add(rsaKey(tag, KeyStore::keyClassPublic, der)), KeyStore::success);

    // The bytes are not part of an item's identity, so other data under the same tag and key class
    // is still a duplicate and does not overwrite the first.
    EXPECT_EQ(store.add(rsaKey(tag, KeyStore::keyClassPublic, "other bytes")), KeyStore::duplicateItem);
    EXPECT_EQ(store.find(byTag(tag))->valueData, der);
}

TEST_F(KeyStoreTest, RemoveDeletesEveryMatch)
{
    KeyStore store(std::nullopt);
    store.add(rsaKey(tag, KeyStore::keyClassPublic, der));
    store.add(rsaKey(tag, KeyStore::keyClassPrivate, "secret"));
    store.add(rsaKey("kept", KeyStore::keyClassPublic, der));

    EXPECT_EQ(store.remove(byTag(tag)), KeyStore::success);
    EXPECT_EQ(store.find(byTag(tag)), std::nullopt);
    EXPECT_EQ(store.remove(byTag(tag)), KeyStore::itemNotFound);
    EXPECT_TRUE(store.find(byTag("kept")));
    EXPECT_EQ(store.add(rsaKey(tag, KeyStore::keyClassPublic, der)), KeyStore::success) << "no duplicate left behind";
}

TEST_F(KeyStoreTest, PublicKeysOutlastTheStoreAndPrivateKeysNeverReachTheFile)
{
    {
        // The inner block ends this store's life before the next one opens the file, so whatever
        // the second finds must have come from disk.
        KeyStore store(file());
        store.add(rsaKey(tag, KeyStore::keyClassPublic, der));
        store.add(rsaKey("private-tag", KeyStore::keyClassPrivate, "PRIVATE-KEY-BYTES"));
        store.add(rsaKey("removed", KeyStore::keyClassPublic, der));
        store.remove(byTag("removed"));
        // A private key can be found while its store lives, though it is not written out.
        EXPECT_TRUE(store.find(byTag("private-tag")));
    }

    KeyStore reopened(file());
    EXPECT_EQ(reopened.find(byTag(tag)), rsaKey(tag, KeyStore::keyClassPublic, der));
    EXPECT_EQ(reopened.find(byTag("private-tag")), std::nullopt);
    EXPECT_EQ(reopened.find(byTag("removed")), std::nullopt);
    EXPECT_EQ(contents(file()).find("private-tag"), std::string::npos);
    EXPECT_EQ(contents(file()).find("UFJJVkFURS1LRVktQllURVM"), std::string::npos); // base64 of the bytes
    using std::filesystem::perms;
    EXPECT_EQ(std::filesystem::status(file()).permissions() & (perms::group_all | perms::others_all), perms::none);
}

TEST_F(KeyStoreTest, InjectedFailuresAnswerTheirStatusAndStoreNothing)
{
    KeyStore store(std::nullopt);
    store.failNextAdds(-34018, 2);

    EXPECT_EQ(store.add(rsaKey(tag, KeyStore::keyClassPublic, der)), -34018);
    EXPECT_EQ(store.add(rsaKey(tag, KeyStore::keyClassPublic, der)), -34018);
    EXPECT_EQ(store.find(byTag(tag)), std::nullopt);
    EXPECT_EQ(store.add(rsaKey(tag, KeyStore::keyClassPublic, der)), KeyStore::success);
    EXPECT_EQ(store.add(rsaKey(tag, KeyStore::keyClassPublic, der)), KeyStore::duplicateItem);
    // Refused calls count as well: two injected failures, one success and one duplicate make four.
    EXPECT_EQ(store.addCount(), 4);
}

TEST_F(KeyStoreTest, AnUnwritableFileRefusesTheAddAndKeepsNothing)
{
    // The temporary stream closes at the end of this statement, so the file exists before the
    // store is made. Its path then runs through a regular file, where no folder can be created.
    std::ofstream(file()) << "[]";
    KeyStore store(file() / "keys.json"); // a file where the folder should be

    EXPECT_EQ(store.add(rsaKey(tag, KeyStore::keyClassPublic, der)), KeyStore::writeFailed);
    // An item that could not be written is not kept in memory either, so the store does not hold a
    // key that would be gone after a restart.
    EXPECT_EQ(store.find(byTag(tag)), std::nullopt);
}

TEST_F(KeyStoreTest, MalformedFilesOrEntriesAreSkipped)
{
    // The first entry lacks most fields and the second is no object; neither keeps the third from
    // loading. Tag and data are base64 in the file, so dGFn reads back as "tag" and AQI= as the
    // bytes 1 and 2.
    std::ofstream(file()) << R"([{"class":"key"}, 7, {"class":"key","keyType":"rsa","tag":"dGFn","keyClass":"public","data":"AQI="}])";

    KeyStore store(file());

    EXPECT_EQ(store.find(byTag("tag")), rsaKey("tag", KeyStore::keyClassPublic, "\x01\x02"));
}

TEST_F(KeyStoreTest, TheStandardStoreFollowsTheStorageLocation)
{
    StorageLocation::setFolder(dir.path().toStdString());
    KeyStore::standard()->add(rsaKey(tag, KeyStore::keyClassPublic, der));
    StorageLocation::setMemoryOnly();
    // standard() is asked again after each change of location. In memory the key is not found, but
    // it is there again once the folder is set back, because the file was left in place.
    EXPECT_EQ(KeyStore::standard()->find(byTag(tag)), std::nullopt);

    StorageLocation::setFolder(dir.path().toStdString());
    EXPECT_TRUE(KeyStore::standard()->find(byTag(tag)));
}

} // namespace
