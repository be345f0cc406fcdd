/*
 * Times the shakes on the effect's clock and passes the waves' strength to the shader each frame.
 * A tap resets only the start time, so the wait for the next automatic shake counts from the tap.
 */
#include "effects/shape/warps/MythbustersEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <numbers>

#include "engine/effect/OnePassLook.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(MythbustersEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

float MythbustersEffect::shakeAmplitude(float d) {
    if (d < 0 || d > shakeLength) return 0;
    // 4π d reaches π at d = 0.25, so a shake is one half wave: 0 at its start, 0.1 at 0.125 s and
    // 0 again at its end.
    return 0.1f * std::sin(4 * std::numbers::pi_v<float> * d);
}

void MythbustersEffect::createShader() { setShader(Shader::shaderWithVertexName("GlassTile", "Wavy")); }

void MythbustersEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    if (t() > timer_ + delay_) {
        timer_ = t();
        // The wait counts from the shake's start, so it includes the shake's own length.
        delay_ = shakeLength + 2 * randomFloat();
    }
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    glUniform1f(program->uniformWithNameQuiet("phase"), 0);
    glUniform1f(program->uniformWithNameQuiet("waveMult"), shakeAmplitude(t() - timer_));
    glUniform1f(program->uniformWithNameQuiet("waveMult2"), 40);
    glUniform2f(program->uniformWithNameQuiet("waveDir1"), 1, 1);
    glUniform2f(program->uniformWithNameQuiet("waveDir2"), -1, 1);
}
