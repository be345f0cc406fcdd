/*
 * Blurs in two passes of one program, across into b and then down into a, so the result ends in a
 * and b is left with the half-blurred picture. One entry point starts from the picture in a; the
 * other starts from the effect's source texture and overwrites a.
 */
#include "engine/effect/SeparableBlurPasses.h"

#include <GLES2/gl2.h>

#include "engine/effect/StandardEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace {

// Changes the texture bound to the active unit, so the unit must be selected first.
void linearFiltering() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

// Linear filtering on the texture bound to a unit, and its own filtering back afterwards: the
// picture the blur reads is read again sharp, texel for texel, by a combine step.
class LinearFilteringWhileInScope {
public:
    explicit LinearFilteringWhileInScope(unsigned unit) : unit_(GL_TEXTURE0 + unit) {
        glActiveTexture(unit_);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &min_);
        glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &mag_);
        linearFiltering();
    }
    ~LinearFilteringWhileInScope() {
        // Selects the unit again because drawing may have made another one active. The same
        // texture must still be bound there, or the saved filters land on a different one.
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

// Each pass sets one of the two offsets to 0, so the samples lie along a single axis.
void setStep(Shader& blur, float dx, float dy) {
    glUniform1f(blur.uniformWithNameQuiet("texelWidthOffset"), dx);
    glUniform1f(blur.uniformWithNameQuiet("texelHeightOffset"), dy);
}

void blurPass(StandardEffect& effect, Shader& blur, RenderTexture& from, RenderTexture& into, float dx, float dy) {
    into.saveAndBind();
    effect.loadAttribsForShader(blur);
    effect.readFromRenderTexture(from, blur);
    setStep(blur, dx, dy);
    // Filters belong to the bound texture, so this follows the call that makes the pass read from
    // its source. They are not put back afterwards.
    linearFiltering();
    effect.standardDraw();
    into.restore();
}

} // namespace

void blurAcrossThenDown(StandardEffect& effect, Shader& blur, RenderTexture& a, RenderTexture& b) {
    const platform::Size reduced = a.size();
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // sizes, before the divisions below.
    if (!(reduced.width > 0) || !(reduced.height > 0)) return;
    // One step is one texel of a: at 200 by 100 the first pass steps 0.005 in x and the second
    // 0.01 in y.
    blurPass(effect, blur, a, b, 1 / reduced.width, 0);
    blurPass(effect, blur, b, a, 0, 1 / reduced.height);
}

void blurPictureAcrossThenDown(StandardEffect& effect, Shader& blur, RenderTexture& a, RenderTexture& b) {
    const platform::Size reduced = a.size();
    if (!(reduced.width > 0) || !(reduced.height > 0)) return;
    b.saveAndBind();
    effect.loadAttribsForShader(blur);
    // The step is measured in texels of a, not of the source picture: with a 200 wide and a source
    // 800 wide, 1/200 spans four source texels.
    setStep(blur, 1 / reduced.width, 0);
    {
        const LinearFilteringWhileInScope filtering(effect.sourceTextureUnit());
        effect.standardDraw();
    }
    b.restore();
    blurPass(effect, blur, b, a, 0, 1 / reduced.height);
}
