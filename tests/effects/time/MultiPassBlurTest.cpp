/*
 * Checks looks built from the picture and a filtered copy of it, comparing drawn pixels with
 * hand-computed values or with a reference filter. A test sets the source, prepares an effect for
 * a target, draws a frame and reads the target back. Where pixels are compared one to one, the
 * target has the source's size. Two things outlive a single effect here: the blur that pencil
 * variants share within one source frame, and the global picture zoom. They are why the order of
 * source, zoom and draw matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "effects/time/DilateEffect.h"
#include "effects/time/ErodeEffect.h"
#include "effects/time/MaxBlurEffect.h"
#include "effects/time/MinBlurEffect.h"
#include "effects/time/PencilSketchEffect.h"
#include "engine/effect/GlobalPictureZoom.h"
#include "tests/effects/time/TimeEffectTest.h"

// The looks that combine the picture with a blurred, spread or shrunk copy of it.

namespace {

using MultiPassBlurTest = TimeEffectTest;

// Bars of strong colours, so that a blur changes every bar's edges.
std::vector<std::uint8_t> colourBars(int width, int height) {
    const Rgba bars[] = {{230, 20, 20, 255}, {20, 20, 20, 255}, {240, 240, 240, 255}, {20, 160, 230, 255}};
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Bars are 8 pixels wide and move on by one colour every 16 rows, so there are edges
            // both ways: (0, 0) takes the first colour and (0, 16) the second.
            const Rgba& c = bars[(x / 8 + y / 16) % 4];
            pixels.insert(pixels.end(), {std::uint8_t(c.r), std::uint8_t(c.g), std::uint8_t(c.b), 255});
        }
    return pixels;
}

TEST_F(MultiPassBlurTest, GlowNeverDarkensAndShadowNeverBrightens) {
    constexpr int side = 64;
    const std::vector<std::uint8_t> bars = colourBars(side, side);
    setSource(side, side, bars);
    struct Case {
        const char* name;
        std::function<std::shared_ptr<Effect>()> make;
        int sign;  // +1: never below the picture; -1: never above it
    };
    const Case cases[] = {{"MaxBlurEffect", [] { return std::make_shared<MaxBlurEffect>(); }, 1},
                          {"MinBlurEffect", [] { return std::make_shared<MinBlurEffect>(); }, -1}};
    for (const Case& c : cases) {
        RenderTarget target(side, side);
        std::shared_ptr<Effect> effect = c.make();
        prepare(*effect, target);
        drawFrame(*effect, target);
        const std::vector<std::uint8_t> shown = target.readPixels();
        int wrongWay = 0, changed = 0;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            if (i % 4 == 3) continue;
            // The sign folds both looks into one test: a positive difference is a change in the
            // allowed direction. For the darkening look, 240 shown as 200 gives -1 x -40 = 40,
            // which counts as changed. Up to two levels the wrong way are tolerated.
            const int difference = c.sign * (int(shown[i]) - int(bars[i]));
            wrongWay += difference < -2;
            changed += difference > 16;
        }
        EXPECT_EQ(wrongWay, 0) << c.name;
        // The blur reaches across the bars' edges.
        EXPECT_GT(changed, side * 8) << c.name;
    }
}

TEST_F(MultiPassBlurTest, PencilOnAFlatAreaGivesItsChannelSumOrWhite) {
    struct Case {
        Rgba flat;
        bool useColor, useDivision;
        Rgba expected;
    };
    // A blur leaves a flat area as it is, so picture and copy have equal sums. 51 + 26 + 26 = 103
    // survives 4 x 103 - 3 x 103, while 3 x 128 = 384 is cut to 255. The black rows pin the 0 / 0
    // case, which has to come out white.
    const Case cases[] = {
        // 4 x sum - 3 x sum: the channel sum in every channel, white from 1 up.
        {{51, 26, 26, 255}, false, false, {103, 103, 103, 255}},
        {{128, 128, 128, 255}, false, false, {255, 255, 255, 255}},
        // Ratios of equal values are 1, also on black.
        {{51, 26, 26, 255}, false, true, {255, 255, 255, 255}},
        {{0, 0, 0, 255}, false, true, {255, 255, 255, 255}},
        {{51, 26, 200, 255}, true, true, {255, 255, 255, 255}},
        {{0, 0, 0, 255}, true, true, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        setSolidSource(c.flat);
        RenderTarget target(32, 32);
        auto pencil = prepared<PencilSketchEffect>(target);
        auto variant = PencilSketchEffect::withColor(c.useColor, c.useDivision);
        prepare(*variant, target);
        drawFrame(*variant, target);
        EXPECT_TRUE(near(pixel(target, 16, 16), c.expected, 3))
            << pixel(target, 16, 16) << " for " << c.flat << " colour " << c.useColor << " division " << c.useDivision;
    }
}

TEST_F(MultiPassBlurTest, PencilDarkensWhatIsDarkerThanItsSurroundings) {
    constexpr int side = 32;
    std::vector<std::uint8_t> field = solidPixels(side, side, {150, 150, 150, 255});
    for (int y = 14; y < 18; ++y)
        for (int x = 14; x < 18; ++x) std::fill_n(field.begin() + (y * side + x) * 4, 3, std::uint8_t(40));
    setSource(side, side, field);
    RenderTarget target(side, side);
    auto pencil = PencilSketchEffect::withColor(false, true);
    prepare(*pencil, target);
    drawFrame(*pencil, target);
    // At (4, 4), ten pixels from the dark square, picture and blur agree and the ratio is white.
    // At (16, 16), inside it, the blur has taken in the 150 around it and exceeds the 40 there, so
    // the ratio falls below 1.
    EXPECT_GT(pixel(target, 4, 4).r, 250);
    EXPECT_LT(pixel(target, 16, 16).r, 150);
}

TEST_F(MultiPassBlurTest, VariantsDrawnInOneSourceFrameShareOneBlur) {
    RenderTarget target(32, 32);
    auto first = PencilSketchEffect::withColor(false, false);
    auto second = PencilSketchEffect::withColor(false, false);
    prepare(*first, target);
    prepare(*second, target);
    // Channel sums 3 x 26 and 3 x 38: against the first picture's blur 4 x 114 - 3 x 78 = 222, against
    // its own 114.
    setSolidSource({26, 26, 26, 255});
    drawFrame(*first, target);
    setSolidSource({38, 38, 38, 255});
    // Bound and drawn by hand rather than through drawFrame, which would begin a new source frame
    // and with it a new blur. Here the second variant reads its own new picture but the blur the
    // first one made.
    target.bind();
    glActiveTexture(GL_TEXTURE0);
    second->draw();
    EXPECT_NEAR(pixel(target, 16, 16).r, 222, 4) << "the second variant blurred again in the same frame";
    drawFrame(*second, target);
    EXPECT_NEAR(pixel(target, 16, 16).r, 114, 4) << "a new frame blurs the new picture";
}

TEST_F(MultiPassBlurTest, AZoomedPencilBlursThePictureItShows) {
    // Black on the left 40 % of the picture, white on the rest; zoomed in twice on the middle,
    // the view's left fifth shows black, also in the blurred copy: the ratio is white there.
    constexpr int width = 100, height = 20;
    std::vector<std::uint8_t> picture;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t v = x < 40 ? 0 : 255;
            picture.insert(picture.end(), {v, v, v, 255});
        }
    setSource(width, height, picture);
    RenderTarget target(width, height);
    auto pencil = PencilSketchEffect::withColor(false, true);
    prepare(*pencil, target);
    GlobalPictureZoom::setZoom(0.5f);
    drawFrame(*pencil, target);
    // At zoom 0.5 the view spans picture columns 25 to 75, so x = 10 shows column 30, black in
    // picture and copy alike. Zoomed a second time, the copy would have column 40 there, the first
    // white one, and black over a lighter value gives a dark pixel. x = 80 shows column 65, white
    // in both.
    EXPECT_GT(pixel(target, 10, 10).r, 240) << "the blurred copy was zoomed twice";
    EXPECT_GT(pixel(target, 80, 10).r, 240);
}

TEST_F(MultiPassBlurTest, ADotGrowsByTheFiltersReachOrVanishes) {
    constexpr int side = 32, dot = 16;
    std::vector<std::uint8_t> picture = solidPixels(side, side, {0, 0, 0, 255});
    std::fill_n(picture.begin() + (dot * side + dot) * 4, 3, std::uint8_t(255));
    setSource(side, side, picture);
    struct Case {
        int sampleSize;
        bool erode;
        int reach;  // -1: the dot is gone
    };
    // The reach is the sample size less one, but at least 1: size 4 spreads the dot from column 16
    // to columns 13 to 19, and size 7 to columns 10 to 22, still inside the 32 pixels. A minimum
    // filter finds black within reach of every pixel, so the lone dot goes even at size 1.
    const Case cases[] = {{1, false, 1}, {2, false, 1}, {4, false, 3}, {7, false, 6}, {1, true, -1}, {7, true, -1}};
    for (const Case& c : cases) {
        RenderTarget target(side, side);
        std::shared_ptr<DilateEffect> filter = c.erode ? std::make_shared<ErodeEffect>(c.sampleSize)
                                                       : std::make_shared<DilateEffect>(c.sampleSize);
        prepare(*filter, target);
        drawFrame(*filter, target);
        const std::vector<std::uint8_t> shown = target.readPixels();
        // Reversed bounds stand for no bright pixel found; maxX stays at -1 when the dot has
        // vanished.
        int minX = side, maxX = -1, minY = side, maxY = -1;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (shown[(y * side + x) * 4] > 128) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                    minY = std::min(minY, y);
                    maxY = std::max(maxY, y);
                }
        const std::string label = std::string(c.erode ? "erode " : "dilate ") + std::to_string(c.sampleSize);
        if (c.reach < 0) {
            EXPECT_EQ(maxX, -1) << label;
            continue;
        }
        EXPECT_EQ(minX, dot - c.reach) << label;
        EXPECT_EQ(maxX, dot + c.reach) << label;
        EXPECT_EQ(minY, dot - c.reach) << label;
        EXPECT_EQ(maxY, dot + c.reach) << label;
        // A square: its corner is reached too.
        EXPECT_GT(shown[((dot + c.reach) * side + dot + c.reach) * 4], 128) << label;
    }
}

// Whether the reach is taken in one step or in two, and whether the camera picture is read with
// its own filters or texel for texel (its size known), every pixel is the maximum (minimum) of the
// square around it, the picture's edge repeated beyond it: the one-step filter's picture.
TEST_F(MultiPassBlurTest, EveryReachGivesTheMaximumOrMinimumOfTheSquareAroundEachPixel) {
    constexpr int width = 40, height = 24;
    std::vector<std::uint8_t> picture;
    // A fixed start and wrapping unsigned arithmetic give the same noise on every run; the top
    // byte of each step is the channel value. Alpha uses up a step too but is set to 255.
    std::uint32_t noise = 12345;
    for (int i = 0; i < width * height; ++i)
        for (int channel = 0; channel < 4; ++channel) {
            noise = noise * 1103515245u + 12345u;
            picture.push_back(channel == 3 ? 255 : static_cast<std::uint8_t>(noise >> 24));
        }
    // The square's extreme of one channel, the edge repeated beyond the picture.
    const auto squareExtreme = [&](int x, int y, int channel, int reach, bool erode) {
        int extreme = erode ? 255 : 0;
        for (int dy = -reach; dy <= reach; ++dy)
            for (int dx = -reach; dx <= reach; ++dx) {
                // Clamping repeats the border: at x = 0 with reach 3, the columns -3 to -1 all
                // read column 0.
                const int sx = std::clamp(x + dx, 0, width - 1), sy = std::clamp(y + dy, 0, height - 1);
                const int v = picture[(sy * width + sx) * 4 + channel];
                extreme = erode ? std::min(extreme, v) : std::max(extreme, v);
            }
        return extreme;
    };
    setSource(width, height, picture);
    for (const platform::Size sourceSize : {platform::Size{}, platform::Size{width, height}})
        for (bool erode : {false, true})
            for (int sampleSize : {2, 4, 5, 6, 7}) {
                // Set before prepare and the draw, so that both work with the same knowledge of
                // the source's size; the empty size leaves it unknown.
                environment->sourceSize = sourceSize;
                const std::string label = std::string(erode ? "erode " : "dilate ") + std::to_string(sampleSize) +
                                          (sourceSize.width > 0 ? " texel for texel" : "");
                RenderTarget target(width, height);
                std::shared_ptr<DilateEffect> filter =
                    erode ? std::make_shared<ErodeEffect>(sampleSize) : std::make_shared<DilateEffect>(sampleSize);
                prepare(*filter, target);
                drawFrame(*filter, target);
                const std::vector<std::uint8_t> shown = target.readPixels();
                const int reach = std::max(1, sampleSize - 1);
                int largest = 0;
                for (int y = 0; y < height; ++y)
                    for (int x = 0; x < width; ++x)
                        for (int channel = 0; channel < 3; ++channel) {
                            const int expected = squareExtreme(x, y, channel, reach, erode);
                            // Keeps the worst deviation of the 2880 colour values, so a wrong
                            // combination reports one failure, not thousands.
                            largest = std::max(largest, std::abs(shown[(y * width + x) * 4 + channel] - expected));
                        }
                EXPECT_LE(largest, 2) << label;
            }
}

TEST(DilateErodeChildren, ErodeChildrenAreMinimumFiltersInDilatesOrder) {
    for (const char* receiver : {"DilateEffect", "ErodeEffect"}) {
        // The list is asked of DilateEffect both times; the receiver's name alone decides which
        // class name and which filter the children have.
        const EffectList children = DilateEffect::multiEffectList(receiver);
        std::vector<int> sizes;
        for (const auto& child : children) {
            auto filter = std::dynamic_pointer_cast<DilateEffect>(child);
            // Stops before the dereferences below, since the cast yields null for a child that is
            // no DilateEffect; an ErodeEffect passes because it derives from it.
            ASSERT_TRUE(filter);
            EXPECT_EQ(filter->className(), receiver);
            EXPECT_EQ(filter->erode(), std::string(receiver) == "ErodeEffect");
            sizes.push_back(filter->sampleSize());
        }
        EXPECT_EQ(sizes, (std::vector<int>{4, 5, 6, 7, 1, 2, 3})) << receiver;
    }
}

} // namespace
