#pragma once

#include <cstdint>
#include <memory>

#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

// A poster of quant + 1 levels a channel, in colour or in grey.
class QuantizeColorsEffect : public StandardEffect, public MultiEffectChild {
public:
    static std::shared_ptr<QuantizeColorsEffect> withQuant(float quant, std::int32_t col);
    static EffectList multiEffectList();
    // The instance whose program was made last, for the gallery.
    static std::shared_ptr<QuantizeColorsEffect> sharedQuantizeColorsEffect();

    void createShader() override;
    void loadAttribs() override;
    bool embeddable() override { return true; }

    float quant() const { return quant_; }
    // 1: colour; 0: grey.
    std::int32_t col() const { return col_; }

private:
    float quant_ = 2;
    std::int32_t col_ = 0;
};
