/*
 * Replaces the combine step of a Gaussian blur with a cartoon program that works on the blurred
 * copy alone. The fragment compares the red values of the eight neighbours with Sobel weights,
 * rounds the colour to a few levels and turns it black where the gradient reaches the threshold.
 */
#include "effects/time/SmoothToonEffect.h"

#include "effects/time/TimeEffectGL.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(SmoothToonEffect, GaussianBlurEffect);

namespace {

const char* const toonVertex = R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
uniform mat3 textureBaseMatrix;
uniform mat4 matrix;
varying highp vec2 tcoordVarying;

void main() {
    gl_Position = matrix * position;
    tcoordVarying = (textureBaseMatrix * vec3(tcoord, 1.0)).xy;
}
)glsl";

// The blurred copy arrives as s_texture: the program has no second sampler.
const char* const toonFragment = R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform float threshold;
uniform float quantizationLevels;
uniform float texelWidth;
uniform float texelHeight;
varying highp vec2 tcoordVarying;

float red(vec2 offset) {
    return texture2D(s_texture, tcoordVarying + offset * vec2(texelWidth, texelHeight)).r;
}

void main() {
    float topLeft = red(vec2(-1.0, 1.0));
    float top = red(vec2(0.0, 1.0));
    float topRight = red(vec2(1.0, 1.0));
    float left = red(vec2(-1.0, 0.0));
    float right = red(vec2(1.0, 0.0));
    float bottomLeft = red(vec2(-1.0, -1.0));
    float bottom = red(vec2(0.0, -1.0));
    float bottomRight = red(vec2(1.0, -1.0));
    float h = -topLeft - 2.0 * left - bottomLeft + topRight + 2.0 * right + bottomRight;
    float v = -bottomLeft - 2.0 * bottom - bottomRight + topLeft + 2.0 * top + topRight;
    vec4 colour = texture2D(s_texture, tcoordVarying);
    vec3 posterized = floor(colour.rgb * quantizationLevels + 0.5) / quantizationLevels;
    float outline = length(vec2(h, v)) >= threshold ? 0.0 : 1.0;
    gl_FragColor = vec4(posterized * outline, colour.a);
}
)glsl";

} // namespace

void SmoothToonEffect::createCombineShader() {
    setCombineShader(Shader::shaderWithVertexName(std::nullopt, toonVertex, std::nullopt, toonFragment));
}

void SmoothToonEffect::loadAttribsForCombineShader() {
    GaussianBlurEffect::loadAttribsForCombineShader();
    // The program can be absent, in which case there is nothing to upload to.
    if (!combineShader()) return;
    Shader& program = *combineShader();
    // Across a straight edge the weights add up to 4, so a red step of 0.1 gives 0.4 and is
    // outlined, while 0.04 gives 0.16 and is not.
    setUniform(program, "threshold", threshold);
    // With 10 levels a channel of 0.47 becomes floor(4.7 + 0.5) / 10 = 0.5.
    setUniform(program, "quantizationLevels", quantizationLevels);
    // The steps are fixed fractions of the texture, so the outline's width relative to the picture
    // does not depend on its resolution.
    setUniform(program, "texelHeight", texelHeight);
    setUniform(program, "texelWidth", texelWidth);
    // Comes after the base call so that the identity is what the draw uses: the blurred copy is
    // read at its raw coordinates.
    uploadIdentityTextureMatrices(program);
}
