/*
 * Checks heat vision by where edges glow along one row of a step picture, which tells whether they
 * were found at full size or in the coarse copy. The copy and the frame number it belongs to are
 * static state of PredatorEffect, so tests that draw from it depend on the frame number in the
 * environment and on the reset around each test. Choosing the source, colouring the edges and
 * reusing the copy are tested apart.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

#include "effects/sketch/PredatorEffect.h"
#include "engine/render/RenderTexture.h"
#include "tests/effects/sketch/LookFixture.h"

// Heat vision: its edges come from a quarter-size copy of the picture when it is shown full
// screen at its stable size, and that copy is made once a source frame for every instance.

namespace {

class PredatorEffectTest : public LookFixture {
protected:
    void SetUp() override {
        LookFixture::SetUp();
        // The copy outlives the effects that use it, so without this a test could read the edges
        // of the picture used by the test before.
        PredatorEffect::resetSharedCopyForTesting();
    }
    void TearDown() override {
        // Dropped before the base fixture's teardown, while what that set up is still in place.
        PredatorEffect::resetSharedCopyForTesting();
        LookFixture::TearDown();
    }

    // Columns of the middle row that glow.
    static std::set<int> glowing(const Shown& shown) {
        // The limit of 200 out of 765 lets one full channel count as a glow: a pure blue edge sums
        // to 255, black to 0.
        std::set<int> columns;
        for (int x = 0; x < shown.width; ++x) {
            const Rgba c = shown.at(x, shown.height / 2);
            if (c.r + c.g + c.b > 200) columns.insert(x);
        }
        return columns;
    }
};

constexpr Rgba black{0, 0, 0, 255}, white{255, 255, 255, 255}, red{255, 0, 0, 255};

TEST_F(PredatorEffectTest, UsesTheCoarseCopyOnlyFullScreenAtItsStableSize) {
    struct Case {
        int type;
        bool fullScreen, stable, taking;
        bool coarse;
    };
    // Read as type, full screen, stable, taking, coarse. Type 1 stays at full size even where the
    // others use the copy. The rest need full screen together with either the stable size or a
    // picture being taken; the eighth row is the resized case that taking turns coarse.
    const Case cases[] = {
        {0, true, true, false, true},   {2, true, true, false, true},    {3, true, true, false, true},
        {4, true, true, false, true},   {1, true, true, false, false},   {0, false, true, false, false},
        {0, true, false, false, false}, {0, true, false, true, true},    {1, true, false, true, false},
    };
    for (const Case& c : cases) {
        auto effect = PredatorEffect::withType(c.type);
        effect->setFullScreen(c.fullScreen);
        effect->setSize({64, 16});
        effect->setStableSize(c.stable ? platform::Size{64, 16} : platform::Size{128, 32});
        environment->taking = c.taking;
        EXPECT_EQ(effect->drawsFromCoarseCopy(), c.coarse)
            << "type " << c.type << (c.fullScreen ? " full" : " item") << (c.stable ? " stable" : " resized")
            << (c.taking ? " taking" : "");
    }
    // While a picture is taken the copy is a quarter of the size drawn.
    usePicture(Picture::step(64, 16, 30, black, white));
    auto effect = PredatorEffect::withType(0);
    effect->createShader();
    effect->setup();
    effect->setSize({64, 16});
    effect->setFullSize({64, 16});
    // Four times the drawn size, so the effect is not at its stable size and uses the copy because
    // taking is still true from the last case above. The expected 16x4 is a quarter of 64x16; a
    // copy made from the stable size would be 64x16.
    effect->setStableSize({256, 64});
    effect->setFullScreen(true);
    RenderTarget target(64, 16);
    glBindTexture(GL_TEXTURE_2D, source);
    effect->draw();
    EXPECT_EQ(PredatorEffect::sharedCoarseCopy()->size(), (platform::Size{16, 4}));
}

TEST_F(PredatorEffectTest, CoarseEdgesFollowTheCopysBlocks) {
    // The step falls inside a block of four pixels of the copy.
    usePicture(Picture::step(64, 16, 30, black, white));
    EXPECT_EQ(glowing(draw(*PredatorEffect::withType(1))), (std::set<int>{29, 30})) << "full size";
    // The copy's block 7 covers columns 28 to 31, half black and half white, so it comes out
    // between its neighbours. That gives two edges, at 27|28 and 31|32, where the full picture has
    // one at 29|30.
    EXPECT_EQ(glowing(draw(*PredatorEffect::withType(3))), (std::set<int>{27, 28, 31, 32})) << "from the copy";
}

TEST_F(PredatorEffectTest, EachTypeColoursTheEdgesOfItsChannels) {
    struct Case {
        int type;
        Rgba edge, flat;
    };
    // The step goes from black to red, so just one channel changes. Type 4 expects the inverse of
    // type 3: cyan on white instead of red on black.
    const Case cases[] = {{0, {0, 0, 255, 255}, black},   {1, {0, 0, 255, 255}, black},  {2, {0, 255, 0, 255}, black},
                          {3, {255, 0, 0, 255}, black},   {4, {0, 255, 255, 255}, white}};
    usePicture(Picture::step(16, 8, 8, black, red));
    for (const Case& c : cases) {
        auto effect = PredatorEffect::withType(c.type);
        effect->createShader();
        effect->setup();
        effect->setSize({16, 8});
        effect->setFullSize({16, 8});
        effect->setStableSize({16, 8});
        effect->setFullScreen(false);  // full size for every type
        RenderTarget target(16, 8);
        glBindTexture(GL_TEXTURE_2D, source);
        effect->draw();
        const Shown shown = read(target);
        // Column 8 is the first red one, right at the step; column 2 lies well inside the black
        // side and shows the colour of flat areas.
        EXPECT_TRUE(shown.near(8, 4, c.edge, 3)) << "type " << c.type;
        EXPECT_TRUE(shown.near(2, 4, c.flat, 3)) << "type " << c.type;
    }
}

TEST_F(PredatorEffectTest, OneCopyServesEveryHeatVisionOfAFrame) {
    environment->frameNumber = 5;
    usePicture(Picture::step(64, 16, 30, black, white));
    auto first = PredatorEffect::withType(3), second = PredatorEffect::withType(3);
    EXPECT_EQ(glowing(draw(*first)), (std::set<int>{27, 28, 31, 32}));
    EXPECT_EQ(PredatorEffect::coarseCopyFrame(), 5);
    // The step now falls in block 3, columns 12 to 15, which would glow at 11, 12, 15 and 16. The
    // frame number is still 5, so the second effect shows the first picture's edges until frame 6.
    usePicture(Picture::step(64, 16, 14, black, white));
    EXPECT_EQ(glowing(draw(*second)), (std::set<int>{27, 28, 31, 32})) << "the frame's copy is not made again";
    environment->frameNumber = 6;
    EXPECT_EQ(glowing(draw(*second, false)), (std::set<int>{11, 12, 15, 16})) << "the next frame has its own";
}

} // namespace
