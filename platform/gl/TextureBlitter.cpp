/*
 * Draws a texture over the viewport as a four-vertex strip, with a small program compiled on first
 * use. draw() builds that program, or gives up for good once a build has failed, then saves the GL
 * state, sets its own and draws; the saved state goes back when draw() returns.
 */
#include "platform/gl/TextureBlitter.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <string>

#include "platform/gl/GLProgram.h"
#include "platform/gl/SavedGLState.h"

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
precision highp float;
uniform sampler2D s_texture;
varying vec2 v_tcoord;
void main() {
    gl_FragColor = texture2D(s_texture, v_tcoord);
}
)";

} // namespace

TextureBlitter::~TextureBlitter() {
    // After abandon() the program is 0, so no GL call is made here.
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
    // A missing attribute fails the build although program_ is already set; the destructor still
    // deletes it. The sampler is not checked, as glUniform1i ignores location -1.
    return position_ >= 0 && tcoord_ >= 0;
}

bool TextureBlitter::draw(unsigned texture) {
    if (!program_ && !buildFailed_) {
        buildFailed_ = !build();
    }
    if (buildFailed_) {
        return false;
    }
    // Vertices pair up by index: corner (-1, -1) takes texture coordinate (0, 0) and (1, 1) takes
    // (1, 1), so the texture's first row lands at the bottom.
    static const GLfloat positions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    static const GLfloat tcoords[] = {0, 0, 1, 0, 0, 1, 1, 1};
    // A present in the middle of someone else's drawing changes nothing for them.
    SavedGLState saved{GLuint(position_), GLuint(tcoord_)};
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(program_);
    // With a buffer bound, the array pointers below would be read as offsets into it.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glUniform1i(sampler_, 0);
    glEnableVertexAttribArray(GLuint(position_));
    glEnableVertexAttribArray(GLuint(tcoord_));
    glVertexAttribPointer(GLuint(position_), 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(GLuint(tcoord_), 2, GL_FLOAT, GL_FALSE, 0, tcoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    return true;
}

} // namespace platform
