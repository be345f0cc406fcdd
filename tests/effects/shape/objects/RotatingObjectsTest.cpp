#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <set>

#include "effects/color/SwapColorsEffect.h"
#include "effects/shape/objects/CarouselEffect.h"
#include "effects/shape/objects/SpinningCubeEffect.h"
#include "effects/shape/objects/Wall3DEffect.h"
#include "effects/shape/objects/WavingFlagEffect.h"
#include "effects/shape/objects/ZodEffect.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/Numeric.h"
#include "tests/effects/shape/objects/SolidPictures.h"
#include "tests/support/WarpFixture.h"

// The objects seen in perspective that show the picture on their faces: turning by drag and
// flick, the camera and its zoom, the face effects of the carousel and the cube, the card, the
// flag and the wall.

namespace {

using platform::Point;

constexpr float pi = std::numbers::pi_v<float>;

void expectMatrixNear(const Mat4& a, const Mat4& b, float tolerance = 1e-4f) {
    for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], tolerance) << "element " << i;
}

class RotatingObjectsTest : public WarpTest {
protected:
    void TearDown() override {
        SolidPictures::uninstall();
        Effect::resetRegistriesForTesting();
        WarpTest::TearDown();
    }
    // Three colour looks in the second-effect list, for the faces to choose from.
    void addLooks() {
        for (int k = 0; k < 3; ++k) {
            auto look = SwapColorsEffect::withPermutation(k);
            look->createShader();
            look->setup();
            look->addEmbeddable();
        }
    }
};

TEST_F(RotatingObjectsTest, ATapStopsTheSpinADragTurnsTwoRadiansPerShortSideAndAFlickSpinsOn) {
    auto cube = make<SpinningCubeEffect>(landscape);
    EXPECT_EQ(cube->xRotationSpeed(), 1);
    EXPECT_EQ(cube->yRotationSpeed(), 0);
    tap(*cube, {0, 0});
    EXPECT_EQ(cube->xRotationSpeed(), 0);
    // Across the shorter side (2 units) left to right: two radians about the vertical axis.
    cube->dragToPoint({1, 0});
    cube->dragToPoint({2, 0});
    expectMatrixNear(cube->rotationMatrix(), mat4MakeYRotation(2));
    cube->dragDoneWithDx(1, 0);
    cube->setRotationMatrix(mat4Identity());
    // One view width a second: one radian a second, and it keeps going undamped.
    cube->advanceTime(1, 1);
    cube->update();
    cube->advanceTime(1, 2);
    cube->update();
    expectMatrixNear(cube->rotationMatrix(), mat4MakeYRotation(2));

    // A vertical drag turns about the horizontal axis, a turn about the view's axes whatever the
    // object's orientation.
    tap(*cube, {0, 0});
    cube->dragToPoint({0, -0.5f});
    expectMatrixNear(cube->rotationMatrix(), mat4Multiply(mat4MakeXRotation(0.5f), mat4MakeYRotation(2)));
    // Lifting without movement leaves it at rest; a flick without a speed too.
    cube->dragDoneWithDx(0, 0);
    EXPECT_EQ(cube->xRotationSpeed(), 0);
    EXPECT_EQ(cube->yRotationSpeed(), 0);
    tap(*cube, {0, 0});
    cube->dragDoneWithDx(NAN, INFINITY);
    EXPECT_EQ(cube->xRotationSpeed(), 0);
    // A release without a touch that began on the object changes nothing.
    cube->dragDoneWithDx(3, 3);
    EXPECT_EQ(cube->yRotationSpeed(), 0);
}

TEST_F(RotatingObjectsTest, TheZoomAdjustmentScalesTheObjectAroundItsNeutralHalf) {
    auto card = make<ZodEffect>(landscape, 0);
    draw(*card);
    const Mat4 plain = card->unflippedMvpMatrix();
    auto mods = std::make_shared<EffectMods>();
    card->setEffectMods(mods);
    expectMatrixNear(card->unflippedMvpMatrix(), plain);
    mods->setZoom(1);
    expectMatrixNear(card->unflippedMvpMatrix(), mat4Scale(plain, 1.5f, 1.5f, 1.5f));
    // The eye stands further back in portrait.
    EXPECT_EQ(card->eyePositionForPortrait(true), -4.5f);
    EXPECT_EQ(card->eyePositionForPortrait(false), -3.5f);
}

TEST_F(RotatingObjectsTest, TheCardShowsTheWholePictureFacingTheViewerAtRest) {
    auto card = make<ZodEffect>(landscape, 0);
    card->setRotationSpeeds(0, 0);
    const DrawnFrame frame = draw(*card);
    // The card of half size 1 seen from 3.5 at 45 degrees: its edge at 1 / (3.5 tan 22.5°).
    const float edge = 1 / (3.5f * std::tan(pi / 8));
    EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
        const float x = p.x / edge, y = p.y / edge;
        if (std::fabs(x) > 0.95f || std::fabs(y) > 0.95f) return std::nullopt;
        return Point{(x + 1) / 2, (y + 1) / 2};
    }));
    EXPECT_TRUE(frame.clearWhere([&](Point p) { return std::fabs(p.x) > edge * 1.05f; }));
    // Every draw shows the zoom row of its parent's adjustments.
    EXPECT_NE(card->Effect::flags() & Rotating3DEffect::flagShowsZoomAdjustment, 0);
}

TEST_F(RotatingObjectsTest, TheShapesAreLabelledOneNumberAndLettersFromA) {
    for (int round = 0; round < 2; ++round) {
        auto group = makeGroup("ZodEffect", landscape);
        ASSERT_EQ(group->effects().size(), 4u);
        group->countEffects();
        const std::int32_t number = group->effects()[0]->effectNumber();
        for (int shape = 1; shape < 4; ++shape) {
            EXPECT_EQ(group->effects()[shape]->effectNumber(), number);
            EXPECT_EQ(group->effects()[shape]->effectLetter(), 'a' + shape - 1);
        }
    }
}

TEST_F(RotatingObjectsTest, FacesStartAsTheObjectAndPicksAreSeededChoicesOfTheLooks) {
    auto carousel = make<CarouselEffect>(landscape, 0);
    // Drawn full screen at once: the faces are the carousel itself and nothing is picked.
    draw(*carousel);
    for (int i = 0; i < PictureFaces::count; ++i) EXPECT_EQ(carousel->faces().slot(i), nullptr);

    addLooks();
    const auto looks = Effect::embeddableShaders();
    for (unsigned seed : {3u, 11u, 2024u}) {
        randomSeed(seed);
        carousel->pickEffects();
        randomSeed(seed);
        for (int i = 0; i < PictureFaces::count; ++i) {
            std::shared_ptr<Effect> expected;
            if (randomNext() % 10 > 4) expected = looks[static_cast<std::size_t>(randomNext()) % looks.size()];
            EXPECT_EQ(carousel->faces().slot(i), expected) << "seed " << seed << " face " << i;
        }
    }
}

TEST_F(RotatingObjectsTest, ADoubleTapAndTheMenuCellsClockPickNewFaceEffects) {
    auto cube = make<SpinningCubeEffect>(landscape);
    EXPECT_TRUE(cube->faces().pickRequested());
    draw(*cube, 0.5f);
    EXPECT_FALSE(cube->faces().pickRequested());
    EXPECT_EQ(cube->faces().lastEffectPick(), 0.5f);
    tap(*cube, {0, 0}, 1);
    EXPECT_FALSE(cube->faces().pickRequested());
    tap(*cube, {0, 0}, 2);
    EXPECT_TRUE(cube->faces().pickRequested());
    draw(*cube, 0.5f);
    // Full screen the clock never picks; a menu cell picks once two seconds have passed.
    draw(*cube, 3);
    EXPECT_EQ(cube->faces().lastEffectPick(), 4);
    resize(*cube, landscape, false);
    draw(*cube, 1.5f);
    EXPECT_EQ(cube->faces().lastEffectPick(), 4);
    draw(*cube, 1);
    EXPECT_EQ(cube->faces().lastEffectPick(), 6.5f);
}

// Six stored pictures of six colours: every face of the carousel shows its own, in list order.
TEST_F(RotatingObjectsTest, TheCarouselsFacesShowTheStoredPicturesInListOrder) {
    const std::vector<Rgba> colours = SolidPictures::sixColours();
    SolidPictures::install(colours);
    auto carousel = make<CarouselEffect>(platform::Size{160, 120}, 0);
    carousel->setRotationSpeeds(0, 0);
    // Face i turned to the front: picture i at the middle of the view.
    for (int i = 0; i < PictureFaces::count; ++i) {
        carousel->setRotationMatrix(mat4MakeYRotation(-static_cast<float>(i) * pi / 3));
        const DrawnFrame frame = draw(*carousel);
        EXPECT_EQ(SolidPictures::nearest(colours, frame.pixel(80, 60)), i) << "face " << i;
    }
}

TEST_F(RotatingObjectsTest, TheCubeShowsTheSameFacesIntoAPictureTarget) {
    const std::vector<Rgba> colours = SolidPictures::sixColours();
    SolidPictures::install(colours);
    auto cube = make<SpinningCubeEffect>(platform::Size{96, 96});
    cube->setRotationSpeeds(0, 0);
    // A corner towards the viewer: three faces show.
    cube->setRotationMatrix(mat4Multiply(mat4MakeXRotation(0.6f), mat4MakeYRotation(0.7f)));
    const DrawnFrame screen = draw(*cube);
    const DrawnFrame picture = drawIntoPictureTarget(*cube);
    int compared = 0, same = 0;
    std::set<int> shown;
    for (int y = 0; y < 96; y += 3)
        for (int x = 0; x < 96; x += 3) {
            const int a = SolidPictures::nearest(colours, screen.pixel(x, y));
            const int b = SolidPictures::nearest(colours, picture.pixel(x, 95 - y));
            if (a < 0) continue;
            shown.insert(a);
            ++compared;
            if (a == b) ++same;
        }
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_GT(compared, 200);
    EXPECT_GE(same, compared * 97 / 100);
}

TEST_F(RotatingObjectsTest, WithALayeredSecondEffectEveryFaceIsTheObjectItself) {
    addLooks();
    auto cube = make<SpinningCubeEffect>(landscape);
    randomSeed(5);
    cube->pickEffects();
    auto mods = std::make_shared<EffectMods>();
    auto look = SwapColorsEffect::withPermutation(0);
    mods->setSecondEffect(look);
    cube->setEffectMods(mods);
    cube->faces().beginDraw(*cube, 1);
    for (int i = 0; i < PictureFaces::count; ++i) EXPECT_EQ(cube->faces().slot(i), nullptr);
    cube->setEffectMods(nullptr);
}

TEST_F(RotatingObjectsTest, TheFlagHangsFromItsPoleAndSagsAtItsFreeCorner) {
    auto flag = make<WavingFlagEffect>(landscape);
    EXPECT_EQ(flag->gridSize(), 20);
    resize(*flag, landscape, false);
    EXPECT_EQ(flag->gridSize(), 8);
    draw(*flag, 0.7f);
    // The pole's vertices never move.
    WavingFlagEffect::Vertex pole{-1.5f, 0.3f, 0};
    flag->doFlag(pole, 0, 0);
    EXPECT_FLOAT_EQ(pole.x, -1.5f);
    EXPECT_FLOAT_EQ(pole.y, 0.3f);
    EXPECT_FLOAT_EQ(pole.z, 0);
    // The lower free corner sags by 0.9 on top of its wave.
    WavingFlagEffect::Vertex corner{1.5f, -1, 0};
    const float w = -6 * flag->t();
    flag->doFlag(corner, 1, 1);
    EXPECT_NEAR(corner.y, -1 + 0.5f * flag->sintt2() * std::sin(3.12f * w + 0.5f) - 0.9f, 1e-5f);
    EXPECT_NEAR(corner.z, 0.5f * std::sin(2.2f * w + 0.5f), 1e-5f);
    // Touches never turn it.
    const Mat4 before = flag->rotationMatrix();
    drag(*flag, {{0, 0}, {1, 1}});
    flag->dragDoneWithDx(2, 2);
    draw(*flag, 1);
    expectMatrixNear(flag->rotationMatrix(), before);
}

TEST_F(RotatingObjectsTest, TheWallFollowsTheFingerGlidesAndKeepsItsScaleWithinTwoAndAHundred) {
    auto wall = make<Wall3DEffect>(landscape);
    EXPECT_EQ(wall->zoom(), 20);
    EXPECT_EQ(wall->xRotationSpeed(), 0);
    expectMatrixNear(wall->rotationMatrix(), mat4MakeXRotation(-1.02f));
    tap(*wall, {1, -0.5f});
    EXPECT_FLOAT_EQ(wall->tOffsetX(), -0.2f);
    EXPECT_FLOAT_EQ(wall->tOffsetY(), 0.1f);
    wall->dragDoneWithDx(-1, 0);
    // Gliding at a fifth of the flick, kept within one copy of the pattern.
    for (int i = 0; i < 100; ++i) draw(*wall, 0.1f);
    EXPECT_LT(std::fabs(wall->tOffsetX()), 1 / wall->zoom());
    wall->rotateBy(0, -100);
    EXPECT_EQ(wall->zoom(), Wall3DEffect::maxZoom);
    wall->rotateBy(0, 100);
    EXPECT_EQ(wall->zoom(), Wall3DEffect::minZoom);
    wall->rotateBy(0, NAN);
    EXPECT_EQ(wall->zoom(), Wall3DEffect::minZoom);
    // Still the wall leaning back, however long it glides.
    expectMatrixNear(wall->rotationMatrix(), mat4MakeXRotation(-1.02f));
}

} // namespace
