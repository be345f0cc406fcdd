#include "capture/sources/SourceReadBack.h"

#include "capture/sources/YUVConversion.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

#include <GLES2/gl2.h>

namespace {

std::shared_ptr<Shader> simpleTextureProgram() {
    if (auto shader = Shader::simpleTextureShader()) return shader;
    Shader::loadSharedShaders();
    return Shader::simpleTextureShader();
}

void setIdentity(Shader& shader) {
    static const GLfloat identity3[] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    static const GLfloat identity4[] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    if (int u = shader.uniformWithNameQuiet("textureBaseMatrix"); u >= 0) glUniformMatrix3fv(u, 1, GL_FALSE, identity3);
    if (int u = shader.uniformWithNameQuiet("textureEffectMatrix"); u >= 0)
        glUniformMatrix3fv(u, 1, GL_FALSE, identity3);
    if (int u = shader.uniformWithNameQuiet("matrix"); u >= 0) glUniformMatrix4fv(u, 1, GL_FALSE, identity4);
    if (int u = shader.uniformWithNameQuiet("s_texture"); u >= 0) glUniform1i(u, 0);
}

} // namespace

bool SourceReadBack::read(unsigned texture, RenderTexture& target) {
    auto shader = simpleTextureProgram();
    if (!shader || shader->program() == 0) return false;
    target.setSize({float(side), float(side)});
    target.saveAndBind();
    shader->useProgram();
    setIdentity(*shader);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    drawConversionQuad(shader->attributeWithName("position"), shader->attributeWithName("tcoord"));
    buffer_.resize(std::size_t(side) * side * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, side, side, GL_RGBA, GL_UNSIGNED_BYTE, buffer_.data());
    target.restore();
    return true;
}

void SourceReadBack::free() {
    buffer_.clear();
    buffer_.shrink_to_fit();
}
