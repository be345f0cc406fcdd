/*
 * Makes repeatable input for the scene benchmarks: a synthetic camera frame and a list of effects
 * taken from the registry in its own order. Each effect gets its sizes first, then its shader, its
 * set-up, any preload, and last its restore key and flags.
 */
#include "bench/support/FixedEffects.h"

#include <string>

#include "app/scenes/EffectRegistry.h"
#include "app/scenes/LoadEffectsScene.h"
#include "engine/effect/Effect.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/SampleBuffer.h"

std::shared_ptr<platform::SampleBuffer> patternFrame(int w, int h) {
    auto pixels = platform::PixelBuffer::create(platform::PixelFormat::BGRA, w, h);
    for (int y = 0; y < h; ++y) {
        // Rows are found through bytesPerRow, which may be more than w * 4. The casts keep the low
        // byte, so the ramps repeat every 256 pixels: x = 300 stores 44.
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

std::vector<std::shared_ptr<Effect>> fixedEffects(int count, float width, float height) {
    std::vector<std::shared_ptr<Effect>> effects;
    auto& registry = platform::ClassRegistry::shared();
    // The registry ends with a null entry. Skipped entries do not count towards `count`, and the
    // result is shorter when the registry runs out first.
    for (int i = 0; effectRegistry[i] && int(effects.size()) < count; ++i) {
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
        // Tested only after the flags from the table are set, since those can hide an effect too.
        if (effect->flags() & Effect::flagHiddenFromGrid) continue;
        effects.push_back(effect);
    }
    return effects;
}

