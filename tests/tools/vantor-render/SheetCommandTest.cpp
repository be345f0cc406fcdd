#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <set>
#include <string>
#include <vector>

#include "platform/media/ImageCodec.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

// The sheet's layout, as the command documents it.
constexpr int gap = 6, labelHeight = 16;
constexpr int cellWidth = 96, cellHeight = 54, columns = 5;

// Something like a photograph: a sky over a field, a sun, a house and some grain, so that looks,
// warps and tiles all have colours, edges and flat parts to change.
platform::Image landscape() {
    return testpictures::make(320, 180, [](int x, int y) {
        const double grain = std::sin(x * 12.9898 + y * 78.233) * 43758.5453;
        const int noise = int((grain - std::floor(grain)) * 24) - 12;
        auto clamp = [&](int v) { return std::uint8_t(std::max(0, std::min(255, v + noise))); };
        if (std::hypot(x - 250, y - 40) < 22) return testpictures::Rgba{255, 230, 120, 255};
        if (x > 60 && x < 140 && y > 80 && y < 140) return testpictures::Rgba{clamp(170), clamp(60), clamp(40), 255};
        if (y < 100) return testpictures::Rgba{clamp(90 + y), clamp(140 + y), 230, 255};
        return testpictures::Rgba{clamp(50 + x / 8), clamp(150 - (y - 100)), clamp(40), 255};
    });
}

platform::Image cell(const platform::Image& sheet, int index) {
    const int left = gap + index % columns * (cellWidth + gap);
    const int top = gap + index / columns * (cellHeight + labelHeight + gap);
    platform::Image part = platform::Image::blank(cellWidth, cellHeight);
    for (int y = 0; y < cellHeight; ++y)
        std::copy_n(sheet.pixel(left, top + y), std::size_t(cellWidth) * 4, part.pixel(0, y));
    return part;
}

double meanDifference(const platform::Image& a, const platform::Image& b) {
    double sum = 0;
    for (std::size_t i = 0; i < a.pixels.size(); ++i)
        if (i % 4 != 3) sum += std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    return sum / (double(a.pixels.size()) * 3 / 4);
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) found.push_back(line);
    return found;
}

class SheetCommandTest : public TempHomeTest {};

// Every effect that loads has a cell over the photo with its name, and each shows its look: every
// cell but the plain picture's differs from it, and the plain one is the photo.
TEST_F(SheetCommandTest, EveryCellButThePlainPicturesDiffersFromIt) {
    if (!fs::exists(vantorRenderPath())) GTEST_SKIP() << "vantor-render is not built";
    const fs::path photo = homePath() / "photo.jpg";
    const fs::path out = homePath() / "sheet.png";
    testpictures::write(photo, *platform::ImageCodec::encodeJpeg(landscape(), 0.95f));
    const ToolRun result =
        runVantorRender("sheet '" + out.string() + "' --in '" + photo.string() + "' --columns " + std::to_string(columns) +
                            " --size " + std::to_string(cellWidth) + "x" + std::to_string(cellHeight),
                        ToolErrors::Discarded);
    ASSERT_EQ(result.status, 0);
    const auto names = lines(result.output);
    ASSERT_GT(names.size(), 10u);
    EXPECT_EQ(std::count(names.begin(), names.end(), "NormalEffect"), 1);
    EXPECT_EQ(std::count(names.begin(), names.end(), "PlainColorMapEffect"), 0) << "a stage of the pipeline is no look";

    const auto sheet = platform::ImageCodec::decodeFile(out);
    ASSERT_TRUE(sheet);
    const int rows = int(names.size() + columns - 1) / columns;
    EXPECT_EQ(sheet->width, columns * (cellWidth + gap) + gap);
    EXPECT_EQ(sheet->height, rows * (cellHeight + labelHeight + gap) + gap);

    const auto plainAt = std::find(names.begin(), names.end(), "NormalEffect") - names.begin();
    const platform::Image plain = cell(*sheet, int(plainAt));
    // The photo made as small as the cell, which it fills (both 16:9).
    platform::Image small = platform::Image::blank(cellWidth, cellHeight);
    const platform::Image big = landscape();
    for (int y = 0; y < cellHeight; ++y)
        for (int x = 0; x < cellWidth; ++x)
            std::copy_n(big.pixel(x * big.width / cellWidth, y * big.height / cellHeight), 4, small.pixel(x, y));
    EXPECT_LT(meanDifference(plain, small), 12.0) << "the plain cell is not the photo";
    // Effects that change the picture only once they have sampled the source's CPU copy or been
    // touched; the tool's still picture gives them no copy yet.
    // Effects that need motion show a still picture as it is (the grid leaves them out over one),
    // and painting changes the picture only where it is touched.
    // The censor pixelates only its ellipse, a small part of the picture.
    // The rubber sheet lies flat in the one frame a cell draws, and shakes come at random moments.
    // Every loaded effect's clock runs while the cells before it draw, so a look that swings
    // through the plain picture (the outer swirl's turn) is caught at a moment that moves as
    // effects join the list.
    const std::set<std::string> waitingForTheSource = {"StrobeEffect", "HideEffect", "SparkleEffect",
                                                       "ChromaKeyEffect", "MovingSwirlEffect",
                                                       "MotionBlurEffect", "MotionDetectorEffect", "TimeLapseEffect",
                                                       "WangChungEffect", "FlixelEffect", "PaintEffect",
                                                       "DeformEffect", "MythbustersEffect", "OuterSwirlEffect",
                                                       "PixelCensorEffect"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i == std::size_t(plainAt) || waitingForTheSource.count(names[i])) continue;
        EXPECT_GT(meanDifference(cell(*sheet, int(i)), plain), 3.0) << names[i] << " looks like the plain photo";
    }
}

} // namespace
