// The main screen's interface over the picture: the expanded bars with the adjustment rows and
// their slider open, its snapshot built from the view tree and drawn over a 1280 × 720 target,
// against the plain textured-quad pass of the same size.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/MainScenes.h"
#include "app/ZizivEzereView.h"
#include "app/ZizivEzereViewController.h"
#include "app/scenes/Scene.h"
#include "bench/support/EffectBench.h"
#include "bench/support/GLBench.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UIRenderer.h"
#include "platform/ui/UISnapshot.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/ViewAnimator.h"

namespace {

constexpr int width = 1280, height = 720;
// The interface over the picture may cost at most half of the least a full-screen pass costs.
constexpr double budget = 0.5;

// The grid and the effect scene stand empty: only the interface over them is measured.
class StillScenes : public MainScenes {
public:
    std::shared_ptr<Scene> menuScene() const override { return menu_; }
    std::shared_ptr<Scene> effectScene() const override { return effect_; }
    int pageCount() const override { return 1; }
    std::shared_ptr<platform::ScrollViewDelegate> scrollViewDelegate() const override { return nullptr; }
    void initUIWithScrollView(const std::shared_ptr<platform::ScrollView>&) override {}
    void setEffectSceneButtons(const std::shared_ptr<platform::Button>&, const std::shared_ptr<platform::Button>&) override {}
    bool backgroundButtonEnabled() const override { return true; }
    void setColor(platform::Color, int) override {}
    void encodeRestorableState(platform::KeyedArchiver&, bool) const override {}
    void restoreState(const platform::KeyedUnarchiver*) override {}

private:
    // Made once with the object, so repeated calls to the getters hand out the same scene.
    std::shared_ptr<Scene> menu_ = std::make_shared<Scene>();
    std::shared_ptr<Scene> effect_ = std::make_shared<Scene>();
};

void BM_MainScreenInterfaceExpandedWithAdjustments_1280x720(benchmark::State& state) {
    // Declared first and so destroyed last, after the reference pass and the other locals.
    GLBenchScope gl(state);
    if (!gl) return;
    TexturedQuadPass reference(width, height);
    if (!reference.isValid()) {
        state.SkipWithError("the textured-quad pass cannot be built");
        return;
    }
    // Has to come before the window is made, since the window takes its frame from the screen's
    // bounds.
    platform::Screen::main().setSize({float(width), float(height)});
    // Lives to the end of the function, so it covers the transition, the expansion and the panel's
    // opening below.
    platform::ViewAnimator::InstantScope instant;
    // The factory and the context are both in place before the controller is constructed. The
    // factory ignores its two arguments and always gives the empty scenes.
    MainScenes::setFactory([](auto, auto) { return std::make_unique<StillScenes>(); });
    ZizivEzereViewController::resetForTesting();
    ZizivEzereViewController::useContextForTesting(benchGLContext());
    auto controller = std::make_shared<ZizivEzereViewController>();
    controller->awakeFromNib();
    auto window = std::make_shared<platform::UIWindow>(platform::Screen::main().bounds());
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    controller->effectsLoaded({});
    controller->menuScrollView()->setHidden(true);
    controller->transitionToEffectAnimated(false);
    // The view is given the stub's empty effect scene, the same object the controller's scenes
    // return on each call.
    controller->pbview()->setScene(controller->mainScenes()->effectScene());
    controller->expandOrContract(true);
    controller->adjustButtonPressed();
    // With the panel closed the snapshot would lack the adjustment rows and the ratio would come
    // out for a lighter screen, so the run is reported as an error instead.
    if (controller->adjustViewHidden()) {
        state.SkipWithError("the adjustment panel did not open");
        return;
    }

    auto renderer = std::make_shared<platform::UIRenderer>(benchGLContext());
    bool drawn = true;
    benchmarkPassAgainstReference(
        state, reference,
        [&] {
            // Drawing goes into the reference pass's own target, so both sides of the ratio fill
            // the same surface.
            reference.bindTarget();
            // Taken anew in each pass, so building the snapshot from the view tree is part of the
            // measured time.
            const auto snapshot = window->snapshot();
            // The draw call stands left of the && so that it still runs after an earlier failure;
            // one false result then sticks to the end.
            drawn = renderer->draw(*snapshot, width, height) && drawn;
        },
        budget);
    if (!drawn) state.SkipWithError("the interface could not be drawn");

    // The renderer goes while the GL scope is still alive. The window and the controller are let
    // go before the controller's shared test state and the scene factory are reset.
    renderer.reset();
    window.reset();
    controller.reset();
    ZizivEzereViewController::resetForTesting();
    ZizivEzereViewController::useContextForTesting(nullptr);
    MainScenes::setFactory(nullptr);
}

} // namespace

BENCHMARK(BM_MainScreenInterfaceExpandedWithAdjustments_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
