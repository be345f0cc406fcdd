/*
 * Tests warps that bake a formula into a map texture and then draw the picture through it. A view
 * point goes to a plane point by planePointAt, the formula turns that into z, and doneMult and
 * doneVec turn z into a picture coordinate that wraps. The tests repeat this path on the CPU, or
 * compare a frame with an earlier one of the same effect. Since the map is kept between draws, the
 * build counter and texture size show when a gesture, a resize or a flush really causes new work.
 */
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <memory>
#include <optional>

#include "effects/shape/tiles/FractalEffect.h"
#include "effects/shape/tiles/FractalFormulas.h"
#include "engine/effect/MultiEffect.h"
#include "engine/effect/PictureCoordinates.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "tests/support/WarpFixture.h"

// The fractal warps: every formula spliced into the map program and compiled, the map checked
// against the formula evaluated on the CPU, the scroll, the pan under the finger, and when the map
// is built again.

namespace {

using platform::Point;

float fractOf(float v) { return v - std::floor(v); }

// Coordinates repeat at whole numbers, so just there a pixel may show either edge of the picture;
// such pixels are left out.
bool nearWrap(float v, float margin = 0.03f) { return fractOf(v) < margin || fractOf(v) > 1 - margin; }

class FractalEffectTest : public WarpTest {
protected:
    // Looks the formula up by its letter. The calls in these tests leave tdirx and tdiry at 0, so
    // scrolling is tested on a child of the group instead.
    std::shared_ptr<FractalEffect> makeFractal(char formula, float zoom, float tdirx = 0, float tdiry = 0,
                                               platform::Size size = landscape) {
        return make<FractalEffect>(size, fractal::formula(formula), zoom, tdirx, tdiry);
    }
};

TEST_F(FractalEffectTest, EveryFormulaIsSplicedIntoTheMapProgramAndCompiles) {
    for (char name : std::string("ABCDEFGHI")) {
        SCOPED_TRACE(name);
        ASSERT_FALSE(fractal::formula(name).empty());
        const std::string text = fractal::mapFragmentText(fractal::formula(name));
        // The word is the placeholder that the formula replaces; if it were left in, the shader
        // could not compile.
        EXPECT_EQ(text.find("FUNCTION"), std::string::npos);
        auto effect = makeFractal(name, 1);
        ASSERT_TRUE(effect->fractalShader());
        GLint linked = 0;
        // Linking is asked for explicitly, because a shader object can exist although its program
        // failed to link.
        glGetProgramiv(effect->fractalShader()->program(), GL_LINK_STATUS, &linked);
        EXPECT_EQ(linked, GL_TRUE);
    }
    EXPECT_EQ(fractal::mapFragmentText("a FUNCTION b"), fractal::mapFragmentText("a FUNCTION b"));
    EXPECT_EQ(fractal::formula('Z'), "");
}

// Formula A on the CPU: three steps of z := z² + c.
Point formulaA(Point c) {
    // z starts at c, not at 0. For c = (0, 1) the steps give (-1, 1), (0, -1) and (-1, 1).
    Point z = c;
    // The braces compute both parts from the old z before storing them. Assigning x first would
    // feed the new x into y.
    for (int i = 0; i < 3; ++i) z = {z.x * z.x - z.y * z.y + c.x, 2 * z.x * z.y + c.y};
    return z;
}

TEST_F(FractalEffectTest, ASmallZoomMapMatchesTheFormulaOnTheCpu) {
    // Both view shapes are drawn, because the map and planePointAt must agree on the aspect ratio
    // either way.
    for (platform::Size size : {landscape, portrait}) {
        auto effect = makeFractal('A', 0.3f, 0, 0, size);
        const DrawnFrame frame = draw(*effect);
        EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
            const Point z = formulaA(effect->planePointAt(p));
            // Takes z to picture coordinates as the drawing does. The result may lie outside 0 to
            // 1, and the fraction taken below stands for the repeating picture.
            const Point shown{FractalEffect::doneMult * (FractalEffect::doneVec + z.x),
                              FractalEffect::doneMult * (FractalEffect::doneVec + z.y)};
            if (nearWrap(shown.x) || nearWrap(shown.y)) return std::nullopt;
            return Point{fractOf(shown.x), fractOf(shown.y)};
        }));
    }
}

TEST_F(FractalEffectTest, TheDivisionsStayFiniteWhereTheirDenominatorIsZero) {
    // Zoomed all the way in, every pixel shows the plane point at the centre: D divides by zero
    // at the start centre, I at (0.5, 0). Both now map such a point to z = 0, the picture's
    // middle, instead of NaN.
    struct Case {
        char formula;
        float panX;
    };
    for (const Case& c : {Case{'D', 0}, Case{'I', -0.5f}}) {
        auto effect = makeFractal(c.formula, 1);
        // The drag has to come before the pinch: at zoom 1 moving by -0.5 brings plane point (0.5,
        // 0) to the centre, while after zooming in it would cover next to nothing of the plane.
        drag(*effect, {{0, 0}, {c.panX, 0}});
        effect->dragDoneWithDx(0, 0);
        // No frame has been drawn yet, so the first build already includes this pinch; later on, a
        // pinch alone would not cause one.
        effect->rotateBy(0, 50);
        const DrawnFrame frame = draw(*effect);
        // Where z = 0 lands, since the z term drops out.
        const float middle = FractalEffect::doneMult * FractalEffect::doneVec;
        EXPECT_TRUE(frame.showsEverywhere([&](Point) { return std::optional<Point>(Point{middle, middle}); }))
            << c.formula;
    }
}

TEST_F(FractalEffectTest, AScrollingVariantMovesThePictureUpThroughThePattern) {
    auto group = makeGroup("FractalEffect", landscape);
    ASSERT_EQ(group->effects().size(), std::size_t(24));
    auto still = std::dynamic_pointer_cast<FractalEffect>(group->effects()[0]);
    auto scrolling = std::dynamic_pointer_cast<FractalEffect>(group->effects()[1]);
    ASSERT_TRUE(still && scrolling);
    EXPECT_FALSE(still->needInterFrames());
    EXPECT_TRUE(scrolling->needInterFrames());
    EXPECT_FALSE(group->allChildrenGetTouches());
    // The group draws its current child, so the scrolling one must be chosen before the first
    // frame.
    group->setCurrentEffect(scrolling);
    const DrawnFrame first = draw(*group);
    const DrawnFrame later = draw(*group, 0.25f);
    EXPECT_TRUE(later.showsEverywhere([&](Point p) -> std::optional<Point> {
        const std::optional<Point> before = first.shownAt(p);
        // The first frame itself is the reference, so the formula plays no part. After 0.25 units
        // y has moved on by 0.25: 0.6 becomes 0.85, and 0.9 wraps to 0.15.
        if (!before || nearWrap(before->y + 0.25f, 0.02f)) return std::nullopt;
        return Point{before->x, fractOf(before->y + 0.25f)};
    }));
}

TEST_F(FractalEffectTest, ADragKeepsThePlanePointUnderTheFingerAtAnyZoomAndTurn) {
    struct Case {
        float pinch, turn;
    };
    // Covers no change, a pinch alone, and pinches of both signs with turns, because the pan must
    // undo both the scale and the rotation.
    for (const Case& c : {Case{0, 0}, Case{0.4f, 0}, Case{-0.3f, 1.2f}, Case{0.1f, -2.5f}}) {
        auto effect = makeFractal('C', 2.8f);
        effect->rotateBy(c.turn, c.pinch);
        const Point from{0.3f, -0.2f}, to{-0.4f, 0.5f};
        // Must be read before the drag, which shifts the plane. The path then takes a detour, so
        // errors of single steps would add up at the end.
        const Point under = effect->planePointAt(from);
        drag(*effect, {from, {0, 0.1f}, to});
        const Point after = effect->planePointAt(to);
        EXPECT_NEAR(after.x, under.x, 1e-4f) << c.pinch << " " << c.turn;
        EXPECT_NEAR(after.y, under.y, 1e-4f);
    }
}

TEST_F(FractalEffectTest, TheMapIsBuiltAgainOnlyWhenItsSizeOrThePlaneChangesOrAfterAFlush) {
    auto effect = makeFractal('A', 0.8f);
    draw(*effect);
    EXPECT_EQ(effect->builds(), 1);
    EXPECT_EQ(effect->textureSize(), landscape);
    // Nothing changed since the first draw, so the kept map is used again.
    const DrawnFrame before = draw(*effect);
    EXPECT_EQ(effect->builds(), 1);

    // A pinch alone shows nothing until the next build.
    effect->rotateBy(0.5f, 0.3f);
    // Compared byte by byte: the new zoom and turn are stored but not yet visible.
    EXPECT_EQ(draw(*effect).rgba, before.rgba);
    EXPECT_EQ(effect->builds(), 1);

    // Every drag frame builds at half size; the release builds at full size again.
    drag(*effect, {{0, 0}, {0.1f, 0}});
    draw(*effect);
    EXPECT_EQ(effect->textureSize(), (platform::Size{48, 32}));
    effect->dragToPoint({0.2f, 0});
    draw(*effect);
    EXPECT_EQ(effect->builds(), 3);
    // The release alone is enough to make the half-size map stale, even though the finger did not
    // move further.
    effect->dragDoneWithDx(0, 0);
    const DrawnFrame released = draw(*effect);
    EXPECT_EQ(effect->builds(), 4);
    EXPECT_EQ(effect->textureSize(), landscape);
    // This build also picks up the pinch made earlier.
    EXPECT_NE(released.rgba, before.rgba);

    effect->flushCache();
    draw(*effect);
    EXPECT_EQ(effect->builds(), 5);
    resize(*effect, portrait, true);
    draw(*effect);
    EXPECT_EQ(effect->builds(), 6);
}

TEST_F(FractalEffectTest, AnotherSizeEachDrawKeepsAMapPerSizeAndGivesTheLentSizeBack) {
    auto effect = makeFractal('B', 0.8f);
    for (int i = 0; i < 3; ++i) {
        resize(*effect, landscape, true);
        draw(*effect);
        // As a sticker draws it: its own stable size and a smaller lent one.
        resize(*effect, {40, 30}, false);
        // The draw may need another size while it builds the map, but the lent one must be in
        // place again afterwards.
        effect->setSize({20, 16});
        draw(*effect);
        EXPECT_EQ(effect->size(), (platform::Size{20, 16}));
    }
    // Six draws, but one build per stable size: switching back finds the earlier map.
    EXPECT_EQ(effect->builds(), 2);
}

// With no area there is nothing to allocate or render, so the draw has to pass without building.
TEST_F(FractalEffectTest, AZeroStableSizeLeavesTheMapUnbuilt) {
    auto effect = makeFractal('A', 0.8f);
    effect->setStableSize({0, 0});
    draw(*effect);
    EXPECT_EQ(effect->builds(), 0);
}

} // namespace
