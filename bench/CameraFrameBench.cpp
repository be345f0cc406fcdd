// A camera frame turned into the converted RGB texture (plane upload through the video texture
// cache and the YUV conversion pass), next to the plain textured-quad pass of the same size in the
// same run. The ratio counter is the frame's time over the plain pass's.

#include "bench/support/GLBench.h"
#include "capture/sources/YUVConversion.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/SyntheticTestPicture.h"
#include "platform/media/capture/VideoTexture.h"
#include "platform/media/capture/VideoTextureCache.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

double plainPassSeconds(int width, int height) {
    TexturedQuadPass pass(width, height);
    pass.draw();
    glFinish();
    constexpr int rounds = 20;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) {
        pass.draw();
        glFinish();
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void convertFrame(benchmark::State& state, int width, int height) {
    GLBenchScope gl(state);
    if (!gl) return;
    auto pixels = platform::PixelBuffer::create(platform::PixelFormat::NV12VideoRange, width, height, 64);
    pixels->setYCbCrMatrix(platform::YCbCrMatrix::ITU_R_709);
    platform::SyntheticTestPicture::draw(*pixels, 1);
    auto shader = makeYUVShader();
    if (!shader || shader->program() == 0) {
        state.SkipWithError("no conversion program");
        return;
    }
    platform::VideoTextureCache cache;
    RenderTexture target;
    const YUVConversion& conversion = preferredConversion(pixels->ycbcrMatrix(), false);
    auto convert = [&] {
        pixels->lockBaseAddress();
        glActiveTexture(GL_TEXTURE4);
        auto luma = cache.createTextureFromImage(*pixels, GL_TEXTURE_2D, GL_LUMINANCE, width, height, GL_LUMINANCE,
                                                 GL_UNSIGNED_BYTE, 0);
        glActiveTexture(GL_TEXTURE5);
        auto chroma = cache.createTextureFromImage(*pixels, GL_TEXTURE_2D, GL_LUMINANCE_ALPHA, pixels->planeWidth(1),
                                                   pixels->planeHeight(1), GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 1);
        pixels->unlockBaseAddress();
        if (luma && chroma) convertYUVToRGB(*shader, target, luma->name(), chroma->name(), conversion, width, height);
    };
    convert();
    glFinish();
    const double plain = plainPassSeconds(width, height);

    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        convert();
        glFinish();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        total += seconds;
        state.SetIterationTime(seconds);
    }
    state.counters["frames"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    if (plain > 0 && state.iterations() > 0)
        state.counters["ratioToPlainPass"] = total / double(state.iterations()) / plain;
    target.flush();
    cache.flush();
}

void BM_CameraFrameConversion_1280x720(benchmark::State& state) { convertFrame(state, 1280, 720); }
void BM_CameraFrameConversion_1920x1080(benchmark::State& state) { convertFrame(state, 1920, 1080); }

} // namespace

BENCHMARK(BM_CameraFrameConversion_1280x720)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_CameraFrameConversion_1920x1080)->Unit(benchmark::kMillisecond)->UseManualTime();
