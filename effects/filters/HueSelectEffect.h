#pragma once

#include "engine/effect/StandardEffect.h"

// A 120-degree window of hues keeps its colour while the rest of the picture turns a dark grey; the
// window goes round the colour circle every 3 seconds until a tap stops (or restarts) it.
class HueSelectEffect : public StandardEffect {
public:
    void createShader() override;
    void loadAttribs() override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point /*point*/) override {}
    void returnToMenu() override { stopped_ = false; }

    bool stopped() const { return stopped_; }
    // The window's start, in sextants (0 to 6).
    float hue() const { return hue_; }

private:
    bool stopped_ = false;
    float hue_ = 0;
};
