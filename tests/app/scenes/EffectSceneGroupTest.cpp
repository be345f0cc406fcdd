/*
 * Opens a group of three variants in the effect scene with the real menu strip and checks that the
 * strip fills, switches the group, hides on leaving and returns when an effect asks for it. The
 * group gets its variants by class name through a registered class operation. Each test loads the
 * group, makes the scene current in the view and calls transitionDone before it looks at the
 * strip. Scene time is set by hand, so a transition can be caught halfway and at its end.
 */
#include <gtest/gtest.h>

#include "app/scenes/EffectScene.h"
#include "app/scenes/MenuScene.h"
#include "app/scenes/MenuScrollView.h"
#include "app/scenes/PreviewMenu.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/effect/Favorite.h"
#include "engine/effect/MultiEffect.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/PreviewItem.h"
#include "engine/render/Shader.h"
#include "platform/ui/ViewAnimator.h"
#include "tests/app/GLViewTestFixture.h"
#include "tests/app/scenes/SceneTestEffects.h"

namespace {

class SceneTestThreeVariants : public StandardEffect {};

} // namespace

VANTOR_REGISTER_CLASS(SceneTestThreeVariants, StandardEffect)
    .classOperation(multiEffectListOperationName, MultiEffectListOperation([](const std::string&) {
                        return EffectList{std::make_shared<SolidEffect>(1, 0, 0), std::make_shared<SolidEffect>(0, 1, 0),
                                          std::make_shared<SolidEffect>(0, 0, 1)};
                    }));

namespace {

constexpr float W = 200, H = 100;

// A group of three variants opened in the effect scene fills the real variant strip, and a tap
// on the strip switches the group through the strip's transition.
class EffectSceneGroupTest : public GLViewTest {
protected:
    void SetUp() override {
        GLViewTest::SetUp();
        Shader::loadSharedShaders();
        Favorite::resetListForTesting();
        view->setBounds(platform::Rect::make(0, 0, W, H));
        controller->safeRect = platform::Rect::make(0, 0, W, H);
        group = std::make_shared<MultiEffect>();
        group->setUniqueName("SceneTestThreeVariants");
        group->setSize({W, H});
        group->setFullSize({W, H});
        group->setStableSize({W, H});
        // The name must be that of the class registered above, as it leads to the list of
        // variants.
        group->setupWithArg("SceneTestThreeVariants");
        grid = MenuScene::create({group}, view, host, false);
        scene = grid->effectScene();
        scene->setSceneSize({W, H});
    }

    void TearDown() override {
        scene->effectMods()->reset();
        // The services are reached through a global, so it is cleared before the scene goes away
        // with the fixture.
        EffectSceneServices::install(nullptr);
        Effect::resetRegistriesForTesting();
        GLViewTest::TearDown();
    }

    platform::ViewAnimator::InstantScope instant;
    std::shared_ptr<platform::View> host = std::make_shared<platform::View>(platform::Rect::make(0, 0, W, H));
    std::shared_ptr<MultiEffect> group;
    std::shared_ptr<MenuScene> grid;
    // Hides the base fixture's member of the same name, so the tests here drive the effect scene
    // instead.
    std::shared_ptr<EffectScene> scene;
};

TEST_F(EffectSceneGroupTest, TheStripShowsTheVariantsAndATapSwitchesThem) {
    scene->setT(1);
    scene->loadEffect(group, grid, nullptr);
    view->setScene(scene);
    scene->transitionDone();
    ASSERT_TRUE(scene->needsMultiMenu());
    const auto strip = scene->multiMenu();
    EXPECT_FALSE(strip->UIdisabled());
    ASSERT_EQ(strip->items().size(), 3u);
    EXPECT_EQ(strip->delegate().get(), static_cast<PreviewMenuDelegate*>(group.get()));

    // The tap is in scene points with y up, so 20 is near the bottom edge, at the middle of the
    // third item.
    scene->tapUpAtPoint({strip->items()[2]->rect().midX(), 20});
    EXPECT_TRUE(strip->transitionRunning());
    view->setFramebuffer();
    // A tenth of a second after the tap the transition is still being drawn; at half a second it
    // must have ended with the tapped variant current.
    scene->setT(1.1f);
    scene->draw();
    EXPECT_TRUE(strip->drewTransition());
    scene->setT(1.5f);
    scene->draw();
    EXPECT_FALSE(strip->transitionRunning());
    EXPECT_EQ(group->currentEffect(), group->effects()[2]);
}

TEST_F(EffectSceneGroupTest, LeavingHidesTheStripOverTheGrid) {
    scene->loadEffect(group, grid, nullptr);
    view->setScene(scene);
    scene->transitionDone();
    scene->back();
    EXPECT_TRUE(scene->multiMenu()->UIdisabled());
    EXPECT_TRUE(scene->multiMenu()->scrollView()->isHidden());
}

// A painting look asks the scene that shows it for its strip of controls when tapped: the strip
// hidden by an earlier tap comes back.
TEST_F(EffectSceneGroupTest, AnEffectAskingForItsControlsShowsTheStrip) {
    scene->loadEffect(group, grid, nullptr);
    view->setScene(scene);
    scene->transitionDone();
    const auto strip = scene->multiMenu();
    strip->setUIHidden(true);
    ASSERT_TRUE(strip->UIdisabled());
    // The request goes through the current services and names the variant on show, not the group
    // that holds it.
    EffectSceneServices::current()->disableTopButtons(*group->currentEffect());
    EXPECT_FALSE(strip->UIdisabled());
    EXPECT_FALSE(strip->scrollView()->isHidden());
}

} // namespace
