/*
 * Swaps bright and dark but keeps the hue, by scaling each pixel in an inline fragment shader that
 * createShader pairs with the SimpleTexture vertex shader.
 */
#include "effects/filters/ValueInvertEffect.h"

#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(ValueInvertEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

namespace {

// The whole colour, alpha too, is scaled from brightness m to 1 - m.
constexpr const char* valueInvertSource = R"glsl(
precision highp float;
uniform sampler2D s_texture;
varying vec2 tcoordVarying;

void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    float top = max(c.r, max(c.g, c.b));
    gl_FragColor = top == 0.0 ? vec4(1.0) : c * (1.0 - top) / top;
}
)glsl";

} // namespace

// A pixel of (0.8, 0.4, 0) is scaled by 0.2 / 0.8 to (0.2, 0.1, 0). Black would divide by zero, so
// it turns white instead.
void ValueInvertEffect::createShader() {
    setShader(Shader::shaderWithVertexName("SimpleTexture", std::nullopt, std::nullopt, valueInvertSource));
}
