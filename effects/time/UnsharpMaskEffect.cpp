/*
 * Draws the picture combined with a small blurred copy that is computed on demand. The first draw
 * that sees a new source frame number runs two blur passes, across into the first texture and then
 * down into the second; later draws with the same number reuse the second. The render program then
 * reads the live picture and that copy together. Setup must have made both textures, and draw does
 * nothing without them. A derived look can change the combination by replacing createRenderShader.
 */
#include "effects/time/UnsharpMaskEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "effects/time/SharpAndBlurredProgram.h"
#include "effects/time/TimeEffectGL.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(UnsharpMaskEffect, StandardEffect);

namespace {

// The taps are mapped in the vertex program, so that "spacing" is one pixel of the copy along the
// view's axes whatever turn the source's matrix gives the picture.
const char* const blurVertex = R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
uniform mat4 matrix;
uniform highp vec2 spacing;
varying highp vec2 centreVarying;
varying highp vec2 near1Varying;
varying highp vec2 near2Varying;
varying highp vec2 far1Varying;
varying highp vec2 far2Varying;

vec2 mapped(vec2 t) {
    return (textureBaseMatrix * textureEffectMatrix * vec3(t, 1.0)).xy;
}

void main() {
    gl_Position = matrix * position;
    centreVarying = mapped(tcoord);
    near1Varying = mapped(tcoord + spacing);
    near2Varying = mapped(tcoord - spacing);
    far1Varying = mapped(tcoord + 2.0 * spacing);
    far2Varying = mapped(tcoord - 2.0 * spacing);
}
)glsl";

// The binomial weights 6, 4, 1 over 16.
const char* const blurFragment = R"glsl(
precision highp float;
uniform sampler2D s_texture;
varying highp vec2 centreVarying;
varying highp vec2 near1Varying;
varying highp vec2 near2Varying;
varying highp vec2 far1Varying;
varying highp vec2 far2Varying;

void main() {
    gl_FragColor = 0.375 * texture2D(s_texture, centreVarying)
                 + 0.25 * (texture2D(s_texture, near1Varying) + texture2D(s_texture, near2Varying))
                 + 0.0625 * (texture2D(s_texture, far1Varying) + texture2D(s_texture, far2Varying));
}
)glsl";

struct SharedBlur {
    std::shared_ptr<RenderTexture> first, second;
    std::int64_t frame = 0;
    // Kept apart from frame, whose starting 0 would otherwise match a source frame numbered 0.
    bool computed = false;
};

// Render queue only, under the GL lock.
SharedBlur& sharedBlur() {
    static SharedBlur blur;
    return blur;
}

// 1080 gives 270; a side of 3 gives 1, so the texture is never empty and 1 / side stays finite.
float quarterSide(float side) { return std::max(1.0f, std::floor(side * 0.25f)); }

} // namespace

void UnsharpMaskEffect::setup() {
    StandardEffect::setup();
    SharedBlur& blur = sharedBlur();
    if (!blur.first) blur.first = RenderTexture::cachedRenderTexture();
    if (!blur.second) blur.second = RenderTexture::cachedRenderTexture();
}

void UnsharpMaskEffect::createShader() {
    setShader(Shader::shaderWithVertexName(std::nullopt, blurVertex, std::nullopt, blurFragment));
    createRenderShader();
}

void UnsharpMaskEffect::createRenderShader() {
    // In a flat area sharp equals blurred and 0.5 comes out as 0.4; a detail of 0.6 over a blur of
    // 0.5 comes out as 0.8.
    setRenderShader(sharpAndBlurredProgram("", "gl_FragColor = 4.0 * (sharp - 0.8 * blurred);"));
}

void UnsharpMaskEffect::resetSharedBlurForTesting() {
    SharedBlur& blur = sharedBlur();
    for (const auto& texture : {blur.first, blur.second})
        if (texture) texture->flush();
    // The pointers go too, so draws do nothing until some setup makes a new pair.
    blur = SharedBlur{};
}

void UnsharpMaskEffect::computeSharedBlur() {
    SharedBlur& blur = sharedBlur();
    const auto environment = EffectEnvironment::current();
    const platform::Size source = environment->takingPictureOrVideo() ? size() : stableSize();
    const platform::Size quarter{quarterSide(source.width), quarterSide(source.height)};
    blur.first->setSize(quarter);
    blur.second->setSize(quarter);
    Shader& program = *shader();
    const auto quad = fullQuad(maxX(), maxY());

    // Saves the previous target once for both passes; the second texture is merely bound, and the
    // restore on the first ends the pair.
    blur.first->saveAndBind();
    // One step is a pixel of the copy, so for a source 1080 wide the outer taps lie 8 source
    // pixels away.
    glUniform2f(program.uniformWithNameQuiet("spacing"), 1 / quarter.width, 0);
    drawArrays(GL_TRIANGLE_STRIP, quad.data(), unitTcoords.data(), 4);

    blur.second->bind();
    // Nearest filtering is enough here, since source and target have equal size and the taps move
    // by whole pixels.
    bindTextureOnUnit(1, blur.first->name(), false);
    setUniform(program, "s_texture", 1);
    glUniform2f(program.uniformWithNameQuiet("spacing"), 0, 1 / quarter.height);
    // The copy is already zoomed and turned as the view shows it.
    uploadIdentityTextureMatrices(program);
    drawArrays(GL_TRIANGLE_STRIP, quad.data(), unitTcoords.data(), 4);
    blur.first->restore();

    blur.frame = environment->sourceFrameNumber();
    blur.computed = true;
}

void UnsharpMaskEffect::draw() {
    SharedBlur& blur = sharedBlur();
    if (!shader() || !renderShader_ || !blur.first || !blur.second) return;
    loadAttribs();
    if (!blur.computed || EffectEnvironment::current()->sourceFrameNumber() != blur.frame) computeSharedBlur();

    loadAttribsForShader(*renderShader_);
    // Linear here, because the quarter-size copy is enlarged to the view.
    bindTextureOnUnit(1, blur.second->name(), true);
    setUniform(*renderShader_, "s_texture", static_cast<int>(sourceTextureUnit()));
    setUniform(*renderShader_, "s_blurTexture", 1);
    standardDraw();
}
