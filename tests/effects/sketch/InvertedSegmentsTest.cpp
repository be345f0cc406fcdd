#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "effects/sketch/InvertedSegments.h"
#include "tests/effects/sketch/LookFixture.h"

// Seven bands, each its own part of the picture upside down; a tap moves the inner boundaries.

namespace {

// Brightness rising up the picture, five steps a row.
Picture risingRows(int width, int height) {
    Picture picture = Picture::flat(width, height, {0, 0, 0, 255});
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int channel = 0; channel < 3; ++channel)
                picture.rgba[(static_cast<std::size_t>(y) * width + x) * 4 + channel] = static_cast<std::uint8_t>(5 * y);
    return picture;
}

class InvertedSegmentsTest : public LookFixture {};

TEST_F(InvertedSegmentsTest, EachBandShowsItsOwnPartUpsideDown) {
    usePicture(risingRows(8, 48));
    auto effect = std::make_shared<InvertedSegments>();
    const Shown shown = draw(*effect);
    // The bottom band spans rows 0 to 9, the top one rows 40 to 47.
    EXPECT_NEAR(shown.at(2, 0).r, 5 * 9, 4);
    EXPECT_NEAR(shown.at(2, 9).r, 0, 4);
    EXPECT_NEAR(shown.at(2, 40).r, 5 * 47, 4);
    EXPECT_NEAR(shown.at(2, 47).r, 5 * 40, 4);

    // A tap high up moves the inner boundaries up as far as they go; the outer ones stay.
    effect->tapAtPoint({0, effect->maxY()});
    EXPECT_FLOAT_EQ(effect->y(), InvertedSegments::highestShift);
    const auto raised = InvertedSegments::boundaries(effect->y());
    EXPECT_EQ(raised.front(), 0.0f);
    EXPECT_EQ(raised.back(), 1.0f);
    EXPECT_FLOAT_EQ(raised[6], 1.0f);
    const Shown moved = draw(*effect, false);
    EXPECT_NEAR(moved.at(2, 0).r, 5 * 17, 4) << "the bottom band now reaches row 17";
    effect->tapAtPoint({0, -effect->maxY()});
    EXPECT_FLOAT_EQ(effect->y(), InvertedSegments::lowestShift);
    EXPECT_FLOAT_EQ(InvertedSegments::boundaries(effect->y())[1], 0.0f);
    effect->tapAtPoint({0, std::nanf("")});
    EXPECT_FLOAT_EQ(effect->y(), InvertedSegments::lowestShift);
}

} // namespace
