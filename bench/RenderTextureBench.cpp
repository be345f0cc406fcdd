// A 1280 x 720 pass drawn into a render texture, and read back, each against the same
// textured-quad pass into a plain framebuffer, in turn in the same run.

#include "bench/support/PairCounters.h"
#include "bench/support/PassPairs.h"
#include "engine/render/RenderTexture.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLLock.h"
#include "platform/gl/RGBATexture.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

const char* const kVertex = R"(
attribute vec4 position;
attribute vec2 tcoord;
varying vec2 tcoordVarying;
void main() { gl_Position = position; tcoordVarying = tcoord; }
)";

const char* const kFragment = R"(
precision mediump float;
uniform sampler2D s_texture;
varying vec2 tcoordVarying;
void main() { gl_FragColor = texture2D(s_texture, tcoordVarying); }
)";

GLuint compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

// One headless context with a source picture and a textured-quad program, made once.
struct PassSetup {
    std::shared_ptr<platform::GLContext> context = platform::GLContext::create(platform::GLContext::Backend::Headless);
    GLuint program = 0;
    GLuint source = 0;

    PassSetup() {
        if (!context) return;
        platform::GLLock lock(*context);
        program = glCreateProgram();
        GLuint vertex = compile(GL_VERTEX_SHADER, kVertex);
        GLuint fragment = compile(GL_FRAGMENT_SHADER, kFragment);
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        glDeleteShader(vertex);
        glDeleteShader(fragment);
        std::vector<std::uint8_t> pixels(size_t(kWidth) * kHeight * 4);
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i * 7);
        source = platform::makeRGBATexture(kWidth, kHeight, pixels.data());
    }

    void drawQuad() const {
        static const GLfloat positions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        static const GLfloat tcoords[] = {0, 0, 1, 0, 0, 1, 1, 1};
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source);
        glUniform1i(glGetUniformLocation(program, "s_texture"), 0);
        const GLint position = glGetAttribLocation(program, "position");
        const GLint tcoord = glGetAttribLocation(program, "tcoord");
        glEnableVertexAttribArray(GLuint(position));
        glVertexAttribPointer(GLuint(position), 2, GL_FLOAT, GL_FALSE, 0, positions);
        glEnableVertexAttribArray(GLuint(tcoord));
        glVertexAttribPointer(GLuint(tcoord), 2, GL_FLOAT, GL_FALSE, 0, tcoords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
};

PassSetup& setup() {
    static PassSetup* instance = new PassSetup;  // kept: EGL tears itself down at exit
    return *instance;
}

// A framebuffer of its own with a texture, for the plain pass each row compares itself with.
struct PlainTarget {
    GLuint texture = platform::makeRGBATexture(kWidth, kHeight, nullptr);
    GLuint framebuffer = 0;

    PlainTarget() {
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    }
    ~PlainTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &texture);
    }
    void draw(const PassSetup& pass) const {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, kWidth, kHeight);
        pass.drawQuad();
    }
};

// The textured quad into a render texture against the same quad into a plain framebuffer, in turn.
void TexturedQuadPassIntoRenderTexture(benchmark::State& state) {
    PassSetup& pass = setup();
    if (!pass.context) return state.SkipWithError("no headless GL context");
    platform::GLLock lock(*pass.context);
    const PlainTarget plain;
    RenderTexture target;
    target.setSize({float(kWidth), float(kHeight)});
    const auto intoRenderTexture = [&] {
        target.saveAndBind();
        pass.drawQuad();
        target.restore();
    };
    const auto intoPlainFramebuffer = [&] { plain.draw(pass); };
    PassPairs pairs;
    timePairs(state, pairs, intoRenderTexture, intoPlainFramebuffer);
    reportPairs(state, pairs, 1.2);
    target.flush();
}
BENCHMARK(TexturedQuadPassIntoRenderTexture)->Unit(benchmark::kMillisecond)->UseRealTime();

// Reading the whole picture back right after it was drawn, as a recorded frame or a headless
// present reads it, against the plain pass: each read follows a fresh, finished render, so it
// copies memory the GL has just written rather than the same texture again and again.
void ReadPixelsOfRenderTexture(benchmark::State& state) {
    PassSetup& pass = setup();
    if (!pass.context) return state.SkipWithError("no headless GL context");
    platform::GLLock lock(*pass.context);
    const PlainTarget plain;
    RenderTexture target;
    target.setSize({float(kWidth), float(kHeight)});
    std::vector<std::uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    const auto readBack = [&] {
        target.saveAndBind();
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        target.restore();
        benchmark::DoNotOptimize(pixels.data());
    };
    const auto render = [&] {
        target.saveAndBind();
        pass.drawQuad();
        target.restore();
    };
    const auto intoPlainFramebuffer = [&] { plain.draw(pass); };
    PassPairs pairs;
    const auto timeOnePair = [&] {
        pairs.timeFinished(render);
        const double seconds = pairs.timeFinished(readBack);
        pairs.add(seconds, pairs.timeFinished(intoPlainFramebuffer));
        return seconds;
    };
    for (auto _ : state) state.SetIterationTime(timeOnePair());
    while (pairs.count() < PassPairs::minimumPairs) timeOnePair();
    reportPairs(state, pairs, 0);
    target.flush();
    state.SetBytesProcessed(state.iterations() * int64_t(pixels.size()));
}
BENCHMARK(ReadPixelsOfRenderTexture)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
