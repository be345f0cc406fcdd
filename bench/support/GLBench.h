#pragma once

// GL helpers for benchmarks: the process's headless context and the plain
// textured-quad pass every GL benchmark compares itself with.
//
//   static void BM_Something(benchmark::State& state) {
//       GLBenchScope gl(state);              // holds the GL lock, or skips the benchmark
//       if (!gl) return;
//       TexturedQuadPass pass(1280, 720);
//       for (auto _ : state) pass.draw();
//       glFinish();
//   }

#include <GLES2/gl2.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gl/GLLock.h"

namespace benchmark {
class State;
}

// The headless context shared by all benchmarks (made on first use; nullptr when EGL offers none).
const std::shared_ptr<platform::GLContext>& benchGLContext();

// The seconds one call of `draw` takes once the GPU has done it (and whatever was queued before).
double timeGLPass(const std::function<void()>& draw);

// Holds the GL lock for one benchmark; without a context it marks the benchmark skipped.
class GLBenchScope {
public:
    explicit GLBenchScope(benchmark::State& state);
    explicit operator bool() const { return lock_.has_value(); }

private:
    std::optional<platform::GLLock> lock_;
};

// Draws a patterned source texture over a whole render target of a size with a
// one-sample shader: the least work a full-screen pass can do.
class TexturedQuadPass {
public:
    TexturedQuadPass(int width, int height);
    ~TexturedQuadPass();
    TexturedQuadPass(const TexturedQuadPass&) = delete;
    TexturedQuadPass& operator=(const TexturedQuadPass&) = delete;

    bool isValid() const { return program_ != 0; }
    void bindTarget() const; // framebuffer and viewport
    // Binds and clears the target and puts the source on unit 0, for an effect's pass into it.
    void startEffectPass() const;
    void draw();             // binds the target, clears it and draws the quad
    // The target's pixels into pixels(); RGBA, bottom row first.
    void readPixels();
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    int width() const { return width_; }
    int height() const { return height_; }
    GLuint sourceTexture() const { return source_; }
    GLuint targetTexture() const { return target_; }

private:
    int width_, height_;
    GLuint source_ = 0, target_ = 0, framebuffer_ = 0, program_ = 0;
    GLint position_ = -1, tcoord_ = -1, sampler_ = -1;
    std::vector<std::uint8_t> pixels_;
};
