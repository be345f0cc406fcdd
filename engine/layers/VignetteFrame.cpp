/*
 * Blends a black or white layer over the picture, with its opacity worked out from the distance to
 * the centre. setupWithArg reads the strength, loadAttribs sends it with the tone its sign picks,
 * and draw blends a grid with the result.
 */
#include "engine/layers/VignetteFrame.h"

#include <GLES2/gl2.h>

#include <charconv>

#include "engine/render/GLError.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(VignetteFrame, Frame);

namespace {

const char* const vignetteVertex = R"glsl(
attribute vec4 position;
uniform mat4 matrix;
uniform float vignette;
varying float vignetteVarying;

void main() {
    gl_Position = matrix * position;
    float c = abs(cos(length(position.xy) / 2.0 * vignette * 3.14159 / 180.0));
    vignetteVarying = c * c * c * c;
}
)glsl";

const char* const vignetteFragment = R"glsl(
precision highp float;
uniform vec3 vignetteColor;
varying float vignetteVarying;

void main() {
    gl_FragColor = vec4(vignetteColor, 1.0 - vignetteVarying);
}
)glsl";

} // namespace

void VignetteFrame::setupWithArg(const std::string& arg) {
    Frame::setup();
    int value = 0;
    // Text that is no number, or too large for an int, leaves 0, which gives an opacity of 0
    // throughout. Only whole numbers are read: "2.5" gives 2.
    std::from_chars(arg.data(), arg.data() + arg.size(), value);
    vignette_ = static_cast<float>(value);
}

void VignetteFrame::createShader() {
    setShader(Shader::shaderWithVertexName(std::nullopt, std::string(vignetteVertex), std::nullopt,
                                           std::string(vignetteFragment)));
}

void VignetteFrame::loadAttribs() {
    Frame::loadAttribs();
    const auto& program = shader();
    if (!program) return;
    // The shader takes this as the degrees reached at distance 2. Strength 5 gives 90, so at
    // distance 1 the angle is 45 degrees, |cos|^4 is 0.25 and the opacity 0.75.
    glUniform1f(program->uniformWithNameQuiet("vignette"), vignette_ * 18);
    // The cosine is even, so -5 is as opaque as 5 and only the colour differs.
    const float tone = vignette_ > 0 ? 0.0f : 1.0f;
    glUniform3f(program->uniformWithNameQuiet("vignetteColor"), tone, tone, tone);
}

void VignetteFrame::draw() {
    if (!shader()) return;
    checkGLError("d0");
    loadAttribs();
    checkGLError("d1");
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    checkGLError("d2a");
    // The opacity is interpolated between vertices, so a single quad would know only the values at
    // its corners.
    drawWithGrid(10);
    glDisable(GL_BLEND);
    checkGLError("d2");
}
