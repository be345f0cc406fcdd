#pragma once

#include <array>

#include "engine/effect/StandardEffect.h"

// A red glow over each eye of the first face found in the picture, following it smoothly. Made
// by name only; not in the effect list. Without a face the spots stay where they were.
class RedEyeEffect : public StandardEffect {
public:
    static constexpr float spotRadius = 0.15f;

    void draw() override;
    const std::array<platform::Point, 2>& eyes() const { return eyes_; }

private:
    void followEyes();
    void drawSpot(platform::Point centre);

    std::array<platform::Point, 2> eyes_{};
};
