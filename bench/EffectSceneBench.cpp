// The effect scene's full pass with a layer strip open and stickers placed: the effect, the strip's
// live items and the stickers, as the screen shows them while the user adds layers.
#include <benchmark/benchmark.h>

#include "app/ZizivEzereView.h"
#include "app/scenes/EffectScene.h"
#include "app/scenes/MenuScene.h"
#include "app/scenes/PreviewMenu.h"
#include "app/scenes/SourcePreviewScene.h"
#include "bench/support/FixedEffects.h"
#include "bench/support/GLBench.h"
#include "bench/support/PairCounters.h"
#include "bench/support/PassPairs.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "engine/effect/Effect.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/layers/Sticker.h"
#include "engine/render/GLViewInterface.h"
#include "engine/layers/StickerClass.h"
#include "engine/render/Shader.h"
#include "platform/runloop/RunLoop.h"

namespace {

constexpr int stripEffects = 16;
constexpr float width = 1280, height = 720;
constexpr int stickerCount = 3;
// The strip's items are small effects of their own: the pass may cost two and a half plain ones.
constexpr double budget = 2.5;

// Three stickers of the first kinds across the picture.
void placeStickers(EffectMods& mods) {
    const auto kinds = StickerClass::stickerClasses();
    std::lock_guard lock(mods.stickersLock());
    for (int i = 0; i < stickerCount && i < int(kinds.size()); ++i) {
        auto sticker = std::make_shared<Sticker>();
        sticker->setStickerClass(kinds[std::size_t(i)]);
        sticker->setX(-0.5f + 0.5f * float(i));
        sticker->setY(0.1f);
        sticker->setWidth(0.4f);
        sticker->setAspectRatio(kinds[std::size_t(i)]->aspectRatio() > 0 ? kinds[std::size_t(i)]->aspectRatio() : 1);
        sticker->setHeight(sticker->aspectRatio() * sticker->width());
        mods.stickers().push_back(sticker);
    }
    mods.nextSequence();
}

} // namespace

// One headless frame of the effect scene at 1280 x 720 showing the first fixed effect, its layered
// effect strip open with the other fixed effects live in it and three stickers over the picture;
// "ratio" is its time over the same frame drawn by the full-screen plain preview scene, in turn.
static void BM_EffectScenePassWithLayerStripAndStickers_1280x720(benchmark::State& state) {
    GLBenchScope gl(state);
    if (!gl) return;
    Shader::loadSharedShaders();
    auto view = std::make_shared<ZizivEzereView>();
    view->setContext(benchGLContext());
    view->setBounds(platform::Rect::make(0, 0, width, height));
    // The controller's stand-in takes the published view as the whole screen: the picture's area.
    GLViewInterface::publish(view);
    auto source = std::make_shared<Source>();
    source->setView(view);
    auto handler = SourceHandler::theHandler();
    handler->setMainSource(source);
    const auto frame = patternFrame(int(width), int(height));

    const auto effects = fixedEffects(stripEffects, width, height);
    if (int(effects.size()) < stripEffects) {
        state.SkipWithError("fewer than 16 effects exist");
        return;
    }
    for (const auto& effect : effects) effect->addEffect();
    auto grid = MenuScene::create(effects, view, nullptr, false);
    auto scene = grid->effectScene();
    auto mods = std::make_shared<EffectMods>();
    scene->setEffectMods(mods);
    scene->loadEffect(effects[0], grid, nullptr);
    view->setScene(scene);
    scene->transitionDone();
    scene->setEmbeddedMenuHidden(false);
    placeStickers(*mods);
    auto plain = std::make_shared<SourcePreviewScene>();
    // The strip slides in over its first second, and first passes compile what preloading left.
    for (int i = 0; i < 2 * stripEffects; ++i) {
        scene->setT(scene->t() + 0.1f);
        source->processSampleBuffer(frame, false);
    }
    if (scene->embeddedMenu()->items().empty() || view->effectRect().isEmpty()) {
        state.SkipWithError("the layered effect strip offers nothing or the picture has no area");
        return;
    }

    view->setScene(plain);
    source->processSampleBuffer(frame, false);
    const auto scenePass = [&] {
        view->setScene(scene);
        source->processSampleBuffer(frame, false);
    };
    const auto plainPass = [&] {
        view->setScene(plain);
        source->processSampleBuffer(frame, false);
    };
    PassPairs pairs;
    timePairs(state, pairs, scenePass, plainPass);
    reportPairs(state, pairs, budget);
    state.counters["stripItems"] = double(scene->embeddedMenu()->items().size());

    view->setScene(nullptr);
    source->flushTexture();
    source->setView(nullptr);
    handler->setMainSource(nullptr);
    view->deleteFramebuffer();
    GLViewInterface::publish({});
    EffectSceneServices::install(nullptr);
    Effect::resetRegistriesForTesting();
    platform::RunLoop::main().discardPending();
}
BENCHMARK(BM_EffectScenePassWithLayerStripAndStickers_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
