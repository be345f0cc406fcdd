#pragma once

#include <memory>
#include <string>

#include "engine/layers/Background.h"

// Another effect drawn as the background: the loaded effect of the class named by the argument,
// found when it is first drawn (until that effect has loaded nothing is drawn). The adjustments
// given to this background go to that effect. The effect is the one the grid and the effect scene
// show, so each draw lends it this background's sizes and gives its own back afterwards.
class EffectBackground : public Background {
public:
    void setupWithArg(const std::string& arg) override;
    void createShader() override {}
    void draw() override;
    // Passed on to the effect once it has been found; before that there is nothing to pass them to.
    void setEffectMods(std::shared_ptr<EffectMods> mods) override;

    const std::string& effectClassName() const { return effectClassName_; }
    const std::shared_ptr<Effect>& effect() const { return effect_; }

private:
    std::string effectClassName_;
    std::shared_ptr<Effect> effect_;
};
