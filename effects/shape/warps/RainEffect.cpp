/*
 * Keeps the drops in a ring buffer and turns them into shader uniforms. currentWave_ is the slot
 * to fill next, so the one before it holds the newest drop; rain and touch both fill slots through
 * dropAt, which advances it. loadAttribs runs rain before it works out the phases, so a drop that
 * is due appears in the same frame.
 */
#include "effects/shape/warps/RainEffect.h"

#include <GLES2/gl2.h>

#include <numbers>

#include "effects/time/StateLine.h"
#include "engine/effect/OnePassLook.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(RainEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

void RainEffect::createShader() { setShader(Shader::shaderWithVertexName("SimpleTextureWithPosition", "Rain")); }

void RainEffect::setup() {
    StandardEffect::setup();
    start_.fill(neverStarted);
    center_.fill(0);
    currentWave_ = 0;
    waveCount_ = slotsInUse;
    raining_ = true;
}

void RainEffect::rain() {
    const int previous = positiveModulo(currentWave_ - 1, waveCount_);
    // The slot to fill must have run out, and the newest drop must be 2.34375 / 4 ≈ 0.586 s old,
    // which spaces the drops evenly. After setup both tests pass at once because of neverStarted.
    if (t() - start_[currentWave_] < ringLife) return;
    if (t() - start_[previous] < ringLife / static_cast<float>(waveCount_)) return;
    dropAt({2 * randomFloat() - 1, 2 * randomFloat() - 1});
}

void RainEffect::dropAt(platform::Point point) {
    center_[2 * currentWave_] = point.x;
    center_[2 * currentWave_ + 1] = point.y;
    start_[currentWave_] = t();
    currentWave_ = (currentWave_ + 1) % waveCount_;
}

float RainEffect::phaseOf(int slot) const { return (t() - start_[slot]) * 16 - std::numbers::pi_v<float> / 2; }

void RainEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    if (raining_) rain();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    std::array<float, slotCount> phases;
    // Covers the slot outside the rotation too, whose start stays at neverStarted.
    for (int k = 0; k < slotCount; ++k) phases[k] = phaseOf(k);
    glUniform2fv(program->uniformWithNameQuiet("center"), slotCount, center_.data());
    glUniform1fv(program->uniformWithNameQuiet("phase"), slotCount, phases.data());
    loadScreenToTextureMatrix();
}

// There is no age test here, so a quick fifth touch replaces a ring that is still spreading.
void RainEffect::touch(const platform::Touch& /*touch*/, platform::Point point) {
    raining_ = false;
    dropAt(point);
}

std::string RainEffect::stateDescription() const {
    const platform::Point last = center(positiveModulo(currentWave_ - 1, waveCount_));
    return stateLine({{"raining", raining_ ? 1 : 0}, {"next", currentWave_}, {"lastX", last.x}, {"lastY", last.y}});
}
