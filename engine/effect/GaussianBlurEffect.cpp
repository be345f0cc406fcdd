#include "engine/effect/GaussianBlurEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/effect/GaussianBlurKernel.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(GaussianBlurEffect, StandardEffect);

namespace {

void linearFiltering() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// Linear filtering on the texture bound to a unit, and its own filtering back afterwards: the
// picture the blur reads is read again sharp, texel for texel, by the combine step.
class LinearFilteringWhileInScope {
public:
    explicit LinearFilteringWhileInScope(unsigned unit) : unit_(GL_TEXTURE0 + unit) {
        glActiveTexture(unit_);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag_);
        linearFiltering();
    }
    ~LinearFilteringWhileInScope() {
        glActiveTexture(unit_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min_);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag_);
    }
    LinearFilteringWhileInScope(const LinearFilteringWhileInScope&) = delete;
    LinearFilteringWhileInScope& operator=(const LinearFilteringWhileInScope&) = delete;

private:
    GLenum unit_;
    GLint min_ = GL_NEAREST, mag_ = GL_NEAREST;
};

// A reduced side of at least one pixel: an empty scratch texture has nothing to draw into.
float reducedSide(float side, float reduction) {
    const float reduced = reduction > 0 ? std::floor(side / reduction) : side;
    return std::max(1.0f, reduced);
}

} // namespace

std::string GaussianBlurEffect::vertexShaderForOptimizedBlurOfRadius(unsigned radius, double sigma) {
    return blurVertexShaderText(static_cast<int>(radius), sigma);
}

std::string GaussianBlurEffect::fragmentShaderForOptimizedBlurOfRadius(unsigned radius, double sigma) {
    return blurFragmentShaderText(static_cast<int>(radius), sigma);
}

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
    const platform::Size reduced{reducedSide(size().width, blurReduction()), reducedSide(size().height, blurReduction())};
    auto a = RenderTexture::scratchRenderTextureWithSize(reduced, 4);
    auto b = RenderTexture::scratchRenderTextureWithSize(reduced, 4);
    if (!a || !b) {
        if (a) RenderTexture::releaseScratchRenderTexture(a);
        if (b) RenderTexture::releaseScratchRenderTexture(b);
        return;
    }

    // The horizontal pass reads the picture itself, through the effect's own matrices, and
    // reduces it on the way: a separate reducing pass would cost a whole pass of its own.
    b->saveAndBind();
    loadAttribsForShader(*blur);
    glUniform1f(blur->uniformWithNameQuiet("texelWidthOffset"), 1 / reduced.width);
    glUniform1f(blur->uniformWithNameQuiet("texelHeightOffset"), 0);
    {
        const LinearFilteringWhileInScope filtering(sourceTextureUnit());
        standardDraw();
    }
    b->restore();

    a->saveAndBind();
    loadAttribsForShader(*blur);
    readFromRenderTexture(*b, *blur);
    glUniform1f(blur->uniformWithNameQuiet("texelWidthOffset"), 0);
    glUniform1f(blur->uniformWithNameQuiet("texelHeightOffset"), 1 / reduced.height);
    linearFiltering();
    standardDraw();
    a->restore();

    Shader& combine = combineShader_ ? *combineShader_ : *simple;
    if (combineShader_)
        loadAttribsForCombineShader();
    else
        loadAttribsForShader(combine);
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

    RenderTexture::releaseScratchRenderTexture(a);
    RenderTexture::releaseScratchRenderTexture(b);
}
