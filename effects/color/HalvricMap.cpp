/*
 * Connects a map texture to the program's map sampler on unit 1 and leaves that unit active, so a
 * caller can upload texels straight afterwards.
 */
#include "effects/color/HalvricMap.h"

#include <GLES2/gl2.h>

#include "engine/render/Shader.h"

void bindHalvricMap(const Shader& program, unsigned mapTexture) {
    glUniform1i(program.uniformWithNameQuiet("s_mapTexture"), 1);
    glUniform1f(program.uniformWithNameQuiet("offset"), 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, mapTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}
