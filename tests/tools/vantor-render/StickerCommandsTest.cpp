#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "platform/media/BundleResources.h"
#include "platform/media/ImageCodec.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

constexpr int viewWidth = 640, viewHeight = 360;
// Differences of more than this are a sticker's; what no sticker covers stays within `noise`.
constexpr int changed = 24, noise = 3;
// Edges are smoothed over a pixel or two.
constexpr double edge = 2.5;

// Something like a photograph: a sky over a field, a sun and a house.
platform::Image photo() {
    return testpictures::make(viewWidth, viewHeight, [](int x, int y) {
        if (std::hypot(x - 560, y - 60) < 30) return testpictures::Rgba{255, 230, 120, 255};
        if (x > 220 && x < 330 && y > 190 && y < 280) return testpictures::Rgba{170, 60, 40, 255};
        if (y < 200) return testpictures::Rgba{std::uint8_t(90 + y / 4), std::uint8_t(140 + y / 4), 230, 255};
        return testpictures::Rgba{std::uint8_t(50 + x / 8), std::uint8_t(150 - (y - 200) / 2), 40, 255};
    });
}

// A placed sticker as the command line gives it, and the rectangle of the view it must cover: in
// pixels from the top left, turned clockwise by `degrees` about its centre.
struct Placement {
    std::string kind;
    float x, y, width, degrees;
    float aspectRatio; // height / width of the kind's picture

    std::string option() const {
        std::ostringstream text;
        text << " --sticker '" << kind << "@" << x << "," << y << "," << width << "," << degrees << "'";
        return text.str();
    }
    double centreX() const { return (x + 1) * viewWidth / 2; }
    double centreY() const { return viewHeight / 2.0 - y * viewWidth / 2; }
    double pixelWidth() const { return width * viewWidth / 2; }
    double pixelHeight() const { return pixelWidth() * aspectRatio; }
    // Where a pixel lies across and down the sticker, from its centre, in its own turned axes.
    std::pair<double, double> local(int px, int py) const {
        const double a = degrees * std::numbers::pi / 180;
        const double dx = px + 0.5 - centreX(), dy = py + 0.5 - centreY();
        return {dx * std::cos(a) + dy * std::sin(a), -dx * std::sin(a) + dy * std::cos(a)};
    }
    bool covers(int px, int py) const {
        const auto [u, v] = local(px, py);
        return std::abs(u) <= pixelWidth() / 2 + edge && std::abs(v) <= pixelHeight() / 2 + edge;
    }
};

float aspectOf(const std::string& resource) {
    const auto picture = platform::ImageCodec::decodeFile(platform::BundleResources::pathFor(resource));
    return picture ? float(picture->height) / float(picture->width) : 0;
}

int difference(const platform::Image& a, const platform::Image& b, int x, int y) {
    const std::uint8_t* p = a.pixel(x, y);
    const std::uint8_t* q = b.pixel(x, y);
    return std::max({std::abs(p[0] - q[0]), std::abs(p[1] - q[1]), std::abs(p[2] - q[2])});
}

// The pixels where the sticker picture differs from the plain one, and where they lie.
struct Change {
    std::vector<std::pair<int, int>> pixels;

    // Second moments' axis, clockwise on screen from the x axis, in degrees.
    double axisDegrees() const {
        double mx = 0, my = 0;
        for (auto [x, y] : pixels) mx += x, my += y;
        mx /= double(pixels.size()), my /= double(pixels.size());
        double xx = 0, yy = 0, xy = 0;
        for (auto [x, y] : pixels) xx += (x - mx) * (x - mx), yy += (y - my) * (y - my), xy += (x - mx) * (y - my);
        return 0.5 * std::atan2(2 * xy, xx - yy) * 180 / std::numbers::pi;
    }
    // How far the change reaches along the sticker's own axes.
    std::pair<double, double> extent(const Placement& placement) const {
        double low = 1e9, high = -1e9;
        for (auto [x, y] : pixels) {
            const double u = placement.local(x, y).first;
            low = std::min(low, u), high = std::max(high, u);
        }
        return {low, high};
    }
};

class StickerCommandsTest : public TempHomeTest {
protected:
    void SetUp() override {
        if (!fs::exists(vantorRenderPath())) GTEST_SKIP() << "vantor-render is not built";
        testpictures::write(in, *platform::ImageCodec::encodePng(photo()));
    }

    // The photo through the plain effect with the stickers, at scene time `seconds`.
    platform::Image render(const std::vector<Placement>& stickers, const std::string& seconds,
                           const std::string& name) const {
        std::string options;
        for (const Placement& sticker : stickers) options += sticker.option();
        const fs::path out = homePath() / (name + ".png");
        const ToolRun result = runVantorRender(
            "render --in '" + in.string() + "' --out '" + out.string() + "' --time " + seconds + options,
            ToolErrors::Captured);
        EXPECT_EQ(result.status, 0) << result.output;
        const auto picture = platform::ImageCodec::decodeFile(out);
        EXPECT_TRUE(picture && picture->width == viewWidth && picture->height == viewHeight) << name;
        return picture ? *picture : platform::Image::blank(viewWidth, viewHeight);
    }

    // Each sticker's change, after checking that nothing outside the stickers' rectangles changed.
    std::vector<Change> changesOf(const platform::Image& plain, const platform::Image& shown,
                                  const std::vector<Placement>& stickers) const {
        std::vector<Change> changes(stickers.size());
        int strays = 0;
        for (int y = 0; y < viewHeight; ++y)
            for (int x = 0; x < viewWidth; ++x) {
                const int d = difference(plain, shown, x, y);
                bool covered = false;
                for (std::size_t i = 0; i < stickers.size(); ++i)
                    if (stickers[i].covers(x, y)) {
                        covered = true;
                        if (d > changed) changes[i].pixels.push_back({x, y});
                    }
                if (!covered && d > noise) ++strays;
            }
        EXPECT_EQ(strays, 0) << "pixels changed outside every sticker's rectangle";
        return changes;
    }

    const fs::path in = homePath() / "photo.png";
};

// As a new user would: a hat, glasses turned by 30 degrees and a pulsing heart over a photo. Each
// lands inside its rectangle and fills most of its width, the rest of the photo is as it was; the
// glasses turn clockwise, as the editing view turns them; the heart is its full width at the top of
// its pulse and 0.8 of it at the bottom.
TEST_F(StickerCommandsTest, PlacedStickersLandWhereAskedTurnedClockwise) {
    const Placement hat{"FileStickerClass(top-hat-rgb.jpg,.75)", -0.55f, 0.2f, 0.6f, 0, aspectOf("top-hat-rgb.jpg")};
    const Placement glasses{"FileStickerClass(frame1.png,.55)", 0.45f, 0.15f, 0.55f, 30, aspectOf("frame1.png")};
    const Placement heart{"FileStickerClass(heart-rgb.jpg,.2)[growshrink]", 0.1f, -0.3f, 0.35f, 0,
                          aspectOf("heart-rgb.jpg")};
    ASSERT_GT(hat.aspectRatio * glasses.aspectRatio * heart.aspectRatio, 0);
    // sin(6t) is 1 at 8 frames of the scene clock and -1 at 23 (of 30 a second).
    const std::string top = "0.26667", bottom = "0.76667";
    const std::vector<Placement> stickers{hat, glasses, heart};
    const platform::Image plain = render({}, top, "plain");
    const auto placed = changesOf(plain, render(stickers, top, "placed"), stickers);
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const Placement& sticker = stickers[i];
        SCOPED_TRACE(sticker.kind);
        ASSERT_FALSE(placed[i].pixels.empty());
        const auto [low, high] = placed[i].extent(sticker);
        EXPECT_GT(high - low, 0.6 * sticker.pixelWidth());
    }

    Placement straight = glasses;
    straight.degrees = 0;
    const auto unturned = changesOf(plain, render({straight}, top, "straight"), {straight});
    EXPECT_NEAR(placed[1].axisDegrees() - unturned[0].axisDegrees(), 30, 4);

    const auto low = changesOf(render({}, bottom, "plain-later"), render({heart}, bottom, "heart-later"), {heart});
    const auto [topLeft, topRight] = placed[2].extent(heart);
    const auto [bottomLeft, bottomRight] = low[0].extent(heart);
    EXPECT_NEAR((bottomRight - bottomLeft) / (topRight - topLeft), 0.8, 0.04);
}

// A photo of the user's own, added to the sticker store, becomes the last kind of the list, in the
// user's group, and is placed by the restore key the store prints: inside its rectangle, upright and
// unmirrored (its quadrants where the picture has them).
TEST_F(StickerCommandsTest, AUserPictureAddedToTheStoreIsPlacedAsASticker) {
    const fs::path own = homePath() / "own.png";
    testpictures::write(own, *platform::ImageCodec::encodePng(testpictures::quadrants(64, 48)));
    const ToolRun added = runVantorRender("store add stickers '" + own.string() + "'", ToolErrors::Discarded);
    ASSERT_EQ(added.status, 0);
    EXPECT_EQ(added.output, (homePath() / "Application Support/Stickers/000000001.png").string() +
                                "\nsticker UserImageStickerClass(000000001.png)\n");
    // The list names it last, in the user's group; each group starts where the menu's does.
    const ToolRun listed = runVantorRender("list stickers", ToolErrors::Discarded);
    ASSERT_EQ(listed.status, 0);
    std::vector<std::string> rows;
    std::istringstream lines(listed.output);
    for (std::string line; std::getline(lines, line);) rows.push_back(line);
    ASSERT_EQ(rows.size(), 1u + 214u);
    EXPECT_TRUE(rows.back().starts_with("  213  7 user      UserImageStickerClass    0.33  yes   -  ")) << rows.back();
    EXPECT_TRUE(rows.back().ends_with(" UserImageStickerClass(000000001.png)"));
    const int starts[] = {0, 10, 25, 41, 50, 75, 201, 213};
    for (int group = 0; group < 8; ++group) {
        const std::string& first = rows[std::size_t(starts[group]) + 1];
        EXPECT_EQ(first.substr(7, 2), std::to_string(group) + " ") << first;
        if (group > 0) {
            EXPECT_EQ(rows[std::size_t(starts[group])].substr(7, 2), std::to_string(group - 1) + " ");
        }
    }

    const Placement sticker{"UserImageStickerClass(000000001.png)", 0.5f, -0.2f, 0.5f, 0, 48.0f / 64};
    const platform::Image shown = render({sticker}, "0", "own");
    const auto change = changesOf(render({}, "0", "plain"), shown, {sticker});
    ASSERT_FALSE(change[0].pixels.empty());
    const platform::Image reference = testpictures::quadrants(2, 2);
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column) {
            const int x = int(sticker.centreX() + (column ? 0.25 : -0.25) * sticker.pixelWidth());
            const int y = int(sticker.centreY() + (row ? 0.25 : -0.25) * sticker.pixelHeight());
            const std::uint8_t* p = shown.pixel(x, y);
            const std::uint8_t* q = reference.pixel(column, row);
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], q[c], noise) << "quadrant " << column << "," << row;
        }
}

// The icon sheet shows every kind in registry order, the user's own last, each icon inside its cell
// on the white of its menu item, or on black for the kinds that ask for it.
TEST_F(StickerCommandsTest, TheIconSheetDrawsEveryKindOnItsGround) {
    const fs::path own = homePath() / "own.png";
    testpictures::write(own, *platform::ImageCodec::encodePng(testpictures::quadrants(64, 48)));
    ASSERT_EQ(runVantorRender("store add stickers '" + own.string() + "'", ToolErrors::Discarded).status, 0);
    const fs::path out = homePath() / "icons.png";
    const ToolRun drawn = runVantorRender("sheet --stickers '" + out.string() + "' --size 48x48 --columns 16",
                                          ToolErrors::Discarded);
    ASSERT_EQ(drawn.status, 0);
    std::vector<std::string> labels;
    std::istringstream lines(drawn.output);
    for (std::string line; std::getline(lines, line);) labels.push_back(line);
    ASSERT_EQ(labels.size(), 214u);
    EXPECT_EQ(labels[53], "53 FileStickerClass(top-hat-rgb.jpg,.75)");
    EXPECT_EQ(labels[213], "213 UserImageStickerClass(000000001.png)");

    const auto sheet = platform::ImageCodec::decodeFile(out);
    ASSERT_TRUE(sheet);
    constexpr int side = 48, gap = 6, labelHeight = 16, columns = 16;
    EXPECT_EQ(sheet->width, columns * (side + gap) + gap);
    EXPECT_EQ(sheet->height, 14 * (side + labelHeight + gap) + gap);
    const auto at = [&](int index, int x, int y) {
        return testpictures::at(*sheet, gap + index % columns * (side + gap) + x,
                                gap + index / columns * (side + labelHeight + gap) + y);
    };
    const auto grey = [](testpictures::Rgba p) { return (p.r + p.g + p.b) / 3; };
    struct Cell {
        int index;
        int ground; // the corners' grey
        int x, y;   // a point of the icon
        testpictures::Rgba colour;
    };
    for (const Cell& cell : {Cell{53, 255, 24, 20, {0, 0, 0, 255}}, Cell{209, 0, 24, 24, {255, 255, 255, 255}},
                             Cell{213, 255, 14, 17, {255, 0, 0, 255}}, Cell{213, 255, 34, 31, {255, 255, 255, 255}},
                             Cell{213, 255, 34, 17, {0, 255, 0, 255}}}) {
        SCOPED_TRACE(labels[std::size_t(cell.index)]);
        for (auto [x, y] : {std::pair{0, 0}, {side - 1, 0}, {0, side - 1}, {side - 1, side - 1}})
            EXPECT_NEAR(grey(at(cell.index, x, y)), cell.ground, noise);
        const testpictures::Rgba p = at(cell.index, cell.x, cell.y);
        EXPECT_NEAR(p.r, cell.colour.r, 60);
        EXPECT_NEAR(p.g, cell.colour.g, 60);
        EXPECT_NEAR(p.b, cell.colour.b, 60);
    }
}

} // namespace
