/*
 * Compiles, links and owns OpenGL ES programs, and supplies three built-in ones for sprites,
 * labels and tiles. make builds a program from two sources, binds the attributes to the fixed
 * slots of SceneGLState, looks up the common uniforms and sets the texture sampler. To draw, a
 * caller makes the program current with use, then uploads the matrix with setUniformsForBuiltins.
 * These functions issue GL calls, so they need a current context, and so does the destructor.
 */
#include "platform/scenegraph/SceneShaderProgram.h"

#include <GLES2/gl2.h>

#include <cstdio>
#include <vector>

#include "platform/scenegraph/SceneGLState.h"
#include "platform/scenegraph/SceneMatrixStack.h"

namespace platform {
namespace {

// Shared by the sprite and label programs, which differ in the fragment stage. The varyings must
// match those declared there in name and type, or the link fails.
constexpr const char* spriteVertex = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying highp vec4 v_color;
varying highp vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

constexpr const char* spriteFragment = R"(
precision highp float;
varying highp vec4 v_color;
varying highp vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = v_color * texture2D(u_texture, v_texCoord);
}
)";

constexpr const char* labelFragment = R"(
precision highp float;
varying highp vec4 v_color;
varying highp vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = vec4(v_color.rgb, v_color.a * texture2D(u_texture, v_texCoord).a);
}
)";

// Has no colour attribute: tiles are faded by one u_opacity for the whole draw call instead of by
// vertex.
constexpr const char* tileVertex = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying highp vec2 v_texCoord;
void main() {
    gl_Position = u_MVPMatrix * a_position;
    v_texCoord = a_texCoord;
}
)";

// u_opacity starts at 0 after linking and nothing here sets it, so whoever draws must set it
// through uniformLocation or the tiles get alpha 0.
constexpr const char* tileFragment = R"(
precision highp float;
varying highp vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_opacity;
void main() {
    vec4 colour = texture2D(u_texture, v_texCoord);
    gl_FragColor = vec4(colour.rgb, colour.a * u_opacity);
}
)";

std::string infoLog(GLuint object, bool isProgram)
{
    GLint length = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length GL reports includes the closing zero, and is 0 when there is no log. At least one
    // zeroed byte is kept, so the result is then an empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (isProgram)
        glGetProgramInfoLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    else
        glGetShaderInfoLog(object, static_cast<GLsizei>(log.size()), nullptr, log.data());
    return log.data();
}

GLuint compile(GLenum type, const char* source, std::string& error)
{
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled == GL_TRUE)
        return shader;
    // Appended, not assigned, so the message can hold the failures of both stages.
    error += std::string(type == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader does not compile: " +
             infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

// A failure is printed to stderr and handed on as nullptr, so callers have to expect a null
// program.
std::shared_ptr<SceneShaderProgram> builtIn(const char* vertex, const char* fragment, const char* name)
{
    std::string error;
    auto program = SceneShaderProgram::make(vertex, fragment, &error);
    if (!program)
        std::fprintf(stderr, "SceneShaderProgram: the %s program fails: %s\n", name, error.c_str());
    return program;
}

} // namespace

std::shared_ptr<SceneShaderProgram> SceneShaderProgram::make(const char* vertexSource, const char* fragmentSource,
                                                             std::string* error)
{
    std::string message;
    const GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, message);
    // Compiled even if the vertex stage failed, so one attempt reports the errors of both.
    const GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, message);
    GLuint program = 0;
    if (vertex != 0 && fragment != 0) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        // Bindings take effect at the next link, so they must come before glLinkProgram. Fixed
        // slots let the same vertex array set-up serve different programs. Binding a name the
        // shader lacks, such as a_color for tiles, is no error.
        glBindAttribLocation(program, SceneGLState::positionAttribute, "a_position");
        glBindAttribLocation(program, SceneGLState::colorAttribute, "a_color");
        glBindAttribLocation(program, SceneGLState::texCoordAttribute, "a_texCoord");
        glLinkProgram(program);
        GLint linked = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
        if (linked != GL_TRUE) {
            message = "program does not link: " + infoLog(program, true);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // Runs on success and failure alike. A shader still attached to a program is only flagged
    // here, and GL frees it when the program is deleted.
    if (vertex != 0)
        glDeleteShader(vertex);
    if (fragment != 0)
        glDeleteShader(fragment);
    if (program == 0) {
        if (error != nullptr)
            *error = message;
        return nullptr;
    }
    // From here the object owns the GL program, and its destructor deletes it.
    std::shared_ptr<SceneShaderProgram> made(new SceneShaderProgram(program));
    made->updateUniforms();
    return made;
}

SceneShaderProgram::~SceneShaderProgram()
{
    if (program_ != 0)
        glDeleteProgram(program_);
}

std::shared_ptr<SceneShaderProgram> SceneShaderProgram::spriteProgram()
{
    // Built at the first call, which therefore needs a current context, and then shared. A failed
    // build is remembered too: later calls return the same nullptr without trying again.
    static const auto program = builtIn(spriteVertex, spriteFragment, "sprite");
    return program;
}

std::shared_ptr<SceneShaderProgram> SceneShaderProgram::labelProgram()
{
    static const auto program = builtIn(spriteVertex, labelFragment, "label");
    return program;
}

std::shared_ptr<SceneShaderProgram> SceneShaderProgram::tileProgram()
{
    static const auto program = builtIn(tileVertex, tileFragment, "tile");
    return program;
}

void SceneShaderProgram::updateUniforms()
{
    // A uniform the linked program does not use has location -1, which the code below and
    // setUniformsForBuiltins check for.
    mvpMatrixUniform_ = glGetUniformLocation(program_, "u_MVPMatrix");
    textureUniform_ = glGetUniformLocation(program_, "u_texture");
    // glUniform1i writes to the current program, so this one must be made current first. It stays
    // current afterwards, replacing whichever was in use.
    glUseProgram(program_);
    if (textureUniform_ >= 0)
        glUniform1i(textureUniform_, textureUnit);
}

void SceneShaderProgram::use() const { glUseProgram(program_); }

void SceneShaderProgram::setUniformsForBuiltins() const
{
    if (mvpMatrixUniform_ < 0)
        return;
    const SceneMatrix mvp = sceneModelViewProjection();
    // Writes to the current program, so use has to come first. OpenGL ES 2 accepts only GL_FALSE
    // for transpose, so the matrix data is read column by column. The upload holds until the next
    // one, so it must be repeated when the matrices change.
    glUniformMatrix4fv(mvpMatrixUniform_, 1, GL_FALSE, mvp.data());
}

// Asks GL at each call and gives -1 for a name the program does not use.
int SceneShaderProgram::uniformLocation(const char* name) const { return glGetUniformLocation(program_, name); }

} // namespace platform
