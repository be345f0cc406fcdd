#include "effects/sketch/ToonEffect.h"

#include <GLES2/gl2.h>

#include <string>

#include "effects/sketch/DrawableSize.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(ToonEffect, StandardEffect);

namespace {

// The eight neighbours a texel step away, in the picture's own axes; through the effect matrix
// too, so that zooming and panning reach the cartoon.
constexpr const char* toonVertex = R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
uniform mat4 matrix;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
uniform float texelWidth;
uniform float texelHeight;
varying vec2 tcoordVarying;
varying vec2 leftVarying;
varying vec2 rightVarying;
varying vec2 topVarying;
varying vec2 topLeftVarying;
varying vec2 topRightVarying;
varying vec2 bottomVarying;
varying vec2 bottomLeftVarying;
varying vec2 bottomRightVarying;

vec2 picture(vec2 offset) { return (textureBaseMatrix * textureEffectMatrix * vec3(tcoord + offset, 1.0)).xy; }

void main() {
    gl_Position = matrix * position;
    vec2 w = vec2(texelWidth, 0.0);
    vec2 h = vec2(0.0, texelHeight);
    tcoordVarying = picture(vec2(0.0));
    leftVarying = picture(-w);
    rightVarying = picture(w);
    topVarying = picture(-h);
    topLeftVarying = picture(-w - h);
    topRightVarying = picture(w - h);
    bottomVarying = picture(h);
    bottomLeftVarying = picture(h - w);
    bottomRightVarying = picture(w + h);
}
)glsl";

constexpr const char* toonFragment = R"glsl(
precision mediump float;
uniform sampler2D s_texture;
uniform float threshold;
uniform float quantizationLevels;
varying vec2 tcoordVarying;
varying vec2 leftVarying;
varying vec2 rightVarying;
varying vec2 topVarying;
varying vec2 topLeftVarying;
varying vec2 topRightVarying;
varying vec2 bottomVarying;
varying vec2 bottomLeftVarying;
varying vec2 bottomRightVarying;

float red(vec2 p) { return texture2D(s_texture, p).r; }

void main() {
    float tl = red(topLeftVarying);
    float tr = red(topRightVarying);
    float bl = red(bottomLeftVarying);
    float br = red(bottomRightVarying);
    float h = -tl - 2.0 * red(leftVarying) - bl + tr + 2.0 * red(rightVarying) + br;
    float v = -bl - 2.0 * red(bottomVarying) - br + tl + 2.0 * red(topVarying) + tr;
    float magnitude = length(vec2(h, v));
    vec4 c = texture2D(s_texture, tcoordVarying);
    vec3 posterized = floor(c.rgb * quantizationLevels + 0.5) / quantizationLevels;
    gl_FragColor = vec4(posterized * (1.0 - step(threshold, magnitude)), c.a);
}
)glsl";

} // namespace

void ToonEffect::createShader() {
    setShader(Shader::shaderWithVertexName(std::nullopt, std::string(toonVertex), std::nullopt, std::string(toonFragment)));
}

void ToonEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    glUniform1f(program->uniformWithNameQuiet("threshold"), threshold);
    glUniform1f(program->uniformWithNameQuiet("quantizationLevels"), quantizationLevels);
    glUniform1f(program->uniformWithNameQuiet("texelHeight"), texelHeight);
    glUniform1f(program->uniformWithNameQuiet("texelWidth"), texelWidth);
}

void ToonEffect::draw() {
    if (hasDrawableSize(*this)) StandardEffect::draw();
}
