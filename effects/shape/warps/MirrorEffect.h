#pragma once

#include "effects/shape/warps/MeshVertices.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/PlainEffect.h"

// The picture cut into `count` vertical strips, each folded at a mirror line: the wider part of
// the strip shows unchanged and its mirror image fills the narrower part. A tap moves the line;
// with a fractional count the line stays at each strip's middle. Panels show each strip's crop
// side by side without a mirror, and the animated panels step from 1 to 8 copies. The thirteenth
// variant (HorizontalMirrorEffect) stacks its strips up the picture. Touches reach the shown
// variant only.
class MirrorEffect : public PlainEffect {
public:
    // Where `line` (notPlaced: the middle of the first strip) folds each strip. Along the strips
    // the area spans ±extent and the crop runs from pictureLow to pictureHigh.
    struct Fold {
        float stripWidth = 0;
        int strips = 0;
        // Picture coordinates: the line, and the ends of a strip.
        float line = 0, start = 0, end = 0;
        // The line's place across a strip, 0 .. 1 (a hair past 1 for panels).
        float fraction = 0;
    };
    static constexpr float notPlaced = -100;

    MirrorEffect() : MirrorEffect(1, false) {}
    MirrorEffect(float count, bool panel) : count_(count), panel_(panel) {}
    static EffectList multiEffectList();
    static Fold fold(float line, float extent, float count, bool panel, float pictureLow, float pictureHigh);
    // The count of the animated panels at time t: 1, 2, .. 8 every half second.
    static float animatedCount(float t);
    // Strip i of the fold, six vertices (four for panels); across the strips the area spans ±across.
    static MeshVertices<6> strip(const Fold& fold, int i, float extent, float across, bool panel, bool horizontal);

    void draw() override;
    void tapAtPoint(platform::Point point) override;

    float x() const { return x_; }
    float count() const { return count_; }
    bool panel() const { return panel_; }
    bool animated() const { return animated_; }
    void setAnimated(bool animated) { animated_ = animated; }

protected:
    // The strips stacked up the picture instead of side by side.
    virtual bool horizontal() const { return false; }
    void setX(float x) { x_ = x; }

private:
    float x_ = notPlaced;
    float count_ = 1;
    bool panel_ = false;
    bool animated_ = false;
};
