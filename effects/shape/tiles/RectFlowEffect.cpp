/*
 * Keeps a displacement map in a pair of textures and turns discs of it a little further at each
 * step. draw() first restores the identity if that is pending, then shows the current map, and
 * only then calls step(), so a step becomes visible on a later frame. step() reads the current
 * map, writes the scratch map and exchanges the two, because a texture cannot be sampled while it
 * is being drawn to. Map work depends on loadDisplacementTexture() having created the pair.
 */
#include "effects/shape/tiles/RectFlowEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <numbers>

#include "effects/shape/tiles/MapBinding.h"
#include "engine/render/Numeric.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(RectFlowEffect, DisplacementEffect);

void RectFlowEffect::loadDisplacementTexture() {
    // Any earlier pair is replaced, so the new one is marked for an identity before it is first
    // shown.
    maps_.emplace();
    setDisplacementTexture(maps_->current());
    reset_ = true;
}

void RectFlowEffect::flushCache() {
    if (maps_) maps_->flush();
}

void RectFlowEffect::createShader() {
    DisplacementEffect::createShader();
    flowShader_ = Shader::simpleTextureShader();
    counter_ = 0;
}

void RectFlowEffect::resetMap() {
    maps_->drawIdentity(*this);
    pos_ = 0;
    dir_ = -1;
}

void RectFlowEffect::draw() {
    if (!shader() || !maps_) return;
    // Pending restorations first, so that the frame after a flush shows the picture.
    computeExtents();
    if (reset_ || maps_->needsIdentity()) {
        resetMap();
        reset_ = false;
    }
    setDisplacementTexture(maps_->current());
    DisplacementEffect::draw();
    // The counter advances for menu cells only, since the first test cuts the expression short in
    // full screen. Steps then fall on counts 3, 6, 9 and so on.
    if (!fullScreen() && ++counter_ % menuFramesPerStep != 0) return;
    step();
}

void RectFlowEffect::copyFromMap(unsigned mode, const float* positions, const float* tcoords, int count) {
    if (!flowShader_) return;
    RenderTexture& scratch = *maps_->scratch();
    scratch.saveAndBind();
    loadAttribsForShader(*flowShader_);
    // This projection lets positions be given directly in map coordinates, 0 to 1 across the
    // scratch map.
    displacement::setMatrix4(*flowShader_, "matrix", mat4MakeOrtho(0, 1, 0, 1, -1, 1));
    displacement::setMatrix3(*flowShader_, "textureBaseMatrix", mat3Identity());
    displacement::setMatrix3(*flowShader_, "textureEffectMatrix", mat3Identity());
    displacement::setInt(*flowShader_, "s_texture", 1);
    // Nearest sampling copies stored displacements as they are; filtering would mix neighbouring
    // texels and blur the map a little more at every step.
    displacement::bindMap(1, maps_->current()->name(), GL_NEAREST);
    drawArrays(mode, positions, tcoords, count);
    // Pairs with saveAndBind() above, so later drawing does not land in the scratch map.
    scratch.restore();
}

void RectFlowEffect::step() {
    const float whole[8] = {0, 0, 0, 1, 1, 0, 1, 1};
    // The whole map is copied first, as the disc covers only part of the scratch map and the rest
    // must carry over.
    copyFromMap(GL_TRIANGLE_STRIP, whole, whole, 4);
    if (t() > timer_) {
        timer_ = t() + 1;
        center_ = {randomFloat(), randomFloat()};
        angDir_ = randomFloat() > 0.5f ? turnPerStep : -turnPerStep;
    }
    float positions[2 * (discRimPoints + 1)], tcoords[2 * (discRimPoints + 1)];
    positions[0] = tcoords[0] = center_.x;
    positions[1] = tcoords[1] = center_.y;
    for (int i = 0; i < discRimPoints; ++i) {
        // Dividing by 40 for 41 points makes the last rim point meet the first at a full turn,
        // which closes the fan.
        const float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / (discRimPoints - 1);
        positions[2 * i + 2] = center_.x + discRadius * std::cos(a);
        positions[2 * i + 3] = center_.y + discRadius * std::sin(a);
        // The texture is read at an angle angDir_ ahead of the position, so a positive value moves
        // the contents toward smaller angles.
        tcoords[2 * i + 2] = center_.x + discRadius * std::cos(a + angDir_);
        tcoords[2 * i + 3] = center_.y + discRadius * std::sin(a + angDir_);
    }
    copyFromMap(GL_TRIANGLE_FAN, positions, tcoords, discRimPoints + 1);
    maps_->exchange();
    setDisplacementTexture(maps_->current());
    // Nothing reads the position; it swings between the map's half heights.
    pos_ += dir_;
    if (std::fabs(pos_) >= MapPair::mapSize.height / 2) dir_ = -dir_;
    ++steps_;
}

void RectFlowEffect::clearArea() {
    if (!maps_) return;
    computeExtents();
    const platform::Point c{randomFloat(), randomFloat()};
    const float h = 0.07f;
    // Map coordinates to the effect's units, through which the identity is drawn.
    auto x = [&](float u) { return (2 * u - 1) * maxX(); };
    auto y = [&](float v) { return (2 * v - 1) * maxY(); };
    const float quad[8] = {x(c.x - h), y(c.y - h), x(c.x - h), y(c.y + h), x(c.x + h), y(c.y - h), x(c.x + h), y(c.y + h)};
    maps_->drawIdentity(*this, quad);
}

void RectFlowEffect::moveShape(unsigned mode, const float* corners, int count, float dx, float dy) {
    if (!maps_) return;
    const float w = MapPair::mapSize.width, h = MapPair::mapSize.height;
    // Room for four corners, so count must not exceed 4.
    float positions[8], tcoords[8];
    for (int i = 0; i < count; ++i) {
        tcoords[2 * i] = corners[2 * i] / w;
        tcoords[2 * i + 1] = corners[2 * i + 1] / h;
        positions[2 * i] = (corners[2 * i] + dx) / w;
        positions[2 * i + 1] = (corners[2 * i + 1] + dy) / h;
    }
    // The maps are not exchanged here, so the current map stays as it was.
    copyFromMap(mode, positions, tcoords, count);
}

void RectFlowEffect::moveTriangleBase(float x1, float y1, float x2, float y2, float x3, float y3, float dx, float dy) {
    const float corners[6] = {x1, y1, x2, y2, x3, y3};
    moveShape(GL_TRIANGLES, corners, 3, dx, dy);
}

void RectFlowEffect::moveTrapezoidBase(float x1, float y1, float x2, float y2, float x3, float y3, float x4, float y4,
                                       float dx, float dy) {
    const float corners[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
    moveShape(GL_TRIANGLE_FAN, corners, 4, dx, dy);
}

// Only sets the flag; the next draw() does the restoring.
void RectFlowEffect::tapAtPoint(platform::Point /*point*/) { reset_ = true; }
