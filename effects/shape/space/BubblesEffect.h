#pragma once

#include <array>
#include <mutex>
#include <string>

#include "engine/effect/StandardEffect.h"

// Twenty soft picture bubbles rising at different depths and starting again below with another
// picture; a tap pops the nearest bubble under it.
class BubblesEffect : public StandardEffect {
public:
    struct Bubble {
        Vec3 pos{}; // z: the distance in front of the viewer
        float speed = 1;
        int texture = 0;
    };
    static constexpr int bubbleCount = 20;
    // The height a popped bubble is sent to, so that it starts again below in the next pass.
    static constexpr float popped = 1000;

    void createShader() override;
    void setup() override;
    void loadMvpMatrix() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    bool needInterFrames() override { return true; }
    // "popped=N" and each bubble N in view as "bN=x,y,r": its centre as fractions of the effect's
    // area (x from the left, y from the top) and its radius as a fraction of the area's height, so
    // that a check outside finds one to tap.
    std::string stateDescription() const override;

    // Moves the bubbles up by dt; those past the top start again below.
    void rise(float dt, float maxX);
    // The bubble a point of the view lies on, nearest first; -1 for none.
    static int bubbleAt(const std::array<Bubble, bubbleCount>& bubbles, platform::Point point, float maxX, float maxY);
    // Where a bubble's centre shows, in the view's units (the inverse of bubbleAt's mapping).
    static platform::Point shownAt(const Bubble& bubble, float maxX, float maxY);
    std::array<Bubble, bubbleCount> bubbles() const;
    void setBubbles(const std::array<Bubble, bubbleCount>& bubbles);

private:
    // Taps on the main thread pop what the render queue moves.
    mutable std::mutex lock_;
    std::array<Bubble, bubbleCount> bubbles_{};
    int popCount_ = 0;
};
