#pragma once

#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/PlainEffect.h"

// The picture enlarged by 1 / `magsize` about the picture coordinate of `center`, through the
// texture effect matrix alone. Type 0 is zoomed by pinching and panned by dragging; type 1
// breathes, type 2 strobes between two zooms and type 3 pulses in three quick steps.
class CloseUpEffect : public PlainEffect {
public:
    CloseUpEffect() : CloseUpEffect(0) {}
    explicit CloseUpEffect(int type);
    // Types 1, 0, 2, 3.
    static EffectList multiEffectList();
    // The zoom of an animated type at time t; type 0 keeps `pinched`.
    static float magsizeAt(int type, float t, float pinched);

    void loadAttribs() override;
    void tapAtPoint(platform::Point point) override { dragPoint_ = point; }
    void dragToPoint(platform::Point point) override;
    void rotateBy(float rotation, float zoom) override;

    int type() const { return type_; }
    platform::Point center() const { return center_; }
    float magsize() const { return magsize_; }

private:
    int type_ = 0;
    platform::Point center_;
    platform::Point dragPoint_;
    float magsize_ = 0;
};
