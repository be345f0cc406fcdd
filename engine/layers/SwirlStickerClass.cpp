/*
 * Draws a disc of concentric triangle-strip rings whose positions stay put while the places they
 * sample are turned about the centre. drawWithWidth sizes the disc, picks a mesh density, then
 * refills one pair of vertex arrays for each ring and draws it. It disables the attributes at the
 * end without loading them itself, so the caller loads them before each call.
 */
#include "engine/layers/SwirlStickerClass.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/effect/EffectEnvironment.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(SwirlStickerClass, OverlayStickerClass);

namespace {

struct RingCount {
    int rings;
    int segments;
};

// Small windows need few rings; large ones on a big screen twice as many.
RingCount ringCountForHalfWidth(float halfWidth) {
    // A half width of 0.2 gives 5 rings of 15 segments, 0.5 gives 40 of 100, and 1.2 gives 80 of
    // 100 unless on a phone.
    if (halfWidth <= 0.2f) return {5, 15};
    const bool large = halfWidth > 1 && !EffectEnvironment::current()->isPhone();
    return {large ? 80 : 40, 100};
}

} // namespace

void SwirlStickerClass::drawWithWidth(float width, float /*height*/, float t, const Mat3& baseMatrix) {
    const auto program = shader();
    const float x = width / 2 * widthFactorAt(t);
    // Written as !(x > 0) so that NaN is refused along with zero and negatives; put divides by x.
    if (!program || !(x > 0) || !std::isfinite(x)) return;
    const RingCount count = ringCountForHalfWidth(x);
    // Each segment boundary has an outer and an inner vertex, and the first boundary comes again
    // at the end to close the ring: 100 segments give 202 vertices.
    const auto vertexCount = static_cast<std::size_t>(2 * (count.segments + 1));
    std::vector<float> positions(2 * vertexCount), tcoords(2 * vertexCount);
    auto put = [&](std::size_t vertex, float radius, float angle) {
        // Zero at the rim, 3.6 x 0.83 = 2.988 radians at the centre, and 1.494 halfway between.
        const float twist = (x - radius) * 3.6f / x * 0.83f;
        positions[2 * vertex] = radius * std::cos(angle);
        positions[2 * vertex + 1] = radius * std::sin(angle);
        const Vec3 sampled = mat3MultiplyVec3(
            baseMatrix, shownPlace(radius * std::cos(angle + twist), radius * std::sin(angle + twist)));
        tcoords[2 * vertex] = sampled[0];
        tcoords[2 * vertex + 1] = sampled[1];
    };
    // Set once, before the arrays are filled: the loop rewrites the same storage and each
    // glDrawArrays reads it anew, so the vectors must not be resized in between.
    setPositions(positions.data());
    setTcoords(tcoords.data());
    beginBlending();
    for (int ring = 0; ring < count.rings; ++ring) {
        const float outer = x * static_cast<float>(ring + 1) / static_cast<float>(count.rings);
        const float inner = x * static_cast<float>(ring) / static_cast<float>(count.rings);
        for (int segment = 0; segment <= count.segments; ++segment) {
            const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(segment) /
                                static_cast<float>(count.segments);
            put(2 * static_cast<std::size_t>(segment), outer, angle);
            put(2 * static_cast<std::size_t>(segment) + 1, inner, angle);
        }
        glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(vertexCount));
    }
    endBlending();
    disableAttribs();
}
