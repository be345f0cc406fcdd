/*
 * Checks the size that movieSizeFor() picks for a recorded movie against a table of exact answers.
 * Each row builds its input through movie(), and the parameterized test body runs once for it,
 * comparing width and height separately so that a failure shows which side is wrong. The rows
 * share no state, so their order doesn't matter.
 */
#include <gtest/gtest.h>

#include "app/MovieSize.h"

namespace {

// The name becomes the suffix of the test's name, so it must be unique in the table and hold just
// letters, digits and underscores, as GoogleTest requires.
struct MovieCase {
    const char* name;
    MovieSizeInput input;
    platform::Size expected;
};

// The defaults leave high resolution off at a scale of 1 with no source size, so a row spells out
// just what its case depends on.
MovieSizeInput movie(platform::Size view, platform::Size area, int deviceClass = 2, bool highResolution = false,
                     float scale = 1, platform::Size source = {}, bool phone = false) {
    MovieSizeInput in;
    in.viewPixels = view;
    in.aspectArea = area;
    in.deviceClass = deviceClass;
    in.highResolution = highResolution;
    in.contentScale = scale;
    in.sourceSize = source;
    in.phone = phone;
    return in;
}

class MovieSize : public ::testing::TestWithParam<MovieCase> {};

TEST_P(MovieSize, GivesTheMovieSize) {
    const MovieCase& c = GetParam();
    const platform::Size size = movieSizeFor(c.input);
    EXPECT_EQ(size.width, c.expected.width);
    EXPECT_EQ(size.height, c.expected.height);
}

// In the first row the shorter side goes from 750 to 720 and the longer one follows in proportion:
// 1000 * 720 / 750 = 960.
INSTANTIATE_TEST_SUITE_P(
    Table, MovieSize,
    ::testing::Values(
        // Above 960 the movie has 720 lines; portrait turns it.
        MovieCase{"PortraitAbove960", movie({750, 1000}, {750, 1000}), {720, 960}},
        MovieCase{"OldDeviceKeepsTheView", movie({750, 1000}, {750, 1000}, 1), {750, 1000}},
        MovieCase{"LandscapeFullHdWindow", movie({1920, 1080}, {1920, 1080}), {1280, 720}},
        MovieCase{"SmallViewStays", movie({640, 480}, {640, 480}), {640, 480}},
        // Rounded to the nearest whole pixel, then down to an even number: 721 becomes 720.
        MovieCase{"OddSizesBecomeEven", movie({721, 541}, {721, 541}), {720, 540}},
        MovieCase{"HighResolutionTabletWith1080Source",
                  movie({1920, 1080}, {1920, 1080}, 3, true, 2, {1920, 1080}), {1920, 1080}},
        MovieCase{"HighResolutionPhoneWith720Source",
                  movie({750, 1334}, {750, 1334}, 3, true, 2, {1280, 720}, true), {720, 1280}},
        MovieCase{"HighResolutionNeedsASharpScreen", movie({1920, 1080}, {1920, 1080}, 3, true, 1, {3840, 2160}),
                  {1280, 720}}),
    [](const ::testing::TestParamInfo<MovieCase>& info) { return std::string(info.param.name); });

} // namespace
