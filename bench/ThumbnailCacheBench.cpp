// The shared thumbnail cache: a valid thumbnail read back against one made from a 4000 x 3000
// camera JPEG (decoded at a reduced scale, fitted, encoded and stored). Target: a hit costs at
// most 0.05 of making it ("ratio").
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "bench/support/BenchHome.h"
#include "bench/support/PairCounters.h"
#include "bench/support/PassPairs.h"
#include "platform/media/ExifWriter.h"
#include "platform/media/Image.h"
#include "platform/media/ThumbnailCache.h"

namespace {

// Something like a photograph: smooth gradients with detail, so the JPEG is of a camera's size.
platform::Image cameraPicture(int width, int height) {
    platform::Image image = platform::Image::blank(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = image.pixel(x, y);
            p[0] = std::uint8_t(x * 255 / width);
            p[1] = std::uint8_t(y * 255 / height);
            p[2] = std::uint8_t(((x / 7) ^ (y / 5)) & 255);
            p[3] = 255;
        }
    return image;
}

double secondsOf(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

static void BM_ThumbnailCacheHit_4000x3000(benchmark::State& state) {
    BenchHome home("thumbnail-cache");
    const std::filesystem::path photo = std::filesystem::temp_directory_path() / "vantor-bench-camera.jpg";
    if (!platform::writeJpegWithProperties(cameraPicture(4000, 3000), {}, 0.9f, photo)) {
        state.SkipWithError("the camera picture could not be written");
        return;
    }
    platform::ThumbnailCache cache;
    const auto make = [&] {
        std::filesystem::remove(cache.thumbnailPath(photo));
        benchmark::DoNotOptimize(cache.thumbnail(photo, false));
    };
    const auto hit = [&] { benchmark::DoNotOptimize(cache.thumbnail(photo, false)); };
    PassPairs pairs;
    for (auto _ : state) {
        const double made = secondsOf(make);
        const double cached = secondsOf(hit);
        pairs.add(cached, made);
        state.SetIterationTime(cached);
    }
    while (pairs.count() < 10) pairs.add(secondsOf(hit), secondsOf(make));
    reportPairs(state, pairs, 0.05);
    std::filesystem::remove(photo);
}
BENCHMARK(BM_ThumbnailCacheHit_4000x3000)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
