/*
 * Checks the scene pictures and masks against the table from pictureScenes(), then runs the scene
 * generator again and compares its output with the bundle. Variants of a scene can differ in size,
 * so openings() brings their holes and faces to the grid of the first variant, whose size the
 * picture and masks must have. The mask test samples grey values along the hole borders and at one
 * point inside each hole.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "effects/shape/faces/PictureSceneTable.h"
#include "tests/resources/ResourceFiles.h"
#include "tests/support/ScratchFolder.h"

using namespace resources_test;

namespace {

PictureRect scaled(const PictureRect& r, double s) { return {r.x * s, r.y * s, r.width * s, r.height * s}; }

// Scaling leaves fractions, so each value may differ by less than one pixel.
bool sameRect(const PictureRect& a, const PictureRect& b) {
    return std::fabs(a.x - b.x) < 1 && std::fabs(a.y - b.y) < 1 && std::fabs(a.width - b.width) < 1 &&
           std::fabs(a.height - b.height) < 1;
}

// Reads the red channel alone, which is enough for a grey mask. Coordinates are cut to whole
// pixels and clamped to the image.
int grey(const platform::Image& image, double x, double y) {
    const int px = std::clamp(static_cast<int>(x), 0, image.width - 1);
    const int py = std::clamp(static_cast<int>(y), 0, image.height - 1);
    return image.pixel(px, py)[0];
}

// Every hole a mask of a scene opens, in the picture's grid, with its face rectangle.
struct Opening {
    PictureRect hole, face;
};

// The scene needs at least one variant. Holes and faces share an index, and holeLast is included.
std::vector<Opening> openings(const PictureScene& scene, std::string_view mask) {
    std::vector<Opening> out;
    const double width = scene.variants.front().width;
    for (const PictureSceneVariant& variant : scene.variants) {
        if (variant.mask != mask) continue;
        // With a first variant 1600 wide and this one 800, s is 2 and a hole at x = 100 moves to
        // 200.
        const double s = width / variant.width;
        for (int i = variant.holeFirst; i <= variant.holeLast; ++i)
            out.push_back({scaled(variant.holes[i], s), scaled(variant.faces[i], s)});
    }
    return out;
}

} // namespace

// Black where the live picture shows, white along the whole border of every hole (only the hole
// rectangle is drawn, so anything darker there would show a hard edge).
TEST(SceneMasks, AreWhiteOnEveryHoleBorderAndBlackAtTheFaceOrMouth) {
    for (const PictureScene& scene : pictureScenes()) {
        std::set<std::string_view> masks;
        // Several variants may use one mask; the set has it loaded and checked once.
        for (const PictureSceneVariant& variant : scene.variants)
            if (!variant.mask.empty()) masks.insert(variant.mask);
        // Gathered over all face masks before the main loop, because a mouth mask is compared with
        // every one of these holes.
        std::vector<Opening> faceOpenings;
        for (std::string_view mask : masks)
            if (!scene.isMouthMask(mask))
                for (const Opening& o : openings(scene, mask)) faceOpenings.push_back(o);
        for (std::string_view mask : masks) {
            SCOPED_TRACE(std::string(mask));
            const platform::Image image = picture(std::string(mask));
            ASSERT_EQ(image.width, static_cast<int>(scene.variants.front().width));
            for (const Opening& o : openings(scene, mask)) {
                const PictureRect& h = o.hole;
                // A hole may reach past the picture, so its border is cut to it. A hole from -5
                // starts at 0.5, column 0; one beyond a picture 200 wide ends at 198.5, column
                // 198.
                const double left = std::max(0.0, h.x) + 0.5, right = std::min<double>(image.width, h.maxX()) - 1.5;
                const double top = std::max(0.0, h.y) + 0.5, bottom = std::min<double>(image.height, h.maxY()) - 1.5;
                // One minimum over all four sides, so a single dark border pixel fails the hole.
                int darkest = 255;
                for (double x = left; x <= right; x += 1) darkest = std::min({darkest, grey(image, x, top), grey(image, x, bottom)});
                for (double y = top; y <= bottom; y += 1) darkest = std::min({darkest, grey(image, left, y), grey(image, right, y)});
                EXPECT_GE(darkest, 250) << "hole at " << h.x << "," << h.y;
                double cx = h.x + h.width / 2, cy = h.y + h.height / 2;
                // When a mouth mask uses the same hole as a face, the middle of the hole need not
                // be black, so the sample point is taken from the face rectangle instead.
                const bool sharedMouth = scene.isMouthMask(mask) &&
                    std::any_of(faceOpenings.begin(), faceOpenings.end(), [&](const Opening& f) { return sameRect(f.hole, h); });
                if (sharedMouth) {
                    cx = o.face.x + o.face.width / 2;
                    // For a face at y = 100 and 200 high this is 228.
                    cy = o.face.y + 0.64 * o.face.height;
                }
                EXPECT_LE(grey(image, cx, cy), 5) << "centre " << cx << "," << cy;
            }
        }
    }
}

TEST(ScenePictures, HaveTheirSizesThumbnailsAndAPaintedFaceInTheTint) {
    for (const PictureScene& scene : pictureScenes()) {
        SCOPED_TRACE(std::string(scene.className));
        const PictureSceneVariant& first = scene.variants.front();
        const platform::Image full = picture(std::string(scene.picture));
        const platform::Image thumb = picture(std::string(scene.thumbnail));
        EXPECT_EQ(full.width, static_cast<int>(first.width));
        EXPECT_EQ(full.height, static_cast<int>(first.height));
        EXPECT_NEAR(static_cast<double>(thumb.width) / thumb.height, first.width / first.height, 0.02);
        EXPECT_LT(thumb.width, full.width);
        const auto& t = scene.color;
        // Without a tint or a hole there is no painted face to compare.
        if (t[0] + t[1] + t[2] <= 0 || first.holeCount == 0) continue;
        // The forehead of the painted face under the first hole, about three times the tint.
        const PictureRect& h = first.holes[0];
        // Centred across the hole and a fifth of the way down: a hole at y = 100 and 200 high is
        // read at 140.
        const std::uint8_t* p = full.pixel(static_cast<int>(h.x + h.width / 2), static_cast<int>(h.y + h.height * 0.2));
        // A tint of 0.2 expects 0.6, a channel value near 153, give or take about 25. From a third
        // upward the expected value stays at 1.
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c] / 255.0, std::min(1.0, 3.0 * t[c]), 0.1) << c;
    }
}

TEST(ScenePictures, TheEyePictureIsSquareWithItsPupilAtTheCentre) {
    const platform::Image eye = picture("prettyblue.jpg");
    // Fatal, because the fixed coordinates below assume this size; 310 is half of 620.
    ASSERT_EQ(eye.width, 620);
    ASSERT_EQ(eye.height, 620);
    const std::uint8_t* centre = eye.pixel(310, 310);
    EXPECT_LT(centre[0] + centre[1] + centre[2], 60);
    // Blue iris about it.
    const std::uint8_t* iris = eye.pixel(310 + 90, 310);
    // The channels are added as int, so the sum cannot wrap: with red at 40, blue must be above
    // 100.
    EXPECT_GT(iris[2], iris[0] + 60);
    EXPECT_EQ(picture("prettyblue-thumb.jpg").width, 155);
}

TEST(SceneGenerator, DrawsTheSameBytesAgain) {
    ScratchFolder again("scenes-again");
    // Each path is quoted so that a space in it does not split the argument.
    const std::string command = std::string("\"") + VANTOR_GEN_SCENES_PATH + "\" \"" + again.path().string() + "\" \"" +
                                (std::filesystem::path(VANTOR_SOURCE_RESOURCES) / "scenes").string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    int compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(again.path())) {
        ++compared;
        // A file absent from the bundle reads as empty bytes and so differs from generated
        // content.
        EXPECT_EQ(bytesOf(entry.path()), bytesOf(folder() / entry.path().filename())) << entry.path().filename();
    }
    // The loop sees only what was generated, so the count is what catches a run that writes too
    // few files.
    EXPECT_EQ(compared, 78);
}
