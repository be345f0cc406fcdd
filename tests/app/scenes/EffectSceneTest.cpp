/*
 * Opens effects in the effect scene over a headless view and checks what it draws, what it saves
 * and restores, and which touches it hands to the effect. The fixture makes a grid of two effects
 * and takes the scene from that grid; open() then loads an effect, makes the scene the view's
 * scene and ends the transition, in that order. Effects and backgrounds made for the tests leave
 * traces, such as draw counts, logged calls or a plain colour, which the tests compare with the
 * expected state or with pixels read back. Favourites, adjustments and registries are reset around
 * the tests so that no result depends on their order.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/scenes/DirectionsLabel.h"
#include "app/scenes/EffectScene.h"
#include "app/scenes/MenuScene.h"
#include "app/scenes/MenuScrollView.h"
#include "app/scenes/PreviewMenu.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/effect/Favorite.h"
#include "engine/layers/Background.h"
#include "engine/layers/Frame.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewAnimator.h"
#include "tests/app/GLViewTestFixture.h"
#include "tests/app/scenes/SceneTestEffects.h"

namespace {

// Supplies a directions text, so that loading it gives the scene something to show in its
// directions label. The fixture keeps it at index 1.
class DirectedEffect : public SolidEffect {
public:
    std::string directions() override { return "Tap to change"; }
};

// A background that fills its viewport green.
class GreenBackground : public Background {
public:
    void draw() override {
        GLint viewport[4];
        glGetIntegerv(GL_VIEWPORT, viewport);
        // glClear ignores the viewport and would paint the whole framebuffer, so the scissor box
        // is set to the viewport first. The test is switched off again afterwards, or later
        // drawing would be clipped to this box.
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport[0], viewport[1], viewport[2], viewport[3]);
        glClearColor(0, 1, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
};

// Logs the two-finger and raw-touch calls that reach it; its own points are twice the scene's.
class TouchLogEffect : public SolidEffect {
public:
    explicit TouchLogEffect(bool wantsTouches) : wantsTouches_(wantsTouches) {}

    // The doubling shows whether a point went through the effect's own mapping: scene point (10,
    // 80) must arrive as (20, 160).
    platform::Point mapPoint(platform::Point point) override { return {point.x * 2, point.y * 2}; }
    void rotateBy(float rotation, float zoom) override { log("rotateBy", rotation, zoom); }
    void zoomByX(float x, float y) override { log("zoomByX", x, y); }
    void zoomForZoom(float value) override { log("zoomForZoom", value, 0); }
    bool wantMultiTouch() override { return wantsTouches_; }
    void touch(const platform::Touch&, platform::Point point) override { log("touch", point.x, point.y); }
    void touchMoved(const platform::Touch&, platform::Point point) override { log("touchMoved", point.x, point.y); }
    void touchDone(const platform::Touch&) override { calls.push_back("touchDone"); }

    // Kept in order of arrival, so comparing the whole vector checks the order and number of calls
    // as well as their values.
    std::vector<std::string> calls;

private:
    void log(const char* what, float a, float b) {
        char line[96];
        // Three decimals hide float rounding, so the expected lines can be written by hand.
        // snprintf cuts a line that is too long instead of writing past the buffer.
        std::snprintf(line, sizeof line, "%s %.3f %.3f", what, a, b);
        calls.push_back(line);
    }

    bool wantsTouches_;
};

constexpr float W = 200, H = 100;

// The effect scene of a grid of two effects over a 200 × 100 view.
class EffectSceneTest : public GLViewTest {
protected:
    void SetUp() override {
        GLViewTest::SetUp();
        // The list belongs to the class, not to a grid, so it is emptied before the grid is made;
        // favourites left by another test would otherwise get cells here.
        Favorite::resetListForTesting();
        view->setBounds(platform::Rect::make(0, 0, W, H));
        controller->safeRect = platform::Rect::make(0, 0, W, H);
        effects = {std::make_shared<SolidEffect>(1, 0, 0), std::make_shared<DirectedEffect>()};
        // The grid gets the very objects kept in `effects`, so a test can look at effects[i] to
        // see what the scene did to it.
        grid = MenuScene::create({effects[0], effects[1]}, view, host, false);
        grid->setSceneSize({W, H});
        scene = grid->effectScene();
        scene->setSceneSize({W, H});
        scene->effectMods()->reset();
    }

    void TearDown() override {
        scene->effectMods()->reset();
        // Leaves no services installed that could still refer to this fixture's grid or scene once
        // they are gone.
        EffectSceneServices::install(nullptr);
        Favorite::resetListForTesting();
        Effect::resetRegistriesForTesting();
        GLViewTest::TearDown();
    }

    // Brings the scene to the state it has after a finished opening, without running the grid's
    // animation. The index must be 0 or 1, as it is not checked; without a favourite the effect
    // opens on its own.
    std::shared_ptr<EffectScene> open(int i, const std::shared_ptr<Favorite>& favorite = nullptr) {
        scene->loadEffect(effects[std::size_t(i)], grid, favorite);
        view->setScene(scene);
        scene->transitionDone();
        return scene;
    }

    // Sends the state through its string form and back, so the tests see only what survives a save
    // and a reload, not objects still in memory.
    std::unique_ptr<platform::KeyedUnarchiver> stateOf(const EffectScene& s) {
        platform::KeyedArchiver archive;
        s.encodeRestorableState(archive);
        return platform::KeyedUnarchiver::fromString(archive.toString());
    }

    // Lets view animations finish at once, so hidden flags can be checked right after a call. As
    // the first member declared here it is destroyed after the others.
    platform::ViewAnimator::InstantScope instant;
    std::shared_ptr<platform::View> host = std::make_shared<platform::View>(platform::Rect::make(0, 0, W, H));
    std::vector<std::shared_ptr<SolidEffect>> effects;
    std::shared_ptr<MenuScene> grid;
    std::shared_ptr<EffectScene> scene;
};

TEST_F(EffectSceneTest, RestoresTheFrameOnlyByAKnownKey) {
    open(0);
    // Without a frame the key is left out altogether, so its absence is what stands for "no
    // frame".
    EXPECT_FALSE(stateOf(*scene)->containsValueForKey("EffectScene.frameRK"));
    const auto frames = Frame::frameList();
    ASSERT_FALSE(frames.empty());
    scene->setFrame(frames.back());
    auto saved = stateOf(*scene);
    // The frame is taken away before restoring; otherwise the check would pass even if
    // restoreState() did nothing.
    scene->setFrame(nullptr);
    scene->restoreState(*saved);
    EXPECT_EQ(scene->frame(), frames.back());

    platform::KeyedArchiver unknown;
    // The scene still holds the frame restored above, so the null result shows that an unknown
    // name clears the frame instead of leaving the old one.
    unknown.encodeString("NoSuchFrame(7)", "EffectScene.frameRK");
    scene->restoreState(*platform::KeyedUnarchiver::fromString(unknown.toString()));
    EXPECT_EQ(scene->frame(), nullptr);
}

TEST_F(EffectSceneTest, RestoresTheAdjustments) {
    open(0);
    scene->effectMods()->setBrightness(0.8f);
    auto saved = stateOf(*scene);
    // The reset loses the 0.8, so the value checked below can only come from the saved state.
    scene->effectMods()->reset();
    scene->restoreState(*saved);
    EXPECT_FLOAT_EQ(scene->effectMods()->brightness(), 0.8f);
}

TEST_F(EffectSceneTest, FavouriteAdjustmentsAreCopiedOnlyWhenTheyChangeSomething) {
    // Pointer identity tells the two cases apart: a favourite with neutral adjustments must leave
    // this same object in use.
    const auto shared = scene->effectMods();
    auto neutral = std::make_shared<Favorite>();
    neutral->setEffect(effects[0]);
    neutral->setMods(std::make_shared<EffectMods>());
    open(0, neutral);
    EXPECT_EQ(scene->effectMods(), shared);
    EXPECT_TRUE(effects[0]->directionsDone());

    auto modified = std::make_shared<Favorite>();
    modified->setEffect(effects[0]);
    modified->setMods(std::make_shared<EffectMods>());
    modified->mods()->setContrast(0.9f);
    open(0, modified);
    // The scene needs an object of its own with the same contrast; if it used the favourite's, an
    // edit in the scene would change the saved favourite too.
    EXPECT_NE(scene->effectMods(), modified->mods());
    EXPECT_FLOAT_EQ(scene->effectMods()->contrast(), 0.9f);
}

TEST_F(EffectSceneTest, DirectionsShowUnlessRecordingAndTheMultiMenuStaysHidden) {
    open(1);
    EXPECT_TRUE(scene->hasDirections());
    EXPECT_FALSE(scene->directionsLabel()->directionsLabel()->isHidden());
    EXPECT_FALSE(scene->needsMultiMenu());
    EXPECT_TRUE(scene->multiMenu()->UIdisabled());
    scene->back();

    // A new object, so nothing that the first opening left behind on effect 1 can decide the
    // result.
    auto other = std::make_shared<DirectedEffect>();
    SourceHandler::theHandler()->setRecording(true);
    scene->loadEffect(other, grid, nullptr);
    scene->transitionDone();
    // The handler is reached through a static call and outlives the test, so recording ends before
    // the check. The label must still be hidden, because what counted was the state while the
    // effect was loading.
    SourceHandler::theHandler()->setRecording(false);
    EXPECT_TRUE(scene->directionsLabel()->directionsLabel()->isHidden());
}

TEST_F(EffectSceneTest, BackResetsTheAdjustmentsDropsTheFrameAndShowsTheGrid) {
    open(0);
    scene->effectMods()->setHue(0.1f);
    scene->setFrame(Frame::frameList().front());
    scene->back();
    EXPECT_FALSE(scene->effectMods()->hasMods());
    EXPECT_EQ(scene->frame(), nullptr);
    EXPECT_EQ(view->scene(), grid);
    EXPECT_FALSE(effects[0]->fullScreen());
    EXPECT_EQ(effects[0]->scene(), nullptr);
    // The grid is now running its transition backwards, from the opened effect to its cell.
    EXPECT_TRUE(grid->transitionFrom());
}

TEST_F(EffectSceneTest, DrawsTheEffectInThePictureOrTheBackgroundArea) {
    struct Case {
        bool fillView;
        std::int32_t flags;
        bool inBackgroundArea;
    };
    // Either the controller's fill setting or the effect's flag is enough to give the effect the
    // whole background area; with neither it keeps to the picture area.
    const Case cases[] = {{false, 0, false}, {true, 0, true}, {false, Effect::flagNeverScaleToFillView, true}};
    controller->aspect = 2;     // a square background area,
    // A 4:1 picture as wide as a square covers a quarter of its height, which leaves bars where
    // the background can be seen.
    source->setSize(400, 100);  // a picture area of the source's shape inside it
    const auto green = std::make_shared<GreenBackground>();  // the adjustments hold it weakly
    for (const auto& c : cases) {
        controller->fill = c.fillView;
        effects[0]->setFlags(c.flags);
        effects[0]->draws = 0;
        open(0);
        // Each round ends with back(), which resets the adjustments, so the background has to be
        // set again after every open().
        scene->effectMods()->setBackground(green);
        view->setFramebuffer();
        scene->draw();
        const platform::Rect area = view->centeredEffectRectWithCorrectAspect(c.inBackgroundArea);
        // The two areas differ here, so the case tells them apart.
        if (!c.inBackgroundArea) {
            ASSERT_NE(view->centeredEffectRectWithCorrectAspect(true).size, area.size);
        }
        EXPECT_EQ(effects[0]->draws, 1);
        EXPECT_EQ(effects[0]->size(), area.size) << c.fillView << " " << c.flags;
        std::uint8_t pixel[4];
        // GL counts rows from the bottom while the view's rectangles count from the top, hence H
        // minus y.
        glReadPixels(GLint(area.midX()), GLint(H - area.midY()), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        expectRgb(pixel, {255, 0, 0});
        if (!c.inBackgroundArea) {  // the background shows above the picture
            const platform::Rect background = view->centeredEffectRectWithCorrectAspect(true);
            // Samples just under the upper edge of the background area, which lies above the
            // picture.
            glReadPixels(GLint(background.midX()), GLint(H - background.origin.y - 2), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                         pixel);
            expectRgb(pixel, {0, 255, 0});
        }
        scene->back();
    }
}

// Reads from the bottom left of the bound framebuffer, four bytes a pixel, so 200 × 100 gives
// 80,000 bytes. RGBA rows are always a multiple of four bytes long, so GL's default row alignment
// adds no padding and the buffer size is exact.
std::vector<std::uint8_t> readView(int width, int height) {
    std::vector<std::uint8_t> pixels(std::size_t(width * height * 4));
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

TEST_F(EffectSceneTest, CrosshairsShowAfterAFocusAndEndAfterNineTenthsOfASecond) {
    open(0);
    view->setFramebuffer();
    scene->setT(1.5f);
    scene->draw();
    // The same effect at the same scene time without a focus, so a difference in the next picture
    // comes from the crosshairs.
    const auto plain = readView(int(W), int(H));
    scene->setFocus({0.5f, 0.5f}, 1);
    scene->draw();
    EXPECT_EQ(scene->focusTimer(), 1);
    EXPECT_NE(readView(int(W), int(H)), plain);
    scene->setT(1.95f);
    scene->draw();
    EXPECT_EQ(scene->focusTimer(), 0);
}

// The wheel's pinch and turn and a second finger reach the shown effect as the view reports them,
// the spread in widths of the view; raw touches only reach an effect that asks for them, at its
// own points.
TEST_F(EffectSceneTest, TwoFingersAndRawTouchesReachTheShownEffect) {
    // Covers the whole view, so a touch at (10, 20) becomes scene point (10, 80) by the flip of y
    // alone, without an offset or a scale.
    view->setEffectRectForTouches(platform::Rect::make(0, 0, W, H));
    for (const bool wantsTouches : {true, false}) {
        SCOPED_TRACE(wantsTouches ? "wants raw touches" : "wants none");
        auto effect = std::make_shared<TouchLogEffect>(wantsTouches);
        // Replaces the fixture's grid and scene, so TearDown works on the pair made last.
        grid = MenuScene::create({effect}, view, host, false);
        scene = grid->effectScene();
        scene->loadEffect(effect, grid, nullptr);
        view->setScene(scene);
        scene->transitionDone();

        // A pinch by 1.1 stands for a finger spread 10 points from one 100 points away, along the
        // diagonal; a turn changes the angle only.
        view->handleGesture({platform::GestureKind::Pinch, 1.1f, {100, 50}});
        view->handleGesture({platform::GestureKind::Rotation, 0.5f, {100, 50}});
        // Ten points over the width of 200 give 0.050. Along the diagonal they are 10 / √2 = 7.07
        // points each way, which is 0.035 of the width and 0.071 of the height of 100. Both
        // gestures send the same three calls in the same order, with zeros for what did not
        // change.
        EXPECT_EQ(effect->calls, (std::vector<std::string>{"rotateBy 0.000 0.050", "zoomForZoom 0.050 0.000",
                                                           "zoomByX 0.035 0.071", "rotateBy 0.500 0.000",
                                                           "zoomForZoom 0.000 0.000", "zoomByX 0.000 0.000"}));
        effect->calls.clear();

        const auto finger = [](platform::TouchPhase phase, platform::Point at) {
            platform::Touch touch;
            // The same identity in all three events makes them one finger.
            touch.identity = 7;
            touch.phase = phase;
            touch.location = touch.previousLocation = at;
            return platform::TouchEvent{phase, {touch}};
        };
        view->handleTouchEvent(finger(platform::TouchPhase::Began, {10, 20}));
        view->handleTouchEvent(finger(platform::TouchPhase::Moved, {30, 20}));
        view->handleTouchEvent(finger(platform::TouchPhase::Ended, {30, 20}));
        // View points have their origin at the top left, scene points at the bottom left.
        const std::vector<std::string> raw = {"touch 20.000 160.000", "touchMoved 60.000 160.000", "touchDone"};
        // Comparing with the full list also shows that a single finger sends no turn or zoom
        // calls, whether or not the effect wants raw touches.
        EXPECT_EQ(effect->calls, wantsTouches ? raw : std::vector<std::string>{});
    }
}

TEST(DirectionsLabelTest, SecondDismissDoesNothingAndDoneKeepsItHidden) {
    platform::ViewAnimator::InstantScope instant;
    auto host = std::make_shared<platform::View>(platform::Rect::make(0, 0, 200, 100));
    DirectionsLabel label;
    label.createUIInView(host);
    label.setText("Drag up and down");
    label.setUIHidden(false);
    EXPECT_FALSE(label.directionsLabel()->isHidden());
    label.dismiss();
    EXPECT_TRUE(label.directionsDone());
    EXPECT_TRUE(label.directionsLabel()->isHidden());
    // Shown directly, without telling the DirectionsLabel, so a second dismiss() that hid the view
    // again would be noticed.
    label.directionsLabel()->setHidden(false);
    label.dismiss();
    EXPECT_FALSE(label.directionsLabel()->isHidden());
    // Asks for the label to be shown, but since the directions are done this hides it, undoing the
    // direct change above.
    label.setUIHidden(false);
    EXPECT_TRUE(label.directionsLabel()->isHidden());
}

} // namespace
