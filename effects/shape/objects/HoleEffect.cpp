/*
 * Draws a floor with a hole from cached strips, and ten balls moving about it. setup gives each
 * ball its first place; draw advances the stream, then lets stepBalls move the balls and call
 * placeBall for those that leave the scene. Strips are drawn before balls, because the texture
 * matrix is set to the identity between them. Without a shader the frame ends before anything
 * advances.
 */
#include "effects/shape/objects/HoleEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <numbers>

#include "effects/shape/objects/RingStrips.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(HoleEffect, StreamSceneEffect)
    .classOperation(multiEffectListOperationName, MultiEffectListOperation(&HoleEffect::multiEffectList));

namespace {

constexpr float pi = std::numbers::pi_v<float>;

} // namespace

EffectList HoleEffect::multiEffectList(const std::string&) {
    return {std::make_shared<HoleEffect>(0), std::make_shared<HoleEffect>(1)};
}

void HoleEffect::setup() {
    StreamSceneEffect::setup();
    // Both constructors start from -0.5 or its default; the variation's direction is settled here.
    setStreamSpeed(variation_ == 1 ? 0.5f : -0.5f);
    for (HBall& ball : balls_) placeBall(ball);
}

void HoleEffect::loadMvpMatrix() {
    const float aspect = maxY() > 0 ? maxX() / maxY() : 1;
    Mat4 m = mat4MakePerspective(fieldOfView, aspect, 1, 10);
    m = mat4Translate(m, 0, 0, maxX() > maxY() ? -3.5f : -4.5f);
    // Looking down onto the floor.
    m = mat4RotateX(m, pi / 8);
    // Multiplied in last, the scene's own rotation acts on it first, so the 22.5 degree tilt stays
    // with the viewer.
    m = mat4Multiply(m, rotationMatrix());
    flipYMatrix(m);
    setMvpMatrix(m);
}

void HoleEffect::placeBall(HBall& ball) const {
    RandomGeneratorLock lock;
    const float b = 2 * pi * randomFloat();
    const float s = 0.3f + 0.5f * randomFloat();
    if (variation_ == 0) {
        // Drops onto the floor three units out and rolls towards the hole.
        ball.pos = {3 * std::cos(b), 1, 3 * std::sin(b)};
        ball.vel = {-s * std::cos(b), 0, -s * std::sin(b)};
    } else {
        ball.pos = {0, -2, 0};
        // An upward speed of 1.5 under gravity 0.5 climbs about 1.5 * 1.5 / (2 * 0.5) = 2.25, from
        // -2 to 0.25, above the floor at -0.5.
        ball.vel = {s * std::cos(b), 1.5f + randomFloat(), s * std::sin(b)};
    }
    ball.r = 0.3f;
    ball.matx = mat4MakeYRotation(pi / 2 - b);
}

const std::vector<RingStrip>& HoleEffect::sceneStrips(const StreamMeshDetail& detail, float repeats) {
    if (!strips_.empty() && detail.segments == stripsDetail_.segments && detail.rings == stripsDetail_.rings &&
        repeats == stripsRepeats_)
        return strips_;
    strips_.clear();
    stripsDetail_ = detail;
    stripsRepeats_ = repeats;
    const float uStep = repeats / static_cast<float>(detail.segments);
    const float k = static_cast<float>(detail.rings);
    for (int i = 0; i < detail.rings; ++i) {
        const float fi = static_cast<float>(i);
        // The floor starts at 0 on the rim, where the wall ends at 0, so the picture passes over
        // the edge unbroken.
        strips_.push_back(annulusRing(detail.segments, HoleGeometry::floorY, 1 + 5 * fi / k, 1 + 5 * (fi + 1) / k, 0.5f,
                                      uStep, 2 * fi / k, 2 * (fi + 1) / k));
    }
    strips_.push_back(
        cylinderStrip(detail.segments, 1, HoleGeometry::bottom, HoleGeometry::floorY, 0.5f, uStep, -10, 0));
    return strips_;
}

void HoleEffect::draw() {
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    advanceStream();
    // Each pass uses the full dt, so the balls run five times as fast as the frame's clock: a dt
    // of 0.02 moves them by 0.1.
    for (int pass = 0; pass < passes; ++pass)
        stepBalls(balls_, dt(), [this](HBall& ball) { placeBall(ball); });
    enableDepthTest();
    clearDepthBuffer();
    loadAttribs();
    const float repeats = size().width < size().height ? 8.0f : 6.0f;
    for (const RingStrip& strip : sceneStrips(StreamMeshDetail::forFullScreen(fullScreen()), repeats)) drawStrip(strip);
    // The balls do not stream.
    const Mat3 identity = mat3Identity();
    glUniformMatrix3fv(program->uniformWithNameQuiet("textureEffectMatrix"), 1, GL_FALSE, identity.data());
    for (const HBall& ball : balls_) drawSphereAt(ball.pos, ball.matx, ball.r);
    glDisable(GL_DEPTH_TEST);
    update();
}

void HoleEffect::countEffects() {
    if (variation_ == 0) {
        Rotating3DEffect::countEffects();
        return;
    }
    // Variation 1 bypasses the base's count: it takes the counter as it stands and sets its letter
    // itself.
    setEffectNumber(effectCounter());
    setEffectLetter('a');
}
