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
#include "tests/tools/vantor-render/ToolPictures.h"

namespace fs = std::filesystem;
using toolpictures::landscape;
using toolpictures::meanDifference;

namespace {

// The sheet's layout, as the command documents it.
constexpr int gap = 6, labelHeight = 16;
constexpr int cellWidth = 96, cellHeight = 54, columns = 5;

platform::Image cell(const platform::Image& sheet, int index) {
    const int left = gap + index % columns * (cellWidth + gap);
    const int top = gap + index / columns * (cellHeight + labelHeight + gap);
    platform::Image part = platform::Image::blank(cellWidth, cellHeight);
    for (int y = 0; y < cellHeight; ++y)
        std::copy_n(sheet.pixel(left, top + y), std::size_t(cellWidth) * 4, part.pixel(0, y));
    return part;
}

// The mean difference of the 8 x 8 block of the cell that changed most (blocks overlap by half).
double mostChangedBlock(const platform::Image& a, const platform::Image& b) {
    constexpr int side = 8;
    double most = 0;
    for (int top = 0; top + side <= a.height; top += side / 2)
        for (int left = 0; left + side <= a.width; left += side / 2) {
            double sum = 0;
            for (int y = top; y < top + side; ++y)
                for (int x = left; x < left + side; ++x)
                    for (int c = 0; c < 3; ++c) sum += std::abs(int(a.pixel(x, y)[c]) - int(b.pixel(x, y)[c]));
            most = std::max(most, sum / (side * side * 3));
        }
    return most;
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
    // What shows the plain photo at 1 s by its nature: the strobe begins a plain half of its period
    // every 0.2 s, and the chroma key keys pure green until a tap picks a colour (the photo has none).
    // Effects that need motion show a still picture as it is (the grid leaves them out over one),
    // and painting changes the picture only where it is touched.
    // The censor's ellipse lies on the photo's smooth field, which its coarse cells hardly change.
    // The rubber sheet lies flat in the one frame a cell draws, and shakes come at random moments.
    // Every loaded effect's clock runs while the cells before it draw, so a look that swings
    // through the plain picture (the outer swirl's turn, the shampoo commercial's one copy in the
    // first second of every seven) is caught at a moment that moves as effects join the list.
    const std::set<std::string> plainAtOneSecond = {
        "StrobeEffect",    "ChromaKeyEffect", "MotionBlurEffect", "MotionDetectorEffect", "TimeLapseEffect",
        "WangChungEffect", "FlixelEffect",    "PaintEffect",      "DeformEffect",         "MythbustersEffect",
        "OuterSwirlEffect", "PixelCensorEffect", "ShampooCommercialEffect"};
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i == std::size_t(plainAt) || plainAtOneSecond.count(names[i])) continue;
        const platform::Image look = cell(*sheet, int(i));
        // A disc that hides, a sparkle or a small swirl changes one spot of the picture only.
        EXPECT_TRUE(meanDifference(look, plain) > 3.0 || mostChangedBlock(look, plain) > 20.0)
            << names[i] << " looks like the plain photo";
    }
}

} // namespace
