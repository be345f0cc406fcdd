#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "effects/sketch/CanvasEffect.h"

// Charcoal or pencil on grainy paper: dark parts of the picture take the paper's grain, light
// parts stay white. Grey or in colour.
class CharcoalEffect : public CanvasEffect {
public:
    static std::shared_ptr<CharcoalEffect> withFile(const std::string& file, bool color);
    static EffectList multiEffectList();

    void createShader() override;

protected:
    // Black grain leaves the grey picture as it is.
    std::uint8_t neutralPaper() const override { return 0; }
};
