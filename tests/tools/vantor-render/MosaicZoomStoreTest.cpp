#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/media/ImageCodec.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

// The mosaic zoom from the tool as a user stocks it: two pictures added to the images store
// reach the effect, and a file that is no picture is refused and nothing is kept.

namespace fs = std::filesystem;

namespace {

class MosaicZoomStoreTest : public TempHomeTest {
protected:
    fs::path writeFlat(const std::string& name, testpictures::Rgba colour) {
        const fs::path path = homePath() / name;
        const auto png = platform::ImageCodec::encodePng(testpictures::make(48, 32, [&](int, int) { return colour; }));
        testpictures::write(path, *png);
        return path;
    }
    // Pixels of the output whose colour is mostly red, mostly blue.
    static std::pair<int, int> redAndBlue(const fs::path& out) {
        const auto picture = platform::ImageCodec::decodeFile(out);
        if (!picture) return {0, 0};
        int red = 0, blue = 0;
        for (int y = 0; y < picture->height; ++y)
            for (int x = 0; x < picture->width; ++x) {
                const std::uint8_t* p = picture->pixel(x, y);
                red += p[0] > 100 && p[1] < 40 && p[2] < 40 ? 1 : 0;
                blue += p[2] > 100 && p[0] < 40 && p[1] < 40 ? 1 : 0;
            }
        return {red, blue};
    }
};

TEST_F(MosaicZoomStoreTest, TwoStoredPicturesBothReachTheMosaic) {
    const fs::path red = writeFlat("red.png", {230, 10, 10, 255});
    const fs::path blue = writeFlat("blue.png", {10, 10, 230, 255});
    const fs::path green = writeFlat("green.png", {10, 200, 10, 255});
    ASSERT_EQ(runVantorRender("store add images '" + red.string() + "'", ToolErrors::Captured).status, 0);
    ASSERT_EQ(runVantorRender("store add images '" + blue.string() + "'", ToolErrors::Captured).status, 0);
    // A cycle starts from its tile picture shown plainly and ends on its big picture. Which
    // pictures a cycle picks is random (the live green one is among the choices): some seed's
    // second cycle runs from one stored picture to the other.
    bool both = false;
    std::string seen;
    for (int seed = 1; seed <= 16 && !both; ++seed) {
        const fs::path start = homePath() / "start.png", end = homePath() / "end.png";
        const ToolRun run = runVantorRender("render --effect MosaicZoomEffect --in '" + green.string() +
                                                "' --size 96x64 --time 19.5 --seed " + std::to_string(seed) +
                                                " --input '10.1 shot " + start.string() + "' --out '" + end.string() + "'",
                                            ToolErrors::Captured);
        ASSERT_EQ(run.status, 0) << run.output;
        const auto [startRed, startBlue] = redAndBlue(start);
        const auto [endRed, endBlue] = redAndBlue(end);
        seen += " " + std::to_string(startRed) + "/" + std::to_string(startBlue) + "->" + std::to_string(endRed) + "/" +
                std::to_string(endBlue);
        // The start still fades from the previous cycle.
        const int most = 96 * 64 * 3 / 4;
        both = (startRed > most && endBlue > most) || (startBlue > most && endRed > most);
    }
    EXPECT_TRUE(both) << "no seed went from one stored picture to the other (red/blue pixels):" << seen;
}

TEST_F(MosaicZoomStoreTest, AFileThatIsNoPictureIsRefusedAndNothingIsKept) {
    const fs::path broken = homePath() / "broken.png";
    testpictures::write(broken, {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    const ToolRun run = runVantorRender("store add images '" + broken.string() + "'", ToolErrors::Captured);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("is not a picture"), std::string::npos) << run.output;
    const fs::path images = homePath() / "Images";
    EXPECT_TRUE(!fs::exists(images) || fs::is_empty(images));
}

} // namespace
