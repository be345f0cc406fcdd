#pragma once

#include "engine/effect/StandardEffect.h"

// The picture shaken now and then: a quarter second of diagonal waves at random intervals of a
// quarter to two and a quarter seconds. A tap starts a shake at once; dragging does nothing.
class MythbustersEffect : public StandardEffect {
public:
    static constexpr float shakeLength = 0.25f;

    // The waves' amplitude d seconds into a shake.
    static float shakeAmplitude(float d);

    void createShader() override;
    void loadAttribs() override;
    void tapAtPoint(platform::Point /*point*/) override { timer_ = t(); }
    void dragToPoint(platform::Point /*point*/) override {}

    float timer() const { return timer_; }
    float delay() const { return delay_; }

private:
    float timer_ = 0;
    float delay_ = 0;
};
