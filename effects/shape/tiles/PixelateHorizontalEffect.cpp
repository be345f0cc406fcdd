/*
 * Reuses the whole of PixelateEffect and replaces one of its two grid uniforms, so that blocks
 * show along a single axis.
 */
#include "effects/shape/tiles/PixelateHorizontalEffect.h"

#include "effects/time/TimeEffectGL.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(PixelateHorizontalEffect, PixelateEffect)
    .classOperation(multiEffectListOperationName, MultiEffectListOperation([](const std::string&) {
                        return PixelateHorizontalEffect::multiEffectList();
                    }));

PixelateHorizontalEffect::PixelateHorizontalEffect(float dir, bool horiz) : PixelateEffect(dir, dir), horiz_(horiz) {
    setGrid(25, 25);
}

EffectList PixelateHorizontalEffect::multiEffectList() {
    return {std::make_shared<PixelateHorizontalEffect>(0.0f, true), std::make_shared<PixelateHorizontalEffect>(0.0f, false),
            std::make_shared<PixelateHorizontalEffect>(1.0f, true), std::make_shared<PixelateHorizontalEffect>(1.0f, false)};
}

void PixelateHorizontalEffect::loadAttribs() {
    // The base call comes first, as it sets both uniforms and would otherwise overwrite the one
    // replaced below. The stored grid values are left alone.
    PixelateEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    // A picture turned by a quarter has its texture axes across the view's.
    const bool quarterTurned = textureBaseMatrix()[0] == 0;
    // For an unturned picture, horiz_ true gives gridX the view's width, which leaves gridY to
    // form the blocks; a quarter turn exchanges the two cases.
    if (horiz_ == quarterTurned)
        setUniform(*program, "gridY", size().height);
    else
        setUniform(*program, "gridX", size().width);
}
