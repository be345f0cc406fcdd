/*
 * Keeps a fixed set of bubbles, draws them as blended discs and moves them up after each frame. A
 * popped bubble is not removed: the tap sends it far above the view, and the next rise treats it
 * like one that left the top. lock_ guards the array and the pop count. It is not recursive, so
 * code that holds it uses bubbles_ directly and must not call bubbles() or rise.
 */
#include "effects/shape/space/BubblesEffect.h"

#include <GLES2/gl2.h>

#include <charconv>
#include <cmath>

#include "effects/shape/space/SoftDisc.h"
#include "effects/shape/space/SpaceProjection.h"
#include "effects/time/StateLine.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(BubblesEffect, StandardEffect);

void BubblesEffect::createShader() { setShader(Shader::shaderWithName("MosaicZoomPlain")); }

void BubblesEffect::setup() {
    StandardEffect::setup();
    std::lock_guard guard(lock_);
    popCount_ = 0;
    for (int i = 0; i < bubbleCount; ++i) {
        Bubble& b = bubbles_[std::size_t(i)];
        // Depths fall with the index: 60, 53 and 46 for the first three, then 12.8 down to 6.4.
        // rise never changes z, so drawing in index order goes from far to near, and bubbleAt
        // relies on the same order.
        const float z = i <= 2 ? 60.0f - 7.0f * static_cast<float>(i) : 10.0f - 0.4f * static_cast<float>(i - 10);
        b.pos = {(randomFloat() - 0.5f) * (0.5f * z + 2), (randomFloat() - 0.5f) * 0.5f * z, z};
        b.speed = 2 * randomFloat() + 1;
        b.texture = randomNext();
    }
}

void BubblesEffect::loadMvpMatrix() {
    Mat4 m = spacePerspective(maxX(), maxY(), 100, 0);
    flipYMatrix(m);
    setMvpMatrix(m);
}

void BubblesEffect::rise(float dt, float maxX) {
    std::lock_guard guard(lock_);
    for (Bubble& b : bubbles_) {
        b.pos[1] += dt * 0.5f * b.speed;
        const float z = b.pos[2];
        // The radius is 1, so the bubble's lower edge must pass the limit first. At z = 10 it
        // leaves above y = 6 and restarts at -6 less a random amount. popped is beyond the limit
        // at every depth given in setup, the largest being 30.
        if (b.pos[1] - 1 > 0.5f * z) {
            b.pos[1] = -0.5f * z - 1 - randomFloat();
            b.pos[0] = (randomFloat() - 0.5f) * maxX * (0.5f * z + 2);
            b.speed = 2 * randomFloat() + 1;
            b.texture = randomNext();
        }
    }
}

int BubblesEffect::bubbleAt(const std::array<Bubble, bubbleCount>& bubbles, platform::Point point, float maxX,
                            float maxY) {
    // Must be the projection that loadMvpMatrix and shownAt use, or taps would miss the bubbles as
    // drawn.
    const Mat4 projection = spacePerspective(maxX, maxY, 100, 0);
    const float m0 = projection[0], m5 = projection[5];
    // Runs backwards because the last bubbles are the nearest; bubbles passed to setBubbles need
    // the same order for this to hold.
    for (int i = bubbleCount - 1; i >= 0; --i) {
        const Bubble& b = bubbles[std::size_t(i)];
        const float z = b.pos[2];
        const float x = point.x * z / (m0 * maxX), y = point.y * z / (m5 * maxY);
        // Tests the square around the disc, so a tap just outside the round edge near a corner
        // still hits.
        if (std::abs(x - b.pos[0]) <= 1 && std::abs(y - b.pos[1]) <= 1) return i;
    }
    return -1;
}

platform::Point BubblesEffect::shownAt(const Bubble& bubble, float maxX, float maxY) {
    const Mat4 projection = spacePerspective(maxX, maxY, 100, 0);
    const float z = bubble.pos[2];
    return {bubble.pos[0] * projection[0] * maxX / z, bubble.pos[1] * projection[5] * maxY / z};
}

void BubblesEffect::tapAtPoint(platform::Point point) {
    std::lock_guard guard(lock_);
    const int hit = bubbleAt(bubbles_, point, maxX(), maxY());
    if (hit < 0) return;
    bubbles_[std::size_t(hit)].pos[1] = popped;
    ++popCount_;
}

namespace {

void appendNumber(std::string& line, float value) {
    char buffer[32];
    // to_chars ignores the locale, so the decimal point stays a dot and can't be confused with the
    // commas between the values.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4);
    line.append(buffer, written.ptr);
}

} // namespace

std::string BubblesEffect::stateDescription() const {
    std::lock_guard guard(lock_);
    const float mx = maxX(), my = maxY();
    std::string line = stateLine({{"popped", popCount_}});
    // Written as negations so that NaN extents stop here too, before the divisions below.
    if (!(mx > 0) || !(my > 0)) return line;
    for (int i = 0; i < bubbleCount; ++i) {
        const platform::Point shown = shownAt(bubbles_[std::size_t(i)], mx, my);
        // Maps -mx to 0 and mx to 1 across; down is flipped, so my gives 0 and -my gives 1.
        const float across = (shown.x / mx + 1) / 2, down = (1 - shown.y / my) / 2;
        if (across < 0 || across > 1 || down < 0 || down > 1) continue;
        line += " b" + std::to_string(i) + '=';
        appendNumber(line, across);
        line += ',';
        appendNumber(line, down);
        // The disc's radius on the screen, in the same unit as the height.
        line += ',';
        // A bubble of radius 1 has its top at y = 1 when centred on the axis; projecting that
        // point at the same depth gives the radius.
        appendNumber(line, shownAt({{0, 1, bubbles_[std::size_t(i)].pos[2]}}, mx, my).y / (2 * my));
    }
    return line;
}

std::array<BubblesEffect::Bubble, BubblesEffect::bubbleCount> BubblesEffect::bubbles() const {
    std::lock_guard guard(lock_);
    return bubbles_;
}

void BubblesEffect::setBubbles(const std::array<Bubble, bubbleCount>& bubbles) {
    std::lock_guard guard(lock_);
    bubbles_ = bubbles;
}

void BubblesEffect::draw() {
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    loadAttribs();
    float positions[3 * SoftDisc::vertexCount], tcoords[2 * SoftDisc::vertexCount];
    // Loops over a copy, so a tap on the main thread does not wait for the GL calls.
    for (const Bubble& b : bubbles()) {
        float window[8];
        selectTextureForShader(program.get(), b.texture, window, 1);
        const float p = window[0], q = window[1];
        // pos[2] is a positive distance, while the view looks along negative z.
        SoftDisc::fan(b.pos[0], b.pos[1], -b.pos[2], 3, 1, 0.5f, 0.5f, -(p - 0.5f), q - 0.5f, positions, tcoords);
        setPositions(positions, 3);
        setTcoords(tcoords);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        SoftDisc::beginAlphas(*program);
        glDrawArrays(GL_TRIANGLE_FAN, 0, SoftDisc::vertexCount);
        SoftDisc::endAlphas(*program);
        glDisable(GL_BLEND);
    }
    rise(dt(), maxX());
    glDisable(GL_DEPTH_TEST);
}
