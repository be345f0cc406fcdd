/*
 * Checks the threshold maps, hatching, papers, colour ramps and watermark for the properties that
 * make them usable as textures: evenly spread levels, dots that grow in one piece, tones in a
 * given range and edges that wrap. Most tests turn a picture into a plain list of its red values
 * and then sort, count or flood-fill that list by pixel index. Column and row are recovered from
 * an index by remainder and division with the side, so these helpers and tests depend on the
 * row-by-row order of the pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <queue>
#include <set>
#include <vector>

#include "tests/resources/ResourceFiles.h"

using namespace resources_test;

namespace {

// The red channel, which the dither and paper shaders read.
std::vector<int> reds(const platform::Image& image)
{
    // One entry a pixel, in the order of the picture, so that in a map 16 wide entry 35 is column
    // 3 of row 2.
    std::vector<int> out;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) out.push_back(image.pixels[i]);
    return out;
}

// Whether the pixels for which `inside` holds form one 4-connected group on the torus.
bool connectedOnTorus(int size, const std::vector<bool>& inside)
{
    // A flood fill from the first pixel inside. `inside` must hold size * size entries, and an
    // empty group counts as connected.
    const auto first = std::find(inside.begin(), inside.end(), true);
    if (first == inside.end()) return true;
    std::vector<bool> seen(inside.size(), false);
    std::queue<int> todo;
    todo.push(static_cast<int>(first - inside.begin()));
    seen[todo.front()] = true;
    int reached = 0;
    while (!todo.empty()) {
        const int at = todo.front();
        todo.pop();
        ++reached;
        const int x = at % size, y = at / size;
        // Left and up add size - 1 instead of subtracting 1, since a negative remainder would
        // index outside the list: with size 8, column 0 gives (0 + 7) % 8 = 7.
        const int next[4] = {y * size + (x + 1) % size, y * size + (x + size - 1) % size, ((y + 1) % size) * size + x,
                             ((y + size - 1) % size) * size + x};
        // A pixel is marked when it is queued, not when it is taken out. Otherwise one with two
        // reached neighbours would be queued twice and spoil the count.
        for (int n : next)
            if (inside[n] && !seen[n]) seen[n] = true, todo.push(n);
    }
    // The fill stays within one group, so it reaches the full number only when there is no second
    // one.
    return reached == std::count(inside.begin(), inside.end(), true);
}

} // namespace

TEST(ThresholdMaps, SpreadTheirLevelsEvenly)
{
    struct Case {
        const char* name;
        int side;
        std::size_t distinct;  // at least
    } cases[] = {{"bayer.png", 8, 64}, {"h8x8a.png", 8, 64}, {"diamond256.png", 16, 254},
                 {"woodcut.png", 16, 254}, {"crosshatch.png", 16, 254}};  // 2 to 255: 254 levels
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::Image image = picture(c.name);
        ASSERT_EQ(image.width, c.side);
        const std::vector<int> v = reds(image);
        EXPECT_GE(std::set<int>(v.begin(), v.end()).size(), c.distinct);
        // Evenly spread levels sit at (rank + 0.5) / n, so the extremes stay half a step inside;
        // none is below 2, which the dither's 0.004 offset would let pure black pass.
        const int n = c.side * c.side;
        // For side 8, n is 64 and the ends are 1.99, rounded to 2, and 253. For side 16, n is 256:
        // the low end rounds to 0 and is raised to 2, and the high end is 254.5, rounded to 255.
        EXPECT_EQ(*std::min_element(v.begin(), v.end()), std::max(2L, std::lround(255.0 * 0.5 / n)));
        EXPECT_EQ(*std::max_element(v.begin(), v.end()), std::lround(255.0 * (n - 0.5) / n));
    }
}

TEST(ThresholdMaps, BayerIsDispersedAtEveryQuarter)
{
    // In an ordered-dither matrix the lowest 16 of 64 thresholds fall on every other row and
    // column, and the lowest 4 on every fourth.
    const platform::Image image = picture("bayer.png");
    std::vector<int> v = reds(image);
    std::vector<int> order(64);
    for (int i = 0; i < 64; ++i) order[i] = i;
    // Sorts pixel indexes by threshold, so order[0] is the position of the lowest. Equal
    // thresholds would leave their ranks undefined, but the test above requires 64 distinct values
    // in this map.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return v[a] < v[b]; });
    for (int rank = 0; rank < 16; ++rank) {
        // The remainder by 8 is the column and the quotient the row. Just 16 cells have both even,
        // so the lowest 16 thresholds must fill them all; in the same way the lowest 4 fill the
        // cells at 0 and 4.
        EXPECT_EQ(order[rank] % 8 % 2, 0);
        EXPECT_EQ(order[rank] / 8 % 2, 0);
    }
    for (int rank = 0; rank < 4; ++rank) {
        EXPECT_EQ(order[rank] % 8 % 4, 0);
        EXPECT_EQ(order[rank] / 8 % 4, 0);
    }
}

TEST(ThresholdMaps, ClusteredDotsGrowAsOneDot)
{
    for (const char* name : {"diamond256.png", "h8x8a.png"}) {
        SCOPED_TRACE(name);
        const platform::Image image = picture(name);
        const int side = image.width;
        const std::vector<int> v = reds(image);
        for (int level : {32, 96, 160, 224}) {
            std::vector<bool> black(v.size());
            // At level 32 the thresholds above 223 are black, at 224 those above 31. A higher
            // level therefore only adds pixels to the dot.
            for (std::size_t i = 0; i < v.size(); ++i) black[i] = v[i] > 255 - level;
            EXPECT_TRUE(connectedOnTorus(side, black)) << "dot at level " << level;
            // The paper is the exact complement and must hold together too, so a dot may not cut
            // it into islands even at the darkest level.
            std::vector<bool> white(v.size());
            for (std::size_t i = 0; i < v.size(); ++i) white[i] = !black[i];
            EXPECT_TRUE(connectedOnTorus(side, white)) << "paper at level " << level;
        }
    }
}

TEST(ThresholdMaps, CrosshatchAddsOneDirectionPerTone)
{
    // As the picture darkens, first one diagonal family of lines turns black, then the other.
    const platform::Image image = picture("crosshatch.png");
    const std::vector<int> v = reds(image);
    std::vector<int> order(256);
    for (int i = 0; i < 256; ++i) order[i] = i;
    // Sorted from high to low, because the highest thresholds are the first to turn black.
    std::sort(order.begin(), order.end(), [&](int a, int b) { return v[a] > v[b]; });
    auto sum = [](int i) { return (i % 16 + i / 16) % 8; };
    // The remainder keeps the sign of a negative number, so 8 is added: column 2, row 5 gives -3
    // and then 5.
    auto difference = [](int i) { return ((i % 16 - i / 16) % 8 + 8) % 8; };
    for (int rank = 1; rank < 32; ++rank) EXPECT_EQ(sum(order[rank]), sum(order[0])) << "rank " << rank;
    std::set<int> second;
    // A line family of the other direction also has 32 pixels, but where the two cross they share
    // 8, which are black already. That leaves 24 new ones, ranks 32 to 55.
    for (int rank = 32; rank < 56; ++rank) second.insert(difference(order[rank]));
    EXPECT_EQ(second.size(), 1u);
}

TEST(TonalMap, EightCellsDarkenInTurnAndTile)
{
    const platform::Image image = picture("tonalmap1.png");
    ASSERT_EQ(image.width, 1024);
    ASSERT_EQ(image.height, 128);
    // Starts below zero so that the blank first cell also passes the test for being darker than
    // the one before.
    double previous = -1;
    for (int cell = 0; cell < 8; ++cell) {
        SCOPED_TRACE(cell);
        platform::Image part = platform::Image::blank(128, 128);
        double ink = 0;
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                // The cell is copied out on its own because it must tile with itself, not with its
                // neighbours in the strip.
                std::copy_n(image.pixel(cell * 128 + x, y), 4, part.pixel(x, y));
                ink += 1 - image.pixel(cell * 128 + x, y)[0] / 255.0;
            }
        ink /= 128 * 128;
        if (cell == 0) {
            EXPECT_LT(ink, 0.01) << "the lightest cell is blank";
        }
        EXPECT_GT(ink, previous + 0.03);
        previous = ink;
        // The first cell is nearly blank and has no hatching whose seams could be measured.
        if (cell > 0) {
            const SeamMeasure m = measureSeams(part);
            EXPECT_LE(m.seam, 1.5 * m.interior + 1.0);
        }
    }
    EXPECT_GT(previous, 0.5) << "the darkest cell is dense hatching";
}

TEST(Papers, ToneSuitsTheirShaders)
{
    struct Case {
        const char* name;
        double lo, hi;  // mean of red, 0..1
    } cases[] = {{"pencil2.jpg", 0.8, 0.9}, {"charcoal.jpg", 0.65, 0.9}, {"canvas.jpg", 0.28, 0.4},
                 {"canvas2.jpg", 0.8, 0.97}, {"linedpaper.jpg", 0.85, 1.0}, {"grungebackground.jpg", 0.55, 0.9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::Image image = picture(c.name);
        const std::vector<int> v = reds(image);
        // The limits are fractions of full red: the range for canvas.jpg, 0.28 to 0.4, means a
        // mean red of about 71 to 102.
        double mean = 0;
        for (int r : v) mean += r / 255.0;
        mean /= v.size();
        EXPECT_GE(mean, c.lo);
        EXPECT_LE(mean, c.hi);
    }
}

TEST(ColourRamps, AreCyclicAndHoldTheirColours)
{
    struct Case {
        const char* name;
        std::vector<std::array<int, 3>> mustHold;  // within 40 per channel somewhere on the ramp
    } cases[] = {
        {"rainbow.png", {{255, 0, 0}, {255, 255, 0}, {0, 255, 0}, {0, 255, 255}, {0, 0, 255}, {255, 0, 255}}},
        {"rgbgradient.png", {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}},
        {"redwhiteblue.png", {{220, 20, 30}, {255, 255, 255}, {25, 50, 190}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const platform::Image image = picture(c.name);
        ASSERT_EQ(image.height, 1);
        // The largest change between neighbours in any channel becomes the limit for the wrap from
        // last pixel to first, so a coarse ramp may also wrap coarsely.
        int largestStep = 0;
        for (int x = 1; x < image.width; ++x)
            for (int k = 0; k < 3; ++k)
                largestStep = std::max(largestStep, std::abs(image.pixel(x, 0)[k] - image.pixel(x - 1, 0)[k]));
        for (int k = 0; k < 3; ++k)
            EXPECT_LE(std::abs(image.pixel(0, 0)[k] - image.pixel(image.width - 1, 0)[k]), largestStep)
                << "the wrap jumps";
        for (const auto& colour : c.mustHold) {
            bool found = false;
            for (int x = 0; x < image.width && !found; ++x) {
                const std::uint8_t* p = image.pixel(x, 0);
                // All three channels must fit at the same pixel: (220, 20, 30) accepts red from
                // 180, green up to 60 and blue up to 70.
                found = std::abs(p[0] - colour[0]) <= 40 && std::abs(p[1] - colour[1]) <= 40 &&
                        std::abs(p[2] - colour[2]) <= 40;
            }
            EXPECT_TRUE(found) << colour[0] << "," << colour[1] << "," << colour[2];
        }
    }
}

TEST(Watermark, IsWhiteMarkWithASoftDarkOutline)
{
    const platform::Image image = picture("watermark.png");
    ASSERT_EQ(image.width, 450);
    ASSERT_EQ(image.height, 243);
    int white = 0, outline = 0;
    for (std::size_t i = 0; i < image.pixels.size(); i += 4) {
        const std::uint8_t* p = &image.pixels[i];
        // The two alpha ranges do not overlap, so no pixel is counted both as mark and as outline.
        if (p[3] > 250 && p[0] > 240 && p[1] > 240 && p[2] > 240) ++white;
        if (p[3] > 40 && p[3] < 200 && p[0] < 60) ++outline;
    }
    // The picture has 109350 pixels, so the mark needs more than 5467 and the outline more than
    // 2733.
    EXPECT_GT(white, 450 * 243 / 20);
    EXPECT_GT(outline, 450 * 243 / 40);
    EXPECT_EQ(image.pixel(0, 0)[3], 0);
    EXPECT_EQ(image.pixel(449, 242)[3], 0);
}
