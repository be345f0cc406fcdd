#include "effects/shape/objects/ColumnEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/shape/objects/RingStrips.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(ColumnEffect, Rotating3DEffect);

void ColumnEffect::createShader() { setShader(Shader::shaderWithName("RepeatedTexture")); }

void ColumnEffect::setup() {
    Rotating3DEffect::setup();
    stream_.setSpeed(0.5f);
}

void ColumnEffect::drawStrip(const RingStrip& strip) {
    setPositions(strip.positions.data(), 3);
    setTcoords(strip.tcoords.data());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, strip.count());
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
    const float uStep = m / static_cast<float>(detail.segments);
    const float k = static_cast<float>(detail.rings);
    for (int i = 0; i < detail.rings; ++i) {
        const float r0 = 1 + 5 * static_cast<float>(i) / k, r1 = 1 + 5 * static_cast<float>(i + 1) / k;
        const float s0 = static_cast<float>(i) / k, s1 = static_cast<float>(i + 1) / k;
        strips_.push_back(annulusRing(detail.segments, h, r0, r1, 0.5f, uStep, -1 + g * s0, -1 + g * s1));
        strips_.push_back(annulusRing(detail.segments, -h, r0, r1, 0.5f, uStep, 1 - g * s0, 1 - g * s1));
    }
    strips_.push_back(cylinderStrip(detail.segments, 1, -h, h, 0.5f, uStep, -1, 1));
    return strips_;
}

void ColumnEffect::draw() {
    setTOffset(tOffsetX(), stream_.advance(dt()));
    loadAttribs();
    enableDepthTest();
    for (const RingStrip& strip : sceneStrips(StreamMeshDetail::forFullScreen(fullScreen()), portrait()))
        drawStrip(strip);
    glDisable(GL_DEPTH_TEST);
    update();
}

void ColumnEffect::tapAtPoint(platform::Point point) {
    stream_.touch(point);
    Rotating3DEffect::tapAtPoint(point);
}

void ColumnEffect::dragToPoint(platform::Point point) {
    stream_.touch(point);
    Rotating3DEffect::dragToPoint(point);
}

void ColumnEffect::dragDoneWithDx(float dx, float dy) {
    if (std::isfinite(dy)) stream_.flick(dy);
    Rotating3DEffect::dragDoneWithDx(dx, dy);
}
