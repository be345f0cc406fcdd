/*
 * Draws one round lens after StandardEffect::draw(), rebuilding its fan each frame from the centre
 * and size that taps and pinches set.
 */
#include "effects/shape/warps/MagnifyEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/effect/PictureCoordinates.h"

VANTOR_REGISTER_CLASS(MagnifyEffect, PlainEffect);

Lens MagnifyEffect::lensAt(platform::Point centre, float magsize, float maxX, float maxY) {
    // The picture is 2 maxX wide, so a disc of radius 0.4 magsize has the radius 0.4 magsize / (2
    // maxX) = 0.2 magsize / maxX in picture coordinates.
    return {centre, magsize, magsize, pictureCoordinateOf(centre, maxX, maxY), 0.2f * magsize / maxX,
            0.2f * magsize / maxY};
}

void MagnifyEffect::setup() {
    PlainEffect::setup();
    center_ = {0, 0};
    magsize_ = 0.5f;
}

void MagnifyEffect::draw() {
    StandardEffect::draw();
    if (!shader()) return;
    LensFan fan;
    buildLensFan(fan, lensAt(center_, magsize_, maxX(), maxY()), segments);
    fan.draw(*this, GL_TRIANGLE_FAN);
}

void MagnifyEffect::rotateBy(float /*rotation*/, float zoom) { magsize_ = std::clamp(magsize_ + zoom / 2, 0.01f, 1.0f); }
