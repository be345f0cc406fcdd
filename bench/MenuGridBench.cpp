#include <benchmark/benchmark.h>

#include <string>

#include "app/ZizivEzereView.h"
#include "app/scenes/MenuScene.h"
#include "app/scenes/SourcePreviewScene.h"
#include "bench/support/FixedEffects.h"
#include "bench/support/GLBench.h"
#include "bench/support/PairCounters.h"
#include "bench/support/PassPairs.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "engine/effect/Effect.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/render/Shader.h"
#include "platform/runloop/RunLoop.h"

namespace {

constexpr int gridEffects = 16;
constexpr float width = 1280, height = 720;

} // namespace

// One headless frame of the effect grid, 16 live cells of fixed effects at 1280 x 720 with a
// camera-sized frame uploaded and the screen read back; "ratio" is its time over the same frame
// drawn by the full-screen plain preview scene, the two in turn (target: at most 2).
static void BM_MenuGridPass_1280x720(benchmark::State& state) {
    GLBenchScope gl(state);
    if (!gl) return;
    Shader::loadSharedShaders();
    auto view = std::make_shared<ZizivEzereView>();
    view->setContext(benchGLContext());
    view->setBounds(platform::Rect::make(0, 0, width, height));
    auto source = std::make_shared<Source>();
    source->setView(view);
    auto handler = SourceHandler::theHandler();
    handler->setMainSource(source);
    const auto frame = patternFrame(int(width), int(height));

    const auto effects = fixedEffects(gridEffects, width, height);
    if (int(effects.size()) < gridEffects) {
        state.SkipWithError("fewer than 16 effects exist");
        return;
    }
    auto grid = MenuScene::create(effects, view, nullptr, false);
    auto plain = std::make_shared<SourcePreviewScene>();
    view->setScene(grid);
    // First passes compile what preloading left: one new program a pass.
    for (int i = 0; i < 2 * gridEffects; ++i) source->processSampleBuffer(frame, false);

    view->setScene(plain);
    source->processSampleBuffer(frame, false);
    // The scenes take turns: one view, one source, the same frame.
    const auto gridPass = [&] {
        view->setScene(grid);
        source->processSampleBuffer(frame, false);
    };
    const auto plainPass = [&] {
        view->setScene(plain);
        source->processSampleBuffer(frame, false);
    };
    PassPairs pairs;
    timePairs(state, pairs, gridPass, plainPass);
    reportPairs(state, pairs, 2);

    view->setScene(nullptr);
    source->flushTexture();
    source->setView(nullptr);
    handler->setMainSource(nullptr);
    view->deleteFramebuffer();
    EffectSceneServices::install(nullptr);
    platform::RunLoop::main().discardPending();
}
BENCHMARK(BM_MenuGridPass_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();

