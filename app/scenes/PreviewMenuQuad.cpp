/*
 * Fills the current viewport with one colour, so the caller chooses the area by setting the
 * viewport first. Blending is left as the caller set it.
 */
#include "app/scenes/PreviewMenuQuad.h"

#include "engine/render/Matrix.h"
#include "engine/render/Shader.h"
#include "engine/render/VertexAttribTable.h"

#include <GLES2/gl2.h>

void drawPlainColorQuad(float red, float green, float blue, float alpha) {
    auto plain = Shader::plainColorShader();
    if (!plain || plain->program() == 0) return;
    plain->useProgram();
    const Mat4 identity = mat4Identity();
    glUniformMatrix4fv(plain->uniformWithNameQuiet("matrix"), 1, GL_FALSE, identity.data());
    static const float quad[12] = {-1, -1, 1, -1, 1, 1, 1, -1, 1, 1, 1, 1};
    const int position = plain->attributeWithNameQuiet("position");
    const int color = plain->attributeWithNameQuiet("color");
    if (position >= 0) {
        glVertexAttribPointer(GLuint(position), 3, GL_FLOAT, GL_FALSE, 0, quad);
        enableVertexAttribArray(position);
    }
    // With the array disabled, the constant attribute value applies to all four vertices.
    if (color >= 0) {
        glDisableVertexAttribArray(GLuint(color));
        glVertexAttrib4f(GLuint(color), red, green, blue, alpha);
    }
    // Depth can be written only while the test is enabled; GL_ALWAYS lets the quad pass whatever
    // is there.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_ALWAYS);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
}
