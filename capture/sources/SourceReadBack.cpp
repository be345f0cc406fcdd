/*
 * Draws a texture into a small render target and copies the pixels into CPU memory. read sets up
 * the shared texture program with neutral matrices, draws one quad and reads the result before the
 * previous target is restored; sizeForPicture works out a size to pass to it.
 */
#include "capture/sources/SourceReadBack.h"

#include "capture/sources/YUVConversion.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

namespace {

std::shared_ptr<Shader> simpleTextureProgram() {
    if (auto shader = Shader::simpleTextureShader()) return shader;
    Shader::loadSharedShaders();
    return Shader::simpleTextureShader();
}

void setIdentity(Shader& shader) {
    static const GLfloat identity3[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    static const GLfloat identity4[] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // A uniform the program lacks gives a negative location and is skipped. The shader is shared,
    // so matrices left by another draw are overwritten.
    if (int u = shader.uniformWithNameQuiet("textureBaseMatrix"); u >= 0) glUniformMatrix3fv(u, 1, GL_FALSE, identity3);
    if (int u = shader.uniformWithNameQuiet("textureEffectMatrix"); u >= 0)
        glUniformMatrix3fv(u, 1, GL_FALSE, identity3);
    if (int u = shader.uniformWithNameQuiet("matrix"); u >= 0) glUniformMatrix4fv(u, 1, GL_FALSE, identity4);
    if (int u = shader.uniformWithNameQuiet("s_texture"); u >= 0) glUniform1i(u, 0);
}

} // namespace

bool SourceReadBack::read(unsigned texture, RenderTexture& target, int width, int height) {
    auto shader = simpleTextureProgram();
    // A failure here leaves both the target and the last copy untouched.
    if (!shader || shader->program() == 0 || width <= 0 || height <= 0) return false;
    target.setSize({float(width), float(height)});
    target.saveAndBind();
    shader->useProgram();
    setIdentity(*shader);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    drawConversionQuad(shader->attributeWithName("position"), shader->attributeWithName("tcoord"));
    buffer_.resize(std::size_t(width) * std::size_t(height) * 4);
    // An RGBA row is a multiple of four bytes, so no padding is added: 128 x 128 fills exactly
    // 65536 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, buffer_.data());
    target.restore();
    return true;
}

void SourceReadBack::sizeForPicture(int pictureWidth, int pictureHeight, int longest, int& width, int& height) {
    width = height = longest;
    if (pictureWidth <= 0 || pictureHeight <= 0) return;
    // For 1920 x 1080 and longest 320 this gives 320 x 180. Very thin pictures round to 0 and are
    // raised to 1.
    if (pictureWidth >= pictureHeight) height = std::max(1, int(std::lround(double(longest) * pictureHeight / pictureWidth)));
    else width = std::max(1, int(std::lround(double(longest) * pictureWidth / pictureHeight)));
}

void SourceReadBack::free() {
    // clear alone would keep the memory reserved.
    buffer_.clear();
    buffer_.shrink_to_fit();
}
