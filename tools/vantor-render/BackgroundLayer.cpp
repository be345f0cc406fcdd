/*
 * Looks up a background by its spec, makes the effect it may depend on and hands it to the effect
 * scene. show opens the chosen effect first, then finds the background, swaps in an empty effect
 * if the background stands alone, and sets the background last.
 */
#include "BackgroundCommands.h"
#include "Commands.h"
#include "NoEffect.h"
#include "ShownEffect.h"
#include "StripThumbnailBackground.h"
#include "ToolStage.h"
#include "app/scenes/EffectScene.h"
#include "engine/effect/EffectMods.h"
#include "engine/layers/BackgroundLookup.h"
#include "engine/layers/EffectBackground.h"
#include "platform/gl/GLLock.h"

// Does nothing for a background that is not an effect's, or whose effect class is already
// registered. A failure is only noted, so the caller carries on.
void makeEffectOf(ToolStage& stage, const Background& background) {
    const auto* effectBackground = dynamic_cast<const EffectBackground*>(&background);
    if (!effectBackground || Effect::effectByClassName(effectBackground->effectClassName())) return;
    std::string problem;
    if (!stage.makeEffect(effectBackground->effectClassName(), problem))
        note(background.restoreKey() + " draws nothing: its effect " + effectBackground->effectClassName() +
             " cannot be made");
}

std::shared_ptr<Background> findBackground(ToolStage& stage, const std::string& spec, std::string& problem) {
    BackgroundLookup found;
    {
        // The GL context is locked for the lookup alone; the block releases it before makeEffectOf
        // runs.
        platform::GLLock lock(*stage.context());
        found = BackgroundLookup::find(spec);
    }
    if (!found.background) {
        problem = found.problem;
        return nullptr;
    }
    makeEffectOf(stage, *found.background);
    return found.background;
}

int BackgroundLayer::show(ToolStage& stage, const RenderOptions& options, std::shared_ptr<Effect>* shown) {
    // The default effect when none is given, so that the frame, adjustments and the rest of the
    // scene's layers are set up as ever; the background alone then takes its place.
    if (const int status = showChosenEffect(stage, options.effect, options.layers, shown); status != exitOk)
        return status;
    const BackgroundChoice& choice = options.background;
    if (choice.spec.empty()) return exitOk;
    std::string problem;
    chosen_ = findBackground(stage, choice.spec, problem);
    if (!chosen_) return fail("--background: " + problem, exitUsage);
    if (choice.alone) {
        alone_ = std::make_shared<NoEffect>();
        stage.openEffect(alone_);
        // The caller then gets the empty effect instead of the one opened above.
        if (shown) *shown = alone_;
    }
    // The wrapper draws the strip's version; chosen_ still holds the background itself.
    drawn_ = choice.thumbnail ? std::make_shared<StripThumbnailBackground>(chosen_) : chosen_;
    if (const auto& mods = stage.effectScene()->effectMods()) mods->setBackground(drawn_);
    return exitOk;
}
