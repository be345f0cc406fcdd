#include "effects/filters/MaxValueEffect.h"

#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(MaxValueEffect, StandardEffect);

void MaxValueEffect::createShader() { setShader(Shader::shaderWithVertexName("SimpleTexture", "MaxValue")); }
