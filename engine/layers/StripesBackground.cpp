/*
 * Fills the view with two-colour stripes worked out for each fragment, without a texture.
 * createShader joins the vertex stage named "SimplePosition" to the fragment source below, and
 * draw feeds the program from the effect time before standardDraw.
 */
#include "engine/layers/StripesBackground.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(StripesBackground, Background);

namespace {

const char* const stripesFragmentSource = R"glsl(
precision highp float;
uniform vec4 color1;
uniform vec4 color2;
uniform float mult;
uniform vec2 direction;
varying vec2 positionVarying;

void main() {
    gl_FragColor = mod(dot(positionVarying, direction) * mult, 1.0) > 0.5 ? color1 : color2;
}
)glsl";

} // namespace

void StripesBackground::createShader() {
    setShader(Shader::shaderWithVertexName("SimplePosition", std::nullopt, std::nullopt, std::string(stripesFragmentSource)));
}

void StripesBackground::draw() {
    if (!programMade()) return;
    loadAttribs();
    Shader& program = *shader();
    glUniform4f(program.uniformWithNameQuiet("color1"), 1, 0, 0, 1);
    glUniform4f(program.uniformWithNameQuiet("color2"), 1, 1, 1, 1);
    // The direction is a unit vector, so mult alone sets the density: it swings between 5 and 9
    // stripe pairs per unit of distance, and at t = 0 a pair spans 1/7.
    glUniform1f(program.uniformWithNameQuiet("mult"), 7 + 2 * std::sin(t()));
    glUniform2f(program.uniformWithNameQuiet("direction"), std::cos(t()), std::sin(t()));
    standardDraw();
}
