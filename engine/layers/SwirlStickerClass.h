#pragma once

#include "engine/layers/OverlayStickerClass.h"

// A round window onto the picture beneath that twists it towards its centre. No row of the sticker
// table makes one, and a placed window draws as a plain overlay window; the swirl is its own
// drawing.
class SwirlStickerClass : public OverlayStickerClass {
public:
    // The window `width` across cut into rings, each turning the picture beneath it by an angle
    // that grows from nothing at the rim to about three radians at the centre.
    void drawWithWidth(float width, float height, float t, const Mat3& baseMatrix);
    using OverlayStickerClass::drawWithWidth;
};
