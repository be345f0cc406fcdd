/*
 * Moves, sizes and draws an overlay picture on behalf of an effect. tapAtPoint decides whether a
 * drag counts, dragToPoint and pinch change the placement, and draw turns it into a rectangle.
 */
#include "effects/shape/faces/OverlayPlacement.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/effect/StandardEffect.h"
#include "engine/layers/BackgroundDrawing.h"
#include "engine/render/Shader.h"

void OverlayPlacement::dragToPoint(platform::Point p, float maxX) {
    if (!dragging) return;
    // With maxX 1, zoom 0.5 allows centres from -0.5 to 0.5. A zoom above maxX crosses the limits,
    // which std::clamp does not permit.
    const float low = zoom - maxX, high = maxX - zoom;
    // Wider than the view: it stays at the one position that keeps its left edge in.
    center = {low > high ? high : std::clamp(p.x, low, high), p.y};
}

void OverlayPlacement::pinch(float amount, float smallest, float largest) {
    // Through the exponential, opposite amounts cancel out; a result that overflows or is NaN
    // leaves zoom as it was.
    const float z = zoom * std::exp(amount);
    if (std::isfinite(z)) zoom = std::clamp(z, smallest, largest);
}

void OverlayPlacement::draw(StandardEffect& effect, unsigned texture, float f) const {
    if (!effect.shader()) return;
    Shader& program = *effect.shader();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1i(program.uniformWithNameQuiet("s_texture"), 1);
    bindPictureTexture(1, texture);
    const Mat3 identity = mat3Identity();
    glUniformMatrix3fv(program.uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, identity.data());
    const float cx = center.x, cy = center.y;
    const float corners[8] = {cx - zoom, cy + f, cx - zoom, cy - f, cx + zoom, cy + f, cx + zoom, cy - f};
    const float tcoords[8] = {0, 0, 0, 1, 1, 0, 1, 1};
    effect.drawArrays(GL_TRIANGLE_STRIP, corners, tcoords, 4);
}
