/*
 * Runs the Haar cascade face detector on a known photograph and on pictures that hold no face. A
 * decoded photo goes through greyOf, since the detector takes a grey picture, and what comes back
 * is compared with positions measured in photo pixels. The fixture makes a fresh detector for each
 * of its tests in SetUp, and the tests that need the photo skip when it is not there.
 */
#include "platform/media/FaceDetector.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/media/ImageCodec.h"
#include "tests/support/AstronautPhoto.h"

namespace {

// Weighs red, green and blue by 77, 150 and 29, which add up to 256, so white stays 255 * 256 /
// 256 = 255 and no result overflows a byte. Rows are appended top first without padding, which the
// row arithmetic of the upside-down test counts on.
platform::GreyPicture greyOf(const platform::Image& image) {
    platform::GreyPicture grey{image.width, image.height, {}};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            grey.pixels.push_back(std::uint8_t((77 * p[0] + 150 * p[1] + 29 * p[2]) / 256));
        }
    return grey;
}

float distance(platform::Point a, platform::Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

class FaceDetectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        detector = platform::FaceDetector::makeHaarCascades();
        ASSERT_TRUE(detector) << "opencv-data's cascades are installed by scripts/setup-deps";
    }

    std::unique_ptr<platform::FaceDetector> detector;
};

} // namespace

TEST_F(FaceDetectorTest, FindsTheAstronautsFaceAndBothHerEyes) {
    if (!std::filesystem::exists(astronautPhoto())) GTEST_SKIP() << astronautPhotoMissing;
    const auto photo = platform::ImageCodec::decodeFile(astronautPhoto());
    ASSERT_TRUE(photo);
    const auto faces = detector->facesInPicture(greyOf(*photo));
    ASSERT_EQ(faces.size(), 1u) << "one person in the picture";
    const platform::FaceFeature& face = faces.front();
    // Her eyes, read off the 512 x 512 photograph, from its top left.
    EXPECT_LT(distance(face.leftEye, {204, 101}), 8);
    EXPECT_LT(distance(face.rightEye, {245, 102}), 8);
    EXPECT_TRUE(face.bounds.contains(platform::Point{224, 128})) << "her nose";
    EXPECT_TRUE(face.bounds.contains(platform::Point{224, 145})) << "her mouth";
    EXPECT_GT(face.bounds.width(), 60);
    EXPECT_LT(face.bounds.width(), 140);
}

TEST_F(FaceDetectorTest, AnUpsideDownFaceIsNotFound) {
    if (!std::filesystem::exists(astronautPhoto())) GTEST_SKIP() << astronautPhotoMissing;
    const auto photo = platform::ImageCodec::decodeFile(astronautPhoto());
    ASSERT_TRUE(photo);
    platform::GreyPicture grey = greyOf(*photo);
    // The copy gives the target its full size at once; the loop then overwrites all of its rows.
    platform::GreyPicture turned = grey;
    // Row y lands in row height - 1 - y, so of 512 rows row 0 goes to 511. Left and right stay as
    // they were.
    for (int y = 0; y < grey.height; ++y)
        std::copy_n(grey.pixels.begin() + std::ptrdiff_t(y) * grey.width, grey.width,
                    turned.pixels.begin() + std::ptrdiff_t(grey.height - 1 - y) * grey.width);
    // Pictures stored bottom row first must be turned upright before they are looked at.
    EXPECT_TRUE(detector->facesInPicture(turned).empty());
}

TEST_F(FaceDetectorTest, PicturesWithoutAFaceGiveNone) {
    EXPECT_TRUE(detector->facesInPicture({}).empty());
    EXPECT_TRUE(detector->facesInPicture({64, 64, std::vector<std::uint8_t>(64 * 64, 128)}).empty());
    // Ten bytes where 64 * 64 = 4096 are declared: the answer must be no faces, not a read past
    // the end.
    EXPECT_TRUE(detector->facesInPicture({64, 64, std::vector<std::uint8_t>(10, 0)}).empty()) << "short of pixels";
}

TEST(FaceDetector, MissingCascadesMakeNoDetector) {
    EXPECT_EQ(platform::FaceDetector::makeHaarCascades("/nonexistent/haarcascades"), nullptr);
}
