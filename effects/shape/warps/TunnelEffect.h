#pragma once

#include "effects/shape/warps/TunnelPath.h"
#include "engine/effect/DirectionsEffect.h"

// A flight through a winding tunnel papered with the picture, round (32 sides) or with 3 to 6
// sides (Tunnel2Effect). The flight speeds up to 6 units a second; a held finger slows it to a
// stop, dragging turns the paper round with the finger and a flick spins it on. Sections in the
// farthest tenth of the depth range fade to black.
class TunnelEffect : public DirectionsEffect {
public:
    static constexpr float maxSpeed = 6;
    static constexpr int sections = TunnelPath::points - 1;
    static constexpr int roundSides = 32;

    explicit TunnelEffect(int sides = 0) : sides_(sides) {}

    // The speed after dt seconds of slowing down or speeding up, by 1 unit a second per second.
    static float nextSpeed(float speed, bool slowing, float dt);

    void createShader() override;
    void setup() override;
    void loadMvpMatrix() override;
    void advanceTime(float dt, std::int64_t frame) override;
    void draw() override;
    bool needInterFrames() override { return true; }
    std::string directions() override;
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    std::string stateDescription() const override;

    int sides() const { return sides_; }
    float speed() const { return speed_; }
    float angle() const { return angle_; }
    float angleVel() const { return angleVel_; }
    float zOffset() const { return zOffset_; }
    const TunnelPath& path() const { return path_; }
    // Puts the camera at the start of a path of the caller's (a straight one, say).
    void setPath(const TunnelPath& path, float zOffset);

private:
    // Moves the path on by whole stretches until the camera is within the first.
    void followPath();

    TunnelPath path_;
    float zOffset_ = 0;
    float speed_ = 0;
    bool slowing_ = false;
    float angle_ = 0;
    float angleVel_ = 0;
    platform::Point lastPoint_;
    int sides_ = 0;
};
