/*
 * Exercises a typed key-value store that writes its values to a JSON file, or keeps them in memory
 * when it has no path. Setters save at once, which the tests show by opening a second store on the
 * same file; getters return an optional that is empty when the key is missing or its value does
 * not fit. The shared standard store takes its place from StorageLocation, a process-wide setting
 * that the fixture puts back after each test.
 */
#include "platform/foundation/StorageLocation.h"
#include "platform/foundation/UserDefaults.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using tarnwick::platform::StorageLocation;
using tarnwick::platform::UserDefaults;

namespace {

class UserDefaultsTest : public ::testing::Test {
protected:
    // Runs before the members are destroyed, so the location no longer points into the temporary
    // folder when that folder goes.
    void TearDown() override { StorageLocation::reset(); }

    std::filesystem::path folder() const { return dir.path().toStdString(); }
    std::filesystem::path file() const { return folder() / "defaults.json"; }

    QTemporaryDir dir;
};

TEST_F(UserDefaultsTest, EveryKindOfValueOutlastsTheStore)
{
    {
        UserDefaults defaults(file());
        defaults.setString("ON-REDIRECT-URL", "https://example.test/done?x=1&y=é");
        defaults.setBool("USER-CANCELLED", true);
        // This is -(2^53 + 1), which a double cannot hold: a store that passed integers through
        // floating point would read back a value ending in 992.
        defaults.setInteger("count", -9007199254740993);
        defaults.setDouble("ratio", 0.1);
        defaults.setString("gone", "soon");
        defaults.removeObject("gone");
        EXPECT_TRUE(defaults.lastSaveSucceeded());
    }

    UserDefaults reopened(file());
    EXPECT_EQ(reopened.string("ON-REDIRECT-URL"), "https://example.test/done?x=1&y=é");
    EXPECT_EQ(reopened.boolean("USER-CANCELLED"), true);
    EXPECT_EQ(reopened.integer("count"), -9007199254740993);
    EXPECT_EQ(reopened.number("ratio"), 0.1);
    EXPECT_FALSE(reopened.contains("gone"));
}

TEST_F(UserDefaultsTest, GettersReadOnlyWhatFitsTheirType)
{
    // No path is given, so this store has no file and the conversions are tested on values held in
    // memory.
    UserDefaults defaults(std::nullopt);
    defaults.setString("text", "12");
    defaults.setBool("flag", true);
    defaults.setDouble("real", -2.75);
    defaults.setDouble("huge", 1e30);
    defaults.setInteger("whole", 7);

    EXPECT_EQ(defaults.integer("text"), std::nullopt);
    EXPECT_EQ(defaults.boolean("text"), std::nullopt);
    EXPECT_EQ(defaults.string("whole"), std::nullopt);
    EXPECT_EQ(defaults.boolean("whole"), std::nullopt);
    // A flag reads as the number 1, but the whole number 7 does not read as a flag. Fractions are
    // cut towards zero, so -2.75 gives -2, and 1e30 gives nothing as it exceeds a 64-bit integer.
    EXPECT_EQ(defaults.integer("flag"), 1);
    EXPECT_EQ(defaults.number("flag"), 1.0);
    EXPECT_EQ(defaults.integer("real"), -2);
    EXPECT_EQ(defaults.integer("huge"), std::nullopt);
    EXPECT_EQ(defaults.number("whole"), 7.0);
    EXPECT_EQ(defaults.string("missing"), std::nullopt);
}

TEST_F(UserDefaultsTest, SettingAgainReplacesTheValueAndItsType)
{
    UserDefaults defaults(file());
    defaults.setInteger("key", 1);
    defaults.setString("key", "now text");

    // The first store is still open here, so the value must have reached the file within the
    // setter.
    EXPECT_EQ(UserDefaults(file()).string("key"), "now text");
    EXPECT_EQ(defaults.integer("key"), std::nullopt);
}

TEST_F(UserDefaultsTest, AMalformedFileStartsEmptyAndIsReplacedOnTheNextChange)
{
    // The stream is a temporary that closes at the end of this statement, so the text is on disk
    // before the store reads it.
    std::ofstream(file()) << "{ not json";

    UserDefaults defaults(file());
    EXPECT_FALSE(defaults.contains("x"));
    defaults.setBool("x", false);

    // An optional holding false differs from an empty one, so this proves the key was written.
    EXPECT_EQ(UserDefaults(file()).boolean("x"), false);
}

TEST_F(UserDefaultsTest, TheFileIsPrivateToItsOwner)
{
    UserDefaults(file()).setString("k", "v");

    const auto perms = std::filesystem::status(file()).permissions();
    using std::filesystem::perms;
    // In front of :: only types and namespaces are looked up, so perms::group_all means the
    // enumeration while plain perms is the variable above.
    EXPECT_EQ(perms & (perms::group_all | perms::others_all), perms::none);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder()), {}), 1) << "no temporary file is left";
}

TEST_F(UserDefaultsTest, AFailedWriteKeepsTheValueAndSaysSo)
{
    // No folder can be created where a regular file stands, so the save below fails whatever
    // rights the test runs with.
    std::ofstream(folder() / "blocker") << "a file where a folder should be";
    UserDefaults defaults(folder() / "blocker" / "defaults.json");

    defaults.setString("k", "v");

    EXPECT_FALSE(defaults.lastSaveSucceeded());
    EXPECT_EQ(defaults.string("k"), "v");
}

TEST_F(UserDefaultsTest, TheStandardDefaultsFollowTheStorageLocation)
{
    StorageLocation::setFolder(folder() / "host");
    UserDefaults::standard()->setString("USER-CANCELLED", "yes");
    EXPECT_TRUE(std::filesystem::exists(folder() / "host" / "UserDefaults.json"));

    StorageLocation::setMemoryOnly();
    EXPECT_FALSE(UserDefaults::standard()->contains("USER-CANCELLED"));
    UserDefaults::standard()->setString("memory", "only");

    // Going back to the folder brings back what its file held, and nothing set while in memory has
    // leaked into it.
    StorageLocation::setFolder(folder() / "host");
    EXPECT_EQ(UserDefaults::standard()->string("USER-CANCELLED"), "yes");
    EXPECT_FALSE(UserDefaults::standard()->contains("memory"));
}

} // namespace
