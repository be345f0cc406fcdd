/*
 * Draws the picture through one program that posterises colours and blackens edges. createShader()
 * joins the shared Sobel varyings and fragment helper to the two texts here: the vertex stage
 * works out nine coordinates, and the fragment stage takes gradients and colour from them.
 * loadAttribs() then fills the four uniforms those texts declare, and draw() wraps the base
 * class's draw in linear sampling.
 */
#include "effects/sketch/ToonEffect.h"

#include <GLES2/gl2.h>

#include <string>

#include "effects/sketch/DrawableSize.h"
#include "effects/sketch/SobelShaderText.h"
#include "engine/render/LinearSampling.h"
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

vec2 picture(vec2 offset) { return (textureBaseMatrix * textureEffectMatrix * vec3(tcoord + offset, 1.0)).xy; }

void main() {
    gl_Position = matrix * position;
    vec2 w = vec2(texelWidth, 0.0);
    vec2 h = vec2(0.0, texelHeight);
    tcoordVarying = picture(vec2(0.0));
    tcoordLVarying = picture(-w);
    tcoordRVarying = picture(w);
    tcoordUVarying = picture(-h);
    tcoordDVarying = picture(h);
    tcoordULVarying = picture(-w - h);
    tcoordURVarying = picture(w - h);
    tcoordDLVarying = picture(h - w);
    tcoordDRVarying = picture(w + h);
}
)glsl";

// Posterised colours, black where the red channel has a strong edge.
constexpr const char* toonMain = R"glsl(
uniform float threshold;
uniform float quantizationLevels;

void main() {
    vec3 gx, gy;
    sobel(gx, gy);
    float magnitude = length(vec2(gx.r, gy.r));
    vec4 c = texture2D(s_texture, tcoordVarying);
    vec3 posterized = floor(c.rgb * quantizationLevels + 0.5) / quantizationLevels;
    gl_FragColor = vec4(posterized * (1.0 - step(threshold, magnitude)), c.a);
}
)glsl";

} // namespace

void ToonEffect::createShader() {
    // The varyings' text goes in front because toonVertex assigns tcoordVarying and its eight
    // neighbours without declaring them.
    setShader(Shader::shaderWithVertexName(std::nullopt, std::string(sobelVaryings) + toonVertex, std::nullopt,
                                           linearSobelFragment(toonMain)));
}

void ToonEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    // Without a program there are no locations to look up, so the uploads are skipped.
    if (!program) return;
    glUniform1f(program->uniformWithNameQuiet("threshold"), threshold);
    // With 10 levels a channel of 0.44 becomes floor(4.4 + 0.5) / 10 = 0.4, and 0.46 becomes 0.5.
    glUniform1f(program->uniformWithNameQuiet("quantizationLevels"), quantizationLevels);
    // The steps are fixed fractions of the picture, 1/960 down and 1/640 across, so outlines keep
    // their share of the view at any resolution.
    glUniform1f(program->uniformWithNameQuiet("texelHeight"), texelHeight);
    glUniform1f(program->uniformWithNameQuiet("texelWidth"), texelWidth);
}

void ToonEffect::draw() {
    if (!hasDrawableSize(*this)) return;
    // Held in a named local so that it lasts until the base draw has returned.
    LinearSampling linear(sourceTextureUnit());
    StandardEffect::draw();
}
