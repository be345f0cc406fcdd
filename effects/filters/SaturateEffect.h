#pragma once

#include <memory>

#include "engine/effect/StandardEffect.h"

// Every pixel stretched to full saturation at its own brightness; greys stay as they are.
class SaturateEffect : public StandardEffect {
public:
    // The instance whose program was made last, for the gallery.
    static std::shared_ptr<SaturateEffect> sharedSaturateEffect();

    void createShader() override;
    bool embeddable() override { return true; }
    bool zoomable() override { return true; }
};
