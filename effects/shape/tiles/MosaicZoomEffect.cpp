/*
 * Runs a repeating zoom in which the visible rectangle widens from one random cell to the whole
 * grid. draw() starts a new cycle when time has run out, turns time into progress k and k into the
 * visible rectangle, then layers the mosaic, the old picture fading out and the new one fading in.
 * A cycle ends with the new picture filling the view, and startCycle hands it on as the next tile,
 * filling the view again through its one cell, so the joint does not show.
 */
#include "effects/shape/tiles/MosaicZoomEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "effects/time/TimeEffectGL.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(MosaicZoomEffect, StandardEffect);

void MosaicZoomEffect::createShader() {
    setShader(Shader::shaderWithVertexName("RepeatedTexture", "MosaicZoom"));
    plainShader_ = Shader::shaderWithName("MosaicZoomPlain");
}

void MosaicZoomEffect::setup() {
    StandardEffect::setup();
    // Past the end of a cycle, so that the first frame starts one.
    setT(1000);
    // The first startCycle moves texture2_ into texture1_, so the first tile is picture 0.
    texture1_ = texture2_ = 0;
}

// Exponential, so that the zoom looks even. At t = 10 the power is 256 and the result 1; at t = 5
// it is 15 / 255, about 0.06, which shows some 20 of the 320 cells.
float MosaicZoomEffect::progressAt(float t) { return (std::exp2(0.8f * t) - 1) / 255; }

Mat3 MosaicZoomEffect::textureMatrixFor(const float tcoords[8], unsigned textureUnit) {
    Mat3 m = mat3Identity();
    // The crop is taken as centred, so the first corner alone gives both edges: 0.125 makes a
    // scale of 0.75 and runs from 0.125 to 0.875. Vertically, 0 maps to 1 - tcoords[1] and 1 to
    // tcoords[1].
    m[0] = 1 - 2 * tcoords[0];
    m[4] = 2 * tcoords[1] - 1;
    m[6] = tcoords[0];
    m[7] = 1 - tcoords[1];
    if (textureUnit == sourceTextureUnit()) m = mat3Multiply(textureBaseMatrix(), m);
    return m;
}

void MosaicZoomEffect::loadTextureMatrix(const char* uniform, const float tcoords[8], unsigned textureUnit) {
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    const Mat3 m = textureMatrixFor(tcoords, textureUnit);
    glUniformMatrix3fv(program->uniformWithNameQuiet(uniform), 1, GL_FALSE, m.data());
}

void MosaicZoomEffect::startCycle() {
    fullRect_ = platform::Rect::make(0, 0, cells, cells);
    // A whole-number origin lines the rectangle up with one cell, so the plain tile drawn over it
    // covers that cell exactly.
    smallRect_ = platform::Rect::make(static_cast<float>(randomNext() % 320), static_cast<float>(randomNext() % 320), 1, 1);
    setT(0);
    // Taken over before texture2_ is replaced; the other order would lose the picture now filling
    // the view.
    texture1_ = texture2_;
    texture2_ = randomNext();
}

void MosaicZoomEffect::drawMosaic(const platform::Rect& visible) {
    const std::shared_ptr<Shader>& program = shader();
    const float aspect = size().width > 0 ? size().height / size().width : 1;
    float tileCoords[8], bigCoords[8];
    // The unit that comes back can differ from the one asked for, as with the live picture, so the
    // samplers and matrices below go by the answer.
    lastTileUnit_ = static_cast<unsigned>(selectTextureForShader(program.get(), texture1_, tileCoords, aspect, tileUnit));
    lastBigUnit_ = static_cast<unsigned>(selectTextureForShader(program.get(), texture2_, bigCoords, aspect, bigUnit));
    program->useProgram();
    needsAverage();
    setUniform(*program, "brightMult", 1 / std::max(textureAverage(), minAverage));
    setUniform(*program, "s_texture", static_cast<int>(lastBigUnit_));
    setUniform(*program, "s_mtexture", static_cast<int>(lastTileUnit_));
    // The program crops the big picture through "textureMatrix1" and the tile through
    // "textureMatrix2": each matrix is made from the picture it is applied to.
    loadTextureMatrix("textureMatrix1", bigCoords, lastBigUnit_);
    loadTextureMatrix("textureMatrix2", tileCoords, lastTileUnit_);
    const auto quad = historyQuad(maxX(), maxY());
    // Coordinates count cells, not the picture's 0 to 1: one unit is one repeat of the tile.
    const float tcoords[8] = {visible.minX(), visible.minY(), visible.minX(), visible.maxY(),
                              visible.maxX(), visible.minY(), visible.maxX(), visible.maxY()};
    drawArrays(GL_TRIANGLE_STRIP, quad.data(), tcoords, 4);
}

void MosaicZoomEffect::drawPlainRect(const platform::Rect& plain, const platform::Rect& grid, float alpha,
                                     const float tcoords[8]) {
    // An empty visible rectangle would divide by zero below.
    if (!plainShader_ || grid.size.width <= 0 || grid.size.height <= 0) return;
    // View units per cell. With maxX 1 and a grid 20 cells wide from 100, sx is 0.1 and the cell
    // from 110 to 111 lands on 0 to 0.1. A rectangle larger than the grid runs past the view and
    // is clipped.
    const float sx = 2 * maxX() / grid.size.width, sy = 2 * maxY() / grid.size.height;
    const float left = (plain.minX() - grid.origin.x) * sx - maxX(), right = (plain.maxX() - grid.origin.x) * sx - maxX();
    const float bottom = (plain.minY() - grid.origin.y) * sy - maxY(), top = (plain.maxY() - grid.origin.y) * sy - maxY();
    // Strip order, as the texture coordinates come.
    const float positions[8] = {left, bottom, right, bottom, left, top, right, top};
    setConstantAttribute(*plainShader_, "alpha", alpha);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawArrays(GL_TRIANGLE_STRIP, positions, tcoords, 4);
    glDisable(GL_BLEND);
}

void MosaicZoomEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    if (t() >= cycle) startCycle();
    const float k = progressAt(t());
    const platform::Rect visible = lerpRect(smallRect_, fullRect_, k);
    // From k = 0.5, at t about 8.8, the new picture is drawn at full alpha over the whole grid, so
    // a mosaic beneath it would be wasted work.
    if (2 * k < 1) drawMosaic(visible);
    if (!plainShader_) return;
    loadAttribsForShader(*plainShader_);
    const float aspect = size().width > 0 ? size().height / size().width : 1;
    const auto drawPlain = [&](int index, unsigned unit, const platform::Rect& rect, float alpha) {
        float tcoords[8];
        const int used = selectTextureForShader(plainShader_.get(), index, tcoords, aspect, unit);
        plainShader_->useProgram();
        setUniform(*plainShader_, "s_texture", used);
        // A stored picture is upright as it is; only the live one needs the base matrix.
        if (static_cast<unsigned>(used) != sourceTextureUnit()) uploadIdentityTextureMatrices(*plainShader_);
        drawPlainRect(rect, visible, alpha, tcoords);
    };
    // The old tile starts opaque over its cell, hiding the mosaic, and is gone at k = 0.1, t about
    // 5.9. The new picture joins after k = 0.05, t about 4.7, so the two fades overlap.
    if (1 - 10 * k > 0) drawPlain(texture1_, tileUnit, smallRect_, 1 - 10 * k);
    if (2 * k > 0.1f) drawPlain(texture2_, bigUnit, fullRect_, std::min(2 * k, 1.0f));
}
