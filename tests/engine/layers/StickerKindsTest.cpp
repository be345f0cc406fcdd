// What each kind of sticker draws: placed over an effect, as its menu icon and while it flies in.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "effects/color/SwapColorsEffect.h"
#include "engine/effect/EffectMods.h"
#include "engine/layers/OverlayStickerClass.h"
#include "engine/layers/SolidColorStickerClass.h"
#include "engine/layers/SwirlStickerClass.h"
#include "engine/layers/UserImageStickerClass.h"
#include "engine/render/Shader.h"
#include "engine/render/ThumbnailTexture.h"
#include "platform/media/BundleResources.h"
#include "tests/engine/layers/FakeStickerStore.h"
#include "tests/engine/layers/StickerGLTest.h"
#include "tests/platform/media/TestPictures.h"

namespace {

using testpictures::quadrants;

constexpr Rgba grey{100, 100, 100, 255};
constexpr Rgba red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};

platform::Image solid(int width, int height, testpictures::Rgba colour) {
    return testpictures::make(width, height, [=](int, int) { return colour; });
}

// Every pixel of the live picture a different colour: red across, green down (rows top first).
platform::Image gradient(int side) {
    return testpictures::make(side, side, [](int x, int y) {
        return testpictures::Rgba{std::uint8_t(x * 4), std::uint8_t(y * 4), 128, 255};
    });
}

class StickerKinds : public StickerGLTest {
protected:
    // Draws the sticker over `effect` into the bound target, as the pipeline does.
    static void draw(const std::shared_ptr<Sticker>& sticker, Effect& effect) {
        sticker->stickerClass()->drawSticker(*sticker, effect);
    }
};

// A picture sticker is drawn upright in its place; "flipX" mirrors it left to right only.
TEST_F(StickerKinds, APictureStickerIsUprightAndFlipXMirrorsIt) {
    writeBundlePicture("marker.png", quadrants(40, 20));
    RenderTarget target(64, 64);
    auto effect = makeEffect(target);
    struct Case {
        const char* spec;
        Rgba topLeft, topRight, bottomLeft, bottomRight;
    };
    for (const Case& c : {Case{"FileStickerClass(marker.png,.15)", red, green, blue, white},
                          Case{"FileStickerClass(marker.png,.15)[flipX]", green, red, white, blue}}) {
        SCOPED_TRACE(c.spec);
        auto sticker = placed(kind(c.spec), 0, 0, 1, 0.5f);
        EXPECT_FLOAT_EQ(sticker->stickerClass()->defaultWidth(), 0.15f);
        clearTo(grey);
        draw(sticker, *effect);
        if (sticker->stickerClass()->flipX() > 0) expectPixelNear(32, 32, grey, 0);  // still loading: nothing drawn
        drainTextureQueue();
        draw(sticker, *effect);
        // 32 x 16 pixels centred in the view: columns 16 to 47, rows 24 to 39 from the top.
        EXPECT_TRUE(near(pixelFromTop(target, 21, 27), c.topLeft, 2));
        EXPECT_TRUE(near(pixelFromTop(target, 43, 27), c.topRight, 2));
        EXPECT_TRUE(near(pixelFromTop(target, 21, 36), c.bottomLeft, 2));
        EXPECT_TRUE(near(pixelFromTop(target, 43, 36), c.bottomRight, 2));
        EXPECT_TRUE(near(pixelFromTop(target, 12, 32), grey, 0));
        EXPECT_TRUE(near(pixelFromTop(target, 32, 20), grey, 0));
    }
}

// "growshrink" pulses the width between 0.8 and 1 of the sticker's: 0.9 at t = 0, all of it at
// t = pi / 12 (sin 6t = 1); the height follows.
TEST_F(StickerKinds, AGrowShrinkStickerPulsesWithTheEffectsTime) {
    writeBundlePicture("heart.png", solid(32, 32, {200, 0, 60, 255}));
    RenderTarget target(64, 64);
    auto sticker = placed(kind("FileStickerClass(heart.png,.2)[growshrink]"), 0, 0, 1, 1);
    auto loading = makeEffect(target);
    draw(sticker, *loading);
    drainTextureQueue();
    struct Case {
        float t;
        int pixels;
    };
    for (const Case& c : {Case{0, 29}, Case{std::numbers::pi_v<float> / 12, 32}}) {
        auto effect = makeEffect(target);
        if (c.t > 0) effect->advanceTime(c.t, 1);
        clearTo(grey);
        draw(sticker, *effect);
        const auto [first, last] = extentOfLine(32, 64, grey, 4);
        EXPECT_NEAR(last - first + 1, c.pixels, 1) << "t = " << c.t;
        const auto [bottom, top] = extentOfLine(32, 64, grey, 4, true);
        EXPECT_NEAR(top - bottom + 1, c.pixels, 1) << "t = " << c.t;
    }
}

// A sticker turned by its editing view (+30 degrees, clockwise as a view with y down turns) shows
// turned clockwise: its right-hand end goes down the screen.
TEST_F(StickerKinds, ATurnedStickerTurnsClockwiseOnScreen) {
    RenderTarget target(64, 64);
    auto effect = makeEffect(target);
    auto sticker = placed(kind("SolidColorStickerClass"), 0, 0, 1.5f, 0.75f,
                          platform::AffineTransform::makeRotation(std::numbers::pi_v<float> / 6));
    sticker->setColor({1, 1, 1});
    clearTo(grey);
    draw(sticker, *effect);
    // 20 pixels out along the turned axis, and its mirror image above the axis.
    const int dx = static_cast<int>(std::lround(20 * std::cos(std::numbers::pi / 6)));
    expectPixelNear(32 + dx, 32 - 10, white, 0);
    expectPixelNear(32 - dx, 32 + 10, white, 0);
    expectPixelNear(32 + dx, 32 + 10, grey, 0);
    expectPixelNear(32 - dx, 32 - 10, grey, 0);
}

// A picture with a thumbnail: the icon shows the thumbnail, a sticker placed in the full-screen
// effect the full picture once it has loaded (the thumbnail meanwhile); nothing is drawn while
// neither has loaded.
TEST_F(StickerKinds, IconsShowTheThumbnailAndAFullScreenStickerTheFullPicture) {
    writeBundlePicture("mark-rgb.png", solid(16, 16, {255, 0, 0, 255}));
    writeBundlePicture("mark-alpha.png", solid(16, 16, {255, 255, 255, 255}));
    writeBundlePicture("mark-thumb-rgb.png", solid(8, 8, {0, 0, 255, 255}));
    writeBundlePicture("mark-thumb-alpha.png", solid(8, 8, {255, 255, 255, 255}));
    auto mark = kind("FileStickerClass(mark-rgb.png,.5)");
    RenderTarget target(32, 32);
    clearTo(grey);
    mark->drawIconInView(view, 32, 32, 0);
    expectPixelNear(16, 16, grey, 0);
    drainTextureQueue();
    mark->drawIconInView(view, 32, 32, 0);
    expectPixelNear(16, 16, blue, 2);
    // The icon is 0.9 of the item wide.
    const auto [first, last] = extentOfLine(16, 32, grey, 4);
    EXPECT_NEAR(last - first + 1, 29, 1);

    auto effect = makeEffect(target);
    auto sticker = placed(mark, 0, 0, 1, 1);
    effect->setFullScreen(false);
    clearTo(grey);
    draw(sticker, *effect);
    expectPixelNear(16, 16, blue, 2);
    effect->setFullScreen(true);
    draw(sticker, *effect);
    expectPixelNear(16, 16, blue, 2);
    drainTextureQueue();
    draw(sticker, *effect);
    expectPixelNear(16, 16, red, 2);
}

// The window onto the live picture has no texture of its own, so it is drawn at once; it shows the
// whole picture wherever it is placed, squeezed into a square for type 1, faded towards a circle
// with "fadededges".
TEST_F(StickerKinds, ASourceWindowShowsTheWholePictureAtOnce) {
    RenderTarget target(64, 64);
    setSource(quadrants(48, 32));
    auto effect = makeEffect(target);
    auto window = placed(kind("SourceStickerClass(1)"), 0.5f, 0.5f, 1, 1);
    clearTo(grey);
    draw(window, *effect);
    // The window covers columns 32 to 63 and rows 0 to 31 from the top: all four quadrants.
    EXPECT_TRUE(near(pixelFromTop(target, 36, 4), red, 2));
    EXPECT_TRUE(near(pixelFromTop(target, 60, 4), green, 2));
    EXPECT_TRUE(near(pixelFromTop(target, 36, 28), blue, 2));
    EXPECT_TRUE(near(pixelFromTop(target, 60, 28), white, 2));
    EXPECT_TRUE(near(pixelFromTop(target, 28, 16), grey, 0));

    auto faded = placed(kind("SourceStickerClass(1)[fadededges]"), 0, 0, 1, 1);
    clearTo(grey);
    draw(faded, *effect);
    EXPECT_TRUE(near(pixelFromTop(target, 28, 28), red, 3)) << "opaque near the centre";
    EXPECT_TRUE(near(pixelFromTop(target, 17, 17), grey, 3)) << "faded out at the corners";
    const Rgba between = pixelFromTop(target, 22, 22);
    EXPECT_GT(between.r, grey.r + 20);
    EXPECT_LT(between.g, 90);
}

// A window over a colour look shows the unprocessed picture beneath it, wherever it is moved; a
// recoloured window shows it in shades from black to its colour.
TEST_F(StickerKinds, AnOverlayWindowShowsTheUnprocessedPictureBeneath) {
    const platform::Image picture = gradient(64);
    RenderTarget target(64, 64);
    setSource(picture);
    auto look = SwapColorsEffect::withPermutation(3);
    prepare(*look, target);
    auto shownAt = [&](int x, int row) { return testpictures::at(picture, x, row); };
    struct Case {
        const char* spec;
        float x, y;
        Sticker::RGB color;
        int column, row;  // a pixel inside the window, rows from the top
    };
    for (const Case& c : {Case{"OverlayStickerClass(0)", 0.25f, 0.25f, {1, 1, 1}, 40, 22},
                          Case{"OverlayStickerClass(0)", -0.5f, -0.25f, {1, 1, 1}, 12, 44},
                          Case{"OverlayStickerClass(1)", 0.25f, 0.25f, {1, 0, 0}, 44, 18}}) {
        SCOPED_TRACE(std::string(c.spec) + " at " + std::to_string(c.x));
        auto window = placed(kind(c.spec), c.x, c.y, 0.5f, 0.5f);
        window->setColor(c.color);
        look->effectMods()->setStickers({window});
        target.bind();
        look->processWithEmbed(true, false, false, false);
        const auto beneath = shownAt(c.column, c.row);
        const Rgba inside = pixelFromTop(target, c.column, c.row);
        if (c.color == Sticker::RGB{1, 1, 1}) {
            EXPECT_TRUE(near(inside, {beneath.r, beneath.g, beneath.b, 255}, 3))
                << inside.r << " " << inside.g << " " << inside.b;
        } else {
            const int grey = (beneath.r + beneath.g + beneath.b) / 3;
            EXPECT_TRUE(near(inside, {grey, 0, 0, 255}, 3)) << inside.r << " " << inside.g << " " << inside.b;
        }
        // Outside the window the look: red and blue exchanged.
        const auto elsewhere = shownAt(4, 60);
        EXPECT_TRUE(near(pixelFromTop(target, 4, 60), {elsewhere.b, elsewhere.g, elsewhere.r, 255}, 3));
    }
}

// A colour patch starts black and, once a colour is chosen, is drawn opaque in it.
TEST_F(StickerKinds, AColourPatchIsOpaque) {
    RenderTarget target(32, 32);
    auto effect = makeEffect(target);
    auto patchKind = kind("SolidColorStickerClass");
    auto patch = placed(patchKind, 0, 0, 1, 0.5f);
    patchKind->initSticker(*patch);
    clearTo({0, 0, 0, 0});
    draw(patch, *effect);
    expectPixelNear(16, 16, {0, 0, 0, 255}, 0);
    patch->setColor(platform::Color::rgba(0.2f, 0.6f, 1.0f), 0);
    clearTo({0, 0, 0, 0});
    draw(patch, *effect);
    expectPixelNear(16, 16, {51, 153, 255, 255}, 1);
    expectPixelNear(16, 2, {0, 0, 0, 0}, 0);
}

// "noblend" draws the picture over what lies beneath instead of blending with it.
TEST_F(StickerKinds, NoBlendCoversWhatLiesBeneath) {
    writeBundlePicture("glass.png", solid(8, 8, {0, 0, 255, 128}));
    RenderTarget target(32, 32);
    auto effect = makeEffect(target);
    for (const char* spec : {"FileStickerClass(glass.png)", "FileStickerClass(glass.png)[noblend]"}) {
        auto sticker = placed(kind(spec), 0, 0, 1, 1);
        draw(sticker, *effect);
        drainTextureQueue();
        clearTo(red);
        draw(sticker, *effect);
        const Rgba p = pixelAt(16, 16);
        if (sticker->stickerClass()->suppressBlending()) {
            EXPECT_LE(p.r, 2) << spec;
            EXPECT_NEAR(p.a, 128, 2) << spec;
        } else {
            EXPECT_NEAR(p.r, 127, 3) << spec;
        }
    }
}

// A user picture is asked of the store at every draw: once it has gone nothing is drawn, not
// whatever texture happens to be bound where the picture would be.
TEST_F(StickerKinds, AUserPictureThatHasGoneDrawsNothing) {
    FakeStickerStoreScope store;
    writeBundlePicture("thumb000000003.png", solid(8, 8, {0, 200, 0, 255}));
    writeBundlePicture("000000003.png", solid(16, 16, {0, 200, 0, 255}));
    store->add("000000003.png", ThumbnailTexture::textureWithThumbnailFile((bundle() / "thumb000000003.png").string(),
                                                                           (bundle() / "000000003.png").string()));
    auto userKind = UserImageStickerClass::withFile("000000003.png");
    RenderTarget target(32, 32);
    auto effect = makeEffect(target);
    auto sticker = placed(userKind, 0, 0, 1, 1);
    draw(sticker, *effect);
    drainTextureQueue();
    clearTo(grey);
    draw(sticker, *effect);
    expectPixelNear(16, 16, {0, 200, 0, 255}, 2);

    const GLuint stray = createTexture(4, 4, solidPixels(4, 4, red));
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, stray);
    glActiveTexture(GL_TEXTURE0);
    store->deleteFile("thumb000000003.png");
    clearTo(grey);
    draw(sticker, *effect);
    userKind->drawIconInView(view, 32, 32, 0);
    expectPixelNear(16, 16, grey, 0);
    glDeleteTextures(1, &stray);
}

// Nothing is placed on a view without area (a minimised window), whatever the kind.
TEST_F(StickerKinds, NothingIsDrawnAtAZeroViewSize) {
    RenderTarget target(16, 16);
    setSource(quadrants(8, 8));
    auto effect = makeEffect(target);
    effect->setSize({0, 0});
    for (const char* spec : {"SourceStickerClass", "SolidColorStickerClass", "OverlayStickerClass(1)",
                             "OverlayStickerClass(0)[fadededges]"}) {
        auto sticker = placed(kind(spec), 0, 0, 1, 1);
        sticker->setColor({1, 1, 1});
        clearTo(grey);
        draw(sticker, *effect);
        sticker->stickerClass()->drawIconInView(view, 0, 16, 0);
        expectPixelNear(8, 8, grey, 0);
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << spec;
    }
}

// While it flies in, a kind is drawn centred on the view point it has reached (origin bottom
// left), as wide as asked.
TEST_F(StickerKinds, AFlyingStickerLandsWhereAsked) {
    writeBundlePicture("marker.png", quadrants(40, 20));
    RenderTarget target(64, 48);  // the view's 64 x 48 points at one pixel each
    setSource(solid(8, 8, {0, 255, 0, 255}));
    struct Case {
        const char* spec;
        int height;
    };
    for (const Case& c : {Case{"SolidColorStickerClass", 16}, Case{"SourceStickerClass(1)", 16},
                          Case{"OverlayStickerClass(0)", 16}, Case{"FileStickerClass(marker.png)", 8}}) {
        SCOPED_TRACE(c.spec);
        auto flying = kind(c.spec);
        flying->drawStickerAt(view, 20, 14, 16);
        drainTextureQueue();
        clearTo(grey);
        flying->drawStickerAt(view, 20, 14, 16);
        const auto [left, right] = extentOfLine(14, 64, grey, 8);
        EXPECT_NEAR(left, 12, 1);
        EXPECT_NEAR(right, 27, 1);
        const auto [bottom, top] = extentOfLine(20, 48, grey, 8, true);
        EXPECT_NEAR((bottom + top + 1) / 2.0, 14, 1);
        EXPECT_NEAR(top - bottom + 1, c.height, 1);
    }
}

// The icons of the windows and the patch show a picture under a window (black and white under a
// plain window, in colour under a recoloured one) and a black patch.
TEST_F(StickerKinds, WindowAndPatchIcons) {
    RenderTarget target(40, 40);
    setSource(solid(8, 8, {200, 40, 40, 255}));
    struct Case {
        const char* spec;
        Rgba edge, centre;
    };
    const int luminance = (200 + 40 + 40) / 3;
    for (const Case& c : {Case{"OverlayStickerClass(0)", {luminance, luminance, luminance, 255}, {200, 40, 40, 255}},
                          Case{"OverlayStickerClass(1)", {200, 40, 40, 255}, {luminance, luminance, luminance, 255}},
                          Case{"SolidColorStickerClass", white, {0, 0, 0, 255}}}) {
        SCOPED_TRACE(c.spec);
        clearTo(white);
        kind(c.spec)->drawIconInView(view, 40, 40, 0);
        EXPECT_TRUE(near(pixelAt(1, 20), c.edge, 4)) << pixelAt(1, 20).r << " " << pixelAt(1, 20).g;
        EXPECT_TRUE(near(pixelAt(20, 20), c.centre, 4)) << pixelAt(20, 20).r << " " << pixelAt(20, 20).g;
    }
}

// The swirl twists the picture beneath: its rim shows what lies beneath, halfway in the picture
// comes from a quarter turn further round.
TEST_F(StickerKinds, ASwirlTwistsThePictureTowardsItsCentre) {
    const platform::Image picture = gradient(64);
    RenderTarget target(64, 64);
    setSource(picture);
    auto swirl = std::dynamic_pointer_cast<SwirlStickerClass>(kind("SwirlStickerClass"));
    ASSERT_NE(swirl, nullptr);
    clearTo(grey);
    ASSERT_TRUE(swirl->loadAttribsForPosition({}, 0, 0, 64, 64));
    glUniform1i(swirl->shader()->uniformWithNameQuiet("s_texture"), 0);
    swirl->drawWithWidth(1.6f, 1.6f, 0, mat3Identity());
    // The window's rim lies 25.6 pixels out.
    const auto rim = testpictures::at(picture, 57, 32);
    EXPECT_TRUE(near(pixelFromTop(target, 57, 32), {rim.r, rim.g, rim.b, 255}, 10));
    const Rgba halfway = pixelFromTop(target, 32 + 13, 32);
    const auto unturned = testpictures::at(picture, 32 + 13, 32);
    EXPECT_GT(std::abs(halfway.r - unturned.r) + std::abs(halfway.g - unturned.g), 40);
    expectPixelNear(2, 2, grey, 0);
}

// The icons of every picture kind of the menu's groups, drawn from the application's own art on the
// background the menu gives them: each shows something.
TEST_F(StickerKinds, EveryPictureKindOfTheMenuDrawsItsIcon) {
    platform::BundleResources::setFolderForTesting({});
    RenderTarget target(40, 40);
    setSource(quadrants(8, 8));
    const auto kinds = StickerClass::stickerClasses();
    ASSERT_GE(kinds.size(), 213u);
    int low = 0, high = 0;
    StickerClass::getRangeForGroup(5, low, high);
    for (int index = 0; index < 213; ++index) {
        if (index >= low + 7 && index < high) continue;  // effects in miniature: none is loaded here
        const auto& kind = kinds[static_cast<std::size_t>(index)];
        kind->drawIconInView(view, 40, 40, 0);
    }
    drainTextureQueue();
    for (int index = 0; index < 213; ++index) {
        if (index >= low + 7 && index < high) continue;
        const auto& kind = kinds[static_cast<std::size_t>(index)];
        SCOPED_TRACE(kind->restoreKey());
        const Rgba background = kind->blackBackground() ? Rgba{0, 0, 0, 255} : white;
        clearTo(background);
        kind->drawIconInView(view, 40, 40, 0);
        int changed = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) changed += near(pixelAt(x, y), background, 8) ? 0 : 1;
        EXPECT_GT(changed, 16) << "of 1600 pixels";
    }
}

} // namespace
