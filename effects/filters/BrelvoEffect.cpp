#include "effects/filters/BrelvoEffect.h"

#include <GLES2/gl2.h>

#include "effects/filters/LatestInstance.h"
#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(BrelvoEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

namespace {
LatestInstance<BrelvoEffect> latest;
}

std::shared_ptr<BrelvoEffect> BrelvoEffect::sharedBrelvoEffect() { return latest.get(); }

void BrelvoEffect::createShader() { setShader(Shader::shaderWithVertexName("SimpleTexture", "Brelvo")); }

void BrelvoEffect::setup() {
    StandardEffect::setup();
    latest.record(*this);
}

void BrelvoEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    needsAverage();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    // Dividing by a black frame's mean of 0 would give infinity, and 0 times that NaN, which no tone
    // test accepts; the poster would turn cream instead of the darkest tone.
    const float measured = textureAverage();
    const float average = measured >= leastAverage ? measured : leastAverage;
    glUniform1f(program->uniformWithNameQuiet("adjust"), 0.15f / average);
    const float scale = stableScaleFactor() > 0 ? stableScaleFactor() : 1;
    glUniform1f(program->uniformWithNameQuiet("lineScale"), 1 / scale);
}
