#pragma once

#include "effects/shape/warps/TunnelPath.h"
#include "engine/effect/StandardEffect.h"

// A ball covered with the picture rolling down a straight half-pipe papered with it, seen from a
// camera one unit above the axis and tilted down. The paper slides along the pipe and the ball
// turns at the rolling speed, which runs up to 6 units a second untouched and down to 0 while a
// finger is held.
class MarbleRollEffect : public StandardEffect {
public:
    static constexpr int pipeSegments = 16;
    static constexpr float cameraPitch = 0.3f;
    static constexpr float cameraLift = 1;
    static constexpr float ballRadius = 0.8f;

    void createShader() override;
    void setup() override;
    void loadMvpMatrix() override;
    void draw() override;
    bool needInterFrames() override { return true; }
    void tapAtPoint(platform::Point /*point*/) override { slowing_ = true; }
    void dragDoneWithDx(float /*dx*/, float /*dy*/) override { slowing_ = false; }
    std::string stateDescription() const override;

    float speed() const { return speed_; }
    const Mat4& ballMatrix() const { return ballMatrix_; }
    // The paper's slide along the pipe, in texture units.
    float paperOffset() const { return tOffsetY(); }

private:
    void drawPipe();
    void drawBall();

    TunnelPath path_;
    float zOffset_ = 0;
    float speed_ = 0;
    bool slowing_ = false;
    float newYRotation_ = 0;
    float oldYRotation_ = 0;
    Mat4 ballMatrix_ = mat4Identity();
};
