#pragma once

// Which way a picture shows another: both are shrunk to a coarse grid of mean colours and the
// candidate is correlated with each turn and mirror of the reference, so a test states the
// orientation it expects instead of the colour of a hand-picked pixel.
//
//   const OrientationMatch match = matchOrientation(reference, recordedFrame);
//   EXPECT_EQ(match.best, PictureTurn::Upright) << match;
//
// The reference should differ between its top and bottom and between its left and right, or
// several turns fit equally well.

#include <gtest/gtest.h>

#include <iosfwd>
#include <string>

#include "platform/media/Image.h"

enum class PictureTurn {
    Upright,
    Mirrored,   // left and right exchanged
    UpsideDown, // top and bottom exchanged, not mirrored: a half turn of a mirrored picture
    HalfTurn,
    QuarterClockwise,
    QuarterAnticlockwise,
    Transposed,     // mirrored across the diagonal from the top left
    AntiTransposed, // mirrored across the other diagonal
};

std::string describe(PictureTurn turn);

struct OrientationMatch {
    PictureTurn best = PictureTurn::Upright;
    // Normalised correlation (-1 to 1) of the best turn, and of the next best one.
    double correlation = 0;
    double runnerUp = 0;
};

std::ostream& operator<<(std::ostream& out, const OrientationMatch& match);

// `reference` turned by `turn`, in RGBA rows top first.
platform::Image turned(const platform::Image& reference, PictureTurn turn);

// Compares RGBA pictures of any size (each is stretched to the grid, so only the arrangement
// counts, not the aspect ratio).
OrientationMatch matchOrientation(const platform::Image& reference, const platform::Image& candidate);

// The candidate shows the reference turned by `expected`, clearly (a high correlation) and without
// doubt (every other turn fits clearly worse).
::testing::AssertionResult showsTurned(const platform::Image& reference, const platform::Image& candidate,
                                       PictureTurn expected);

// The camera's synthetic test picture at the size of `shown` and of the frame it shows, read from
// its frame counter along the bottom (left to right or mirrored), so that the moving parts match
// too. A picture without the counter along its bottom fails the test and answers frame 0.
platform::Image syntheticPictureShownIn(const platform::Image& shown);
