// Every effect of the effect list that exists, made as the loader makes it (a group shows its
// first child) and drawn full screen at 1280 x 720 against the plain pass, in turn: one row per
// entry, so that effects appear here as they land. An effect of one pass is meant to stay within
// twice the plain pass; effects flagged as drawing several passes (0x100) carry no target here,
// their own rows elsewhere have one.
#include "bench/EffectListBench.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/scenes/EffectRegistry.h"
#include "app/scenes/LoadEffectsScene.h"
#include "bench/support/EffectBench.h"
#include "engine/effect/Effect.h"
#include "platform/foundation/ClassRegistry.h"

namespace {

constexpr std::int32_t drawsSeveralPasses = 0x100;
constexpr float width = 1280, height = 720;

std::shared_ptr<Effect> makeEntry(const std::string& entry) {
    const auto parsed = LoadEffectsScene::parseEntry(entry);
    const std::string className = LoadEffectsScene::resolveClassName(parsed.name);
    if (className.empty()) return nullptr;
    const bool group = LoadEffectsScene::isGroupClass(className);
    auto effect = platform::ClassRegistry::shared().createAs<Effect>(group ? "MultiEffect" : className);
    if (!effect) return nullptr;
    effect->setUniqueName(parsed.name);
    effect->setSize({width, height});
    effect->setFullSize({width, height});
    effect->setStableSize({width, height});
    effect->setFullScreen(true);
    effect->createShader();
    if (group)
        effect->setupWithArg(className);
    else if (parsed.argument)
        effect->setupWithArg(*parsed.argument);
    else
        effect->setup();
    if (effect->needsPreload()) effect->preload();
    effect->setRestoreKey(entry);
    if (auto flags = LoadEffectsScene::flagsForName(parsed.name)) effect->setFlags(*flags);
    return effect;
}

} // namespace

void registerEffectListBenchmarks() {
    for (int i = 0; effectRegistry[i]; ++i) {
        const std::string entry = effectRegistry[i];
        const auto parsed = LoadEffectsScene::parseEntry(entry);
        if (LoadEffectsScene::resolveClassName(parsed.name).empty()) continue;
        const auto flags = LoadEffectsScene::flagsForName(parsed.name).value_or(0);
        if (flags & Effect::flagHiddenFromGrid) continue;
        EffectPassOptions options;
        options.setUp = false;
        options.budget = (flags & drawsSeveralPasses) ? 0 : 2;
        benchmark::RegisterBenchmark(("BM_Effect_" + parsed.name + "_1280x720").c_str(),
                                     [entry, options](benchmark::State& state) {
                                         benchmarkEffectPass(state, [&] { return makeEntry(entry); }, options);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
}
