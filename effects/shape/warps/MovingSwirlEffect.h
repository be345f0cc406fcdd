#pragma once

#include "effects/shape/warps/SwirlEffect.h"

// A swirl whose circle glides and bounces off the edges of the effect area; a tap stops it where
// it lands, a fling sends it off with the fling's speed.
class MovingSwirlEffect : public SwirlEffect {
public:
    // One axis of the glide: the centre coordinate moves by velocity × dt and bounces back into
    // [radius - extent, extent - radius]. A circle as wide as the area or wider has no room along
    // the axis and is held at its middle, velocity kept for when it shrinks again.
    static void glide(float& position, float& velocity, float radius, float extent, float dt);

    void setup() override;
    void loadAttribs() override;
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    bool needInterFrames() override { return true; }

    float dx() const { return dx_; }
    float dy() const { return dy_; }

private:
    float dx_ = 0;
    float dy_ = 0;
};
