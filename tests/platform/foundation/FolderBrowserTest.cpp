/*
 * Walks a small folder tree with a browser that keeps one current folder, lists its subfolders and
 * moves down, up or to a given path.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/FolderBrowser.h"
#include "tests/support/TempHome.h"

using platform::FolderBrowser;
namespace fs = std::filesystem;

namespace {

class FolderBrowserTest : public TempHomeTest {};

TEST_F(FolderBrowserTest, ListsRealSubFoldersByNameAndWalksDownAndUp) {
    const fs::path top = homePath() / "top";
    for (const char* folder : {"b", "a/deeper", ".hidden"}) fs::create_directories(top / folder);
    std::ofstream(top / "file.jpg") << "x";
    fs::create_directory_symlink("/", top / "link");
    // The start path goes into "a" and out again, and the browser must report the plain folder
    // without the "..".
    FolderBrowser browser(top / "a" / "..");
    EXPECT_EQ(browser.folder(), top);
    EXPECT_EQ(browser.subfolders(), (std::vector<std::string>{"a", "b"})) << "no files, hidden folders or links";
    // Names left out of the list cannot be entered either, so a link to "/" does not lead out of
    // the tree.
    EXPECT_FALSE(browser.descend("link"));
    EXPECT_FALSE(browser.descend("file.jpg"));
    EXPECT_TRUE(browser.descend("a"));
    EXPECT_EQ(browser.subfolders(), std::vector<std::string>{"deeper"});
    EXPECT_TRUE(browser.goUp());
    EXPECT_EQ(browser.folder(), top);
    EXPECT_TRUE(browser.isWritable());
    EXPECT_TRUE(fs::is_empty(top / "b")) << "the write check leaves nothing behind";

    browser.moveTo("/");
    EXPECT_FALSE(browser.goUp()) << "nothing above the root";
    // /proc takes no new files even from root, so this holds whichever user runs the test.
    browser.moveTo("/proc");
    EXPECT_FALSE(browser.isWritable());
}

} // namespace
