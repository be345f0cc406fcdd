/*
 * Builds small scenes inside a host effect, draws them headlessly and compares pixels, GL state,
 * touches, timers and label sizes with worked-out values. A test hands a build function to
 * makeHost, which sets the sizes and then sets the effect up; that leads to createLayer, which
 * calls the build function once the layer is in the scene. drawFrame then advances the time and
 * draws, and drawing is also what makes a host the current effect that labels and restarts look
 * up. The placement tests draw nothing and read the scene node's transform instead.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "effects/games/scenegraph/SceneCallbackNode.h"
#include "effects/games/scenegraph/SceneGraphEffect.h"
#include "engine/render/VertexAttribTable.h"
#include "platform/scenegraph/Scene.h"
#include "platform/scenegraph/SceneDirector.h"
#include "platform/scenegraph/SceneLayer.h"
#include "platform/scenegraph/SceneMatrixStack.h"
#include "platform/scenegraph/SceneSprite.h"
#include "platform/scenegraph/SceneSpriteBatch.h"
#include "platform/scenegraph/SceneSpriteFrames.h"
#include "platform/scenegraph/SceneTextLabel.h"
#include "platform/scenegraph/SceneTileMap.h"
#include "tests/engine/effect/TestEffectEnvironment.h"
#include "tests/platform/scenegraph/SceneTestBundle.h"

using namespace platform;

namespace {

// A layer that remembers the touches it got, in its own space.
class TouchLayer : public SceneLayer {
public:
    // Converts on arrival because the test compares with node positions in design units. A touch
    // that is not delivered shows as an unchanged count.
    void touchesBegan(const std::vector<SceneTouch>& touches) override
    {
        for (const SceneTouch& touch : touches)
            began.push_back(convertToNodeSpace(touch.location));
    }
    std::vector<Point> began;
};

// A host of a design area that builds its layer with a function given by the test.
class TestSceneEffect : public SceneGraphEffect {
public:
    TestSceneEffect(Size design, std::function<void(TestSceneEffect&)> build)
        : design_(design), build_(std::move(build)) {}

    // Runs during makeHost and again after restartLayer, so an earlier layer has to go first;
    // removing it with cleanup also ends its scheduled updates. The build function comes last
    // because it adds its nodes to the new layer.
    void createLayer() override
    {
        ++layersMade;
        if (layer)
            layer->removeFromParent(true);
        layer = std::make_shared<TouchLayer>();
        layer->setTouchEnabled(true);
        sceneNode()->addChild(layer);
        if (build_)
            build_(*this);
    }
    // Never asks for the toolbar margin; the placement test calls scaleSceneForSize itself where
    // it needs one.
    void scaleScene() override { scaleSceneForSize(design_.width, design_.height, false); }

    // A callback node's drawing: an opaque cyan square of the node's size round its position,
    // through a program of the effect's own, as games draw their pictures.
    void drawSquare(SceneCallbackNode& node)
    {
        ++squaresDrawn;
        // Compiled on first use, inside a draw, so a host that is never drawn needs no GL program.
        // Zero is never a program's name and can therefore mark one not made yet.
        if (program == 0)
            program = HeadlessGLTestAccess::compile(
                "attribute vec2 position; uniform mat4 matrix;"
                "void main() { gl_Position = matrix * vec4(position, 0.0, 1.0); }",
                "precision mediump float; void main() { gl_FragColor = vec4(0.0, 1.0, 1.0, 1.0); }");
        // Has to be read during the callback, while the node's transform is on the matrix stack.
        // The quad's (0, 0) is then the node's lower left corner: size 8 x 8, anchor 0.5 and
        // position (44, 12) cover x 40 to 47 and y 8 to 15.
        const SceneMatrix mvp = sceneModelViewProjection();
        const Size s = node.contentSize();
        const float quad[] = {0, 0, s.width, 0, 0, s.height, s.width, s.height};
        glUseProgram(program);
        glUniformMatrix4fv(glGetUniformLocation(program, "matrix"), 1, GL_FALSE, mvp.data());
        const GLint position = glGetAttribLocation(program, "position");
        // Goes through the environment so that the array is entered in the table of enabled
        // arrays; the state test fails on an array that is enabled but not recorded there.
        EffectEnvironment::current()->enableVertexAttribArray(position);
        // Points straight at the local array, which works only while no buffer is bound to
        // GL_ARRAY_BUFFER. The draw call must come before this function returns.
        glVertexAttribPointer(static_cast<GLuint>(position), 2, GL_FLOAT, GL_FALSE, 0, quad);
        glDisable(GL_BLEND);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        // State the framework must not rely on afterwards.
        glEnable(GL_BLEND);
        // Keeps the target and drops the source, so a sprite drawn later without setting its own
        // blend function would be invisible.
        glBlendFunc(GL_ZERO, GL_ONE);
        // Leaves unit 1 active with nothing bound: later drawing that took the active unit or its
        // texture for granted would sample the wrong picture.
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, 0);
    }

    // Derives from the GL fixture to reach its compileProgram, since the effect itself is no
    // fixture. drawSquare can use it further up because member bodies see the whole class.
    struct HeadlessGLTestAccess : HeadlessGLTest {
        static GLuint compile(const char* v, const char* f) { return compileProgram(v, f); }
    };

    std::shared_ptr<TouchLayer> layer;
    int layersMade = 0;
    int squaresDrawn = 0;
    GLuint program = 0;

private:
    Size design_;
    std::function<void(TestSceneEffect&)> build_;
};

// A zero fullSize means that the view is just the effect's area. The letterbox test passes a
// larger one to make the window size and the placement size differ.
std::shared_ptr<TestSceneEffect> makeHost(Size size, Size design, std::function<void(TestSceneEffect&)> build = {},
                                          Size fullSize = {})
{
    auto effect = std::make_shared<TestSceneEffect>(design, std::move(build));
    effect->setSize(size);
    effect->setFullSize(fullSize.width > 0 ? fullSize : size);
    // The sizes must be in place by now. When these two calls have returned the layer exists: the
    // restart test finds its build function already run before the first frame.
    effect->createShader();
    effect->setup();
    return effect;
}

// Time advances first, so that the draw belongs to the new frame. Callers count frames up from 1,
// and hosts drawn in the same pass share a number.
void drawFrame(SceneGraphEffect& effect, float dt, std::int64_t frame)
{
    effect.advanceTime(dt, frame);
    effect.draw();
}

// --- Placement -------------------------------------------------------------------------------

TEST(SceneGraphEffect, PlacesTheDesignAreaInClipSpace)
{
    // The smaller ratio sets the scale: of 400 / 448 and 300 / 496 the second, 0.6048, makes the
    // design 271 wide in 400, hence 0.677 to either side. The toolbar margin is 40 units at the
    // bottom: 440 of 480 remain, a scale of 0.9167, with the origin at 40 / 480 * 2 - 1 = -0.8333.
    // In the 400 high view, centring 340 would leave 30 below, less than 40, so the origin moves
    // up to 40, which is -0.8.
    const struct {
        const char* name;
        Size size;
        Size design;
        bool avoidToolbar;
        bool fullScreen;
        int yFlip;
        Point origin; // where the design origin lands in clip space
        Point corner; // and the design's far corner
    } cases[] = {
        {"height limits, centred across", {400, 300}, {448, 496}, false, true, 1, {-0.677419f, -1}, {0.677419f, 1}},
        {"width limits, centred in the height", {320, 480}, {480, 320}, false, true, 1, {-1, -0.444444f}, {1, 0.444444f}},
        {"equal aspect fills exactly", {320, 480}, {320, 480}, false, true, 1, {-1, -1}, {1, 1}},
        {"the margin full screen", {320, 480}, {320, 480}, true, true, 1, {-0.916667f, -0.833333f}, {0.916667f, 1}},
        {"no margin in a thumbnail", {320, 480}, {320, 480}, true, false, 1, {-1, -1}, {1, 1}},
        {"centred but never below the margin", {320, 400}, {320, 340}, true, true, 1, {-1, -0.8f}, {1, 0.9f}},
        {"a flipped target mirrors", {320, 480}, {480, 320}, false, true, -1, {-1, 0.444444f}, {1, -0.444444f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so that a flip does not carry over into the next one.
        TestEnvironmentScope environment;
        environment->flip = c.yFlip;
        auto effect = makeHost(c.size, c.design);
        effect->setFullScreen(c.fullScreen);
        // Places the scene again, because the full screen flag was set after setup and the host's
        // own scaleScene ignores the margin.
        effect->scaleSceneForSize(c.design.width, c.design.height, c.avoidToolbar);
        // World space is clip space here, as the scene node carries the whole placement. Two
        // opposite corners pin down scale, offset and flip together.
        const Point origin = effect->sceneNode()->convertToWorldSpace({0, 0});
        const Point corner = effect->sceneNode()->convertToWorldSpace({c.design.width, c.design.height});
        EXPECT_NEAR(origin.x, c.origin.x, 1e-5f);
        EXPECT_NEAR(origin.y, c.origin.y, 1e-5f);
        EXPECT_NEAR(corner.x, c.corner.x, 1e-5f);
        EXPECT_NEAR(corner.y, c.corner.y, 1e-5f);
    }
}

TEST(SceneGraphEffect, SizesInDesignUnitsBecomePixelsOfTheFullView)
{
    TestEnvironmentScope environment;
    auto effect = makeHost({320, 480}, {320, 480});
    effect->setScaleFactor(2);
    effect->scaleSceneForSize(320, 480, false);
    // The design fits the view 1:1, so just the factor 2 acts: 50.3 becomes 100.6, and the
    // fraction is dropped rather than rounded up to 101.
    EXPECT_EQ(effect->scaleSizeToPixels({100, 50.3f}), (Size{200, 100}));
}

// --- Drawing ---------------------------------------------------------------------------------

class SceneGraphEffectDrawTest : public SceneGLTest {
protected:
    // The arrays are switched off before the base class tears down, so none stays enabled for the
    // next test.
    void TearDown() override
    {
        disableAllVertexAttribArrays();
        SceneGLTest::TearDown();
    }
    // A member, so each test gets its own: changes to flip or phone end with the test, and the
    // environment still exists during TearDown.
    TestEnvironmentScope environment;
};

// The colour that drawSquare's fragment shader writes.
constexpr Rgba cyan{0, 255, 255, 255};
constexpr Rgba black{0, 0, 0, 255};

// The test scene in a 64 x 64 design drawn 1:1 into 64 x 64 pixels.
void buildTestScene(TestSceneEffect& effect)
{
    auto& layer = *effect.layer;
    auto map = SceneTileMap::withTMXFile("map.tmx");
    // A failed assertion leaves just this function, so the host goes on with a partly built scene
    // and the pixel checks fail as well.
    ASSERT_TRUE(map);
    layer.addChild(map, -1);
    ASSERT_TRUE(SceneSpriteFrames::shared().addSpriteFramesWithFile("atlas.plist"));
    // The next three nodes are 8 wide and overlap by 4: x 36 to 43, 40 to 47 and 44 to 51, at z 0,
    // 1 and 2. A wrong order therefore changes visible pixels on one side of the square or the
    // other.
    auto below = SceneSprite::withSpriteFrameName("red.png");
    below->setPosition({40, 12});
    layer.addChild(below, 0);
    auto square = SceneCallbackNode::withSelector(&TestSceneEffect::drawSquare);
    square->setContentSize({8, 8});
    square->setAnchorPoint({0.5f, 0.5f});
    square->setPosition({44, 12});
    layer.addChild(square, 1);
    auto above = SceneSprite::withSpriteFrameName("red.png");
    above->setPosition({48, 12});
    layer.addChild(above, 2);
    auto batch = SceneSpriteBatch::withFile("atlas.png");
    auto split = SceneSprite::withSpriteFrameName("split.png");
    split->setPosition({20, 40});
    batch->addChild(split);
    auto batched = SceneSprite::withSpriteFrameName("red.png");
    batched->setPosition({40, 40});
    batch->addChild(batched);
    layer.addChild(batch, 3);
    auto label = SceneTextLabel::make("Hi", {32, 16}, SceneTextAlignment::Left, "Helvetica-Bold", 14);
    label->setPosition({32, 56});
    layer.addChild(label, 4);
}

// The RGBA bytes of a pixel of a read-back of `width` pixels a row (GL coordinates).
const std::uint8_t* pixelOf(const std::vector<std::uint8_t>& pixels, int width, int x, int y)
{
    // Rows run from the bottom up: in a 64 wide read-back, pixel (2, 1) starts at byte (64 + 2) *
    // 4 = 264.
    return &pixels[static_cast<std::size_t>(y * width + x) * 4];
}

// Every pixel of a rectangle (GL pixel coordinates) within tolerance of a colour.
void expectRegion(const std::vector<std::uint8_t>& pixels, int x0, int y0, int w, int h, Rgba colour,
                  const char* what)
{
    // Mismatches are counted, so a misplaced sprite gives one failure instead of one per pixel.
    // Alpha is not compared, and the read-back is taken to be 64 wide.
    int wrong = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const std::uint8_t* p = pixelOf(pixels, 64, x, y);
            if (std::abs(p[0] - colour.r) > 3 || std::abs(p[1] - colour.g) > 3 || std::abs(p[2] - colour.b) > 3)
                ++wrong;
        }
    EXPECT_EQ(wrong, 0) << what;
}

TEST_F(SceneGraphEffectDrawTest, SpritesBatchesLabelsTilesAndCallbacksLandWhereTheSceneSaysInZOrder)
{
    RenderTarget target(64, 64);
    auto effect = makeHost({64, 64}, {64, 64}, buildTestScene);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    drawFrame(*effect, 1.0f / 60, 1);
    const auto pixels = target.readPixels();

    // Tiles: row 0 of the map is its top row (y 8 to 15).
    expectRegion(pixels, 0, 8, 8, 8, SceneTestBundle::blue, "tile (0, 0)");
    expectRegion(pixels, 8, 8, 8, 8, black, "empty tile (1, 0)");
    expectRegion(pixels, 16, 8, 8, 8, SceneTestBundle::yellow, "tile (2, 0)");
    expectRegion(pixels, 0, 0, 8, 8, black, "empty tile (0, 1)");
    expectRegion(pixels, 8, 0, 8, 8, SceneTestBundle::yellow, "tile (1, 1)");
    expectRegion(pixels, 16, 0, 8, 8, SceneTestBundle::blue, "tile (2, 1)");
    // The callback draws between the sprites below and above it.
    expectRegion(pixels, 36, 8, 4, 8, SceneTestBundle::red, "sprite below the callback");
    expectRegion(pixels, 40, 8, 4, 8, cyan, "callback over the sprite below");
    expectRegion(pixels, 44, 8, 8, 8, SceneTestBundle::red, "sprite above the callback");
    expectRegion(pixels, 52, 8, 4, 8, black, "right of the sprites");
    // The batch: a frame stored turned shows upright, left half green, right half blue.
    expectRegion(pixels, 16, 38, 4, 4, SceneTestBundle::green, "turned frame, left");
    expectRegion(pixels, 20, 38, 4, 4, SceneTestBundle::blue, "turned frame, right");
    // Upright the frame is 8 x 4 and fills rows 38 to 41. Shown still turned it would be 8 high
    // and reach into rows 36 and 37.
    expectRegion(pixels, 16, 34, 8, 4, black, "below the turned frame");
    expectRegion(pixels, 36, 36, 8, 8, SceneTestBundle::red, "batched sprite");
    EXPECT_EQ(effect->squaresDrawn, 1);

    // The label: white ink inside its box (x 16 to 47, y 48 to 63), none outside it.
    int inkInside = 0, inkOutside = 0;
    // Starts at row 44, just above the batched sprite's last row 43, so that its red does not
    // count as ink outside the box.
    for (int y = 44; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const std::uint8_t* p = pixelOf(pixels, 64, x, y);
            // Passes over the background and the faint edges of the letters.
            if (p[0] < 100)
                continue;
            const bool inBox = x >= 16 && x < 48 && y >= 48;
            (inBox ? inkInside : inkOutside) += 1;
            EXPECT_TRUE(p[0] == p[1] && p[1] == p[2]) << "label ink is white at " << x << ", " << y;
        }
    EXPECT_GT(inkInside, 10);
    EXPECT_EQ(inkOutside, 0);
}

TEST_F(SceneGraphEffectDrawTest, AFlippedTargetShowsTheSameSceneMirrored)
{
    RenderTarget target(64, 64);
    auto effect = makeHost({64, 64}, {64, 64}, buildTestScene);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    drawFrame(*effect, 1.0f / 60, 1);
    const auto upright = target.readPixels();
    // The same host is drawn again, so its placement has to follow the flip without a new layer.
    environment->flip = -1;
    glClear(GL_COLOR_BUFFER_BIT);
    drawFrame(*effect, 1.0f / 60, 2);
    const auto flipped = target.readPixels();
    int different = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            for (int c = 0; c < 4; ++c)
                if (std::abs(pixelOf(flipped, 64, x, y)[c] - pixelOf(upright, 64, x, 63 - y)[c]) > 2)
                    ++different;
    EXPECT_EQ(different, 0);
    // Without this, a flip that was ignored could pass if the scene were symmetrical.
    EXPECT_NE(upright, flipped);
}

TEST_F(SceneGraphEffectDrawTest, ADrawLeavesTheStateThePipelineExpects)
{
    RenderTarget target(64, 64);
    auto effect = makeHost({64, 64}, {64, 64}, buildTestScene);
    // Starts from the other unit, so that finding unit 1 afterwards is the work of the draw.
    glActiveTexture(GL_TEXTURE0);
    drawFrame(*effect, 1.0f / 60, 1);
    GLint unit = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    EXPECT_EQ(unit, GL_TEXTURE1);
    // The callback left blending on, so something after it has to switch it off.
    EXPECT_FALSE(glIsEnabled(GL_BLEND));
    EXPECT_EQ(SceneGLState::enabledVertexAttribs(), 0u);
    GLint attributes = 0;
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &attributes);
    for (GLint index = 0; index < attributes; ++index) {
        GLint enabled = GL_FALSE;
        glGetVertexAttribiv(static_cast<GLuint>(index), GL_VERTEX_ATTRIB_ARRAY_ENABLED, &enabled);
        // Arrays may stay enabled, provided the table knows of them; otherwise later code that
        // trusts the table would not switch them off.
        if (enabled) {
            EXPECT_TRUE(isVertexAttribArrayRecorded(index)) << "array " << index << " is enabled behind the table";
        }
    }
    // Depth 1 means that each push during the visit was matched by a pop; a surplus matrix would
    // pile up frame after frame.
    EXPECT_EQ(SceneMatrixStack::modelView().depth(), 1u);
    EXPECT_EQ(SceneMatrixStack::projection().depth(), 1u);
}

TEST_F(SceneGraphEffectDrawTest, ATouchLandsOnTheNodeDrawnUnderItWhenTheViewLetterboxes)
{
    // The effect's area is 96 x 64 inside a 96 x 96 view: the director's window size (the full
    // view) differs from the size the scene is placed in.
    RenderTarget target(96, 64);
    // Declared before the effect because the build function holds it by reference.
    std::shared_ptr<SceneSprite> sprite;
    auto effect = makeHost({96, 64}, {64, 64},
                           [&](TestSceneEffect& host) {
                               ASSERT_TRUE(SceneSpriteFrames::shared().addSpriteFramesWithFile("atlas.plist"));
                               sprite = SceneSprite::withSpriteFrameName("red.png");
                               sprite->setPosition({10, 50});
                               host.layer->addChild(sprite);
                           },
                           {96, 96});
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    drawFrame(*effect, 1.0f / 60, 1);
    EXPECT_EQ(effect->director()->winSize(), (Size{96, 96}));

    // Where the sprite was drawn, as a tap there arrives: in effect units.
    const auto pixels = target.readPixels();
    double sumX = 0, sumY = 0;
    int count = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 96; ++x)
            if (pixelOf(pixels, 96, x, y)[0] > 128) {
                // Pixel centres, not corners: columns 22 to 29 average 26. Without the half the
                // tap would be half a unit off, far beyond the 0.01 allowed below.
                sumX += x + 0.5;
                sumY += y + 0.5;
                ++count;
            }
    // All 8 x 8 pixels of the sprite are there, so the average is its true centre.
    ASSERT_EQ(count, 64);
    // Pixels to clip space to effect units. The 64 wide design is centred in 96, an offset of 16,
    // so the sprite at (10, 50) has its centre at pixel (26, 50): clip -0.4583 and 0.5625, times
    // maxX and maxY.
    const Point tap{static_cast<float>((sumX / count / 96 * 2 - 1) * effect->maxX()),
                    static_cast<float>((sumY / count / 64 * 2 - 1) * effect->maxY())};
    effect->sendTouch(*effect->layer, SceneGraphEffect::TouchPhase::Began, tap);
    ASSERT_EQ(effect->layer->began.size(), 1u);
    EXPECT_NEAR(effect->layer->began[0].x, 10, 0.01f);
    // Scaling by the 96 high window instead of the 64 high area would turn 50 into 75.
    EXPECT_NEAR(effect->layer->began[0].y, 50, 0.01f);

    // With touches off the layer gets nothing more, so the count stays at 1.
    effect->layer->setTouchEnabled(false);
    effect->sendTouch(*effect->layer, SceneGraphEffect::TouchPhase::Began, tap);
    EXPECT_EQ(effect->layer->began.size(), 1u);
}

TEST_F(SceneGraphEffectDrawTest, LabelsAreRasterisedFinerOnlyWhenDrawnFullScreen)
{
    RenderTarget target(8, 8);
    // The factor k is 1 outside full screen. Full screen it is the screen scale on a phone and
    // twice that elsewhere: 2 gives 4, or 2 on a phone, and 1 gives 2.
    const struct {
        bool fullScreen;
        bool phone;
        float screenScale;
        float k;
    } cases[] = {{false, false, 2, 1}, {true, false, 2, 4}, {true, true, 2, 2}, {true, false, 1, 2}};
    {
        // Full screen with a screen scale of 2, yet setup alone does not make a host current, so
        // the label falls back to a factor of 1.
        auto effect = makeHost({64, 64}, {64, 64});
        effect->setFullScreen(true);
        effect->setScaleFactor(2);
        EXPECT_EQ(SceneGraphEffect::currentEffect(), nullptr);
        const auto label = SceneTextLabel::make("IDENT", {150, 20}, SceneTextAlignment::Left, "Helvetica", 19);
        EXPECT_EQ(label->rasterScale(), 1) << "before any draw";
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fullScreen << c.phone << c.screenScale);
        environment->phone = c.phone;
        auto effect = makeHost({64, 64}, {64, 64});
        effect->setFullScreen(c.fullScreen);
        effect->setScaleFactor(c.screenScale);
        // The label must be made after this draw, which makes the new host the current one whose
        // settings decide the factor.
        drawFrame(*effect, 1.0f / 60, 1);
        EXPECT_EQ(SceneGraphEffect::currentEffect(), effect.get());
        const auto label = SceneTextLabel::make("IDENT", {150, 20}, SceneTextAlignment::Left, "Helvetica", 19);
        EXPECT_EQ(label->rasterScale(), c.k);
        // The texture grows by k and the node shrinks by 1 / k, so the label still takes up 150 x
        // 20 units: at k = 4, a 600 x 80 texture at scale 0.25.
        EXPECT_FLOAT_EQ(label->scaleX(), 1 / c.k);
        EXPECT_FLOAT_EQ(label->scaleY(), 1 / c.k);
        ASSERT_TRUE(label->texture());
        EXPECT_EQ(label->texture()->contentSize(), (Size{150 * c.k, 20 * c.k}));
    }
}

// A layer whose per-frame update asks for a new layer at its first tick.
class RestartingLayer : public SceneLayer {
public:
    void update(float) override
    {
        ++updates;
        // Asks once per layer, so further ticks of the same layer would not request another
        // restart.
        if (updates == 1)
            SceneGraphEffect::currentEffect()->restartLayer();
    }
    int updates = 0;
};

TEST_F(SceneGraphEffectDrawTest, ARestartAskedForDuringATickActsAtTheNextDraw)
{
    RenderTarget target(8, 8);
    // Holds the replaced layer alive so that its count can be read after the restart. It is
    // declared before the effect, whose build function refers to it on each run.
    std::vector<std::shared_ptr<RestartingLayer>> layers;
    auto effect = makeHost({64, 64}, {64, 64}, [&](TestSceneEffect& host) {
        auto layer = std::make_shared<RestartingLayer>();
        host.layer->addChild(layer);
        layer->scheduleUpdate();
        layers.push_back(layer);
    });
    ASSERT_EQ(layers.size(), 1u);
    drawFrame(*effect, 0.1f, 1);
    // The tick runs inside the layer's own update, so replacing the layer there would remove it
    // while it is still executing.
    EXPECT_TRUE(effect->restartPending());
    EXPECT_EQ(effect->layersMade, 1) << "the old layer keeps running until the next draw";
    // The restart comes before this frame's tick, so the new layer gets its first update in the
    // same frame. That update asks for a restart in turn, which would wait for a third draw.
    drawFrame(*effect, 0.1f, 2);
    EXPECT_EQ(effect->layersMade, 2);
    ASSERT_EQ(layers.size(), 2u);
    EXPECT_EQ(layers[0]->updates, 1) << "the old layer was cleaned up before the tick";
    EXPECT_EQ(layers[1]->updates, 1);
    EXPECT_EQ(layers[1]->director(), effect->director());
}

TEST_F(SceneGraphEffectDrawTest, TwoHostsDrawnInOnePassKeepTheirOwnTimers)
{
    RenderTarget target(8, 8);
    int firstFired = 0, secondFired = 0;
    auto first = makeHost({64, 64}, {64, 64}, [&](TestSceneEffect& host) {
        // Interval 0 means once per frame, but the first tick after scheduling just starts the
        // timer: four frames give three calls.
        host.layer->schedule("tick", 0, [&](float) { ++firstFired; });
    });
    auto second = makeHost({64, 64}, {64, 64}, [&](TestSceneEffect& host) {
        host.layer->schedule("tick", 0, [&](float) { ++secondFired; });
    });
    EXPECT_NE(first->director(), second->director());
    for (std::int64_t frame = 1; frame <= 4; ++frame) {
        drawFrame(*first, 1.0f / 60, frame);
        // Drawn once, in the same pass as the first host's fourth frame. Its timer has just
        // started and must not take over the ticks counted by the other host.
        if (frame == 4)
            drawFrame(*second, 1.0f / 60, frame);
    }
    EXPECT_EQ(firstFired, 3);
    EXPECT_EQ(secondFired, 0) << "the second host's timer had its first tick only";
    EXPECT_EQ(SceneGraphEffect::currentEffect(), second.get());
    // The shared director follows the host drawn last, as the current effect does.
    EXPECT_EQ(SceneDirector::sharedDirector(), second->director());
}

} // namespace
