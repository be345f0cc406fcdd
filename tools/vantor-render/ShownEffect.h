#pragma once

#include <memory>
#include <string>

#include "ToolOptions.h"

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
