/*
 * Checks a settings store kept in a JSON file, mostly by writing with one UserDefaults object and
 * reading with a fresh one on the same path, so that the value has to come from disk. Other tests
 * write the file by hand, to see how values convert between kinds and how a damaged file is moved
 * aside before the store starts empty. The last ones follow the shared standard() object through a
 * change of home folder, and a store whose folder refuses writes for a while.
 */
#include "platform/foundation/Directories.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <limits>
#include <sstream>

namespace fs = std::filesystem;
using platform::UserDefaults;

namespace {

// Reads the whole file as it stands; a file that cannot be opened gives an empty string.
std::string contentsOf(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces any earlier content. The stream is a temporary, so the text is flushed and the file
// closed before the function returns.
void writeFile(const fs::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

} // namespace

class UserDefaultsTest : public TempHomeTest {
protected:
    // The store's path inside the test's home; the file does not exist until a test or a setter
    // writes it.
    fs::path file() const { return homePath() / "settings.json"; }
};

TEST_F(UserDefaultsTest, MissingKeysReadAsFalseZeroOrEmpty) {
    UserDefaults defaults(file());
    EXPECT_FALSE(defaults.containsKey("dontCopyToCameraRoll"));
    EXPECT_FALSE(defaults.boolForKey("dontCopyToCameraRoll"));
    EXPECT_EQ(defaults.integerForKey("selfTimerDuration"), 0);
    EXPECT_EQ(defaults.floatForKey("maxPhotoResolution"), 0.0f);
    EXPECT_EQ(defaults.doubleForKey("x"), 0.0);
    EXPECT_EQ(defaults.stringForKey("colorBackground0"), "");
    EXPECT_TRUE(defaults.stringArrayForKey("x").empty());
    EXPECT_TRUE(defaults.dataForKey("favorites").empty());
    EXPECT_EQ(defaults.jsonForKey("x"), "");
    EXPECT_FALSE(fs::exists(file())) << "reading writes nothing";
}

TEST_F(UserDefaultsTest, EveryKindSurvivesAReopen) {
    // Holds a zero byte and values above 127, which would not survive being treated as plain text.
    const std::vector<std::uint8_t> blob = {0, 1, 2, 250, 255, 'x'};
    {
        UserDefaults defaults(file());
        defaults.setBool("logoOnPictures", true);
        defaults.setInteger("selfTimerDuration", 10);
        defaults.setInteger("big", std::numeric_limits<std::int64_t>::max());
        defaults.setFloat("maxPhotoResolution", 0.7f);
        defaults.setDouble("firstUse", 1700000000.25);
        defaults.setString("colorBackground3", "0.500000,0.250000,1.000000");
        defaults.setStringArray("names", {"a", "", "ü"});
        defaults.setData("favorites", blob);
        EXPECT_TRUE(defaults.setJSON("raw", R"({"x": [1, 2.5]})"));
        // An unfinished JSON text is refused, and the key must then be missing after the reopen
        // instead of holding a partial value.
        EXPECT_FALSE(defaults.setJSON("broken", "{"));
        defaults.setBool("removed", true);
        defaults.removeObjectForKey("removed");
    }
    // 0.7f widened to double would print as 0.69999998..., so finding "0.7" shows that the float's
    // own short form was written.
    EXPECT_NE(contentsOf(file()).find("0.7"), std::string::npos) << "floats are written with their own digits";
    UserDefaults reopened(file());
    EXPECT_TRUE(reopened.boolForKey("logoOnPictures"));
    EXPECT_EQ(reopened.integerForKey("selfTimerDuration"), 10);
    EXPECT_EQ(reopened.integerForKey("big"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(reopened.floatForKey("maxPhotoResolution"), 0.7f);
    EXPECT_EQ(reopened.doubleForKey("firstUse"), 1700000000.25);
    EXPECT_EQ(reopened.stringForKey("colorBackground3"), "0.500000,0.250000,1.000000");
    EXPECT_EQ(reopened.stringArrayForKey("names"), (std::vector<std::string>{"a", "", "ü"}));
    EXPECT_EQ(reopened.dataForKey("favorites"), blob);
    // The value comes back as equivalent JSON, not as the same text: the spaces given to setJSON
    // are gone.
    EXPECT_EQ(reopened.jsonForKey("raw"), R"({"x":[1,2.5]})");
    EXPECT_FALSE(reopened.containsKey("broken"));
    EXPECT_FALSE(reopened.containsKey("removed"));
}

TEST_F(UserDefaultsTest, ValuesReadAcrossKinds) {
    // One value of each kind, read below through three getters. Fractions are cut toward zero, so
    // 2.9 gives 2 and -2.9 gives -2. The string "YES" is true but counts as 0, "12" is parsed to
    // 12, and 1e30 clamps to the largest 64-bit integer.
    writeFile(file(), R"({"t": true, "n": 2.9, "neg": -2.9, "s": "YES", "num": "12", "huge": 1e30,
                        "arr": [1, "x"], "obj": {"a": 1}})");
    UserDefaults defaults(file());
    struct Case {
        const char* key;
        bool asBool;
        std::int64_t asInteger;
        double asDouble;
    } cases[] = {
        {"t", true, 1, 1.0},
        {"n", true, 2, 2.9},
        {"neg", true, -2, -2.9},
        {"s", true, 0, 0.0},
        {"num", true, 12, 12.0},
        {"huge", true, std::numeric_limits<std::int64_t>::max(), 1e30},
        {"arr", false, 0, 0.0},
        {"obj", false, 0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(defaults.boolForKey(c.key), c.asBool) << c.key;
        EXPECT_EQ(defaults.integerForKey(c.key), c.asInteger) << c.key;
        EXPECT_EQ(defaults.doubleForKey(c.key), c.asDouble) << c.key;
    }
    EXPECT_EQ(defaults.stringForKey("n"), "") << "numbers are not strings";
    // Elements that are not strings are left out, so the 1 disappears and "x" remains.
    EXPECT_EQ(defaults.stringArrayForKey("arr"), std::vector<std::string>{"x"});
}

TEST_F(UserDefaultsTest, CorruptFileIsSetAsideAndReadsEmpty) {
    // A cut-off object, valid JSON that is not an object, bytes that are not UTF-8, and an empty
    // file.
    const char* broken[] = {"{\"logoOnVideos\": tru", "[1, 2]", "\xff\xfe garbage", ""};
    for (const char* text : broken) {
        writeFile(file(), text);
        // += appends to the file name without a separator, giving settings.json.corrupt. The copy
        // from the round before has to go first, or the check below would pass on that old file.
        fs::remove(fs::path(file()) += ".corrupt");
        UserDefaults defaults(file());
        EXPECT_FALSE(defaults.boolForKey("logoOnVideos")) << text;
        EXPECT_TRUE(fs::exists(fs::path(file()) += ".corrupt")) << text;
        defaults.setBool("logoOnVideos", true);
        // A second object reads the value while the first is still alive and without a synchronize
        // call, so the setter itself must have reached the file.
        EXPECT_TRUE(UserDefaults(file()).boolForKey("logoOnVideos")) << "the next write makes a good file";
    }
}

TEST_F(UserDefaultsTest, EachDamagedFileIsKeptUnderItsOwnNumber) {
    const std::string damage[] = {"first damage", "second damage", "third damage"};
    const char* asides[] = {".corrupt", ".corrupt.2", ".corrupt.3"};
    for (const std::string& text : damage) {
        writeFile(file(), text);
        // Loading moves the damaged file away, which frees the path for the next round; the
        // earlier copies must not be overwritten.
        EXPECT_FALSE(UserDefaults(file()).containsKey("x")) << text;
    }
    for (std::size_t i = 0; i < std::size(damage); ++i) {
        EXPECT_EQ(contentsOf(fs::path(file()) += asides[i]), damage[i]) << asides[i];
    }
    EXPECT_FALSE(fs::exists(file())) << "nothing was written in its place yet";
}

TEST_F(UserDefaultsTest, DeeplyNestedFileIsRefused) {
    // 5000 nested arrays are well-formed JSON, but the store must give up on them and stay usable
    // for the write that follows.
    writeFile(file(), "{\"x\": " + std::string(5000, '[') + std::string(5000, ']') + "}");
    UserDefaults defaults(file());
    EXPECT_FALSE(defaults.containsKey("x"));
    defaults.setInteger("y", 1);
    EXPECT_EQ(UserDefaults(file()).integerForKey("y"), 1);
}

TEST_F(UserDefaultsTest, StandardFollowsTheConfigFileOfVantorHome) {
    UserDefaults::standard().setInteger("selfTimerDuration", 5);
    EXPECT_EQ(UserDefaults::standard().file(), platform::Directories::configFile());
    EXPECT_EQ(UserDefaults(platform::Directories::configFile()).integerForKey("selfTimerDuration"), 5);
    {
        // While this second home exists, standard() must read from its config file, where the key
        // was not set.
        TempHome other;
        EXPECT_EQ(UserDefaults::standard().integerForKey("selfTimerDuration"), 0);
    }
    EXPECT_EQ(UserDefaults::standard().integerForKey("selfTimerDuration"), 5) << "re-read after the reset";
    EXPECT_TRUE(UserDefaults::standard().synchronize());
}

TEST_F(UserDefaultsTest, UnwritableFolderReportsFailureWithoutLosingValues) {
    const fs::path folder = homePath() / "locked";
    fs::create_directories(folder);
    UserDefaults defaults(folder / "settings.json");
    // Without write permission on the folder no file can be created in it, so the setter's value
    // stays in memory.
    fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    defaults.setInteger("selfTimerDuration", 2);
    EXPECT_EQ(defaults.integerForKey("selfTimerDuration"), 2);
    if (::geteuid() != 0) {
        EXPECT_FALSE(defaults.synchronize()); // root writes anyway
    }
    fs::permissions(folder, fs::perms::owner_all);
    // The same object still holds the 2 and can now write it; the fresh object below confirms that
    // it reached the disk.
    EXPECT_TRUE(defaults.synchronize());
    EXPECT_EQ(UserDefaults(folder / "settings.json").integerForKey("selfTimerDuration"), 2);
}
