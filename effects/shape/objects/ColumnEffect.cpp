/*
 * Draws a ceiling, a floor and the column between them from cached strips. Each frame advances the
 * stream first, then fetches the strips for the present detail and orientation and draws them
 * under depth testing.
 */
#include "effects/shape/objects/ColumnEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/shape/objects/RingStrips.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(ColumnEffect, StreamSceneEffect);

void ColumnEffect::setup() {
    StreamSceneEffect::setup();
    setStreamSpeed(0.5f);
}

const std::vector<RingStrip>& ColumnEffect::sceneStrips(const StreamMeshDetail& detail, bool tall) {
    if (!strips_.empty() && detail.segments == stripsDetail_.segments && detail.rings == stripsDetail_.rings &&
        tall == stripsTall_)
        return strips_;
    strips_.clear();
    stripsDetail_ = detail;
    stripsTall_ = tall;
    const float h = tall ? 1 : 0.6666667f;
    const float g = 2 / (h * h);
    // Repeats around; the sign reverses the direction.
    const float m = tall ? -8.0f : -6.0f;
    // A whole number of repeats, 8 or 6, closes the picture where the circle meets itself.
    const float uStep = m / static_cast<float>(detail.segments);
    const float k = static_cast<float>(detail.rings);
    for (int i = 0; i < detail.rings; ++i) {
        const float r0 = 1 + 5 * static_cast<float>(i) / k, r1 = 1 + 5 * static_cast<float>(i + 1) / k;
        const float s0 = static_cast<float>(i) / k, s1 = static_cast<float>(i + 1) / k;
        // The inner rims start at -1 and 1, the values at the column's ends. These lie whole
        // repeats apart, so the picture runs on across each rim. With 5 rings, ring 0 spans radius
        // 1 to 2.
        strips_.push_back(annulusRing(detail.segments, h, r0, r1, 0.5f, uStep, -1 + g * s0, -1 + g * s1));
        strips_.push_back(annulusRing(detail.segments, -h, r0, r1, 0.5f, uStep, 1 - g * s0, 1 - g * s1));
    }
    strips_.push_back(cylinderStrip(detail.segments, 1, -h, h, 0.5f, uStep, -1, 1));
    return strips_;
}

void ColumnEffect::draw() {
    advanceStream();
    loadAttribs();
    enableDepthTest();
    for (const RingStrip& strip : sceneStrips(StreamMeshDetail::forFullScreen(fullScreen()), portrait()))
        drawStrip(strip);
    glDisable(GL_DEPTH_TEST);
    update();
}

