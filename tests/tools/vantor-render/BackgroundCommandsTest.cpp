// Backgrounds from the command line, as a new user with an empty home meets them: the registry
// listed, an entry of each menu group drawn full size and as its strip thumbnail, a photo of their
// own added, found in the list and drawn behind an effect, and every entry on one sheet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "platform/media/ImageCodec.h"
#include "platform/media/ImageDrawing.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

using testpictures::Rgba;

struct Row {
    int index = 0;
    int group = 0;
    std::string key;
};

// "index  group  background" and one row an entry: "  11  1 gradients  GradientBackground(0)".
std::vector<Row> rowsOf(const std::string& listing) {
    std::vector<Row> rows;
    std::istringstream lines(listing);
    std::string line;
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        Row row;
        std::string groupName;
        std::istringstream(line) >> row.index >> row.group >> groupName >> row.key;
        rows.push_back(row);
    }
    return rows;
}

int distance(Rgba a, Rgba b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

// The colour at the centre of each quarter: top left, top right, bottom left, bottom right.
std::vector<Rgba> quarterCentres(const platform::Image& picture) {
    std::vector<Rgba> centres;
    for (int y : {picture.height / 4, picture.height * 3 / 4})
        for (int x : {picture.width / 4, picture.width * 3 / 4}) centres.push_back(testpictures::at(picture, x, y));
    return centres;
}

::testing::AssertionResult flat(const platform::Image& picture, Rgba colour) {
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (distance(testpictures::at(picture, x, y), colour) > 2)
                return ::testing::AssertionFailure() << "pixel " << x << "," << y << " is not the flat colour";
    return ::testing::AssertionSuccess();
}

// Rows of one colour each, from red at the bottom to yellow at the top, green rising steadily.
::testing::AssertionResult redToYellowUpwards(const platform::Image& picture) {
    int previous = 256;
    for (int y = 0; y < picture.height; ++y) {
        const Rgba left = testpictures::at(picture, 0, y);
        if (distance(left, testpictures::at(picture, picture.width - 1, y)) > 2)
            return ::testing::AssertionFailure() << "row " << y << " is not one colour";
        if (left.r < 250 || left.b > 5 || left.g > previous + 1)
            return ::testing::AssertionFailure() << "row " << y << " is not on the way from yellow down to red";
        previous = left.g;
    }
    const int top = testpictures::at(picture, 0, 0).g, bottom = testpictures::at(picture, 0, picture.height - 1).g;
    if (top < 240 || bottom > 15) return ::testing::AssertionFailure() << "green runs from " << bottom << " to " << top;
    return ::testing::AssertionSuccess();
}

// A photograph's texture: many colours, and its light varying across the picture.
::testing::AssertionResult textured(const platform::Image& picture) {
    double sum = 0, squares = 0;
    std::vector<int> seen;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const Rgba p = testpictures::at(picture, x, y);
            const double light = (p.r + p.g + p.b) / 765.0;
            sum += light;
            squares += light * light;
            seen.push_back(p.r << 16 | p.g << 8 | p.b);
        }
    std::sort(seen.begin(), seen.end());
    const auto colours = std::unique(seen.begin(), seen.end()) - seen.begin();
    const double n = double(picture.width) * picture.height;
    const double deviation = std::sqrt(std::max(0.0, squares / n - (sum / n) * (sum / n)));
    if (colours < 50 || deviation < 0.02)
        return ::testing::AssertionFailure() << colours << " colours, light deviating by " << deviation;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult sameQuarters(const std::vector<Rgba>& shown, const std::vector<Rgba>& expected,
                                        int tolerance) {
    for (std::size_t i = 0; i < expected.size(); ++i)
        if (distance(shown[i], expected[i]) > tolerance)
            return ::testing::AssertionFailure()
                   << "quarter " << i << " is " << int(shown[i].r) << "," << int(shown[i].g) << "," << int(shown[i].b)
                   << ", not " << int(expected[i].r) << "," << int(expected[i].g) << "," << int(expected[i].b);
    return ::testing::AssertionSuccess();
}

// The upright picture of a decoded one, at its own upright size.
platform::Image upright(const platform::Image& decoded) {
    platform::Image picture = platform::Image::blank(decoded.uprightWidth(), decoded.uprightHeight());
    picture.pixels =
        platform::drawImage(decoded, picture.width, picture.height, platform::BitmapLayout::Rgba8Premultiplied);
    return picture;
}

class BackgroundCommands : public TempHomeTest {
protected:
    void SetUp() override {
        if (!fs::exists(vantorRenderPath())) GTEST_SKIP() << "vantor-render is not built";
        testpictures::write(in, *platform::ImageCodec::encodePng(testpictures::quadrants(64, 36)));
    }

    ToolRun run(const std::string& arguments) const { return runVantorRender(arguments, ToolErrors::Captured); }

    // What `render ARGUMENTS --out FILE` drew.
    platform::Image drawn(const std::string& arguments) const {
        const fs::path out = homePath() / "out.png";
        fs::remove(out);
        const ToolRun result = run("render " + arguments + " --out '" + out.string() + "'");
        EXPECT_EQ(result.status, 0) << arguments << "\n" << result.output;
        return platform::ImageCodec::decodeFile(out).value_or(platform::Image{});
    }

    std::vector<Row> listed() const {
        const ToolRun result = runVantorRender("list backgrounds", ToolErrors::Discarded);
        EXPECT_EQ(result.status, 0);
        return rowsOf(result.output);
    }

    const fs::path in = homePath() / "in.png";
};

TEST_F(BackgroundCommands, ANewUserListsDrawsAndAddsBackgrounds) {
    // An empty home lists the built-in entries alone, each group where the strip starts it.
    const std::vector<Row> builtIn = listed();
    ASSERT_EQ(builtIn.size(), 74u);
    for (const Row& row : builtIn) {
        const int expectedGroup = row.index < 11 ? 0 : row.index < 32 ? 1 : row.index < 60 ? 2 : 3;
        EXPECT_EQ(row.group, expectedGroup) << row.key;
    }

    // One entry of each group, full size behind nothing and as its strip thumbnail.
    const std::string picture = " --in '" + in.string() + "'";
    const std::vector<Rgba> inQuarters = quarterCentres(testpictures::quadrants(64, 36));
    struct Drawn {
        int index;
        std::function<::testing::AssertionResult(const platform::Image&)> looksRight;
    };
    const Drawn entries[] = {
        {3, [](const platform::Image& p) { return flat(p, {0, 0, 255, 255}); }},
        {11, redToYellowUpwards},
        {32, textured},
        // The live picture itself, upright.
        {60, [&](const platform::Image& p) { return sameQuarters(quarterCentres(p), inQuarters, 3); }},
    };
    for (const Drawn& entry : entries) {
        const std::string key = builtIn[std::size_t(entry.index)].key;
        SCOPED_TRACE(key);
        const platform::Image full = drawn("--background '" + key + "'" + picture);
        EXPECT_EQ(full.width, 64);
        EXPECT_EQ(full.height, 36);
        EXPECT_TRUE(entry.looksRight(full)) << "full size";
        const platform::Image thumbnail = drawn("--background '" + key + "' --menu" + picture);
        EXPECT_EQ(thumbnail.width, 60);
        EXPECT_EQ(thumbnail.height, 40);
        EXPECT_TRUE(entry.looksRight(thumbnail)) << "thumbnail";
    }

    // A photo of their own, taken turned (stored landscape, upright portrait), joins the user's
    // group at the end of the list under the key the store prints.
    platform::Image turned = testpictures::quadrants(48, 32);
    turned.orientation = platform::ImageOrientation::Right;
    const fs::path photo = homePath() / "photo.jpg";
    testpictures::write(photo, *platform::ImageCodec::encodeJpeg(turned, 0.95f));
    const ToolRun added = run("store add backgrounds '" + photo.string() + "'");
    ASSERT_EQ(added.status, 0) << added.output;
    const std::vector<Row> withPhoto = listed();
    ASSERT_EQ(withPhoto.size(), 75u);
    const Row& own = withPhoto.back();
    EXPECT_EQ(own.group, 4);
    EXPECT_NE(added.output.find("background " + own.key), std::string::npos) << added.output;
    ASSERT_TRUE(own.key.starts_with("UserImageBackground("));

    // Drawn at its own shape it shows the photo upright, each quarter where it belongs; as its
    // thumbnail its middle band, cropped to fill and not squeezed.
    const std::vector<Rgba> photoQuarters = quarterCentres(upright(*platform::ImageCodec::decodeFile(photo)));
    EXPECT_TRUE(sameQuarters(quarterCentres(drawn("--background '" + own.key + "' --size 32x48")), photoQuarters, 40));
    EXPECT_TRUE(sameQuarters(quarterCentres(drawn("--background '" + own.key + "' --menu")), photoQuarters, 40));

    // Behind the chroma key it shows where the picture is green, and the effect's grey stays.
    const fs::path greenOverGrey = homePath() / "key.png";
    testpictures::write(greenOverGrey, *platform::ImageCodec::encodePng(testpictures::make(32, 48, [](int, int y) {
        return y < 24 ? Rgba{0, 255, 0, 255} : Rgba{128, 128, 128, 255};
    })));
    const platform::Image keyed = drawn("--effect ChromaKeyEffect --background '" + own.key + "' --in '" +
                                        greenOverGrey.string() + "'");
    const std::vector<Rgba> keyedQuarters = quarterCentres(keyed);
    const Rgba grey{128, 128, 128, 255};
    EXPECT_TRUE(sameQuarters(keyedQuarters, {photoQuarters[0], photoQuarters[1], grey, grey}, 40));
}

// --time runs the scene clock, which the background's own time follows: the colour change is one
// flat colour at every moment, another one three seconds on.
TEST_F(BackgroundCommands, TheSceneClockRunsTheBackground) {
    const platform::Image first = drawn("--background ColorChangeBackground --size 32x18 --time 0");
    const platform::Image later = drawn("--background ColorChangeBackground --size 32x18 --time 3");
    const Rgba before = testpictures::at(first, 0, 0), after = testpictures::at(later, 0, 0);
    EXPECT_TRUE(flat(first, before));
    EXPECT_TRUE(flat(later, after));
    EXPECT_GT(distance(before, after), 100);
}

// Every entry as its strip thumbnail in registry order, the user's photo last.
TEST_F(BackgroundCommands, TheSheetShowsEveryEntryInRegistryOrder) {
    const fs::path photo = homePath() / "photo.png";
    testpictures::write(photo, *platform::ImageCodec::encodePng(testpictures::quadrants(60, 40)));
    ASSERT_EQ(run("store add backgrounds '" + photo.string() + "'").status, 0);
    const fs::path sheetFile = homePath() / "sheet.png";
    const ToolRun result = runVantorRender("sheet --backgrounds --time 0 --columns 10 '" + sheetFile.string() + "'",
                                           ToolErrors::Discarded);
    ASSERT_EQ(result.status, 0) << result.output;
    EXPECT_NE(result.output.find("74 UserImageBackground(000000001.png)"), std::string::npos) << result.output;
    const auto sheet = platform::ImageCodec::decodeFile(sheetFile);
    ASSERT_TRUE(sheet);
    // Cells of 60 x 40 with a gap of 6 and a label 16 high: 10 columns, 8 rows for 75 entries.
    ASSERT_EQ(sheet->width, 10 * 66 + 6);
    ASSERT_EQ(sheet->height, 8 * 62 + 6);
    const auto cell = [&](int index) {
        platform::Image part = platform::Image::blank(60, 40);
        for (int y = 0; y < 40; ++y)
            std::copy_n(sheet->pixel(6 + index % 10 * 66, 6 + index / 10 * 62 + y), 60 * 4, part.pixel(0, y));
        return part;
    };
    EXPECT_TRUE(flat(cell(3), {0, 0, 255, 255}));
    EXPECT_TRUE(redToYellowUpwards(cell(11)));
    EXPECT_TRUE(sameQuarters(quarterCentres(cell(74)), quarterCentres(testpictures::quadrants(60, 40)), 3));
}

} // namespace
