/*
 * Supplies the shader pair for a picture wrapped on a ball and sets its uniforms; glUniform1f
 * writes to the current program, so the caller binds it before load.
 */
#include "effects/shape/space/BallLook.h"

#include <GLES2/gl2.h>

#include "engine/render/Shader.h"

const float BallLook::quadTcoords[8] = {0, 0, 0, 1, 1, 0, 1, 1};

std::shared_ptr<Shader> BallLook::program() { return Shader::shaderWithVertexName("GlassTile", "Sphere"); }

void BallLook::load(Shader& program, float xScale, float yScale, float phase) {
    glUniform1f(program.uniformWithNameQuiet("xScale"), xScale);
    glUniform1f(program.uniformWithNameQuiet("yScale"), yScale);
    glUniform1f(program.uniformWithNameQuiet("phase"), phase);
}
