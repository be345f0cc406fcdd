#include "engine/layers/BlurBackground.h"

#include <GLES2/gl2.h>

#include "engine/effect/GaussianBlurKernel.h"
#include "engine/effect/SeparableBlurPasses.h"
#include "engine/layers/BackgroundDrawing.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(BlurBackground, Background);

namespace {

void linearFiltering() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// The scratch passes replace their target: blending, switched on by a stage that draws this
// background, would mix them with what a pooled texture held before.
class BlendingOff {
public:
    BlendingOff() : wasOn_(glIsEnabled(GL_BLEND) == GL_TRUE) { glDisable(GL_BLEND); }
    ~BlendingOff() {
        if (wasOn_) glEnable(GL_BLEND);
    }
    BlendingOff(const BlendingOff&) = delete;
    BlendingOff& operator=(const BlendingOff&) = delete;

private:
    bool wasOn_;
};

} // namespace

void BlurBackground::setupWithArg(const std::string& arg) {
    Background::setup();
    type_ = integerArgument(arg);
}

float BlurBackground::blurReduction() const { return size().width < thumbnailWidth ? 2.0f : 4.0f; }

void BlurBackground::createShader() {
    const int radius = GaussianBlurKernel::sampleRadius(blurRadius);
    setShader(Shader::shaderWithVertexName(std::nullopt, blurVertexShaderText(radius, blurRadius), std::nullopt,
                                           blurFragmentShaderText(radius, blurRadius)));
}

void BlurBackground::draw() {
    if (!programMade()) return;
    const std::shared_ptr<Shader> blur = shader();
    const std::shared_ptr<Shader> swap = Shader::swapColorsShader();
    const std::shared_ptr<Shader> simple = Shader::simpleTextureShader();
    if (!blur || !swap || !simple) return;
    const ColorMatrix4 colours = type_ == 0 ? greyColorMatrix(0.333f) : scaledColorMatrix(1);
    const float reduction = blurReduction();
    const platform::Size reduced{reducedBlurSide(size().width, reduction), reducedBlurSide(size().height, reduction)};
    auto a = RenderTexture::scratchRenderTextureWithSize(reduced, 4);
    auto b = RenderTexture::scratchRenderTextureWithSize(reduced, 4);
    if (a && b) {
        loadAttribs();
        {
            BlendingOff blendingOff;
            a->saveAndBind();
            loadAttribsForShader(*swap);
            uploadSwapColorsMatrix(*swap, colours);
            standardDraw();
            a->restore();
            blurAcrossThenDown(*this, *blur, *a, *b);
        }
        // The blurred copy already has its colours (grey stays grey through the blur), so it is
        // drawn as it is: the plain program costs less than a colour matrix over the full view.
        loadAttribsForShader(*simple);
        readFromRenderTexture(*a, *simple);
        linearFiltering();
        standardDraw();
        glActiveTexture(GL_TEXTURE0);
    }
    if (a) RenderTexture::releaseScratchRenderTexture(a);
    if (b) RenderTexture::releaseScratchRenderTexture(b);
}
