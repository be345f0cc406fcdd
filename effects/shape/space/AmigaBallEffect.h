#pragma once

#include "engine/effect/StandardEffect.h"

// The picture on a chequer-style ball bouncing over a grey room with a purple grid, casting a
// shadow. A finger carries the ball; a flick throws it. Not in the effect list.
class AmigaBallEffect : public StandardEffect {
public:
    struct Ball {
        float x = 0, y = 0.6f, dx = 0.4f, dy = 0, r = 0.4f, energy = 0.66f, phaseSpeed = 4;
    };

    void createShader() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    bool drawBehindToolbar() override { return false; }

    // One step of the bounce: walls and floor reflect, and a ball never rises above its energy.
    static void step(Ball& ball, float dt, bool dragging, float maxX, float maxY);
    const Ball& ball() const { return ball_; }

private:
    void drawRoom();

    Ball ball_;
    float phase_ = 0;
    bool dragging_ = false;
};
