/*
 * Passes the HueSelect shader a hue that advances with time, while a tap toggles whether it moves.
 */
#include "effects/filters/HueSelectEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(HueSelectEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

void HueSelectEffect::createShader() { setShader(Shader::shaderWithVertexName("SimpleTexture", "HueSelect")); }

void HueSelectEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    // Two sextants a second, wrapped at 6: from 5.9, a step of 0.1 seconds gives 6.1, which
    // becomes 0.1.
    if (!stopped_) hue_ = std::fmod(hue_ + 2 * dt(), 6.0f);
    if (const std::shared_ptr<Shader>& program = shader()) glUniform1f(program->uniformWithNameQuiet("hue"), hue_);
}

void HueSelectEffect::tapAtPoint(platform::Point /*point*/) { stopped_ = !stopped_; }
