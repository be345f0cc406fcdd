#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>

#include "av/MovieSamples.h"
#include "platform/foundation/Directories.h"
#include "platform/media/MusicLibrary.h"
#include "platform/media/av/AssetWriter.h"
#include "tests/support/TempHome.h"

namespace fs = std::filesystem;
using platform::MusicLibrary;

namespace {

void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(char((v >> (8 * i)) & 0xff));
}
void put16(std::string& out, std::uint16_t v) {
    out.push_back(char(v & 0xff));
    out.push_back(char(v >> 8));
}

// A short mono tone as a WAV file, with an INFO list naming its title and artist when given.
void writeTone(const fs::path& path, const std::string& title = {}, const std::string& artist = {}) {
    const int rate = 8000, frames = 800;
    std::string info;
    auto infoText = [&](const char* id, const std::string& text) {
        if (text.empty()) return;
        std::string value = text + '\0';
        if (value.size() % 2) value.push_back('\0');
        info += id;
        put32(info, std::uint32_t(value.size()));
        info += value;
    };
    infoText("INAM", title);
    infoText("IART", artist);
    std::string body = "WAVE";
    body += "fmt ";
    put32(body, 16);
    put16(body, 1);
    put16(body, 1);
    put32(body, rate);
    put32(body, rate * 2);
    put16(body, 2);
    put16(body, 16);
    if (!info.empty()) {
        body += "LIST";
        put32(body, std::uint32_t(4 + info.size()));
        body += "INFO" + info;
    }
    body += "data";
    put32(body, frames * 2);
    for (int i = 0; i < frames; ++i) put16(body, std::uint16_t(std::int16_t(8000 * std::sin(i * 0.3))));
    std::string file = "RIFF";
    put32(file, std::uint32_t(body.size()));
    file += body;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << file;
}

class MusicLibraryTest : public TempHomeTest {
protected:
    fs::path music = platform::Directories::music();
};

TEST_F(MusicLibraryTest, ListsWhatOpensByItsBytesWithTagsOrNames) {
    writeTone(music / "b-tone.wav", "Tone", "Vantor Band");
    writeTone(music / "Albums" / "untitled.dat"); // a sound whatever its name
    std::ofstream(music / "fake.mp3") << "not a song at all";
    writeTone(music / ".hidden.wav", "Hidden");
    writeTone(music / "a" / "b" / "c" / "d" / "deep.wav", "Too deep");
    fs::create_symlink(music / "b-tone.wav", music / "link.wav");
    fs::create_directory_symlink(music, music / "loop");
    {
        platform::AssetWriter writer(music / "silent.mov",
                                     {64, 48, 64 * 48 * 11.4, platform::VideoFrame::Format::BGRA, 30}, std::nullopt);
        ASSERT_TRUE(moviesamples::writeMovie(writer, {15, 30, 44100, 1})) << writer.error();
    }

    auto items = MusicLibrary().items();
    std::vector<std::string> listed;
    for (const auto& item : items)
        listed.push_back(item.title + "|" + item.artist + "|" + (item.assetURL ? item.assetURL->filename().string() : "-"));
    EXPECT_EQ(listed, (std::vector<std::string>{"silent||-", "Tone|Vantor Band|b-tone.wav", "untitled||untitled.dat"}));
}

TEST_F(MusicLibraryTest, AMissingFolderListsNothing) {
    EXPECT_TRUE(MusicLibrary(homePath() / "nowhere").items().empty());
    EXPECT_FALSE(MusicLibrary::itemForFile(homePath() / "nowhere.wav"));
}

} // namespace
