/*
 * Draws the picture in one pass through the MaxValue shader, leaving the rest to StandardEffect.
 */
#include "effects/filters/MaxValueEffect.h"

#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(MaxValueEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

void MaxValueEffect::createShader() { setShader(Shader::shaderWithVertexName("SimpleTexture", "MaxValue")); }
