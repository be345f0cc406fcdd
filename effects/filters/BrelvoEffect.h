#pragma once

#include <memory>

#include "engine/effect/StandardEffect.h"

// A four-colour poster (dark blue, red, light blue, cream) whose tones follow the exposure: the
// picture's brightness is taken relative to its mean.
class BrelvoEffect : public StandardEffect {
public:
    // The darkest mean brightness the poster adapts to; a black frame counts as this dark.
    static constexpr float leastAverage = 0.01f;

    // The instance set up last, for the gallery.
    static std::shared_ptr<BrelvoEffect> sharedBrelvoEffect();

    void createShader() override;
    void setup() override;
    void loadAttribs() override;
    bool embeddable() override { return true; }
    bool zoomable() override { return true; }
};
