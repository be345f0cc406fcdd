#pragma once

#include <memory>

#include "effects/time/PaintingEffect.h"
#include "engine/effect/StandardEffect.h"

// Finger painting: strokes go into a paint layer of the view's size, and painted places show the
// picture's brightness in the paint colour (white paint on a dark place stays dark). The group
// shows a hidden painting instance; its strip offers a clear control, nine colours, an eraser and
// a brush-size control. In a menu cell the group shows the red swatch and keeps no paint.
//
// The layer is stored upside down (a point (x, y) is painted at (x, -y)) and read back so.
class PaintEffect : public PaintingEffect<StandardEffect> {
public:
    // The thirteen children in strip order, sharing one set of controls.
    static EffectList multiEffectList();

    void createShader() override;
    void draw() override;

private:
    void drawMenuCell();
};
