#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

int countLinesWith(const std::vector<std::string>& lines, const std::string& part) {
    int count = 0;
    for (const std::string& line : lines) count += line.find(part) != std::string::npos;
    return count;
}

class SdlAudio : public TempHomeTest {};

// Taking a picture plays the shutter sound. ALSA with a configuration that knows no device stands for
// a machine without a sound card on any machine: the tool says so once, prints none of ALSA's own
// lines, and still takes the picture. A device that opens (SDL's dummy driver) is not mentioned.
TEST_F(SdlAudio, AMissingSoundDeviceIsSaidOnceWithoutLibraryNoise) {
    const fs::path noDevices = homePath() / "alsa-without-devices.conf";
    std::ofstream(noDevices) << "# no cards, no PCMs\n";
    struct Case {
        const char* driver;
        int missingLines;
    };
    for (const Case& c : {Case{"alsa", 1}, Case{"dummy", 0}}) {
        SCOPED_TRACE(c.driver);
        const ToolRun run =
            runVantorRender("picture --size 64x48", ToolErrors::Captured,
                            std::string("SDL_AUDIODRIVER=") + c.driver + " ALSA_CONFIG_PATH='" + noDevices.string() + "'");
        ASSERT_EQ(run.status, 0) << run.output;
        const auto lines = linesOf(run.output);
        EXPECT_EQ(countLinesWith(lines, "SdlAudio: no sound device"), c.missingLines) << run.output;
        EXPECT_EQ(countLinesWith(lines, "SdlAudio:"), c.missingLines) << run.output;
        EXPECT_EQ(countLinesWith(lines, "ALSA lib"), 0) << run.output;
        EXPECT_EQ(countLinesWith(lines, ".jpg"), 1) << run.output;
    }
}

} // namespace
