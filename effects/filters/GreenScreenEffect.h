#pragma once

#include <memory>

#include "effects/filters/PendingTap.h"
#include "engine/effect/DirectionsEffect.h"

// Pixels whose hue lies within 0.4 of a sextant of the tapped colour's hue turn transparent. The
// effect list does not offer it; it is found only by name.
// Touches arrive on the main thread holding the GL lock, as draws do.
class GreenScreenEffect : public DirectionsEffect {
public:
    void createShader() override;
    // Taps a random colourful point, when the source has its CPU copy.
    void autoRun();
    void loadAttribs() override;
    void tapAtPoint(platform::Point point) override;
    std::string directions() override;

    // The keyed hue, in sextants.
    float greenHue() const { return greenHue_; }
    bool tapped() const { return tap_.pending(); }

private:
    PendingTap tap_;
    float greenHue_ = 0;
};
