#pragma once

#include <memory>

#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

// Red and blue shifted apart sideways, in colour or as three greys; a tap sets the shift from the
// finger's x, which swaps the two shifts left of the centre.
class ColorSeparationEffect : public StandardEffect, public MultiEffectChild {
public:
    static EffectList multiEffectList();
    static std::shared_ptr<ColorSeparationEffect> withColor(bool color);
    // The instance whose program was made last, for the gallery.
    static std::shared_ptr<ColorSeparationEffect> sharedColorSeparationEffect();

    void createShader() override;
    void loadAttribs() override;
    void tapAtPoint(platform::Point point) override { sep_ = point.x; }
    bool embeddable() override { return true; }

    float sep() const { return sep_; }
    bool color() const { return color_; }

private:
    float sep_ = 0;
    bool color_ = false;
};
