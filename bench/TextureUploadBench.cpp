#include <benchmark/benchmark.h>

#include "bench/support/GLBench.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "platform/media/Image.h"

// A camera-sized picture through the whole upload: drawn upright into premultiplied RGBA, the
// average taken, uploaded on unit 1. Compare with BM_TexturedQuadPass_1280x720 of the same run.
static void BM_TextureUpload_1280x720(benchmark::State& state)
{
    GLBenchScope gl(state);
    if (!gl)
        return;
    auto cache = TextureCache::create(benchGLContext());
    auto texture = Texture::cachedTexture();
    texture->name();
    platform::Image picture = platform::Image::blank(1280, 720);
    for (std::size_t i = 0; i < picture.pixels.size(); ++i)
        picture.pixels[i] = static_cast<std::uint8_t>(i * 7 + (i % 4 == 3 ? 255 : 0));
    for (auto _ : state) {
        texture->loadImage(picture);
        glFlush();
    }
    glFinish();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(picture.byteCount()));
    state.counters["uploads"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    texture->flush();
}
BENCHMARK(BM_TextureUpload_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
