#include <gtest/gtest.h>

#include "capture/writers/PictureSizing.h"

namespace {

struct SizingCase {
    const char* name;
    PictureSizingInput input;
    platform::Size expected;
};

PictureSizingInput input(platform::Size source, platform::Size area, bool highResolution, bool still = false,
                         platform::Size stillSize = {}, bool image = false, float cap = 2) {
    PictureSizingInput in;
    in.sourceSize = source;
    in.stillSize = stillSize;
    in.still = still;
    in.viewArea = area;
    in.highResolution = highResolution;
    in.sourceIsImage = image;
    in.capMegapixels = cap;
    return in;
}

class PictureSizing : public ::testing::TestWithParam<SizingCase> {};

TEST_P(PictureSizing, GivesThePictureSize) {
    const SizingCase& c = GetParam();
    const platform::Size size = pictureSizeFor(c.input);
    EXPECT_EQ(size.width, c.expected.width);
    EXPECT_EQ(size.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PictureSizing,
    ::testing::Values(
        // A scene that cannot draw at high resolution gets the screen area.
        SizingCase{"ScreenAreaWithoutHighResolution", input({1920, 1080}, {750, 1334}, false), {750, 1334}},
        // The camera still of a high-resolution scene: cropped, capped to 2 MP, then turned upright.
        SizingCase{"CappedStill", input({1920, 1080}, {750, 1334}, true, true, {3264, 2448}), {1060, 1885}},
        // 2.15 MP against a 2 MP cap is within the 10 % allowance.
        SizingCase{"WithinTenPercentOfTheCap", input({640, 480}, {1200, 1792}, false), {1200, 1792}},
        // A still-picture source is never capped.
        SizingCase{"StillPictureSourceUncapped", input({4000, 3000}, {1334, 750}, true, false, {}, true),
                   {4000, 2248}},
        // The crop is made on whole pixels: a float ratio would give 1079.
        SizingCase{"FullHdPortraitStaysFullWidth", input({1920, 1080}, {1080, 1920}, false), {1080, 1920}},
        SizingCase{"FullHdPortraitFromALargerSource", input({3840, 2160}, {1080, 1920}, true, false, {}, false, 16),
                   {2160, 3840}},
        // A source smaller than the screen never shrinks the picture below it.
        SizingCase{"SmallSourceTakesTheScreenArea", input({320, 240}, {1334, 750}, true), {1334, 750}},
        SizingCase{"ScreenWithoutAreaGivesNothing", input({1920, 1080}, {0, 750}, true), {0, 0}}),
    [](const ::testing::TestParamInfo<SizingCase>& info) { return std::string(info.param.name); });

TEST(ThumbnailSize, ShorterSideFitsTheBoxAndSmallPicturesStay) {
    struct Case {
        platform::Size image, box, expected;
    };
    for (const Case& c : {Case{{375, 667}, {160, 160}, {160, 284}}, Case{{768, 1024}, {292, 292}, {292, 389}},
                          Case{{1920, 1080}, {292, 292}, {519, 292}}, Case{{100, 50}, {292, 292}, {100, 50}},
                          Case{{400, 100}, {292, 292}, {400, 100}}, Case{{0, 100}, {292, 292}, {0, 0}}}) {
        const platform::Size size = thumbnailSizeForImageSize(c.image, c.box);
        EXPECT_EQ(size.width, c.expected.width) << c.image.width << " x " << c.image.height;
        EXPECT_EQ(size.height, c.expected.height) << c.image.width << " x " << c.image.height;
    }
}

} // namespace
