/*
 * Drives a wave shader with a running phase. Each loadAttribs() moves the phase on by the speed
 * and uploads it with the variant's amplitude, frequency and directions. A tap sets the phase from
 * the finger's place and stops it, and the end of the drag turns the flick into a new speed.
 */
#include "effects/shape/warps/WavyEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <numbers>

#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(WavyEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return WavyEffect::multiEffectList(); }))
    .classOperation(onePassLookOperationName, true);

namespace {

constexpr float twoPi = 2 * std::numbers::pi_v<float>;

void uniformDirection(Shader& shader, const char* name, int direction) {
    // Direction 0 becomes (1, 0) and direction 1 becomes (0, 1).
    glUniform2f(shader.uniformWithNameQuiet(name), direction == 0 ? 1.0f : 0.0f, direction == 1 ? 1.0f : 0.0f);
}

} // namespace

WavyEffect::WavyEffect(float waveMult1, float waveMult2, int waveDir1, int waveDir2)
    : waveMult1_(waveMult1), waveMult2_(waveMult2), waveDir1_(waveDir1), waveDir2_(waveDir2) {}

EffectList WavyEffect::multiEffectList() {
    struct Variant {
        int dir1, dir2;
        float mult1, mult2;
    };
    static constexpr Variant variants[] = {
        {1, 0, 0.05f, 80}, {0, 0, 0.05f, 80}, {1, 1, 0.05f, 80}, {1, 1, 0.05f, 10}, {0, 0, 0.05f, 10},
        {0, 1, 0.05f, 10}, {1, 0, 0.05f, 10}, {1, 0, 0.1f, 20},  {1, 0, 0.25f, 10}, {0, 1, 0.01f, 80},
        {1, 0, 0.01f, 80}, {1, 1, 0.02f, 200}, {0, 1, 0.02f, 200}, {1, 0, 0.02f, 200},
    };
    EffectList list;
    for (const Variant& v : variants) list.push_back(std::make_shared<WavyEffect>(v.mult1, v.mult2, v.dir1, v.dir2));
    return list;
}

void WavyEffect::createShader() { setShader(Shader::shaderWithVertexName("GlassTile", "Wavy")); }

void WavyEffect::setup() {
    StandardEffect::setup();
    waveVel_ = startSpeed;
}

void WavyEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    // The remainder keeps the phase small, so a long run loses no float precision: 6.2 + 2 × 0.1 =
    // 6.4 becomes about 0.117. It keeps its sign, so a wave running backwards stays between -2π
    // and 0.
    wavePos_ = std::fmod(wavePos_ + waveVel_ * dt(), twoPi);
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    glUniform1f(program->uniformWithNameQuiet("phase"), wavePos_);
    glUniform1f(program->uniformWithNameQuiet("waveMult"), waveMult1_ / maxX());
    glUniform1f(program->uniformWithNameQuiet("waveMult2"), waveMult2_);
    uniformDirection(*program, "waveDir1", waveDir1_);
    uniformDirection(*program, "waveDir2", waveDir2_);
}

void WavyEffect::tapAtPoint(platform::Point point) {
    // A coordinate of 0.25 gives a phase of -π. The flick uses the same factor for the speed, so
    // phase and speed are in step with the finger's units.
    wavePos_ = -2 * twoPi * alongWaves(point.x, point.y);
    waveVel_ = 0;
    // Lets the next dragDoneWithDx set a speed; without a tap before it, a flick is ignored.
    dragging_ = true;
}

void WavyEffect::dragDoneWithDx(float dx, float dy) {
    // A flick measured over no time has no speed to run at.
    if (dragging_ && std::isfinite(dx) && std::isfinite(dy)) waveVel_ = -2 * twoPi * alongWaves(dx, dy);
    dragging_ = false;
}
