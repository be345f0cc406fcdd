/*
 * Draws quads whose picture fades out towards an inscribed ellipse, using a shared disc texture
 * beside the picture. begin() sets texture units, uniforms and blending once, drawQuad() can then
 * run repeatedly, and end() undoes the blending and the extra array. In between, a caller may
 * change the colour matrix or the transform from quad to quad, since uniforms persist in the
 * program.
 */
#include "effects/shape/space/SoftEdge.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <numbers>

#include "effects/color/ColorMatrix.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/render/CircleFrameTexture.h"
#include "engine/render/Shader.h"

void SoftEdge::begin(Shader& program, int pictureUnit) {
    // Asked before the units are set: a first use loads the disc, which leaves another unit active.
    const unsigned disc = CircleFrameTexture::circleFrameTexture()->name();
    // The disc takes unit 1, so pictureUnit must be a different one; unit 0 is left active
    // afterwards.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, disc);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(program.uniformWithNameQuiet("s_texture"), pictureUnit);
    glUniform1i(program.uniformWithNameQuiet("s_frameTexture"), 1);
    glUniformMatrix4fv(program.uniformWithNameQuiet("colorMatrix"), 1, GL_FALSE, identityColorMatrix().data());
    const GLint frame = program.attributeWithNameQuiet("tcoordFrame");
    if (frame >= 0) EffectEnvironment::current()->enableVertexAttribArray(frame);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void SoftEdge::fan(const float* corners, int components, const float tcoords[8], Fan& out) {
    // The quad is a parallelogram: every attribute is affine in (s, u), s across from the bottom
    // left corner, u up from it. The frame runs (1 - u, s), as the corners' (0, 0), (0, 1),
    // (1, 0), (1, 1) do.
    const auto put = [&](int vertex, float s, float u) {
        for (int c = 0; c < components; ++c) {
            const float bottomLeft = corners[2 * components + c];
            // s = 0, u = 1 gives the top left corner and s = 1, u = 0 the bottom right. The top
            // right corner (index 1) is never read: it is implied as bottom right + top left -
            // bottom left, so a quad of another shape would still be drawn as a parallelogram.
            out.positions[vertex * components + c] = bottomLeft + s * (corners[3 * components + c] - bottomLeft) +
                                                     u * (corners[c] - bottomLeft);
        }
        for (int c = 0; c < 2; ++c) {
            const float bottomLeft = tcoords[4 + c];
            out.tcoords[2 * vertex + c] = bottomLeft + s * (tcoords[6 + c] - bottomLeft) + u * (tcoords[c] - bottomLeft);
        }
        out.frame[2 * vertex] = 1 - u;
        out.frame[2 * vertex + 1] = s;
    };
    put(0, 0.5f, 0.5f);
    // The polygon's sides touch the ellipse from outside.
    const float radius = 0.5f / std::cos(std::numbers::pi_v<float> / Fan::sides);
    // The radius is 0.5 / cos(11.25 degrees), about 0.51, so some rim points lie just outside the
    // quad. The 17th rim point repeats the first to close the fan.
    for (int k = 0; k <= Fan::sides; ++k) {
        const float a = static_cast<float>(k) * 2 * std::numbers::pi_v<float> / Fan::sides;
        put(k + 1, 0.5f + radius * std::cos(a), 0.5f + radius * std::sin(a));
    }
}

void SoftEdge::drawQuad(Shader& program, const float* corners, int components, const float tcoords[8]) {
    Fan f;
    fan(corners, components, tcoords, f);
    const auto point = [&](const char* name, int size, const float* data) {
        const GLint attribute = program.attributeWithNameQuiet(name);
        if (attribute >= 0) glVertexAttribPointer(static_cast<GLuint>(attribute), size, GL_FLOAT, GL_FALSE, 0, data);
    };
    point("position", components, f.positions);
    point("tcoord", 2, f.tcoords);
    point("tcoordFrame", 2, f.frame);
    // The arrays point into the local f, so the draw has to happen before returning, and a later
    // draw must set its own pointers.
    glDrawArrays(GL_TRIANGLE_FAN, 0, Fan::vertexCount);
}

void SoftEdge::end(Shader& program) {
    const GLint frame = program.attributeWithNameQuiet("tcoordFrame");
    if (frame >= 0) glDisableVertexAttribArray(static_cast<GLuint>(frame));
    glDisable(GL_BLEND);
}
