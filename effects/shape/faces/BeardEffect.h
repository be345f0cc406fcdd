#pragma once

#include "effects/shape/faces/OverlayPlacement.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

class MultiEffect;
class TextureInterface;

// One of seven beards over the picture, dragged into place and pinched to size; a chooser in
// the strip shows the next beard and, when picked, puts it on at its own size and height.
class BeardEffect : public StandardEffect, public MultiEffectChild {
public:
    static constexpr int beardCount = 7;
    // Half width and centre height of each beard on a centred face.
    struct Placement {
        float halfWidth, centerY;
    };
    static Placement beardPlacement(int framesNo);

    BeardEffect() = default;
    explicit BeardEffect(bool chooser) : chooser_(chooser) {}

    void setup() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override { placement_.tapAtPoint(point); }
    void dragToPoint(platform::Point point) override { placement_.dragToPoint(point, maxX()); }
    void dragDoneWithDx(float, float) override { placement_.dragDone(); }
    void rotateBy(float, float zoom) override { placement_.pinch(zoom, 0.125f, 10); }

    static EffectList multiEffectList();
    static void multiEffectSetupWithParent(MultiEffect& parent);
    static bool multiEffectSelected(Effect& child, int index, MultiEffect& parent);
    static void resetClassWideForTesting();

    bool chooser() const { return chooser_; }
    int framesNo() const { return framesNo_; }
    float zoom() const { return placement_.zoom; }
    platform::Point framesCenter() const { return placement_.center; }
    void setFramesCenter(platform::Point center) { placement_.center = center; }

private:
    std::shared_ptr<TextureInterface> beardTexture() const;

    bool chooser_ = false;
    int framesNo_ = 5;
    OverlayPlacement placement_;
};
