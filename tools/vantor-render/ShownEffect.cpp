/*
 * Puts a named effect with its frame, second effect, adjustments and stickers on a ToolStage, and
 * describes in one line what the stage's view shows. Names are resolved first, so an unknown
 * effect, variant or frame returns before the grid is built or the scene opened. Stickers come
 * later because they go into the adjustments of the opened scene. Both functions work on the stage
 * they are given and keep nothing between calls.
 */
#include "ShownEffect.h"

#include <cmath>

#include "Commands.h"
#include "OptionValues.h"
#include "StickerPlacementOption.h"
#include "ToolStage.h"
#include "app/ZizivEzereView.h"
#include "app/scenes/EffectScene.h"
#include "app/scenes/MenuScene.h"
#include "engine/effect/Effect.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/MultiEffect.h"
#include "engine/layers/Frame.h"
#include "platform/gl/GLLock.h"

namespace {

// Frames make their programs when they are made: under the GL lock.
std::shared_ptr<Frame> frameNamed(const ToolStage& stage, const std::string& spec) {
    platform::GLLock lock(*stage.context());
    // A registered restore key wins; only when none matches is the text read as a spec.
    if (auto frame = Frame::frameByRestoreKey(spec)) return frame;
    return Frame::createFrameFromString(spec);
}

// Stops at the first sticker that cannot be placed; those before it stay in the adjustments. The
// GL lock is taken once around the whole loop, and placeSticker takes the stickers' own lock
// inside it.
bool placeStickers(const ToolStage& stage, EffectMods& mods, const std::vector<StickerPlacementOption>& stickers,
                   std::string& problem) {
    platform::GLLock lock(*stage.context());
    for (const StickerPlacementOption& sticker : stickers)
        if (!placeSticker(mods, sticker, problem)) return false;
    return true;
}

} // namespace

int showChosenEffect(ToolStage& stage, const EffectName& choice, const SceneLayers& layers,
                     std::shared_ptr<Effect>* shown) {
    std::string problem;
    auto effect = stage.makeEffect(choice.entry, problem);
    if (!effect) return fail(problem);
    // A wrong variant number answers exitUsage, while an effect that cannot be made answers fail's
    // default status.
    if (choice.child && !chooseChild(*effect, *choice.child, problem)) return fail(problem, exitUsage);
    std::shared_ptr<Frame> frame;
    if (!layers.frame.empty() && !(frame = frameNamed(stage, layers.frame)))
        return fail("no frame " + layers.frame + " (a frame's restore key or a spec such as 'VignetteFrame(3)')",
                    exitUsage);
    std::shared_ptr<Effect> second;
    if (layers.second) {
        if (!(second = stage.makeEffect(layers.second->entry, problem))) return fail(problem);
        if (layers.second->child && !chooseChild(*second, *layers.second->child, problem))
            return fail("--second: " + problem, exitUsage);
    }
    // The grid holds its effects; the scene's adjustments hold the second effect only weakly.
    stage.makeGrid(second ? std::vector{effect, second} : std::vector{effect});
    // The scene is fetched only after the effect is opened, since its adjustments are what the
    // next steps fill.
    stage.openEffect(effect);
    auto scene = stage.effectScene();
    if (const auto& mods = scene->effectMods()) {
        applyAdjustments(*mods, layers.adjustments);
        mods->setSecondEffect(second);
        // A failure here returns with the effect already open, but without the frame set or
        // `shown` filled.
        if (!placeStickers(stage, *mods, layers.stickers, problem)) return fail(problem, exitUsage);
    }
    // Null when no frame was asked for.
    scene->setFrame(frame);
    if (shown) *shown = effect;
    return exitOk;
}

// The time is rounded to whole milliseconds: 0.033333 becomes 33.333, then 33, and is written from
// 0.033.
std::string stateLine(const ToolStage& stage, double time) {
    const auto scene = stage.view()->scene();
    // Milliseconds are as fine as a frame gets.
    std::string line = "state t=" + formatNumber(std::round(time * 1000) / 1000);
    // Casting a null scene gives null as well, so a view without a scene takes the branch below
    // and is named "none".
    auto effectScene = std::dynamic_pointer_cast<EffectScene>(scene);
    if (!effectScene || !effectScene->shownEffect()) {
        line += " scene=" + (scene ? scene->className() : std::string("none"));
        // A game goes on in its grid cell: the first cell's effect that has a state of its own says it.
        if (auto grid = std::dynamic_pointer_cast<MenuScene>(scene))
            for (const auto& cell : grid->effectViews()) {
                const std::string own = cell->effect ? cell->effect->realEffect().stateDescription() : "";
                if (own.empty()) continue;
                line += " effect=" + cell->effect->uniqueName() + " " + own;
                break;
            }
        return line;
    }
    const auto& effect = effectScene->shownEffect();
    line += " effect=" + effect->uniqueName();
    if (auto* group = dynamic_cast<MultiEffect*>(effect.get()))
        line += " child=" + std::to_string(group->indexOfEffect(group->currentEffect().get()));
    // The description is added only when it has text, so the line does not end in a stray space.
    if (Effect* real = effectScene->effect(); real) {
        const std::string own = real->stateDescription();
        if (!own.empty()) line += " " + own;
    }
    return line;
}
