#pragma once

#include <array>
#include <memory>

#include "engine/effect/StandardEffect.h"

class Shader;

// The picture sucked into a point: a 16 × 16 mesh flows at 0.4 units a second toward the hole,
// and once all of it has arrived a fresh picture fades in over a second over the layer below,
// about a new random hole. A tap moves the hole; the mesh flows toward the new point.
class BlackHoleEffect : public StandardEffect {
public:
    static constexpr int side = 16;
    static constexpr float flowSpeed = 0.4f;
    // Closer than this to the hole, every point counts as arrived.
    static constexpr float arrivedDistance = 0.2f;
    static constexpr float fadeLength = 1;

    using Mesh = std::array<std::array<platform::Point, side>, side>;

    // The regular grid over the effect area (first index along x).
    static Mesh regularMesh(float maxX, float maxY);
    // Every point moves `step` straight toward the hole (a point on it stays). Answers whether
    // every point was within the arrival distance before the move.
    static bool flow(Mesh& mesh, platform::Point hole, float step);

    void createShader() override;
    void draw() override;
    bool needInterFrames() override { return true; }
    void tapAtPoint(platform::Point point) override { hole_ = point; }
    std::string stateDescription() const override;

    // A fresh picture about a new random hole, fading in from now.
    void reset();
    void update();

    const Mesh& mesh() const { return pos_; }
    platform::Point hole() const { return hole_; }
    bool fading() const { return fading_; }
    float timer() const { return timer_; }

private:
    void createHole();
    void drawMesh();

    Mesh pos_{};
    platform::Point hole_;
    float timer_ = 0;
    bool fading_ = false;
    std::shared_ptr<Shader> fadeShader_;
};
