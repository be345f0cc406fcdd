/*
 * Checks how picture scenes place a face behind a picture's hole, partly by arithmetic alone and
 * partly on drawn frames. The arithmetic tests build an effect with sceneAt and compare its
 * rectangles, masks, tint, hint text or quad with known numbers. The drawing tests load pictures
 * synchronously and then read the refitted face or the colours, mapping between picture and frame
 * pixels. The current EffectEnvironment and the published GL view are shared state, so tests that
 * replace them set them again at the end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>

#include "effects/color/PopArtEffect.h"
#include "effects/shape/faces/AmericanGothicEffect.h"
#include "effects/shape/faces/GalleryEffect.h"
#include "effects/shape/faces/MountRushmoreEffect.h"
#include "effects/shape/faces/MuscleManEffect.h"
#include "effects/shape/faces/PictureEffect.h"
#include "effects/shape/faces/PictureSceneTable.h"
#include "effects/shape/faces/ScreamEffect.h"
#include "effects/shape/faces/SphinxEffect.h"
#include "effects/shape/faces/VexEffect.h"
#include "effects/shape/faces/WrestlerEffect.h"
#include "engine/render/GLViewInterface.h"
#include "engine/render/TextureCache.h"
#include "engine/render/TextureFile.h"
#include "engine/render/ThumbnailTexture.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/media/Image.h"
#include "platform/media/ImageCodec.h"
#include "tests/effects/shape/faces/OverlayFixture.h"
#include "tests/support/ScratchFolder.h"
#include "tests/support/WarpFixture.h"

namespace {

using platform::Point;
using platform::Size;

// Containment with a thousandth of a unit of slack on each of the four edges, so a face equal to
// its hole counts as covering it and rounding in the fit does not fail a test.
bool covers(const PictureRect& face, const PictureRect& hole) {
    constexpr double slack = 1e-3;
    return face.x <= hole.x + slack && face.y <= hole.y + slack && face.maxX() >= hole.maxX() - slack &&
           face.maxY() >= hole.maxY() - slack;
}

// Shorter side over longer side, so one expected value serves both orientations: 720 by 1280 and
// 1280 by 720 both give 0.5625.
double proportions(const PictureRect& r) { return std::min(r.width, r.height) / std::max(r.width, r.height); }

// A scene effect at a full size, set up without drawing (no textures are loaded).
template <class E>
std::shared_ptr<E> sceneAt(int type, Size fullSize) {
    auto effect = std::make_shared<E>(type);
    effect->setup();
    effect->setSize(fullSize);
    effect->setFullSize(fullSize);
    return effect;
}

// The screen is the published GL view's while one lives (a test before may leave one): these fits
// take the effect's full size, so none is published while they run.
class PictureFaceFit : public ::testing::Test {
protected:
    void SetUp() override { GLViewInterface::publish({}); }
    void TearDown() override { GLViewInterface::publish(published); }

    // Initialised while the fixture is constructed, before SetUp runs, so it captures the view
    // that was current before the empty publish. The shared pointer also keeps that view alive
    // until TearDown publishes it again.
    const std::shared_ptr<GLViewInterface> published = GLViewInterface::theView();
};

// Every face rectangle of every scene, fitted for both screen shapes, covers its hole and takes
// the screen's proportions; dragging far away or pinching small keeps the hole covered.
TEST_F(PictureFaceFit, EveryScenesFacesCoverTheirHolesInTheScreensProportions) {
    for (const PictureScene& scene : pictureScenes()) {
        for (std::size_t type = 0; type < scene.variants.size(); ++type) {
            const PictureSceneVariant& variant = scene.variants[type];
            for (Size screen : {Size{720, 1280}, Size{1280, 720}}) {
                // One SphinxEffect serves for the rectangles of each scene: adjustFaceRect works
                // on the hole passed to it, and what the test needs from the effect is the screen
                // size.
                auto effect = sceneAt<SphinxEffect>(0, screen);
                for (int i = 0; i < variant.holeCount; ++i) {
                    SCOPED_TRACE(std::string(scene.className) + " type " + std::to_string(type) + " hole " +
                                 std::to_string(i));
                    PictureEffect::Hole hole{variant.faces[i], variant.holes[i]};
                    effect->adjustFaceRect(hole);
                    EXPECT_TRUE(covers(hole.faceRect, hole.holeRect));
                    EXPECT_NEAR(proportions(hole.faceRect), 720.0 / 1280.0, 0.03);
                    hole.faceRect.x += 1e5;
                    hole.faceRect.y -= 1e5;
                    effect->adjustFaceRect(hole);
                    EXPECT_TRUE(covers(hole.faceRect, hole.holeRect));
                }
            }
        }
    }
}

TEST_F(PictureFaceFit, WrestlersFaceEqualToItsHoleGrowsToTheScreensProportionsAroundIt) {
    // Its hole is nearly 9:16 already; a 3:4 screen makes the fit change it.
    auto wrestler = sceneAt<WrestlerEffect>(0, {768, 1024});
    PictureEffect::Hole hole = wrestler->hole(0);
    ASSERT_EQ(hole.faceRect, hole.holeRect);
    wrestler->adjustFaceRect(hole);
    EXPECT_TRUE(covers(hole.faceRect, hole.holeRect));
    // A strictly larger area shows that the fit reaches the new ratio by growing the face;
    // shrinking one side instead would leave part of the hole bare.
    EXPECT_GT(hole.faceRect.width * hole.faceRect.height, hole.holeRect.width * hole.holeRect.height);
    EXPECT_NEAR(proportions(hole.faceRect), 0.75, 0.03);
}

TEST_F(PictureFaceFit, DragMovesTheFacesByAQuarterOfThePicturePerUnitAndPinchNeverUncoversTheHole) {
    auto sphinx = sceneAt<SphinxEffect>(0, {720, 1280});
    PictureEffect::Hole hole = sphinx->hole(0);
    sphinx->adjustFaceRect(hole);
    // The face is made half as large again and refitted to give it spare room round the hole.
    // Without that room the covering rule could hold back the drag and the distances below would
    // come out short.
    hole.faceRect.width *= 1.5;
    hole.faceRect.height *= 1.5;
    sphinx->adjustFaceRect(hole);
    sphinx->setHole(0, hole);
    // The tap gives the drag its starting point. A move of 0.01 then shifts the face by 0.01 * 960
    // * 0.25 = 2.4 across and 0.01 * 640 * 0.25 = 1.6 down; the y sign flips because the drag
    // counts upwards and the rectangle downwards.
    sphinx->tapAtPoint({0, 0});
    sphinx->dragToPoint({0.01f, -0.01f});
    const PictureRect moved = sphinx->hole(0).faceRect;
    EXPECT_NEAR(moved.x - hole.faceRect.x, 0.01 * 960 * 0.25, 0.05);
    EXPECT_NEAR(moved.y - hole.faceRect.y, 0.01 * 640 * 0.25, 0.05);

    // The second argument is an exponent of the scale, as the exp(0.5) below shows, so -5 asks for
    // about 0.7 percent of the size. That is far smaller than the hole, and the face has to stop
    // shrinking while it still covers it.
    sphinx->rotateBy(0.7f, -5);
    EXPECT_TRUE(covers(sphinx->hole(0).faceRect, sphinx->hole(0).holeRect));
    sphinx->rotateBy(0, 0.5f);
    EXPECT_NEAR(sphinx->hole(0).faceRect.width / sphinx->hole(0).holeRect.width,
                std::max(1.0, std::exp(0.5) * sphinx->hole(0).holeRect.width / sphinx->hole(0).holeRect.width), 1.0);
}

TEST(PictureVariants, RushmoreAndAmericanGothicDrawTheirHolesWithTheirMasks) {
    struct Case {
        int type;
        // An inclusive range of hole indices: Rushmore's type 4 draws holes 0 to 3, while its type
        // 7 draws hole 2 alone.
        int first, last;
        const char* mask;
    };
    const Case rushmore[] = {{0, 0, 0, "rushmore-alpha.jpg"},        {4, 0, 3, "rushmore-alpha.jpg"},
                             {7, 2, 2, "rushmore-mouths-alpha.jpg"}, {9, 0, 3, "rushmore-mouths-alpha.jpg"}};
    for (const Case& c : rushmore) {
        auto effect = sceneAt<MountRushmoreEffect>(c.type, {1280, 720});
        EXPECT_EQ(effect->holeFirst(), c.first) << c.type;
        EXPECT_EQ(effect->holeLast(), c.last) << c.type;
        EXPECT_EQ(effect->maskTexture()->file(), c.mask) << c.type;
    }
    const Case gothic[] = {{3, 2, 2, "american-gothic-alpha.jpg"},
                           {4, 0, 0, "american-gothic-mouth-alpha.jpg"},
                           {5, 1, 1, "american-gothic-mouth-alpha.jpg"},
                           {6, 0, 1, "american-gothic-mouth-alpha.jpg"}};
    for (const Case& c : gothic) {
        auto effect = sceneAt<AmericanGothicEffect>(c.type, {1280, 720});
        EXPECT_EQ(effect->holeFirst(), c.first) << c.type;
        EXPECT_EQ(effect->holeLast(), c.last) << c.type;
        EXPECT_EQ(effect->maskTexture()->file(), c.mask) << c.type;
    }
    // The mouth variants use the other couple of holes.
    EXPECT_NE(sceneAt<AmericanGothicEffect>(4, {1280, 720})->hole(0).holeRect,
              sceneAt<AmericanGothicEffect>(0, {1280, 720})->hole(0).holeRect);
}

TEST(PictureTint, StaysFiniteOnABlackPictureOrOneNotYetDelivered) {
    auto sphinx = sceneAt<SphinxEffect>(0, {1280, 720});
    // The tint divides by the mean, and these values upset a division in different ways: zero
    // gives infinity, NaN spreads, and 1e-30 gives a finite but enormous result. The last is why
    // an upper bound is checked as well as finiteness.
    for (float average : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 1e-30f}) {
        for (float c : sphinx->holeColor(average)) {
            EXPECT_TRUE(std::isfinite(c)) << average;
            EXPECT_LT(c, 10.0f) << average;
        }
    }
    EXPECT_NEAR(sphinx->holeColor(0.5f)[0], 0.301f * 2, 1e-5);
}

class CameraEnvironment : public WarpEnvironment {
public:
    bool camera = false;
    bool isCamera() const override { return camera; }
};

TEST(PictureDirections, ShownOnlyForAStillPictureOrAMovie) {
    auto environment = std::make_shared<CameraEnvironment>();
    EffectEnvironment::setCurrent(environment);
    auto sphinx = sceneAt<SphinxEffect>(0, {1280, 720});
    EXPECT_EQ(sphinx->directions(), "Tap and drag to adjust face alignment.  Use two-finger pinch to adjust size.");
    environment->camera = true;
    EXPECT_EQ(sphinx->directions(), "");
    // This test has no fixture to restore the environment, so it clears the current one itself;
    // otherwise the camera environment would stay current after the test.
    EffectEnvironment::setCurrent(nullptr);
}

TEST(PictureLayout, TheQuadFollowsTheBandTheCentreOrTheHeight) {
    auto sphinx = sceneAt<SphinxEffect>(0, {1280, 720});
    // Corner coordinates in x, y pairs. The indices read below are 0 for the left x, 4 for the
    // right x, 1 for the bottom y and 3 for the top y.
    float quad[8];
    // Landscape without a band: the width fills the screen, row 320 at y 0.
    sphinx->setExtents(16.0f / 9, 1);
    sphinx->cropPhotoForPortrait(false, quad);
    EXPECT_FLOAT_EQ(quad[0], -16.0f / 9);
    EXPECT_FLOAT_EQ(quad[4], 16.0f / 9);
    // Row 320 of 640 is counted from the top, so its fraction up from the bottom edge is 1 - 320 /
    // 640 = 0.5, and the y interpolated there must be 0.
    EXPECT_NEAR(quad[1] + (quad[3] - quad[1]) * (1 - 320.0f / 640), 0, 1e-5);
    // Portrait: the height fills the screen, column 579 at x 0.
    sphinx->setExtents(1, 16.0f / 9);
    sphinx->cropPhotoForPortrait(true, quad);
    EXPECT_FLOAT_EQ(quad[1], -16.0f / 9);
    EXPECT_FLOAT_EQ(quad[3], 16.0f / 9);
    EXPECT_NEAR(quad[0] + (quad[4] - quad[0]) * 579 / 960, 0, 1e-5);
}

// A 100 x 100 blue picture with one hole whose mask is black only in a square inside it.
class SquareHoleScene : public PictureEffect {
public:
    std::string picture, mask;

    void setup() override {
        // The base setup runs first and the values below then replace what it left. The picture
        // and mask paths must be assigned before this call, because both textures are requested
        // here.
        PictureEffect::setup();
        origWidth_ = origHeight_ = 100;
        centerX_ = centerY_ = 50;
        // The face rectangle comes first, then the hole. The hole spans 30 to 70 on both axes and
        // the mask is black from 40 to 60, which leaves a band ten pixels wide inside the hole
        // where the picture must still show.
        holes_[0] = {{20, 20, 60, 60}, {30, 30, 40, 40}};
        color_ = {0.2f, 0.2f, 0.2f};
        baseTexture_ = ThumbnailTexture::textureWithThumbnailFile(picture, picture);
        texture_ = TextureFile::cachedTextureFile(mask);
    }
};

class PictureHoleTest : public WarpTest {
protected:
    void SetUp() override {
        WarpTest::SetUp();
        cache = TextureCache::create(sharedContext());
        writePicture("picture.png", [](int, int) { return Rgba{0, 0, 255, 255}; });
        writePicture("mask.png", [](int x, int y) {
            const bool black = x >= 40 && x < 60 && y >= 40 && y < 60;
            return black ? Rgba{0, 0, 0, 255} : Rgba{255, 255, 255, 255};
        });
        // The cache keeps no texture alive by itself.
        for (const char* name : {"picture.png", "mask.png"}) {
            textures.push_back(TextureFile::cachedTextureFile((folder.path() / name).string()));
            textures.back()->setSynchronous(true);
        }
    }

    template <class F>
    void writePicture(const char* name, F colour) {
        platform::Image image = platform::Image::blank(100, 100);
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 100; ++x) {
                const Rgba c = colour(x, y);
                std::uint8_t* p = image.pixel(x, y);
                p[0] = static_cast<std::uint8_t>(c.r);
                p[1] = static_cast<std::uint8_t>(c.g);
                p[2] = static_cast<std::uint8_t>(c.b);
                p[3] = static_cast<std::uint8_t>(c.a);
            }
        const auto bytes = platform::ImageCodec::encodePng(image);
        ASSERT_TRUE(bytes);
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before a texture reads it. Binary mode keeps the bytes unaltered on platforms
        // that translate line endings.
        std::ofstream((folder.path() / name).string(), std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
    }

    std::shared_ptr<SquareHoleScene> scene(Size size) {
        auto effect = std::make_shared<SquareHoleScene>();
        effect->picture = (folder.path() / "picture.png").string();
        effect->mask = (folder.path() / "mask.png").string();
        effect->createShader();
        effect->setup();
        resize(*effect, size, true);
        return effect;
    }

    ScratchFolder folder{"picture-hole"};
    std::shared_ptr<TextureCache> cache;
    std::vector<std::shared_ptr<TextureFile>> textures;
};

TEST_F(PictureHoleTest, TheLiveGreyShowsOnlyWhereTheMaskIsBlack) {
    auto effect = scene(landscape);
    const DrawnFrame frame = draw(*effect);
    ASSERT_TRUE(effect->adjusted());
    float quad[8];
    effect->cropPhotoForPortrait(false, quad);
    int grey = 0, picture = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const Point p = frame.pointOfPixel(x, y);
            // Turns a frame point into picture pixels by its place between the quad's edges. The
            // vertical one is inverted because picture rows count from the top: the upper edge
            // quad[3] gives 0 and the lower edge quad[1] gives 100.
            const float px = (p.x - quad[0]) / (quad[4] - quad[0]) * 100;
            const float py = (1 - (p.y - quad[1]) / (quad[3] - quad[1])) * 100;
            const Rgba c = frame.pixel(x, y);
            // The black square runs from 40 to 60. Pixels between 37 and 42 or between 58 and 63
            // are left out near its border, because filtering there can mix grey and blue.
            const bool inSquare = px > 42 && px < 58 && py > 42 && py < 58;
            const bool clearOfSquare = px < 37 || px > 63 || py < 37 || py > 63;
            if (inSquare) {
                ++grey;
                EXPECT_NEAR(c.r, c.b, 3) << x << "," << y;
                EXPECT_NEAR(c.g, c.b, 3) << x << "," << y;
                EXPECT_GT(c.r, 60) << x << "," << y;
            } else if (clearOfSquare) {
                ++picture;
                EXPECT_LE(c.r, 2) << x << "," << y;
                EXPECT_GE(c.b, 250) << x << "," << y;
            }
        }
    // Guards against a pass in which the mapping selected no pixels and the loop checked nothing.
    EXPECT_GT(grey, 20);
    EXPECT_GT(picture, 1000);
}

TEST_F(PictureHoleTest, TurningTheScreenExchangesTheFacesSidesAboutItsCentre) {
    auto effect = scene(landscape);
    draw(*effect);
    const PictureRect wide = effect->hole(0).faceRect;
    EXPECT_GT(wide.width, wide.height);
    resize(*effect, portrait, true);
    draw(*effect);
    const PictureRect upright = effect->hole(0).faceRect;
    EXPECT_LT(upright.width, upright.height);
    EXPECT_TRUE(covers(upright, effect->hole(0).holeRect));
    EXPECT_NEAR(upright.x + upright.width / 2, wide.x + wide.width / 2, 1.0);
}

} // namespace


namespace {

TEST(PictureVariants, MouthVariantsThatMoveWithTheFaceCarryItsNumberAndA) {
    // Two scene classes stand for the two numbering schemes: the second variant of the first class
    // shares its face's number and has the letter a, while that of the other class gets a number
    // of its own.
    const EffectList shared = pictureSceneVariants<MuscleManEffect>()("MuscleManEffect");
    const EffectList separate = pictureSceneVariants<ScreamEffect>()("ScreamEffect");
    for (const EffectList* children : {&shared, &separate}) {
        ASSERT_EQ(children->size(), 2u);
        for (const auto& child : *children) child->countEffects();
        const bool together = children == &shared;
        EXPECT_EQ((*children)[1]->effectNumber() == (*children)[0]->effectNumber(), together);
        EXPECT_EQ((*children)[1]->effectLetter() == 'a', together);
    }
}

// Vex's face is red where the live picture is brighter than 2.25 times its mean, else black.
class BrightEnvironment : public WarpEnvironment {
public:
    float average() const override { return 1.0f; }
};

class VexAndGalleryTest : public OverlayTest {};

TEST_F(VexAndGalleryTest, VexShowsARedAndBlackFaceSplitByBrightness) {
    auto bright = std::make_shared<BrightEnvironment>();
    EffectEnvironment::setCurrent(bright);
    loadAtOnce({"vex-rgb.jpg", "vex-rgb-thumb.jpg", "vex-alpha.jpg"});
    auto vex = make<VexEffect>(platform::Size{64, 96});
    const DrawnFrame frame = draw(*vex);
    float quad[8];
    vex->cropPhotoForPortrait(true, quad);
    int red = 0, black = 0, other = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const Point p = frame.pointOfPixel(x, y);
            const float px = (p.x - quad[0]) / (quad[4] - quad[0]) * 757;
            const float py = (1 - (p.y - quad[1]) / (quad[3] - quad[1])) * 1024;
            // Well inside the mask's black ellipse of the hole (203, 229, 372, 449).
            if (std::hypot((px - 389) / 186, (py - 453.5f) / 224.5f) > 0.5f) continue;
            // The hole's numbers give the ellipse's centre, 203 + 372 / 2 = 389 and 229 + 449 / 2
            // = 453.5, and its radii, 186 and 224.5. Pixels that get here lie within half those
            // radii, so at most 93 picture pixels sideways from the centre.
            const Rgba c = frame.pixel(x, y);
            if (c.r > 240 && c.g < 10 && c.b < 10)
                ++red;
            else if (c.r < 10 && c.g < 10 && c.b < 10)
                ++black;
            else
                ++other;
        }
    EffectEnvironment::setCurrent(environment);
    EXPECT_GT(red, 10);
    EXPECT_GT(black, 10);
    // Pixels where red meets black may be mixtures, so a tenth is allowed: with 60 red and 40
    // black, up to 10 others pass.
    EXPECT_LE(other, (red + black) / 10);
}

// In landscape the gallery's second frame shows the picture through the latest pop-art effect,
// which is given back its own input unit and sizes afterwards.
TEST_F(VexAndGalleryTest, TheGallerysSecondFrameShowsPopArtInLandscapeAndGivesTheEffectBack) {
    loadAtOnce({"gallery.jpg", "gallery-thumb.jpg"});
    auto gallery = make<GalleryEffect>(landscape);
    const DrawnFrame bare = draw(*gallery);
    auto popArt = platform::ClassRegistry::shared().createAs<PopArtEffect>("PopArtEffect");
    ASSERT_TRUE(popArt);
    popArt->createShader();
    popArt->setup();
    // A size unlike the gallery's, so that the check for width 40 after the draw would notice a
    // size left over from the frame.
    resize(*popArt, {40, 30}, false);
    ASSERT_EQ(PopArtEffect::sharedPopArtEffect(), popArt);
    const DrawnFrame framed = draw(*gallery);
    EXPECT_EQ(popArt->sourceTextureUnit(), 0u);
    EXPECT_EQ(popArt->size().width, 40);
    // Picture pixels to the frame: x across the width, y from -d to 1 + d upwards.
    const float d = (1 - 1.5f * GalleryEffect::pictureHeight / GalleryEffect::pictureWidth) / 2;
    auto pixelOf = [&](float px, float py) {
        const int x = static_cast<int>(px / GalleryEffect::pictureWidth * static_cast<float>(framed.width));
        const float y = 1 - py / GalleryEffect::pictureHeight;
        // Shifting by d and dividing by the whole span 1 + 2d puts -d on row 0 and 1 + d at the
        // full height; the middle, 0.5, stays at half the height whatever d is.
        return std::pair{x, static_cast<int>((y + d) / (1 + 2 * d) * static_cast<float>(framed.height))};
    };
    int changed = 0, inside = 0;
    // Samples 30 rows of 12 points, 360 in all, so more than 180 have to change. Some points may
    // look alike even through the effect, which is why half is enough.
    for (float py = 150; py < 390; py += 8)
        for (float px = 110; px < 205; px += 8) {
            const auto [x, y] = pixelOf(px, py);
            ++inside;
            if (differs(bare.pixel(x, y), framed.pixel(x, y))) ++changed;
        }
    EXPECT_GT(changed, inside / 2);
    // Three places outside the second frame, where the pop-art effect must leave the picture as it
    // was.
    for (auto [px, py] : {std::pair{40.0f, 560.0f}, std::pair{600.0f, 560.0f}, std::pair{240.0f, 60.0f}}) {
        const auto [x, y] = pixelOf(px, py);
        EXPECT_FALSE(differs(bare.pixel(x, y), framed.pixel(x, y))) << px << "," << py;
    }
}

} // namespace
