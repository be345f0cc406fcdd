/*
 * Draws one lens of the glasses as a rectangle shown through a mask. drawLens first calls the
 * virtual loadAttribsForLens, where a style adds its own uniforms once this base has bound the
 * program and the mask, then points the attributes at arrays on its stack and draws. A style's
 * setup must have chosen shader_ by then; without one nothing is drawn.
 */
#include "effects/shape/faces/GlassesLensEffect.h"

#include <GLES2/gl2.h>

#include "engine/effect/EffectEnvironment.h"
#include "engine/layers/BackgroundDrawing.h"
#include "engine/render/Shader.h"

// Only records that setup ran: a style picks shader_ first and calls this last, so the flag guards
// that choice.
void GlassesLensEffect::setup() { wasSetup_ = true; }

std::shared_ptr<Shader> GlassesLensEffect::plainColorShader() {
    return Shader::shaderWithVertexName("GlassesLensPlainColor", "GlassesLensPlainColor");
}

std::shared_ptr<Shader> GlassesLensEffect::textureShader() {
    return Shader::shaderWithVertexName("GlassesLensTexture", "GlassesLensTexture");
}

void GlassesLensEffect::loadAttribsForLens(const Lens& lens) {
    if (!shader_) return;
    Shader& program = *shader_;
    program.useProgram();
    glUniformMatrix4fv(program.uniformWithNameQuiet("matrix"), 1, GL_FALSE, lens.matrix.data());
    glUniform1i(program.uniformWithNameQuiet("s_lensMaskTexture"), 1);
    bindPictureTexture(1, lens.maskTexture);
    auto environment = EffectEnvironment::current();
    environment->enableVertexAttribArray(program.attributeWithNameQuiet("position"));
    environment->enableVertexAttribArray(program.attributeWithNameQuiet("maskTcoord"));
    const GLint tcoord = program.attributeWithNameQuiet("tcoord");
    // A program without this attribute gives -1, and its texture matrices are then left alone.
    if (tcoord >= 0) {
        environment->enableVertexAttribArray(tcoord);
        // Uniforms stay in a program between draws, so identity clears what an earlier lens or
        // style left; styles overwrite it after this call.
        const Mat3 identity = mat3Identity();
        glUniformMatrix3fv(program.uniformWithNameQuiet("textureBaseMatrix"), 1, GL_FALSE, identity.data());
        glUniformMatrix3fv(program.uniformWithNameQuiet("textureEffectMatrix"), 1, GL_FALSE, identity.data());
    }
}

void GlassesLensEffect::drawLens(const Lens& lens) {
    loadAttribsForLens(lens);
    if (!shader_) return;
    Shader& program = *shader_;
    const platform::Rect& r = lens.lensRect;
    const platform::Rect& m = lens.maskRect;
    const float positions[8] = {r.minX(), r.minY(), r.minX(), r.maxY(), r.maxX(), r.minY(), r.maxX(), r.maxY()};
    // The mask's y runs down while the effect's runs up, so the lens's bottom edge takes the
    // mask's maxY.
    const float mask[8] = {m.minX(), m.maxY(), m.minX(), m.minY(), m.maxX(), m.maxY(), m.maxX(), m.minY()};
    const float tcoords[8] = {0, 0, 0, 1, 1, 0, 1, 1};
    const GLint position = program.attributeWithNameQuiet("position");
    const GLint maskTcoord = program.attributeWithNameQuiet("maskTcoord");
    const GLint tcoord = program.attributeWithNameQuiet("tcoord");
    if (position < 0 || maskTcoord < 0) return;
    glVertexAttribPointer(static_cast<GLuint>(position), 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(static_cast<GLuint>(maskTcoord), 2, GL_FLOAT, GL_FALSE, 0, mask);
    if (tcoord >= 0) glVertexAttribPointer(static_cast<GLuint>(tcoord), 2, GL_FLOAT, GL_FALSE, 0, tcoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // The pointers lead into this call's stack, so no array may stay enabled for a later draw.
    glDisableVertexAttribArray(static_cast<GLuint>(position));
    glDisableVertexAttribArray(static_cast<GLuint>(maskTcoord));
    if (tcoord >= 0) glDisableVertexAttribArray(static_cast<GLuint>(tcoord));
}
