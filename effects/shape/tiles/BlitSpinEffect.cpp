/*
 * Advances the turn once per loadAttribs and hands the shader the grid, the quadrants' travel and
 * two matrices. The schedule supplies timing and grid, while rotation_ counts the finished quarter
 * turns, so both must restart together in setup.
 */
#include "effects/shape/tiles/BlitSpinEffect.h"

#include <GLES2/gl2.h>

#include <string>

#include "effects/time/TimeEffectGL.h"
#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(BlitSpinEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

void BlitSpinEffect::setup() {
    StandardEffect::setup();
    schedule_.restart();
    rotation_ = 0;
}

void BlitSpinEffect::createShader() { setShader(Shader::shaderWithName("BlitSpin")); }

// The shared quarter-turn matrices turn the other way round.
Mat3 BlitSpinEffect::turn(int quarterTurns) { return quarterTurnMatrix(-quarterTurns); }

void BlitSpinEffect::step(float dt, float width) {
    // While stopped, advance is not called, so the timer stands still and a second tap resumes
    // mid-level.
    if (stopped_ || !schedule_.advance(dt)) return;
    // Cells narrower than three points: the turn is done.
    if (width / 3 < static_cast<float>(schedule_.grid())) {
        // advance has already doubled the grid here. At 320 points the limit is 106.7, so the
        // level with 64 cells is the last and 128 starts over.
        schedule_.restart();
        rotation_ = (rotation_ + 1) % 4;
    }
}

void BlitSpinEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    step(dt(), size().width);
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    const auto grid = static_cast<float>(schedule_.grid());
    glUniform2f(program->uniformWithNameQuiet("grid"), grid, grid);
    // flip is one quarter turn ahead of plain, so when rotation_ steps on, the new plain matrix
    // equals the old flip one.
    const Mat3 plain = turn(rotation_), flip = turn(rotation_ + 1);
    glUniformMatrix3fv(program->uniformWithNameQuiet("plainMatrix"), 1, GL_FALSE, plain.data());
    glUniformMatrix3fv(program->uniformWithNameQuiet("flipMatrix"), 1, GL_FALSE, flip.data());
    setUniform(*program, "moveMin", schedule_.moveMin());
    setUniform(*program, "moveMax", schedule_.moveMax());
    setUniform(*program, "moveType", 0);
}

std::string BlitSpinEffect::stateDescription() const {
    return "grid=" + std::to_string(schedule_.grid()) + " rotation=" + std::to_string(rotation_) +
           " stopped=" + (stopped_ ? "1" : "0");
}
