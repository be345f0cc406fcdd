/*
 * Draws one four-vertex strip that covers clip space with the simple texture shader, loading the
 * shared shaders when they are absent and giving up if there is still no program. The pass count
 * rises before those checks, so it counts calls rather than finished draws. Identity matrices
 * leave the coordinates as given, and the sign of the source's yFlip alone picks which texture
 * coordinates are used.
 */
#include "app/scenes/SourcePreviewScene.h"

#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "engine/render/Matrix.h"
#include "engine/render/Shader.h"
#include "engine/render/VertexAttribTable.h"

#include <GLES2/gl2.h>

VANTOR_REGISTER_CLASS(SourcePreviewScene, Scene);

void SourcePreviewScene::draw() {
    ++drawCount_;
    if (!Shader::simpleTextureShader()) Shader::loadSharedShaders();
    auto shader = Shader::simpleTextureShader();
    if (!shader || shader->program() == 0) return;
    auto source = SourceHandler::currentMainSource();
    const bool upsideDown = source && source->yFlip() < 0;

    shader->useProgram();
    glActiveTexture(GL_TEXTURE0);
    // In BoundTexture mode, or when the source has no texture name, nothing is bound here and the
    // draw samples what unit 0 already holds.
    if (picture_ == Picture::SourceTexture && source && source->textureName() != 0)
        glBindTexture(GL_TEXTURE_2D, source->textureName());
    glUniform1i(shader->uniformWithNameQuiet("s_texture"), 0);
    const Mat4 matrix = mat4Identity();
    const Mat3 identity = mat3Identity();
    glUniformMatrix4fv(shader->uniformWithNameQuiet("matrix"), 1, GL_FALSE, matrix.data());
    glUniformMatrix3fv(shader->uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, identity.data());
    glUniformMatrix3fv(shader->uniformWithNameQuiet("textureEffectMatrix"), 1, GL_FALSE, identity.data());

    // Texture row 0 is the top of the picture.
    static const float positions[8] = {-1, -1, -1, 1, 1, -1, 1, 1};
    // The vertices run bottom left, top left, bottom right, top right, so (0, 1) and (0, 0) come
    // first to put row 0 at the top.
    static const float upright[8] = {0, 1, 0, 0, 1, 1, 1, 0};
    static const float flipped[8] = {0, 0, 0, 1, 1, 0, 1, 1};
    const int position = shader->attributeWithNameQuiet("position");
    const int tcoord = shader->attributeWithNameQuiet("tcoord");
    enableVertexAttribArray(position);
    enableVertexAttribArray(tcoord);
    if (position >= 0) glVertexAttribPointer(GLuint(position), 2, GL_FLOAT, GL_FALSE, 0, positions);
    if (tcoord >= 0) glVertexAttribPointer(GLuint(tcoord), 2, GL_FLOAT, GL_FALSE, 0, upsideDown ? flipped : upright);
    // Left enabled on purpose: the pass disables whatever the scene leaves behind.
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}
