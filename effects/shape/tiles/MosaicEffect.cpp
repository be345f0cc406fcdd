/*
 * Feeds the mosaic shader the cells across and a brightness gain. The pinch changes the stored
 * grid, while the halving for narrow views is worked out anew on each load, so a view that widens
 * gets its full grid back.
 */
#include "effects/shape/tiles/MosaicEffect.h"

#include <algorithm>
#include <cmath>

#include "effects/time/TimeEffectGL.h"
#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"
#include "platform/foundation/Localization.h"

VANTOR_REGISTER_CLASS(MosaicEffect, DirectionsEffect)
    .classOperation(onePassLookOperationName, true);

void MosaicEffect::createShader() {
    setShader(Shader::shaderWithVertexName("SimpleTexture", "Mosaic"));
    grid_ = 25;
}

float MosaicEffect::shownGrid(float grid, float width) {
    float g = grid;
    // With 100 cells in 120 points, 100, 50 and 25 leave cells under five points; 12.5 fits and
    // rounds to 13.
    if (width > 0)
        while (g > 1 && width / g < minCellPoints) g /= 2;
    return std::max(1.0f, std::round(g));
}

// An average of 0.4 gives a gain of 2; a black picture stops at 40.
float MosaicEffect::brightAdjust(float average) { return 0.8f / std::max(average, minAverage); }

void MosaicEffect::loadAttribs() {
    DirectionsEffect::loadAttribs();
    needsAverage();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    setUniform(*program, "brightAdjust", brightAdjust(textureAverage()));
    setUniform(*program, "grid", shownGrid(grid_, size().width));
}

void MosaicEffect::rotateBy(float /*rotation*/, float zoom) {
    grid_ = std::clamp(grid_ * std::exp(-zoom), minGrid, maxGrid);
    dismissDirections();
}

std::string MosaicEffect::directions() {
    return platform::localized("Use two-finger pinch to adjust pixel size.");
}
