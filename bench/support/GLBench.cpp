/*
 * Supplies the GL side of the benchmarks: one shared headless context, a scope that locks it, a
 * timer and the textured-quad pass. TexturedQuadPass makes its textures, framebuffer and program
 * in the constructor, and its drawing methods set the state they need, because effects drawn in
 * between change it. All of its methods that touch GL, the destructor included, need the context
 * current, so a GLBenchScope has to outlive the pass.
 */
#include "bench/support/GLBench.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "platform/gl/GLContext.h"
#include "platform/gl/GLProgram.h"
#include "platform/gl/RGBATexture.h"

namespace {

const char* const vertexSource = R"(#version 100
attribute vec2 position;
attribute vec2 tcoord;
varying vec2 v_tcoord;
void main() {
    v_tcoord = tcoord;
    gl_Position = vec4(position, 0.0, 1.0);
})";

const char* const fragmentSource = R"(#version 100
precision mediump float;
uniform sampler2D s_texture;
varying vec2 v_tcoord;
void main() {
    gl_FragColor = texture2D(s_texture, v_tcoord);
})";

// Answers 0 on failure, after printing the compiler's message; isValid() tests for that 0.
GLuint linkProgram(const char* vertex, const char* fragment) {
    std::string error;
    const GLuint program = platform::compileProgram(vertex, fragment, error);
    if (!program) std::fprintf(stderr, "GLBench: %s\n", error.c_str());
    return program;
}

// Gradients with a checker, so that sampling reads varied memory as a camera picture would.
std::vector<std::uint8_t> pattern(int width, int height) {
    std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * 4);
    std::uint8_t* p = pixels.data();
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x, p += 4) {
            // Scaled so that the last column reaches exactly 255: at width 1280, x = 640 gives 127
            // and x = 1279 gives 255. A width or height of 1 divides by 1 instead of 0.
            p[0] = std::uint8_t(x * 255 / (width > 1 ? width - 1 : 1));
            p[1] = std::uint8_t(y * 255 / (height > 1 ? height - 1 : 1));
            // Squares of 16 pixels: (16, 0) adds up to 1 and gives 255, (16, 16) adds up to 2 and
            // gives 0.
            p[2] = ((x / 16 + y / 16) % 2) ? 255 : 0;
            p[3] = 255;
        }
    }
    return pixels;
}

} // namespace

double timeGLPass(const std::function<void()>& draw) {
    // Drains the work queued earlier, which would otherwise be counted in this pass.
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    draw();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

const std::shared_ptr<platform::GLContext>& benchGLContext() {
    // Never destroyed: a context torn down after Mesa's own exit handlers crashes.
    static const auto* context =
        new std::shared_ptr<platform::GLContext>(platform::GLContext::create(platform::GLContext::Backend::Headless));
    return *context;
}

GLBenchScope::GLBenchScope(benchmark::State& state) {
    // Returning here leaves lock_ empty, which is what makes the scope test false.
    if (!benchGLContext()) {
        state.SkipWithError("no headless GL context");
        return;
    }
    lock_.emplace(*benchGLContext());
}

TexturedQuadPass::TexturedQuadPass(int width, int height) : width_(width), height_(height) {
    std::vector<std::uint8_t> source = pattern(width, height);
    source_ = platform::makeRGBATexture(width, height, source.data());
    // Without pixel data the texture only gets its storage; the first clear gives it contents.
    target_ = platform::makeRGBATexture(width, height, nullptr);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "GLBench: the %d x %d target is incomplete\n", width, height);
        // program_ is still 0 here, so isValid() answers false, and the destructor frees what was
        // made so far.
        return;
    }
    program_ = linkProgram(vertexSource, fragmentSource);
    if (program_) {
        position_ = glGetAttribLocation(program_, "position");
        tcoord_ = glGetAttribLocation(program_, "tcoord");
        sampler_ = glGetUniformLocation(program_, "s_texture");
    }
    pixels_.resize(std::size_t(width) * std::size_t(height) * 4);
}

TexturedQuadPass::~TexturedQuadPass() {
    // GL ignores the name 0 in these calls, so a partly built pass can be destroyed as well.
    glDeleteProgram(program_);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &source_);
    glDeleteTextures(1, &target_);
}

void TexturedQuadPass::bindTarget() const {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, width_, height_);
}

void TexturedQuadPass::startEffectPass() const {
    bindTarget();
    glClear(GL_COLOR_BUFFER_BIT);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source_);
}

void TexturedQuadPass::draw() {
    // Clip-space corners in strip order: bottom left, bottom right, top left, top right. The
    // texture coordinates follow the same order, so the source is neither flipped nor scaled.
    static const GLfloat positions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    static const GLfloat tcoords[] = {0, 0, 1, 0, 0, 1, 1, 1};
    bindTarget();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, source_);
    glUniform1i(sampler_, 0);
    // With a buffer bound, the pointers below would be read as offsets into that buffer instead of
    // as addresses of the arrays.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(GLuint(position_));
    glEnableVertexAttribArray(GLuint(tcoord_));
    glVertexAttribPointer(GLuint(position_), 2, GL_FLOAT, GL_FALSE, 0, positions);
    glVertexAttribPointer(GLuint(tcoord_), 2, GL_FLOAT, GL_FALSE, 0, tcoords);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    // Left enabled, these arrays would also be fetched by the next effect's draw if it uses other
    // attributes.
    glDisableVertexAttribArray(GLuint(position_));
    glDisableVertexAttribArray(GLuint(tcoord_));
}

void TexturedQuadPass::readPixels() {
    bindTarget();
    // RGBA rows are a multiple of 4 bytes long, so this alignment adds no padding and the rows
    // fill pixels_ exactly: 1280 x 720 takes 3,686,400 bytes.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
}
