/*
 * Fills a temporary music folder with sounds, a movie and things to be passed over, then compares
 * the library's whole list with the expected one. One exact comparison covers titles, artists,
 * order and omissions together.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "av/MovieSamples.h"
#include "platform/foundation/Directories.h"
#include "platform/media/MusicLibrary.h"
#include "platform/media/av/AssetWriter.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToneFile.h"

namespace fs = std::filesystem;
using platform::MusicLibrary;

namespace {

class MusicLibraryTest : public TempHomeTest {
protected:
    // Set while the fixture is constructed, after its TempHomeTest base but before SetUp runs.
    fs::path music = platform::Directories::music();
};

TEST_F(MusicLibraryTest, ListsWhatOpensByItsBytesWithTagsOrNames) {
    writeToneFile(music / "b-tone.wav", 0.1, "Tone", "Vantor Band");
    writeToneFile(music / "Albums" / "untitled.dat", 0.1); // a sound whatever its name
    std::ofstream(music / "fake.mp3") << "not a song at all";
    writeToneFile(music / ".hidden.wav", 0.1, "Hidden");
    // Four folders down is too deep, while the file in Albums, one folder down, is listed.
    writeToneFile(music / "a" / "b" / "c" / "d" / "deep.wav", 0.1, "Too deep");
    fs::create_symlink(music / "b-tone.wav", music / "link.wav");
    // This link leads back to its own parent; following it would list the same songs again.
    fs::create_directory_symlink(music, music / "loop");
    {
        // The block closes the writer before the folder is read. A movie is listed as well, but
        // without an asset URL, shown as "-" below.
        platform::AssetWriter writer(music / "silent.mov",
                                     {64, 48, 64 * 48 * 11.4, platform::VideoFrame::Format::BGRA, 30}, std::nullopt);
        ASSERT_TRUE(moviesamples::writeMovie(writer, {15, 30, 44100, 1})) << writer.error();
    }

    auto items = MusicLibrary().items();
    std::vector<std::string> listed;
    for (const auto& item : items)
        listed.push_back(item.title + "|" + item.artist + "|" + (item.assetURL ? item.assetURL->filename().string() : "-"));
    // Sorted by title without regard to case: in plain byte order the capital T would put "Tone"
    // ahead of "silent".
    EXPECT_EQ(listed, (std::vector<std::string>{"silent||-", "Tone|Vantor Band|b-tone.wav", "untitled||untitled.dat"}));
}

TEST_F(MusicLibraryTest, AMissingFolderListsNothing) {
    EXPECT_TRUE(MusicLibrary(homePath() / "nowhere").items().empty());
    EXPECT_FALSE(MusicLibrary::itemForFile(homePath() / "nowhere.wav"));
}

} // namespace
