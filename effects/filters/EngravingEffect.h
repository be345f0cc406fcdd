#pragma once

#include <cstdint>
#include <memory>

#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

// Horizontal engraving lines every 5 points whose thickness grows with the darkness of the
// picture, white or in the picture's colours at full brightness.
class EngravingEffect : public StandardEffect, public MultiEffectChild {
public:
    static EffectList multiEffectList();
    static std::shared_ptr<EngravingEffect> withColorFlag(bool color);

    void createShader() override;
    void loadAttribs() override;
    // Its lines are sized in points: a picture drawn larger would only thin them.
    bool supportsHighResolution(bool /*high*/) override { return false; }

    std::int32_t color() const { return color_; }

private:
    std::int32_t color_ = 0;
};
