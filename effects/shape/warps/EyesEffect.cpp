/*
 * Draws two mirrored 5 by 5 blocks of lenses after the base class has drawn. One fan buffer is
 * refilled and drawn for each lens, whose place follows from the centre and size that taps and
 * pinches change.
 */
#include "effects/shape/warps/EyesEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "engine/effect/PictureCoordinates.h"

VANTOR_REGISTER_CLASS(EyesEffect, StandardEffect);

namespace {

// A lens is this much less high than wide.
constexpr float lensHeight = 0.7f;

} // namespace

Lens EyesEffect::lens(int side, int i, int k, platform::Point centre, float m, float maxX, float maxY) {
    const float s = static_cast<float>(side);
    // Steps of 2m across and 1.4m up equal the lens's full width and height, so neighbours touch.
    // With centre.x = 0.3, m = 0.2 and i = 1, the lenses sit at x = 0.7 and -0.7.
    const platform::Point at{(centre.x + 2 * m * static_cast<float>(i)) * s,
                             centre.y + 1.4f * m * static_cast<float>(k)};
    // Leaves out i and k, which is why a whole block repeats one patch.
    const platform::Point shown = pictureCoordinateOf({s * centre.x, centre.y}, maxX, maxY);
    return {at, m, lensHeight * m, shown, m / (2 * maxX), lensHeight * m / (2 * maxY)};
}

void EyesEffect::setup() {
    StandardEffect::setup();
    center_ = {0.3f, 0};
    magsizex_ = 0.2f;
}

void EyesEffect::draw() {
    StandardEffect::draw();
    if (!shader()) return;
    LensFan fan;
    for (int side : {-1, 1})
        for (int i = 0; i < lensesPerSide; ++i)
            for (int k = 0; k < lensesPerSide; ++k) {
                buildLensFan(fan, lens(side, i, k, center_, magsizex_, maxX(), maxY()), segments);
                fan.draw(*this, GL_TRIANGLE_FAN);
            }
}

void EyesEffect::rotateBy(float /*rotation*/, float zoom) {
    magsizex_ = std::clamp(magsizex_ + zoom / 2, 0.01f, 1.0f);
}
