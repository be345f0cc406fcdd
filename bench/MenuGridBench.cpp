#include <benchmark/benchmark.h>

#include <string>

#include "app/ZizivEzereView.h"
#include "app/scenes/EffectRegistry.h"
#include "app/scenes/LoadEffectsScene.h"
#include "app/scenes/MenuScene.h"
#include "app/scenes/SourcePreviewScene.h"
#include "bench/support/GLBench.h"
#include "bench/support/PairCounters.h"
#include "bench/support/PassPairs.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "engine/effect/Effect.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/render/Shader.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/SampleBuffer.h"
#include "platform/runloop/RunLoop.h"

namespace {

constexpr int gridEffects = 16;
constexpr float width = 1280, height = 720;

std::shared_ptr<platform::SampleBuffer> patternFrame(int w, int h) {
    auto pixels = platform::PixelBuffer::create(platform::PixelFormat::BGRA, w, h);
    for (int y = 0; y < h; ++y) {
        std::uint8_t* row = pixels->baseAddress(0) + y * pixels->bytesPerRow(0);
        for (int x = 0; x < w; ++x) {
            row[x * 4 + 0] = std::uint8_t(x);
            row[x * 4 + 1] = std::uint8_t(y);
            row[x * 4 + 2] = std::uint8_t(x + y);
            row[x * 4 + 3] = 255;
        }
    }
    return platform::SampleBuffer::video(pixels, platform::MediaTime::make(0, 600));
}

// The first sixteen registry entries that exist, built as the loader builds them (a group shows
// its first variant): always the same effects for a given code base.
std::vector<std::shared_ptr<Effect>> fixedEffects() {
    std::vector<std::shared_ptr<Effect>> effects;
    auto& registry = platform::ClassRegistry::shared();
    for (int i = 0; effectRegistry[i] && int(effects.size()) < gridEffects; ++i) {
        const auto entry = LoadEffectsScene::parseEntry(effectRegistry[i]);
        const std::string className = LoadEffectsScene::resolveClassName(entry.name);
        if (className.empty()) continue;
        const bool group = LoadEffectsScene::isGroupClass(className);
        auto effect = registry.createAs<Effect>(group ? "MultiEffect" : className);
        if (!effect) continue;
        effect->setSize({width / 4, height / 4});
        effect->setFullSize({width, height});
        effect->setStableSize({width, height});
        effect->createShader();
        if (group) effect->setupWithArg(className);
        else if (entry.argument) effect->setupWithArg(*entry.argument);
        else effect->setup();
        if (effect->needsPreload()) effect->preload();
        effect->setRestoreKey(effectRegistry[i]);
        if (auto flags = LoadEffectsScene::flagsForName(entry.name)) effect->setFlags(*flags);
        if (effect->flags() & Effect::flagHiddenFromGrid) continue;
        effects.push_back(effect);
    }
    return effects;
}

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

    const auto effects = fixedEffects();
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

