#pragma once

#include <memory>
#include <string>

#include "ToolOptions.h"

class Background;
class Effect;
class ToolStage;

// What every drawing command does with its --effect: makes the effect as the application's loader
// does, picks the chosen variant of a group, builds the grid over it and shows it full screen in
// the effect scene with the adjustments and frame. Answers exitOk, or the exit status of what went
// wrong, said on the error stream; `shown` gets the effect.
int showChosenEffect(ToolStage& stage, const EffectName& choice, const SceneLayers& layers,
                     std::shared_ptr<Effect>* shown = nullptr);

// The state line of what the GL view shows at scene time `time`: the effect (with a group's child)
// or the scene shown, and the effect's own state description.
std::string stateLine(const ToolStage& stage, double time);

// What `render` shows (BackgroundLayer.cpp): the chosen effect as showChosenEffect shows it, with the --background
// behind it, or the background alone, or as its strip thumbnail. Keeps what the scene's
// adjustments hold only weakly while it lives.
class BackgroundLayer {
public:
    int show(ToolStage& stage, const RenderOptions& options, std::shared_ptr<Effect>* shown);

private:
    std::shared_ptr<Background> chosen_;
    std::shared_ptr<Background> drawn_;
    std::shared_ptr<Effect> alone_;
};
