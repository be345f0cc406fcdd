/*
 * Draws one large quad with a repeating texture and moves only the texture's coordinates. zoom_
 * scales them, and loadAttribs slides them by vx_ and vy_ on each frame. The touch methods set
 * these values without calling the base class, so the lean given in setup stays.
 */
#include "effects/shape/objects/Wall3DEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(Wall3DEffect, Rotating3DEffect);

void Wall3DEffect::setup() {
    Rotating3DEffect::setup();
    zoom_ = 20;
    textureEffectMatrix()[0] = textureEffectMatrix()[4] = zoom_;
    vx_ = -0.05f;
    vy_ = 0;
    setRotationSpeeds(0, 0);
    // The wall leans back and is seen as a plane receding into the distance.
    Rotating3DEffect::rotateX(-1.02f, 0);
}

void Wall3DEffect::createShader() { setShader(Shader::shaderWithName("RepeatedTexture")); }

void Wall3DEffect::loadAttribs() {
    textureEffectMatrix()[0] = textureEffectMatrix()[4] = zoom_;
    Rotating3DEffect::loadAttribs();
    // Kept within one copy, so the offset never grows out of the float's precision.
    const float period = 1 / zoom_;
    // At zoom 20 a copy is 0.05 wide, so an offset of 0.12 becomes 0.02 and shows the same
    // picture.
    setTOffset(std::fmod(tOffsetX() + dt() * vx_, period), std::fmod(tOffsetY() + dt() * vy_, period));
}

void Wall3DEffect::draw() {
    loadAttribs();
    const float x = 5 * maxX(), y = 5 * maxY();
    const float wall[12] = {-x, -y, 0.5f, -x, y, 0.5f, x, -y, 0.5f, x, y, 0.5f};
    const float tcoords[8] = {0, 0, 0, 1, 1, 0, 1, 1};
    setPositions(wall, 3);
    setTcoords(tcoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    update();
}

void Wall3DEffect::tapAtPoint(platform::Point point) {
    setTOffset(point.x / -5, point.y / -5);
    vx_ = vy_ = 0;
}

void Wall3DEffect::dragDoneWithDx(float dx, float dy) {
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    vx_ = dx / -5;
    vy_ = dy / -5;
}

void Wall3DEffect::rotateBy(float, float zoom) {
    if (!std::isfinite(zoom)) return;
    // A zoom of 0 changes nothing and 0.69 halves the copies, from 20 to 10; the lower limit also
    // keeps 1 / zoom_ finite.
    zoom_ = std::clamp(zoom_ * std::exp(-zoom), minZoom, maxZoom);
}
