/*
 * Passes the shader the width-to-height ratio of the effect area as yScale, for example 0.67 for
 * extents 1 by 1.5, and skips it while the height is zero.
 */
#include "effects/shape/warps/TorvikEffect.h"

#include <GLES2/gl2.h>

#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(TorvikEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

void TorvikEffect::createShader() { setShader(Shader::shaderWithVertexName("SimplePosition", "Torvik")); }

void TorvikEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (program && maxY() > 0) glUniform1f(program->uniformWithNameQuiet("yScale"), maxX() / maxY());
}
