/*
 * Checks that the application's folders are created below one configurable home, and that text
 * lookup falls back to English. TempHome points that home at a temporary place, and the folder
 * functions are asked again after each change. The translation table is shared by the whole
 * process, so its test empties it at the end.
 */
#include "platform/foundation/Directories.h"
#include "platform/foundation/Localization.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace fs = std::filesystem;
using platform::Directories;

class DirectoriesTest : public TempHomeTest {};

TEST_F(DirectoriesTest, EveryFolderLivesUnderVantorHomeAndIsCreated) {
    const std::pair<const char*, std::function<fs::path()>> folders[] = {
        {"home", Directories::home},
        {"documents", Directories::documents},
        {"applicationSupport", Directories::applicationSupport},
        {"temporary", Directories::temporary},
        {"photoLibrary", Directories::photoLibrary},
        {"music", Directories::music},
        {"dataDir", Directories::dataDir},
    };
    // Resolved first, so that a symbolic link in the temporary path cannot make a folder inside
    // the home look as if it were outside.
    const fs::path home = fs::canonical(homePath());
    std::vector<fs::path> seen;
    for (const auto& [name, folder] : folders) {
        const fs::path path = folder();
        EXPECT_TRUE(fs::is_directory(path)) << name;
        const fs::path relative = fs::canonical(path).lexically_relative(home);
        // A relative path that starts with ".." lies outside the home. The home itself gives "."
        // and passes.
        EXPECT_FALSE(relative.empty() || *relative.begin() == "..") << name << " " << path;
        // The home is left out because it holds the others; the rest must be distinct so that one
        // folder's files never mix with another's.
        if (std::string(name) != "home") {
            EXPECT_EQ(std::count(seen.begin(), seen.end(), path), 0) << name << " shares a folder";
            seen.push_back(path);
        }
    }
    // The mask keeps the group and other bits, so a single one of them set fails the check.
    EXPECT_EQ(fs::status(Directories::temporary()).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none)
        << "the scratch folder is private";
    const fs::path config = Directories::configFile();
    EXPECT_TRUE(fs::is_directory(config.parent_path()));
    EXPECT_FALSE(fs::exists(config)) << "the file itself is made by the user defaults";
    EXPECT_EQ(fs::canonical(config.parent_path()).lexically_relative(home).begin()->string(), "config");
}

TEST_F(DirectoriesTest, FollowsVantorHomeWhenItMoves) {
    const fs::path before = Directories::documents();
    {
        TempHome inner;
        // The new home counts at once and the old one again after the block, so the path cannot
        // have been cached on first use.
        EXPECT_EQ(Directories::documents(), inner.path() / "Documents");
    }
    EXPECT_EQ(Directories::documents(), before);
}

TEST(Localization, AnswersTheEnglishTextUnlessTranslated) {
    EXPECT_EQ(platform::localized("Take Photo"), "Take Photo");
    platform::setLocalizationTable({{"Take Photo", "Foto aufnehmen"}});
    EXPECT_EQ(platform::localized("Take Photo"), "Foto aufnehmen");
    EXPECT_EQ(platform::localized("Gallery"), "Gallery");
    // Without this, later tests in the same process would still get the German text.
    platform::setLocalizationTable({});
    EXPECT_EQ(platform::localized("Take Photo"), "Take Photo");
}
