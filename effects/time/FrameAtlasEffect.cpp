/*
 * Keeps a set of live frames in the cells of one texture and plays a single cell back over the
 * whole view. sizeStore has to run first, because writeFrame takes its viewport from the cell size
 * set there. writeFrame and showFrame find frame n by the same rule in FrameCells, so what one
 * stores the other shows.
 */
#include "effects/time/FrameAtlasEffect.h"

#include <GLES2/gl2.h>

#include "effects/color/ColorMatrix.h"
#include "effects/time/FrameCells.h"
#include "effects/time/FrameStoreSize.h"
#include "effects/time/TimeEffectGL.h"
#include "engine/effect/EffectSceneServices.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "platform/foundation/Localization.h"

void FrameAtlasEffect::createShader() { setShader(Shader::swapColorsShader()); }

void FrameAtlasEffect::setup() {
    DirectionsEffect::setup();
    shotTexture_ = RenderTexture::cachedRenderTexture();
    shotTexture_->setBitsPerPixel(2);
}

std::string FrameAtlasEffect::directions() {
    return platform::localized("Automatically taking new frames.  Tap to take frames manually.");
}

void FrameAtlasEffect::dismissDirections() { EffectSceneServices::current()->dismissDirections(*this); }

int FrameAtlasEffect::textureSideLimit() { return maxTextureSide(); }

bool FrameAtlasEffect::sizeStore() {
    cellSize_ = cellSizeFitting(stableSize(), atlasSide, atlasSide, textureSideLimit());
    shotTexture_->setSize({cellSize_.width * atlasSide, cellSize_.height * atlasSide});
    // Clearing the flag means a freed store is reported by one call and not again until it is
    // freed anew. A caller that ignores the answer would play back empty cells.
    if (!shotTexture_->flushed()) return false;
    shotTexture_->setFlushed(false);
    return true;
}

void FrameAtlasEffect::loadColorMatrixScale(float scale) {
    if (!shader()) return;
    ColorMatrix matrix = identityColorMatrix();
    // Indices 0, 5 and 10 are the red, green and blue entries of the diagonal; alpha keeps its
    // factor of 1.
    for (int channel = 0; channel < 3; ++channel) matrix[static_cast<std::size_t>(5 * channel)] = scale;
    uploadColorMatrix(*shader(), matrix);
}

void FrameAtlasEffect::writeFrame(int n) {
    shotTexture_->saveAndBind();
    const auto [x, y, width, height] = atlasCellViewport(n, cellSize_);
    // Confines the full quad to frame n's cell, so the other fifteen frames keep their pixels.
    glViewport(x, y, width, height);
    loadMvpMatrix();
    reloadMvpMatrix();
    const auto quad = fullQuad(maxX(), maxY());
    drawArrays(GL_TRIANGLE_STRIP, quad.data(), unitTcoords.data(), 4);
    shotTexture_->restore();
}

void FrameAtlasEffect::showFrame(int n) {
    Shader& program = *shader();
    // Uniform values stay with the program, so the live picture's unit and matrices must be loaded
    // again before this program next runs writeFrame.
    setUniform(program, "s_texture", 1);
    loadMvpMatrix();
    reloadMvpMatrix();
    const Mat3 cell = atlasCellMatrix(n);
    glUniformMatrix3fv(program.uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, cell.data());
    const Mat3 identity = mat3Identity();
    glUniformMatrix3fv(program.uniformWithNameQuiet("textureEffectMatrix"), 1, GL_FALSE, identity.data());
    bindTextureOnUnit(1, shotTexture_->name(), true);
    standardDraw();
}
