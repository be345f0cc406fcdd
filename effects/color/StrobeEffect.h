#pragma once

#include <memory>

#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

// The picture's negative; the strobing child flips between positive and negative every 0.2 s.
class StrobeEffect : public StandardEffect {
public:
    static constexpr float period = 0.4f;

    static std::shared_ptr<StrobeEffect> withStrobe(bool strobe);
    static EffectList multiEffectList();

    void createShader() override;
    void loadAttribs() override;
    bool zoomable() override { return true; }

    bool strobe() const { return strobe_; }

private:
    bool strobe_ = false;
};
