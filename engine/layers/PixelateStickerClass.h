#pragma once

#include "engine/layers/OverlayStickerClass.h"

// A window showing the picture beneath in blocks (30 across and up the picture). No row of the
// sticker table makes one; it is there to be made from a spec string.
class PixelateStickerClass : public OverlayStickerClass {
public:
    std::shared_ptr<Shader> shader() override;
    bool loadAttribsForPosition(const platform::AffineTransform& transform, float x, float y, float viewWidth,
                                float viewHeight) override;
};
