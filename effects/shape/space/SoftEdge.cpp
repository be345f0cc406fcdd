#include "effects/shape/space/SoftEdge.h"

#include <GLES2/gl2.h>

#include "effects/color/ColorMatrix.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/render/CircleFrameTexture.h"
#include "engine/render/Shader.h"

const float SoftEdge::frameCoordinates[8] = {0, 0, 0, 1, 1, 0, 1, 1};

void SoftEdge::begin(Shader& program, int pictureUnit) {
    // Asked before the units are set: a first use loads the disc, which leaves another unit active.
    const unsigned disc = CircleFrameTexture::circleFrameTexture()->name();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, disc);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(program.uniformWithNameQuiet("s_texture"), pictureUnit);
    glUniform1i(program.uniformWithNameQuiet("s_frameTexture"), 1);
    glUniformMatrix4fv(program.uniformWithNameQuiet("colorMatrix"), 1, GL_FALSE, identityColorMatrix().data());
    const GLint frame = program.attributeWithNameQuiet("tcoordFrame");
    if (frame >= 0) {
        EffectEnvironment::current()->enableVertexAttribArray(frame);
        glVertexAttribPointer(static_cast<GLuint>(frame), 2, GL_FLOAT, GL_FALSE, 0, frameCoordinates);
    }
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

void SoftEdge::end(Shader& program) {
    const GLint frame = program.attributeWithNameQuiet("tcoordFrame");
    if (frame >= 0) glDisableVertexAttribArray(static_cast<GLuint>(frame));
    glDisable(GL_BLEND);
}
