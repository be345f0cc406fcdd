/*
 * Checks the geometry, touch mapping, zoom, picture choice and drawing of the standard effect
 * against an environment of fixed answers. A test sets environment fields, prepares an effect,
 * calls loadAttribs to bring extents and matrices up to date, and then compares them with values
 * worked out by hand. After a change to the environment, loadAttribs has to run again before the
 * matrices show it. The pixel tests instead draw white shapes on black and read single pixels
 * back, and the last tests draw whole pictures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/effect/GlobalPictureZoom.h"
#include "engine/effect/NormalEffect.h"
#include "engine/effect/StandardEffect.h"
#include "engine/render/Shader.h"
#include "engine/render/VertexAttribTable.h"
#include "tests/engine/effect/TestEffectEnvironment.h"
#include "tests/support/HeadlessGL.h"

namespace {

constexpr float pi = std::numbers::pi_v<float>;

class StandardEffectTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // Outlives the fixture, which is made anew for each test, so the shared shaders load only
        // once per process.
        static bool sharedShadersLoaded = false;
        if (!sharedShadersLoaded) Shader::loadSharedShaders();
        sharedShadersLoaded = true;
        // Zoom and pan are static and outlast an effect, so they are reset both here and in
        // TearDown; otherwise a zoomed test would shift the expected values of the next.
        StandardEffect::resetZoom();
    }
    void TearDown() override {
        disableAllVertexAttribArrays();
        StandardEffect::resetZoom();
        HeadlessGLTest::TearDown();
    }

    // Leaves out loadAttribs on purpose of order: the caller sets its environment fields and then
    // calls it, or calls draw.
    template <class E = StandardEffect>
    static std::shared_ptr<E> prepared(platform::Size size) {
        auto effect = std::make_shared<E>();
        effect->setup();
        effect->createShader();
        effect->setSize(size);
        return effect;
    }

    // The third component is 1 so that the matrix's translation counts as well as its scale and
    // turn.
    static Vec3 apply(const Mat3& m, float s, float t) { return mat3MultiplyVec3(m, {s, t, 1}); }

    // A member, so it is installed before SetUp runs and removed after TearDown; each test starts
    // with default answers.
    TestEnvironmentScope environment;
};

TEST_F(StandardEffectTest, ExtentsFollowTheLongerSide) {
    struct Case {
        platform::Size size;
        float maxX, maxY;
    };
    // The shorter side keeps extent 1 and the longer gets the ratio, 300 / 200 = 1.5. A zero side
    // would make that ratio zero or infinite, so both extents are then 1.
    for (Case c : {Case{{300, 200}, 1.5f, 1}, Case{{200, 300}, 1, 1.5f}, Case{{0, 300}, 1, 1}, Case{{300, 0}, 1, 1}}) {
        auto effect = prepared(c.size);
        effect->loadAttribs();
        EXPECT_FLOAT_EQ(effect->maxX(), c.maxX) << c.size.width << "x" << c.size.height;
        EXPECT_FLOAT_EQ(effect->maxY(), c.maxY) << c.size.width << "x" << c.size.height;
        // Elements 0 and 5 are the x and y scales, the ones that a division by a zero extent would
        // spoil.
        EXPECT_TRUE(std::isfinite(effect->mvpMatrix()[0]) && std::isfinite(effect->mvpMatrix()[5]));
    }
}

TEST_F(StandardEffectTest, MvpMatrixFlipsOnlyInTheSourcesTarget) {
    RenderTarget target(4, 4);
    auto effect = prepared({300, 200});
    // The default destination, -1, names no framebuffer, so this flip has no effect until
    // destination is set to the target's own. Then the y scale goes from 1 to -1 while x stays 1 /
    // 1.5.
    environment->flip = -1;
    effect->loadAttribs();
    EXPECT_FLOAT_EQ(effect->mvpMatrix()[5], 1.0f);
    environment->destination = static_cast<int>(target.framebuffer());
    effect->loadAttribs();
    EXPECT_FLOAT_EQ(effect->mvpMatrix()[0], 1 / 1.5f);
    EXPECT_FLOAT_EQ(effect->mvpMatrix()[5], -1.0f);
    EXPECT_TRUE(effect->needFlip());
}

TEST_F(StandardEffectTest, QuarterTurnsAreAppliedBeforeTheSourceMapping) {
    environment->globalMods = true;
    environment->quarterTurns = 2;
    auto effect = prepared({300, 200});
    effect->loadAttribs();
    // The source matrix is the identity, so only the turn shows: a half turn takes (s, t) to (1 -
    // s, 1 - t), here (0.25, 0.1) to (0.75, 0.9).
    Vec3 turned = apply(effect->textureBaseMatrix(), 0.25f, 0.1f);
    EXPECT_NEAR(turned[0], 0.75f, 1e-6);
    EXPECT_NEAR(turned[1], 0.9f, 1e-6);

    environment->quarterTurns = 1;
    effect->loadAttribs();
    // A single quarter turn swaps the sides, so the source is asked for a 200 x 300 matrix, and
    // (s, t) becomes (1 - t, s), here (0.9, 0.25).
    EXPECT_EQ(environment->lastMatrixSize, (platform::Size{200, 300}));
    turned = apply(effect->textureBaseMatrix(), 0.25f, 0.1f);
    EXPECT_NEAR(turned[0], 0.9f, 1e-6);
    EXPECT_NEAR(turned[1], 0.25f, 1e-6);
}

TEST_F(StandardEffectTest, PipelineInputIsAlreadyUpright) {
    environment->globalMods = true;
    environment->quarterTurns = 3;
    auto effect = prepared({300, 200});
    // Any turn belongs to reading the source on unit 0. With input from unit 3 the three quarter
    // turns set above must not be applied a second time.
    effect->setSourceTextureUnit(3);
    effect->loadAttribs();
    EXPECT_EQ(effect->textureBaseMatrix(), mat3Identity());
}

TEST_F(StandardEffectTest, ZoomWindowFollowsZoomAndPan) {
    auto effect = prepared<NormalEffect>({300, 200});
    // Needed before setPan, which uses maxX; the second call below rebuilds the matrix with the
    // new zoom and pan.
    effect->loadAttribs();
    GlobalPictureZoom::setZoom(0.5f);
    GlobalPictureZoom::setPan({effect->maxX(), 0});
    effect->loadAttribs();
    // At zoom 0.5 the window is half the texture wide. Panned fully right it runs from 0.5 to 1 in
    // s, while t, not panned, stays centred and starts at 0.25.
    EXPECT_NEAR(apply(effect->textureEffectMatrix(), 0, 0)[0], 0.5f, 1e-6);
    EXPECT_NEAR(apply(effect->textureEffectMatrix(), 1, 0)[0], 1.0f, 1e-6);
    EXPECT_NEAR(apply(effect->textureEffectMatrix(), 0, 0)[1], 0.25f, 1e-6);
    const platform::Point adjusted = effect->adjustPointForZoom({0, 0});
    EXPECT_NEAR(adjusted.x, 0.5f, 1e-6);

    // The zoom is still 0.5 here, yet a plain StandardEffect returns the point unchanged.
    auto plain = prepared({300, 200});
    EXPECT_EQ(plain->adjustPointForZoom({0.3f, 0.4f}), (platform::Point{0.3f, 0.4f}));
}

TEST_F(StandardEffectTest, ZoomAndPanStayWithinLimits) {
    auto effect = prepared<NormalEffect>({300, 200});
    effect->loadAttribs();
    // A positive amount lowers the zoom value, which stops at minimumZoom; the negative steps
    // below raise it again and stop at 1, the whole picture.
    effect->zoomForZoom(10);
    EXPECT_FLOAT_EQ(GlobalPictureZoom::zoom(), GlobalPictureZoom::minimumZoom);
    for (int i = 0; i < 5; ++i) effect->zoomForZoom(-3);
    EXPECT_FLOAT_EQ(GlobalPictureZoom::zoom(), 1.0f);

    // The tap gives the drag its starting point. The pan moves against the drag and is held to the
    // extents, so (-100, 50) ends at (1.5, -1).
    effect->tapAtPointForZoom({0, 0});
    effect->dragToPointForZoom({-100, 50});
    EXPECT_EQ(GlobalPictureZoom::pan(), (platform::Point{1.5f, -1.0f}));

    StandardEffect::resetZoom();
    auto fixed = prepared({300, 200});
    // A positive step would lower the zoom of a NormalEffect, so a value still at 1 shows that
    // this effect ignores it.
    fixed->zoomForZoom(1);
    EXPECT_FLOAT_EQ(GlobalPictureZoom::zoom(), 1.0f);
}

TEST_F(StandardEffectTest, MapPointUsesTheTouchRectangleAndFlips) {
    environment->height = 200;
    environment->touchRect = {{0, 0}, {300, 200}};
    auto effect = prepared({300, 200});
    effect->loadAttribs();
    // The middle of the 300 x 200 touch rectangle is the origin, and its far corner is (maxX,
    // maxY) = (1.5, 1).
    EXPECT_EQ(effect->mapPoint({150, 100}), (platform::Point{0, 0}));
    EXPECT_EQ(effect->mapPoint({300, 200}), (platform::Point{1.5f, 1}));
    environment->globalMods = true;
    environment->flipH = -1;
    // No new loadAttribs is needed: mapPoint takes the flip from the environment on each call, so
    // the right edge now gives -1.5.
    EXPECT_EQ(effect->mapPoint({300, 100}), (platform::Point{-1.5f, 0}));

    // An empty rectangle has no width or height to divide by, and the result must still be finite.
    environment->touchRect = {};
    const platform::Point collapsed = effect->mapPoint({10, 10});
    EXPECT_TRUE(std::isfinite(collapsed.x) && std::isfinite(collapsed.y));
}

// An effect with its own projection and extents: touches map into its extents, and its matrix
// is the one the program gets.
class OwnProjectionEffect : public StandardEffect {
public:
    void loadMvpMatrix() override {
        // Extents and matrix are set apart: touches span 4 by 2 while the projection covers 0 to 8
        // by 0 to 4, so the test can tell which of them is used.
        setExtents(4, 2);
        setMvpMatrix(mat4MakeOrtho(0, 8, 0, 4, -1, 1));
    }
};

TEST_F(StandardEffectTest, AnOwnProjectionsExtentsGovernTouches) {
    environment->height = 200;
    environment->touchRect = {{0, 0}, {300, 200}};
    auto effect = prepared<OwnProjectionEffect>({300, 200});
    effect->loadAttribs();
    EXPECT_EQ(effect->maxX(), 4);
    EXPECT_EQ(effect->mapPoint({300, 200}), (platform::Point{4, 2}));
    EXPECT_EQ(effect->mvpMatrix(), mat4MakeOrtho(0, 8, 0, 4, -1, 1));
    // Read back from the program itself, as the member matrix could be right and never uploaded.
    // The x scale is 2 / (8 - 0) = 0.25.
    float uploaded[16];
    glGetUniformfv(effect->shader()->program(), effect->shader()->uniformWithName("matrix"), uploaded);
    EXPECT_EQ(uploaded[0], 2.0f / 8);
}

TEST_F(StandardEffectTest, PictureChoiceWrapsAndFallsBackToTheLivePicture) {
    struct Case {
        int index, stored, camera;
        bool second;
        bool live;
        int storedIndex;
    };
    // Camera slots come before the stored pictures and the index wraps over both: 5 with 3 + 1
    // slots gives 5 mod 4 = 1, stored picture 0. A negative index, no slots at all, or the second
    // flag gives the live picture.
    const Case cases[] = {
        {0, 3, 1, false, true, -1}, {1, 3, 1, false, false, 0}, {3, 3, 1, false, false, 2},
        {5, 3, 1, false, false, 0}, {0, 3, 0, false, false, 0}, {4, 3, 0, false, false, 1},
        {2, 0, 0, false, true, -1}, {-1, 3, 1, false, true, -1}, {2, 3, 1, true, true, -1},
        {0, 0, 1, false, true, -1},
    };
    for (const Case& c : cases) {
        const auto choice = StandardEffect::choosePicture(c.index, c.stored, c.camera, c.second);
        EXPECT_EQ(choice.live, c.live) << "index " << c.index << " of " << c.stored << "+" << c.camera;
        // For a live choice the stored index has no meaning, so the -1 in those rows is not
        // compared.
        if (!c.live) {
            EXPECT_EQ(choice.storedIndex, c.storedIndex) << "index " << c.index;
        }
    }
}

class StandardEffectPixelTest : public StandardEffectTest {
protected:
    static constexpr int side = 64;

    void SetUp() override {
        StandardEffectTest::SetUp();
        // Made before the texture, because making a target binds its own texture on the active
        // unit and would displace the white one.
        target_.emplace(side, side);
        glActiveTexture(GL_TEXTURE0);
        texture_ = createTexture(2, 2, solidPixels(2, 2, {255, 255, 255, 255}));
        effect_ = prepared({side, side});
        effect_->loadAttribs();
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    void TearDown() override {
        glDeleteTextures(1, &texture_);
        target_.reset();
        StandardEffectTest::TearDown();
    }

    // Whether the pixel under effect point (x, y) was drawn.
    static bool drawnAt(float x, float y) {
        // The target is square, so both extents are 1 and -1 to 1 spans 64 pixels: 0 falls on
        // pixel 32 and 0.98 on 63. A coordinate of 1 would give 64, outside the target.
        const int px = static_cast<int>((x + 1) * 0.5f * side), py = static_cast<int>((y + 1) * 0.5f * side);
        return pixelAt(px, py).r > 128;
    }

    std::optional<RenderTarget> target_;
    GLuint texture_ = 0;
    std::shared_ptr<StandardEffect> effect_;
};

TEST_F(StandardEffectPixelTest, RectangleAtTheOriginCoversTheArea) {
    // The sizes are measured from the centre, so 1 by 1 reaches from -1 to 1 on both axes.
    effect_->drawRectangleAt({0, 0}, 1, 1);
    for (auto [x, y] : {std::pair{-0.98f, -0.98f}, {0.98f, 0.98f}, {0.f, 0.f}}) EXPECT_TRUE(drawnAt(x, y));
}

TEST_F(StandardEffectPixelTest, TurnedSquareIsADiamondWithCornersOnTheAxes) {
    // The 0.9 is the distance from centre to corner. Inside the diamond |x| + |y| stays below 0.9,
    // so (0.6, 0.6), with 1.2, is outside.
    effect_->drawSquareAt({0, 0}, 0.9f, pi / 4);
    EXPECT_TRUE(drawnAt(0.85f, 0));
    EXPECT_TRUE(drawnAt(0, -0.85f));
    EXPECT_FALSE(drawnAt(0.6f, 0.6f));
    EXPECT_FALSE(drawnAt(0.95f, 0));
}

TEST_F(StandardEffectPixelTest, StarIsDrawnAroundItsPoint) {
    effect_->drawStarAt({0.3f, 0.2f}, 0.5f, 1, 0);
    EXPECT_TRUE(drawnAt(0.3f, 0.2f));
    EXPECT_TRUE(drawnAt(0.3f, 0.62f));  // just inside the upper point
    EXPECT_FALSE(drawnAt(0.3f, 0.75f)); // past it
    // Between two points the star reaches only 0.381944 of its radius.
    const float between = pi / 2 + pi / 5;
    // The inner radius is about 0.19 (0.381944 of 0.5), so a probe at 0.15 is inside and one at
    // 0.3 outside.
    EXPECT_TRUE(drawnAt(0.3f + 0.15f * std::cos(between), 0.2f + 0.15f * std::sin(between)));
    EXPECT_FALSE(drawnAt(0.3f + 0.3f * std::cos(between), 0.2f + 0.3f * std::sin(between)));
}

TEST_F(StandardEffectPixelTest, CircleHasItsRadius) {
    effect_->drawCircleAt({0, 0}, 0.5f, 1, 0);
    EXPECT_TRUE(drawnAt(0.45f, 0));
    EXPECT_TRUE(drawnAt(0, -0.45f));
    EXPECT_FALSE(drawnAt(0.56f, 0));
    // This point is 0.57 from the centre, beyond the radius, but a square of half side 0.5 would
    // cover it.
    EXPECT_FALSE(drawnAt(0.4f, 0.4f));
}

TEST_F(StandardEffectPixelTest, SmallestGridCoversTheArea) {
    effect_->drawWithGrid(2);
    for (auto [x, y] : {std::pair{-0.98f, -0.98f}, {0.98f, -0.98f}, {-0.98f, 0.98f}, {0.98f, 0.98f}})
        EXPECT_TRUE(drawnAt(x, y));
}

TEST_F(StandardEffectTest, RectCoordinatesOfTheWholeAreaRunOverTheWholeTexture) {
    auto effect = prepared({300, 200});
    effect->loadAttribs();
    const float x = effect->maxX(), y = effect->maxY();
    float vrect[8], trect[8];
    effect->getRectCoordsForPoint({-x, -y}, {2 * x, 2 * y}, {-x, -y}, vrect, trect);
    // Corners are x, y pairs in strip order: lower left, lower right, upper left, upper right.
    // Entries 6 and 7 are therefore the upper right corner.
    const float expected[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(trect[i], expected[i]) << i;
    EXPECT_FLOAT_EQ(vrect[6], x);
    EXPECT_FLOAT_EQ(vrect[7], y);
}

TEST_F(StandardEffectTest, DrawShowsTheSourcePicture) {
    RenderTarget target(8, 8);
    std::vector<std::uint8_t> quadrants(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            std::uint8_t* p = &quadrants[(y * 8 + x) * 4];
            // Red marks the left half and green the bottom half, so the four quadrants differ and
            // a mirrored or turned picture fails.
            p[0] = x < 4 ? 255 : 0;
            p[1] = y < 4 ? 255 : 0;
            p[2] = 40;
            p[3] = 255;
        }
    glActiveTexture(GL_TEXTURE0);
    GLuint texture = createTexture(8, 8, quadrants);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    auto effect = prepared<NormalEffect>({8, 8});
    effect->draw();
    expectPixelNear(1, 1, {255, 255, 40, 255}, 1);
    expectPixelNear(6, 1, {0, 255, 40, 255}, 1);
    expectPixelNear(1, 6, {255, 0, 40, 255}, 1);
    expectPixelNear(6, 6, {0, 0, 40, 255}, 1);
    glDeleteTextures(1, &texture);
}

// The sketch overlay draws the picture's edges as black lines and leaves the rest as drawn below.
TEST_F(StandardEffectTest, SketchOverlayBlackensOnlyTheEdges) {
    constexpr int width = 16, height = 8;
    RenderTarget target(width, height);
    std::vector<std::uint8_t> halves;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // The only edge is the step from 255 to 100 at the middle column; the probes near the
            // sides lie well away from it.
            const std::uint8_t v = x < width / 2 ? 255 : 100;
            halves.insert(halves.end(), {v, v, v, 255});
        }
    glActiveTexture(GL_TEXTURE0);
    GLuint texture = createTexture(width, height, halves);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    auto effect = prepared<NormalEffect>({width, height});
    effect->setFullSize({width, height});
    // Drawn first, since the sketch only adds lines over what the target already holds.
    effect->draw();
    effect->drawSketch();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    for (int y : {1, height - 2}) {
        expectPixelNear(1, y, {255, 255, 255, 255}, 2);
        expectPixelNear(width - 2, y, {100, 100, 100, 255}, 2);
        expectPixelNear(width / 2, y, {0, 0, 0, 255}, 2);
    }
    glDeleteTextures(1, &texture);
}

} // namespace
