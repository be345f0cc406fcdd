#pragma once

#include "effects/time/PaintPreviewEffect.h"

// The strip items of the blurred painting group: drawn as PaintPreviewEffect, with that group's
// painting instance and choice.
class BlurPaintPreviewEffect : public PaintPreviewEffect {
public:
    using PaintPreviewEffect::PaintPreviewEffect;
};
