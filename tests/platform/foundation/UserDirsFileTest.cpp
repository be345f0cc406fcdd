/*
 * Checks how one folder entry is picked out of a user-dirs configuration text, with $HOME replaced
 * by the home path passed in.
 */
#include "platform/foundation/UserDirsFile.h"

#include <sstream>

#include <gtest/gtest.h>

using platform::userDirFromConfig;

namespace {

TEST(UserDirsFile, FindsTheFolderAsXdgUserDirsWritesIt)
{
    struct Case {
        const char* file;
        const char* expected;
    };
    // An empty result means no usable entry. Commented lines, unquoted values, a lone quote and
    // longer keys with the same beginning do not count; a relative path is passed over, so the
    // later "/second" is taken.
    const Case cases[] = {
        {"XDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/someone/Bilder"},
        {"XDG_PICTURES_DIR=\"$HOME\"\n", "/home/someone/"},
        {"XDG_PICTURES_DIR=\"/srv/photos\"\n", "/srv/photos"},
        {"# XDG_PICTURES_DIR=\"/old\"\nXDG_MUSIC_DIR=\"/srv/music\"\nXDG_PICTURES_DIR=\"$HOME/Pictures\"\n",
         "/home/someone/Pictures"},
        {"XDG_PICTURES_DIR=\"relative/photos\"\nXDG_PICTURES_DIR=\"/second\"\n", "/second"},
        {"XDG_PICTURES_DIR=$HOME/Unquoted\n", ""},
        {"XDG_PICTURES_DIR=\"\n", ""},
        {"XDG_PICTURES_DIRECTORY=\"/elsewhere\"\n", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::istringstream file(c.file);
        EXPECT_EQ(userDirFromConfig(file, "XDG_PICTURES_DIR", "/home/someone").string(), c.expected);
    }
}

} // namespace
