/*
 * Feeds touches to two receivers, first the picture stream and then the base class's turning, and
 * draws the strips a scene is made of.
 */
#include "effects/shape/objects/StreamSceneEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "engine/render/Shader.h"

VANTOR_REGISTER_ABSTRACT_CLASS(StreamSceneEffect, Rotating3DEffect);

void StreamSceneEffect::createShader() { setShader(Shader::shaderWithName("RepeatedTexture")); }

void StreamSceneEffect::tapAtPoint(platform::Point point) {
    stream_.touch(point);
    Rotating3DEffect::tapAtPoint(point);
}

void StreamSceneEffect::dragToPoint(platform::Point point) {
    stream_.touch(point);
    Rotating3DEffect::dragToPoint(point);
}

void StreamSceneEffect::dragDoneWithDx(float dx, float dy) {
    // A NaN or infinite speed never reaches the stream; the base class is still told that the drag
    // has ended.
    if (std::isfinite(dy)) stream_.flick(dy);
    Rotating3DEffect::dragDoneWithDx(dx, dy);
}

void StreamSceneEffect::drawStrip(const RingStrip& strip) {
    setPositions(strip.positions.data(), 3);
    setTcoords(strip.tcoords.data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, strip.count());
}
