#include "platform/gl/TextureBlitter.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <string>

#include "platform/gl/GLProgram.h"

namespace platform {

namespace {

const char* const vertexSource = R"(#version 100
attribute vec2 position;
attribute vec2 tcoord;
varying vec2 v_tcoord;
void main() {
    v_tcoord = tcoord;
    gl_Position = vec4(position, 0.0, 1.0);
}
)";

const char* const fragmentSource = R"(#version 100
precision mediump float;
uniform sampler2D s_texture;
varying vec2 v_tcoord;
void main() {
    gl_FragColor = texture2D(s_texture, v_tcoord);
}
)";

// What draw() changes, put back afterwards so that a present in the middle of
// someone else's drawing changes nothing for them.
struct SavedState {
    GLint program = 0, arrayBuffer = 0, activeTexture = 0, texture = 0;
    GLboolean blend = GL_FALSE, depthTest = GL_FALSE, scissorTest = GL_FALSE, cullFace = GL_FALSE;
    GLint positionEnabled = 0, tcoordEnabled = 0;

    void save(GLuint position, GLuint tcoord) {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        blend = glIsEnabled(GL_BLEND);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        scissorTest = glIsEnabled(GL_SCISSOR_TEST);
        cullFace = glIsEnabled(GL_CULL_FACE);
        glGetVertexAttribiv(position, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &positionEnabled);
        glGetVertexAttribiv(tcoord, GL_VERTEX_ATTRIB_ARRAY_ENABLED, &tcoordEnabled);
    }

    void restore(GLuint position, GLuint tcoord) const {
        setEnabled(GL_BLEND, blend);
        setEnabled(GL_DEPTH_TEST, depthTest);
        setEnabled(GL_SCISSOR_TEST, scissorTest);
        setEnabled(GL_CULL_FACE, cullFace);
        if (!positionEnabled) {
            glDisableVertexAttribArray(position);
        }
        if (!tcoordEnabled) {
            glDisableVertexAttribArray(tcoord);
        }
        glBindTexture(GL_TEXTURE_2D, GLuint(texture));
        glActiveTexture(GLenum(activeTexture));
        glBindBuffer(GL_ARRAY_BUFFER, GLuint(arrayBuffer));
        glUseProgram(GLuint(program));
    }

    static void setEnabled(GLenum capability, GLboolean enabled) {
        if (enabled) {
            glEnable(capability);
        } else {
            glDisable(capability);
        }
    }
};

} // namespace

TextureBlitter::~TextureBlitter() {
    if (program_) {
        glDeleteProgram(program_);
    }
}

bool TextureBlitter::build() {
    std::string error;
    const GLuint program = compileProgram(vertexSource, fragmentSource, error);
    if (!program) {
        std::fprintf(stderr, "TextureBlitter: %s\n", error.c_str());
        return false;
    }
    program_ = program;
    position_ = glGetAttribLocation(program, "position");
    tcoord_ = glGetAttribLocation(program, "tcoord");
    sampler_ = glGetUniformLocation(program, "s_texture");
    return position_ >= 0 && tcoord_ >= 0;
}

bool TextureBlitter::draw(unsigned texture) {
    if (!program_ && !buildFailed_) {
        buildFailed_ = !build();
    }
    if (buildFailed_) {
        return false;
    }
    static const GLfloat positions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    static const GLfloat tcoords[] = {0, 0, 1, 0, 0, 1, 1, 1};
    SavedState saved;
    saved.save(GLuint(position_), GLuint(tcoord_));

    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(sampler_, 0);
    glEnableVertexAttribArray(GLuint(position_));
    glEnableVertexAttribArray(GLuint(tcoord_));
    glVertexAttribPointer(GLuint(position_), 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(GLuint(tcoord_), 2, GL_FLOAT, GL_FALSE, 0, tcoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);

    saved.restore(GLuint(position_), GLuint(tcoord_));
    return true;
}

} // namespace platform
