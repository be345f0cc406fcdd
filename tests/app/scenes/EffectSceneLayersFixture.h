/*
 * Gives the effect-scene tests a ready scene over a 400 × 300 GL view, with doubles that record
 * what reaches them. Set-up registers three solid effects and builds a grid that supplies the
 * scene; a test then opens an effect, acts on the scene and reads the logs, kept alerts or pixels.
 * The effect, favourite, background and sticker registries are static state shared by tests, so
 * tear-down resets them. Pixel checks depend on draining the texture queue between two drawings.
 */
#pragma once

#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <memory>
#include <string>
#include <vector>

#include "app/scenes/EffectScene.h"
#include "app/scenes/MenuScene.h"
#include "app/scenes/PreviewMenu.h"
#include "capture/sources/CameraAlertPresenter.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/effect/Favorite.h"
#include "engine/effect/PreviewItem.h"
#include "engine/layers/Background.h"
#include "engine/layers/StickerClass.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureCache.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/ViewAnimator.h"
#include "tests/app/GLViewTestFixture.h"
#include "tests/app/scenes/SceneTestEffects.h"

// A solid effect that also draws itself plainly (as strip items draw) and logs its taps and drags.
class StripTestEffect : public SolidEffect {
public:
    using SolidEffect::SolidEffect;
    void draw() override { processWithEmbed(false, false, false, false); }
    // Leaves points unchanged, so the log shows the coordinates as the scene handed them over.
    platform::Point mapPoint(platform::Point point) override { return point; }
    void tapAtPoint(platform::Point point) override { calls.push_back("tap " + text(point)); }
    void dragToPoint(platform::Point point) override { calls.push_back("drag " + text(point)); }
    bool allowTapToFocus() override { return true; }
    void touch(const platform::Touch&, platform::Point point) override { calls.push_back("touch " + text(point)); }
    std::string directions() override { return withDirections ? "Tap to start" : ""; }

    // The casts drop fractions: {119.6, 75} is logged as "119,75".
    static std::string text(platform::Point p) { return std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); }

    std::vector<std::string> calls;
    bool withDirections = false;
};

// Keeps the alerts it is shown, to be answered by the test.
class KeptAlerts : public CameraAlertPresenter {
public:
    // Nothing is answered here: the alert's completion stays callable, so a test can answer late,
    // as after a strip was refilled. In these tests 0 is the OK button and -1 is Cancel.
    void showAlert(Alert alert) override { alerts.push_back(std::move(alert)); }
    void openURL(const std::string&) override {}
    std::vector<Alert> alerts;
};

// A controller whose panels a tap may close.
class PanelController : public FakeController {
public:
    bool tapsWillDismissUI() const override { return panelsOpen; }
    // Closing also clears the flag, so one opening costs one tap and the next tap goes on to the
    // effect.
    void dismissUI() override {
        ++dismissals;
        panelsOpen = false;
    }
    void stickerSelected() override { ++stickerSelections; }
    bool panelsOpen = false;
    int dismissals = 0;
    int stickerSelections = 0;
};

constexpr float layersWidth = 400, layersHeight = 300;

// The effect scene of a grid over a 400 × 300 view; the registered effects are the plain one
// (entry 0), then red, green and blue.
class EffectSceneLayersTest : public GLViewTest {
protected:
    void SetUp() override {
        // Assigned ahead of the base set-up, which therefore runs with this controller in place.
        controller = panels;
        GLViewTest::SetUp();
        Favorite::resetListForTesting();
        Effect::resetRegistriesForTesting();
        CameraAlertPresenter::install(alerts);
        view->setBounds(platform::Rect::make(0, 0, layersWidth, layersHeight));
        view->setFramebuffer();
        Shader::loadSharedShaders();
        textures = TextureCache::create(sharedContext());
        panels->safeRect = platform::Rect::make(0, 0, layersWidth, layersHeight);
        // Registration order fixes the indices that tests look up: red 1, green 2, blue 3, after
        // the plain effect at 0.
        for (auto* effect : {&red, &green, &blue}) (*effect)->addEffect();
        grid = MenuScene::create({red, green, blue}, view, host, false);
        grid->setSceneSize({layersWidth, layersHeight});
        scene = grid->effectScene();
        scene->setSceneSize({layersWidth, layersHeight});
        scene->effectMods()->reset();
        // Picture and touches share the whole view, so a tap at x = 100 lies at 100 / 400 = 0.25
        // of the width.
        view->setEffectRect(platform::Rect::make(0, 0, layersWidth, layersHeight));
        view->setEffectRectForTouches(platform::Rect::make(0, 0, layersWidth, layersHeight));
    }

    void TearDown() override {
        scene->effectMods()->reset();
        EffectSceneServices::install(nullptr);
        CameraAlertPresenter::install(nullptr);
        Favorite::resetListForTesting();
        Effect::resetRegistriesForTesting();
        Background::resetForTesting();
        StickerClass::resetForTesting();
        // Pending loads finish before the cache is flushed, and both happen before the base
        // tear-down.
        drainTextureQueue();
        textures->flush(true);
        GLViewTest::TearDown();
    }

    // Loads without a favourite, shows the scene, then reports the transition as done, so the test
    // starts with the effect fully open.
    void open(const std::shared_ptr<Effect>& effect) {
        scene->loadEffect(effect, grid, nullptr);
        view->setScene(scene);
        scene->transitionDone();
    }

    static std::vector<int> indices(const PreviewMenu& menu) {
        std::vector<int> list;
        for (const auto& item : menu.items()) list.push_back(item->index());
        return list;
    }

    // Searches by the item's own index, not its place in the strip: in a strip of indices {0, 2},
    // index 2 is the second item. Answers null if no item has it.
    std::shared_ptr<PreviewItem> itemWithIndex(const PreviewMenu& menu, int index) {
        for (const auto& item : menu.items())
            if (item->index() == index) return item;
        return nullptr;
    }

    // Draws one item into a 60 × 40 viewport cleared to black and answers the pixel at its centre;
    // `lit` tells whether any pixel of the viewport was drawn.
    std::array<std::uint8_t, 4> drawnItem(PreviewMenu& menu, PreviewItem& item, bool* lit = nullptr) {
        // The viewport stays at 60 × 40 afterwards; a test that then draws the full scene must set
        // its own.
        glViewport(0, 0, 60, 40);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        scene->drawItem(item, {60, 40}, menu);
        std::vector<std::uint8_t> pixels(60 * 40 * 4);
        glReadPixels(0, 0, 60, 40, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        if (lit) {
            *lit = false;
            // A channel must exceed 8 to count, so near-black rounding is not taken for drawing;
            // alpha is ignored.
            for (std::size_t i = 0; i < pixels.size(); i += 4)
                if (pixels[i] > 8 || pixels[i + 1] > 8 || pixels[i + 2] > 8) *lit = true;
        }
        // Row 20, column 30, four bytes a pixel: (1200 + 30) * 4 = 4920.
        const std::size_t centre = (20 * 60 + 30) * 4;
        return {pixels[centre], pixels[centre + 1], pixels[centre + 2], pixels[centre + 3]};
    }

    // Drawn twice: the first drawing asks for the item's textures, which load on the texture queue.
    bool itemLit(PreviewMenu& menu, PreviewItem& item) {
        bool lit = false;
        drawnItem(menu, item, &lit);
        drainTextureQueue();
        // Overwrites the first answer, so only the drawing made after the textures loaded counts.
        drawnItem(menu, item, &lit);
        return lit;
    }

    void drainTextureQueue() {
        // The depth is read once, since unlocking changes it. All levels are released so that
        // queued work needing the context cannot wait on this thread while this thread waits on
        // the queue; the same number is taken back for the callers' nesting.
        const int depth = context().lockDepth();
        for (int i = 0; i < depth; ++i) context().unlock();
        TextureCache::textureQueue().drain();
        for (int i = 0; i < depth; ++i) context().lock();
    }

    // Declared first, so it is constructed before the fixture's other members and destroyed after
    // them.
    platform::ViewAnimator::InstantScope instant;
    std::shared_ptr<TextureCache> textures;
    std::shared_ptr<PanelController> panels = std::make_shared<PanelController>();
    std::shared_ptr<KeptAlerts> alerts = std::make_shared<KeptAlerts>();
    std::shared_ptr<platform::View> host =
        std::make_shared<platform::View>(platform::Rect::make(0, 0, layersWidth, layersHeight));
    // Each effect fills a single colour channel, so one pixel tells which of them was drawn.
    std::shared_ptr<StripTestEffect> red = std::make_shared<StripTestEffect>(1, 0, 0);
    std::shared_ptr<StripTestEffect> green = std::make_shared<StripTestEffect>(0, 1, 0);
    std::shared_ptr<StripTestEffect> blue = std::make_shared<StripTestEffect>(0, 0, 1);
    std::shared_ptr<MenuScene> grid;
    std::shared_ptr<EffectScene> scene;
};
