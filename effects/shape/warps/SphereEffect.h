#pragma once

#include "engine/effect/DirectionsEffect.h"

// The picture wrapped round a globe seen from outside, repeating across it and scrolling round it
// (one picture width per unit of phase, a width a second at first). A swipe turns it and a flick
// spins it on; a rotation turns its axis and a pinch zooms the picture on it. Outside the disc the
// layer below shows.
class SphereEffect : public DirectionsEffect {
public:
    static constexpr float minZoom = 0.5f;
    static constexpr float maxZoom = 10;
    // Added to the parent's flags each draw: its adjustment panel shows the zoom row.
    static constexpr std::int32_t flagShowsZoomAdjustment = 0x100000;

    void createShader() override;
    void draw() override;
    bool needInterFrames() override { return true; }
    std::string directions() override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    void rotateBy(float rotation, float zoom) override;

    // The globe's radius in effect units: 1, or as the zoom adjustment sets it.
    float globeRadius();
    // The four corners of the globe's quad in strip order with their picture coordinates: the
    // unit square turned by `rotation`.
    static void quadCorners(float radius, float rotation, float positions[8], float tcoords[8]);

    float phase() const { return phase_; }
    float phaseSpeed() const { return phaseSpeed_; }
    float rotation() const { return rotation_; }
    float zoom() const { return zoom_; }

private:
    platform::Point tapPoint_;
    float phase_ = 0;
    float phaseSpeed_ = 1;
    float rotation_ = 0;
    float zoom_ = 2;
};
