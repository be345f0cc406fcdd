#pragma once

#include <memory>
#include <string>

#include "effects/time/PaintControls.h"
#include "engine/effect/MultiEffectChild.h"
#include "platform/foundation/Geometry.h"

class RenderTexture;

// What finger painting shares whatever draws the picture under the paint (Base: StandardEffect
// or GaussianBlurEffect): the paint layer, the strokes the touches leave for the next draw, and
// how a stroke goes into the layer. Touches arrive on the main thread, draws on the render queue.
template <class Base>
class PaintingEffect : public Base, public MultiEffectChild, public PaintControlled {
public:
    // Alone (outside a group) an instance paints with controls of its own.
    PaintingEffect();

    void setup() override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    std::string directions() override;
    void flushCache() override;
    std::string stateDescription() const override;
    bool supportsHighResolution(bool /*high*/) override { return false; }

    const std::shared_ptr<RenderTexture>& shotTexture() const { return shotTexture_; }
    PaintStrokes& strokes() const { return *paintControls()->strokes; }

protected:
    // The band and a round end of `endRadius` at the stroke's latest point (and at its start when
    // the finger came down there), in its colour, replacing what the layer held (so the eraser's
    // transparent black removes paint). An upside-down layer takes the point (x, y) at (x, -y).
    void paintStroke(const PaintStrokes::Stroke& stroke, bool upsideDown, float endRadius);

    std::shared_ptr<RenderTexture> shotTexture_;
};
