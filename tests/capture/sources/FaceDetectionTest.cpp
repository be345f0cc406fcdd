#include "capture/sources/FaceDetection.h"

#include <gtest/gtest.h>

#include <future>

namespace {

// Answers one face at a fixed place of the grey picture, and keeps what it was shown; it can be
// held until the test lets it answer.
struct FakeDetector final : platform::FaceDetector {
    std::vector<platform::FaceFeature> facesInPicture(const platform::GreyPicture& picture) override {
        if (hold) hold->wait();
        seen = picture;
        return {{platform::Rect::make(10, 20, 30, 40), {15, 30}, {35, 32}}};
    }
    std::shared_future<void>* hold = nullptr;
    platform::GreyPicture seen;
};

// Four rows of two pixels, blue-green-red-alpha, each row one grey level (10, 20, 30, 40 from the first row).
std::vector<std::uint8_t> rowsOfGrey() {
    std::vector<std::uint8_t> bgra;
    for (std::uint8_t level : {10, 20, 30, 40})
        for (int x = 0; x < 2; ++x) bgra.insert(bgra.end(), {level, level, level, 255});
    return bgra;
}

FaceDetection::Pixels pixelsOf(const std::vector<std::uint8_t>& bgra, bool bottomRowFirst) {
    FaceDetection::Pixels pixels;
    pixels.data = bgra.data();
    pixels.width = 2;
    pixels.height = 4;
    pixels.rowSkip = 2;
    pixels.redOffset = 2;
    pixels.greenOffset = 1;
    pixels.blueOffset = 0;
    pixels.bottomRowFirst = bottomRowFirst;
    pixels.sourceWidth = 2;
    pixels.sourceHeight = 4;
    return pixels;
}

} // namespace

TEST(FaceDetection, TheDetectorSeesThePictureUpright) {
    const std::vector<std::uint8_t> bgra = rowsOfGrey();
    for (const bool bottomRowFirst : {false, true}) {
        int step = 0;
        const platform::GreyPicture grey = FaceDetection::greyPicture(pixelsOf(bgra, bottomRowFirst), step);
        EXPECT_EQ(step, 1);
        ASSERT_EQ(grey.pixels.size(), 8u);
        const std::vector<std::uint8_t> topRowFirst = bottomRowFirst ? std::vector<std::uint8_t>{40, 40, 30, 30, 20, 20, 10, 10}
                                                                     : std::vector<std::uint8_t>{10, 10, 20, 20, 30, 30, 40, 40};
        // Grey is 77/256 red + 150/256 green + 29/256 blue: a grey level maps to itself, less rounding.
        for (std::size_t i = 0; i < 8; ++i) EXPECT_NEAR(grey.pixels[i], topRowFirst[i], 1) << bottomRowFirst << i;
    }
}

TEST(FaceDetection, ALargeCopyIsAveragedDownToTheDetectedSide) {
    const int width = 1280, height = 720;
    std::vector<std::uint8_t> bgra(std::size_t(width) * height * 4, 0);
    // The right half white: the averaged picture keeps the edge in the middle.
    for (int y = 0; y < height; ++y)
        std::fill_n(bgra.begin() + (std::ptrdiff_t(y) * width + width / 2) * 4, width / 2 * 4, 255);
    FaceDetection::Pixels pixels{bgra.data(), width, height, width, 2, 1, 0, false, width, height};
    int step = 0;
    const platform::GreyPicture grey = FaceDetection::greyPicture(pixels, step);
    EXPECT_EQ(step, 2);
    EXPECT_EQ(grey.width, 640);
    EXPECT_EQ(grey.height, 360);
    EXPECT_EQ(grey.pixels[319], 0);
    EXPECT_GE(grey.pixels[320], 254);
}

TEST(FaceDetection, FacesComeBackInTheSourcesTerms) {
    // A grey picture of 100 x 50 standing for a copy of 200 x 100 of a 400 x 300 source.
    FaceDetection::Pixels pixels;
    pixels.width = 200;
    pixels.height = 100;
    pixels.sourceWidth = 400;
    pixels.sourceHeight = 300;
    const auto moved =
        FaceDetection::inSourceTerms({{platform::Rect::make(10, 5, 20, 10), {15, 8}, {25, 9}}}, pixels, 2);
    ASSERT_EQ(moved.size(), 1u);
    // x: 4 source pixels a grey one; y: 6, counted up from the bottom (grey row 50 is the bottom).
    EXPECT_EQ(moved[0].bounds, platform::Rect::make(40, 210, 80, 60));
    EXPECT_EQ(moved[0].leftEye, (platform::Point{60, 252}));
    EXPECT_EQ(moved[0].rightEye, (platform::Point{100, 246}));
}

TEST(FaceDetection, CountedFromTheTopTheFaceKeepsItsPlace) {
    const auto turned =
        FaceDetection::countedFromTop({{platform::Rect::make(40, 210, 80, 60), {60, 252}, {100, 246}}}, 300);
    ASSERT_EQ(turned.size(), 1u);
    EXPECT_EQ(turned[0].bounds, platform::Rect::make(40, 30, 80, 60)) << "its top edge is now its origin";
    EXPECT_EQ(turned[0].leftEye, (platform::Point{60, 48}));
    EXPECT_EQ(turned[0].rightEye, (platform::Point{100, 54}));
}

TEST(FaceDetection, OnePictureAtATimeAndNothingWithoutPixels) {
    std::promise<void> release;
    std::shared_future<void> held = release.get_future().share();
    FakeDetector* fake = nullptr;
    FaceDetection detection([&] {
        auto detector = std::make_unique<FakeDetector>();
        detector->hold = &held;
        fake = detector.get();
        return detector;
    });
    std::vector<std::uint8_t> bgra = rowsOfGrey();
    std::vector<std::vector<platform::FaceFeature>> answers;
    auto keep = [&](std::vector<platform::FaceFeature> faces) { answers.push_back(std::move(faces)); };

    EXPECT_FALSE(detection.offer(FaceDetection::Pixels{}, keep)) << "no copy";
    ASSERT_TRUE(detection.offer(pixelsOf(bgra, false), keep));
    EXPECT_TRUE(detection.busy());
    EXPECT_FALSE(detection.offer(pixelsOf(bgra, false), keep)) << "still looking at the first";
    // The source may change its pixels as soon as the offer returns: the detector has its own copy.
    std::fill(bgra.begin(), bgra.end(), 0);
    release.set_value();
    detection.drain();
    EXPECT_FALSE(detection.busy());
    ASSERT_EQ(answers.size(), 1u);
    ASSERT_EQ(answers[0].size(), 1u);
    ASSERT_TRUE(fake);
    EXPECT_NEAR(fake->seen.pixels[0], 10, 1);
    // 2 x 4 grey is the source's size: y counts up from the bottom row, 4.
    EXPECT_EQ(answers[0][0].bounds, platform::Rect::make(10, -56, 30, 40));
    EXPECT_TRUE(detection.offer(pixelsOf(bgra, false), keep)) << "free again";
    detection.drain();
    EXPECT_EQ(answers.size(), 2u);
}

TEST(FaceDetection, WithoutADetectorNoAnswerComes) {
    FaceDetection detection([] { return std::unique_ptr<platform::FaceDetector>(); });
    const std::vector<std::uint8_t> bgra = rowsOfGrey();
    int answers = 0;
    EXPECT_TRUE(detection.offer(pixelsOf(bgra, false), [&](auto) { ++answers; }));
    detection.drain();
    EXPECT_EQ(answers, 0) << "the faces already reported stay";
    EXPECT_FALSE(detection.busy());
}
