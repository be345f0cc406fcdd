#pragma once

#include <memory>
#include <string>

#include "effects/time/PaintControls.h"
#include "engine/effect/MultiEffectChild.h"
#include "engine/effect/StandardEffect.h"

class MultiEffect;
class RenderTexture;

// Finger painting: strokes go into a paint layer of the view's size, and painted places show the
// picture's brightness in the paint colour (white paint on a dark place stays dark). The group
// shows a hidden painting instance; its strip offers a clear control, nine colours, an eraser and
// a brush-size control. In a menu cell the group shows the red swatch and keeps no paint.
//
// The layer is stored upside down (a point (x, y) is painted at (x, -y)) and read back so.
// Touches arrive on the main thread; the strokes they leave are painted by the next draw.
class PaintEffect : public StandardEffect, public MultiEffectChild, public PaintControlled {
public:
    // The thirteen children in strip order, sharing one set of controls.
    static EffectList multiEffectList();
    static void multiEffectSetup(MultiEffect& group);

    PaintEffect();

    void createShader() override;
    void setup() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    std::string directions() override;
    void flushCache() override;
    bool supportsHighResolution(bool /*high*/) override { return false; }

    const std::shared_ptr<RenderTexture>& shotTexture() const { return shotTexture_; }
    PaintStrokes& strokes() const { return *paintControls()->strokes; }

private:
    void drawMenuCell();
    void paint(const PaintStrokes::Stroke& stroke);

    std::shared_ptr<RenderTexture> shotTexture_;
};
