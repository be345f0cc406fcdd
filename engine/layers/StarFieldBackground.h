#pragma once

#include <cstdint>

#include "engine/layers/Background.h"
#include "engine/layers/StarCycle.h"

// What the star fields share: white points over the registry's black background, one slot
// placed anew every 0.015 s (StarCycle) and every star moved on once a frame of the effect clock,
// however often the frame draws it.
class StarFieldBackground : public Background {
public:
    static constexpr int starCount = StarCycle::starCount;

    void draw() override;
    const StarCycle& cycle() const { return cycle_; }
    // In pixels; the menu's thumbnails have larger stars.
    virtual float pointSize() const = 0;

protected:
    virtual void place(int slot) = 0;
    virtual void move(float dt) = 0;
    // starCount vertices of vertexComponents() floats each.
    virtual const float* vertices() const = 0;
    virtual int vertexComponents() const = 0;
    // After the standard uniforms: the program's matrix, when the points need one.
    virtual void loadPointMatrix() {}

private:
    StarCycle cycle_;
    std::int64_t movedFrame_ = -1;
};
