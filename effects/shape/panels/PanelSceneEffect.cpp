/*
 * Sets up the shared perspective, inverts it for touches and draws batches of triangles. The same
 * field of view and maxX / maxY feed both the matrix and the touch calculation, so a finger meets
 * what is seen at a given depth. Batches arrive from a renderer's flush block or directly, and go
 * through an embedded effect if it has a shader.
 */
#include "effects/shape/panels/PanelSceneEffect.h"

#include <GLES2/gl2.h>

#include "capture/sources/SourceHandler.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/layers/Background.h"

VANTOR_REGISTER_ABSTRACT_CLASS(PanelSceneEffect, StandardEffect);

Mat4 PanelSceneEffect::perspective(float maxX, float maxY, float farZ) {
    return mat4MakePerspective(fieldOfView, maxY > 0 ? maxX / maxY : 1, 1, farZ);
}

platform::Point PanelSceneEffect::pointOnPlane(platform::Point p, float z, float m0, float m5, float maxX, float maxY,
                                               float yFlip) {
    // Undoes the projection, whose scales must not be zero here. With m0 = 2, maxX = 1 and z = 10,
    // p.x = 0.5 lands at 0.5 × 10 / 2 = 2.5.
    if (m0 == 0 || m5 == 0 || maxX == 0 || maxY == 0) return {};
    return {p.x * z / (m0 * maxX), p.y * yFlip * z / (m5 * maxY)};
}

void PanelSceneEffect::loadMvpMatrix() {
    Mat4 m = perspective(maxX(), maxY(), farZ());
    flipYMatrix(m);
    setMvpMatrix(m);
}

platform::Point PanelSceneEffect::touchOnPlane(platform::Point point, float z, bool withYFlip) const {
    const Mat4 m = perspective(maxX(), maxY(), farZ());
    const float flip = withYFlip ? static_cast<float>(EffectEnvironment::current()->yFlip()) : 1.0f;
    return pointOnPlane(point, z, m[0], m[5], maxX(), maxY(), flip);
}

void PanelSceneEffect::drawBatch(StandardEffect* embedded, const float* vertices, const float* tcoords, unsigned type,
                                 int vertexCount) {
    // A renderer's finish also hands on empty batches, which end here.
    if (vertexCount <= 0) return;
    if (embedded && embedded->shader()) {
        const platform::Size own = embedded->size();
        embedded->drawVertices(vertices, 3, tcoords, type, vertexCount, this);
        embedded->setSize(own);
        return;
    }
    setPositions(vertices, 3);
    setTcoords(tcoords);
    glDrawArrays(type, 0, vertexCount);
}

ShapeRenderer::FlushBlock PanelSceneEffect::flushThrough(std::shared_ptr<StandardEffect> embedded) {
    // The block keeps the embedded effect alive but holds this effect as a bare pointer, so it
    // must not be called after this effect is gone. The renderer counts triangles, hence three
    // vertices for each.
    return [this, embedded = std::move(embedded)](unsigned count, const float* vertices, const float* tcoords) {
        drawBatch(embedded.get(), vertices, tcoords, GL_TRIANGLES, static_cast<int>(count) * 3);
    };
}

std::shared_ptr<Background> PanelSceneEffect::space3DBackground() {
    return Background::backgroundByClassName("Space3DBackground");
}

PanelSceneEffect::WholeSourcePicture::WholeSourcePicture() {
    SourceHandler::theHandler()->setSuppressTextureZoom(true);
}

PanelSceneEffect::WholeSourcePicture::~WholeSourcePicture() {
    SourceHandler::theHandler()->setSuppressTextureZoom(false);
}
