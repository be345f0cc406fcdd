#pragma once

#include "effects/shape/objects/Rotating3DEffect.h"

// An endless wall of repeated copies of the picture leaning back into the distance. A finger
// moves the pattern, a flick keeps it gliding, a pinch sets how many copies show (2 to 100).
class Wall3DEffect : public Rotating3DEffect {
public:
    static constexpr float minZoom = 2;
    static constexpr float maxZoom = 100;

    void setup() override;
    void createShader() override;
    void loadAttribs() override;
    void draw() override;
    bool needInterFrames() override { return true; }
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override { tapAtPoint(point); }
    void dragDoneWithDx(float dx, float dy) override;
    void rotateBy(float rotation, float zoom) override;

    float zoom() const { return zoom_; }
    float vx() const { return vx_; }
    float vy() const { return vy_; }
    using StandardEffect::tOffsetX;
    using StandardEffect::tOffsetY;

private:
    float vx_ = 0;
    float vy_ = 0;
    float zoom_ = 20;
};
