#pragma once

#include <array>
#include <atomic>

#include "engine/effect/StandardEffect.h"

// Seven soft-edged copies of the picture fanned out like playing cards about a point below the
// middle, swinging open and shut. A tap holds the fan, the next lets it swing again.
class Shuffle3DEffect : public StandardEffect {
public:
    static constexpr int cardCount = 7;

    void createShader() override;
    void loadMvpMatrix() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point) override {}
    void returnToMenu() override { animated_ = true; }
    bool needInterFrames() override { return animated_; }

    // Each card's turn about (0, -1) for the swing s (the sine of the fan's clock), in drawing
    // order: the widest pair first, the upright card last and on top.
    static std::array<float, cardCount> cardAngles(float s);

    bool animated() const { return animated_; }

private:
    float tt_ = 0;
    std::atomic<bool> animated_{true};
};
