/*
 * Finds edges and strips the grey in a single pass. A pixel of (0.8, 0.5, 0.3) loses 0.3 from each
 * channel and is scaled by 1.3 to (0.65, 0.26, 0) before its edge strength is added.
 */
#include "effects/sketch/ColorEdgeEffect.h"

#include <string>

#include "effects/sketch/DrawableSize.h"
#include "effects/sketch/SobelShaderText.h"
#include "engine/render/LinearSampling.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(ColorEdgeEffect, StandardEffect);

namespace {

// The picture without its grey part, brightened, plus the edges of r + g + b in white.
constexpr const char* colorEdgeMain = R"glsl(
void main() {
    vec3 gx, gy;
    sobel(gx, gy);
    float edge = 0.2 * length(vec2(dot(gx, vec3(1.0)), dot(gy, vec3(1.0))));
    vec3 c = texture2D(s_texture, tcoordVarying).rgb;
    float grey = min(c.r, min(c.g, c.b));
    gl_FragColor = 1.3 * vec4(c - grey, 1.0) + vec4(edge, edge, edge, 0.0);
}
)glsl";

} // namespace

void ColorEdgeEffect::createShader() {
    setShader(Shader::shaderWithVertexName("Sketch", std::nullopt, std::nullopt, linearSobelFragment(colorEdgeMain)));
}

void ColorEdgeEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    // A Sobel filter reads the pixels around each one, so the program needs the step to its
    // neighbours besides the usual values.
    loadDownAndRightPixel();
}

void ColorEdgeEffect::draw() {
    if (!hasDrawableSize(*this)) return;
    // A named object, so that it lives until the inherited draw has finished.
    LinearSampling linear(sourceTextureUnit());
    StandardEffect::draw();
}
