/*
 * Feeds a cell size and a grid offset to the shader that draws the glass blocks. Taps and pinches
 * only store new values, which loadAttribs uploads at the next draw, and both dismiss the
 * directions.
 */
#include "effects/shape/warps/GlassTileEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"
#include "platform/foundation/Localization.h"

VANTOR_REGISTER_CLASS(GlassTileEffect, DirectionsEffect)
    .classOperation(onePassLookOperationName, true);

void GlassTileEffect::createShader() { setShader(Shader::shaderWithVertexName("GlassTile", "GlassTile")); }

void GlassTileEffect::setup() {
    DirectionsEffect::setup();
    grid_ = 10;
}

void GlassTileEffect::loadAttribs() {
    DirectionsEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    // Dividing by each extent keeps the cells square in the view: with grid 10 and extents 1.5 by
    // 1, a cell is 1/15 of the picture wide and 1/10 high, 0.2 units each way.
    glUniform2f(program->uniformWithNameQuiet("grid"), 1 / (maxX() * grid_), 1 / (maxY() * grid_));
    glUniform2f(program->uniformWithNameQuiet("gridOffset"), offX_, offY_);
}

std::string GlassTileEffect::directions() {
    return platform::localized("Tap and drag to move glass, or use two-finger pinch to adjust panel size.");
}

void GlassTileEffect::tapAtPoint(platform::Point point) {
    const float x = maxX() > 0 ? maxX() : 1, y = maxY() > 0 ? maxY() : 1;
    offX_ = -point.x / (2 * x);
    offY_ = -point.y / (2 * y);
    dismissDirections();
}

void GlassTileEffect::rotateBy(float /*rotation*/, float zoom) {
    // Zooming in lowers the count and so enlarges the cells: a zoom of 0.1 takes 10 to 9.
    grid_ = std::clamp(grid_ - 10 * zoom, minGrid, maxGrid);
    dismissDirections();
}
