#pragma once

#include <memory>

#include "engine/effect/ColorMapEffect.h"

// The colour map whose table is the identity: re-baked with the adjustments, the table becomes
// the adjustment itself. Its one shared instance is the colour stage of the layered pipeline.
class PlainColorMapEffect : public ColorMapEffect {
public:
    // The new instance becomes the shared one (the last one made wins).
    static std::shared_ptr<PlainColorMapEffect> create();
    static std::shared_ptr<PlainColorMapEffect> thePlainColorMapEffect();
    // For tests: forgets the shared instance.
    static void resetForTesting();

    void generateData() override;
    static bool notMultiEffect() { return true; }

    // As the colour stage it zooms only a picture nothing has zoomed yet: the input picture read
    // in place of the plain effect, never a stage texture the effect has drawn (zoomed or not).
    bool zoomable() override { return zoomsPicture_; }
    void setZoomsPicture(bool zooms);

private:
    bool zoomsPicture_ = true;
};
