#pragma once

#include <memory>
#include <string>

namespace platform {

// A framework GL program. Its attributes sit at SceneGLState's fixed locations ("a_position",
// "a_color", "a_texCoord"); its uniforms are "u_MVPMatrix" and the sampler "u_texture", which
// samples texture unit 1, the unit the effect pipeline leaves to this framework.
// The three built-in programs are made on first use under the GL lock and kept for the run.
class SceneShaderProgram {
public:
    static constexpr int textureUnit = 1;

    // Textured quads tinted by a per-vertex colour.
    static std::shared_ptr<SceneShaderProgram> spriteProgram();
    // Text: the per-vertex colour with the texture's alpha as coverage.
    static std::shared_ptr<SceneShaderProgram> labelProgram();
    // Map tiles: the texture times the uniform "u_opacity".
    static std::shared_ptr<SceneShaderProgram> tileProgram();

    // nullptr with the reason in `error` when the sources do not compile or link.
    static std::shared_ptr<SceneShaderProgram> make(const char* vertexSource, const char* fragmentSource,
                                                    std::string* error = nullptr);
    ~SceneShaderProgram();
    SceneShaderProgram(const SceneShaderProgram&) = delete;
    SceneShaderProgram& operator=(const SceneShaderProgram&) = delete;

    // Looks up the matrix and sampler uniforms, makes the program current and points the sampler
    // at unit 1.
    void updateUniforms();
    // Makes the program current (never cached: foreign drawing may have changed it).
    void use() const;
    // Uploads projection × model-view from the framework's matrix stacks as "u_MVPMatrix".
    void setUniformsForBuiltins() const;
    // -1 when the program has no such uniform.
    int uniformLocation(const char* name) const;

    unsigned program() const { return program_; }
    int mvpMatrixUniform() const { return mvpMatrixUniform_; }
    int textureUniform() const { return textureUniform_; }

private:
    explicit SceneShaderProgram(unsigned program) : program_(program) {}

    unsigned program_ = 0;
    int mvpMatrixUniform_ = -1;
    int textureUniform_ = -1;
};

} // namespace platform
