#include "engine/effect/SeparableBlurPasses.h"

#include <GLES2/gl2.h>

#include "engine/effect/StandardEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

namespace {

void blurPass(StandardEffect& effect, Shader& blur, RenderTexture& from, RenderTexture& into, float dx, float dy) {
    into.saveAndBind();
    effect.loadAttribsForShader(blur);
    effect.readFromRenderTexture(from, blur);
    glUniform1f(blur.uniformWithNameQuiet("texelWidthOffset"), dx);
    glUniform1f(blur.uniformWithNameQuiet("texelHeightOffset"), dy);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    effect.standardDraw();
    into.restore();
}

} // namespace

void blurAcrossThenDown(StandardEffect& effect, Shader& blur, RenderTexture& a, RenderTexture& b) {
    const platform::Size reduced = a.size();
    if (!(reduced.width > 0) || !(reduced.height > 0)) return;
    blurPass(effect, blur, a, b, 1 / reduced.width, 0);
    blurPass(effect, blur, b, a, 0, 1 / reduced.height);
}
