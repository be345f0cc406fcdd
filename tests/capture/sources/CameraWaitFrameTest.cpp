/*
 * Checks the countdown picture worked out from a time in seconds: its digit, swept angle, size and
 * grey pixels.
 */
#include "capture/sources/CameraWaitFrame.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

TEST(CameraWaitFrame, DigitCountsDownOnceASecondAndStartsAgain) {
    // The cycle is five digits long, so second 5 shows 4 again; sampling at .0 and .99 pins each
    // change to the whole second.
    const int expected[] = {4, 3, 2, 1, 0, 4, 3};
    for (int second = 0; second < 7; ++second) {
        EXPECT_EQ(CameraWaitFrame::digit(second + 0.0), expected[second]) << second;
        EXPECT_EQ(CameraWaitFrame::digit(second + 0.99), expected[second]) << second;
    }
}

TEST(CameraWaitFrame, SectorCompletesOneTurnPerSecond) {
    EXPECT_FLOAT_EQ(CameraWaitFrame::sweep(0.0), 0.0f);
    // Whole seconds drop out: 2.25 leaves 0.25 of a turn, a quarter of 2 pi.
    EXPECT_FLOAT_EQ(CameraWaitFrame::sweep(2.25), float(std::numbers::pi / 2));
    EXPECT_NEAR(CameraWaitFrame::sweep(3.5), float(std::numbers::pi), 1e-5);
}

TEST(CameraWaitFrame, SizeByScreenAndOrientation) {
    EXPECT_EQ(CameraWaitFrame::size(true, true, true), (platform::PixelSize{270, 480}));
    EXPECT_EQ(CameraWaitFrame::size(false, true, false), (platform::PixelSize{480, 320}));
    EXPECT_EQ(CameraWaitFrame::size(false, false, false), (platform::PixelSize{480, 360}));
    // Against the line above, the last flag alone swaps the sides.
    EXPECT_EQ(CameraWaitFrame::size(false, false, true), (platform::PixelSize{360, 480}));
}

// A quarter of a second in, the sector covers the upper-right quarter only; the rings are white.
TEST(CameraWaitFrame, DrawsTheSweptSectorRingsAndCrossHairs) {
    const int width = 480, height = 360;
    const auto pixels = CameraWaitFrame::draw(width, height, 2.25);
    ASSERT_EQ(pixels.size(), std::size_t(width * height));
    auto at = [&](int x, int row) { return int(pixels[std::size_t(row) * width + x]); };
    // Row 0 is the top, so subtracting goes up: this point lies about 27 degrees clockwise from
    // straight up, within the 90 swept at 2.25.
    EXPECT_EQ(at(width / 2 + 60, height / 2 - 120), 128) << "upper right: swept";
    EXPECT_EQ(at(width / 2 - 60, height / 2 - 120), 204) << "upper left: not yet";
    EXPECT_EQ(at(width / 2 + 200, height / 2 + 120), 204) << "lower right: not yet";
    EXPECT_EQ(at(width / 2, 5), 0) << "vertical cross hair";
    // An even height puts the centre between rows 179 and 180, so the line may lie in either.
    EXPECT_EQ(std::min(at(5, height / 2 - 1), at(5, height / 2)), 0) << "horizontal cross hair";
    // The rings straight above the centre, radii 170 and 160, drawn over the cross hair.
    EXPECT_EQ(at(width / 2, height / 2 - 1 - 170), 255);
    EXPECT_EQ(at(width / 2, height / 2 - 1 - 160), 255);
}

TEST(CameraWaitFrame, EmptySizeDrawsNothing) { EXPECT_TRUE(CameraWaitFrame::draw(0, 10, 1.0).empty()); }
