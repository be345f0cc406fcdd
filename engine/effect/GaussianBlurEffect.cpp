/*
 * Draws a picture through a two-pass blur at reduced size. createShader builds the blur program
 * from generated text and then lets the subclass build a combine program. draw borrows two scratch
 * textures, runs both passes, and draws the blurred result at full size through the combine
 * program, or through the plain texture program when there is none. The scratch textures go back
 * on each path that obtained them.
 */
#include "engine/effect/GaussianBlurEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/effect/GaussianBlurKernel.h"
#include "engine/effect/SeparableBlurPasses.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(GaussianBlurEffect, StandardEffect);

namespace {

// Acts on the texture bound to the active unit, so bind first. The default minifying filter
// expects mipmaps; GL_LINEAR does without them.
void linearFiltering() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

} // namespace

// Pass the same radius and sigma here and to the fragment version: both texts size a shared
// varying array from them, and programs with differing sizes do not link.
std::string GaussianBlurEffect::vertexShaderForOptimizedBlurOfRadius(unsigned radius, double sigma) {
    return blurVertexShaderText(static_cast<int>(radius), sigma);
}

std::string GaussianBlurEffect::fragmentShaderForOptimizedBlurOfRadius(unsigned radius, double sigma) {
    return blurFragmentShaderText(static_cast<int>(radius), sigma);
}

// Radius and sigma are written into the shader text as constants, so a changed blurRadius() shows
// only once the program is built again. The default sigma of 6 gives radius 14: seven pairs on
// each side, 15 texture reads per pass.
void GaussianBlurEffect::createShader() {
    const double sigma = blurRadius();
    const auto radius = static_cast<unsigned>(GaussianBlurKernel::sampleRadius(sigma));
    setShader(Shader::shaderWithVertexName(std::nullopt, vertexShaderForOptimizedBlurOfRadius(radius, sigma),
                                           std::nullopt, fragmentShaderForOptimizedBlurOfRadius(radius, sigma)));
    createCombineShader();
}

void GaussianBlurEffect::loadAttribsForCombineShader() {
    if (combineShader_) loadAttribsForShader(*combineShader_);
}

void GaussianBlurEffect::draw() {
    const std::shared_ptr<Shader> blur = shader();
    const std::shared_ptr<Shader> simple = Shader::simpleTextureShader();
    if (!blur || !simple) return;
    loadAttribs();
    const platform::Size reduced{reducedBlurSide(size().width, blurReduction()), reducedBlurSide(size().height, blurReduction())};
    auto a = RenderTexture::scratchRenderTextureWithSize(reduced, 4);
    auto b = RenderTexture::scratchRenderTextureWithSize(reduced, 4);
    if (!a || !b) {
        if (a) RenderTexture::releaseScratchRenderTexture(a);
        if (b) RenderTexture::releaseScratchRenderTexture(b);
        return;
    }

    // The pass across reads the picture itself and reduces it on the way: a separate reducing
    // pass would cost a whole pass of its own.
    blurPictureAcrossThenDown(*this, *blur, *a, *b);

    // The plain program stands in when the subclass made no combine program.
    Shader& combine = combineShader_ ? *combineShader_ : *simple;
    if (combineShader_)
        loadAttribsForCombineShader();
    else
        loadAttribsForShader(combine);
    // A location of -1 means the program has no such uniform. A program with s_blurTexture gets
    // the sharp picture on its usual unit and the blur on unit 1; otherwise s_texture itself is
    // pointed at the blur. glUniform1i writes to the program in use, so the combine program must
    // be current by now.
    if (combine.uniformWithNameQuiet("s_blurTexture") >= 0) {
        glUniform1i(combine.uniformWithNameQuiet("s_texture"), static_cast<GLint>(sourceTextureUnit()));
        glUniform1i(combine.uniformWithNameQuiet("s_blurTexture"), 1);
    } else {
        glUniform1i(combine.uniformWithNameQuiet("s_texture"), 1);
    }
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, a->name());
    linearFiltering();
    standardDraw();

    // Only after the draw, which still samples a.
    RenderTexture::releaseScratchRenderTexture(a);
    RenderTexture::releaseScratchRenderTexture(b);
}
