#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "app/ZizivEzereView.h"
#include "app/scenes/SourcePreviewScene.h"
#include "bench/support/GLBench.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/SampleBuffer.h"

namespace {

double secondsOf(const std::function<void()>& work) {
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    work();
    glFinish();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

std::shared_ptr<platform::SampleBuffer> greyFrame(int width, int height) {
    auto pixels = platform::PixelBuffer::create(platform::PixelFormat::BGRA, width, height);
    for (int y = 0; y < height; ++y)
        std::memset(pixels->baseAddress(0) + y * pixels->bytesPerRow(0), 0x80, std::size_t(width) * 4);
    return platform::SampleBuffer::video(pixels, platform::MediaTime::make(0, 600));
}

} // namespace

// One whole headless frame: a 1280 x 720 four-byte frame uploaded by the source, the pass with the
// source preview scene and the present (which reads the screen back headless). The counter "ratio"
// is its time over the reference textured-quad pass with read-back of the same size, drawn as often
// in the same run.
static void BM_FramePass_1280x720(benchmark::State& state) {
    GLBenchScope gl(state);
    if (!gl) return;
    TexturedQuadPass reference(1280, 720);
    if (!reference.isValid()) {
        state.SkipWithError("the textured-quad pass cannot be built");
        return;
    }
    auto view = std::make_shared<ZizivEzereView>();
    view->setContext(benchGLContext());
    view->setBounds(platform::Rect::make(0, 0, 1280, 720));
    view->setScene(std::make_shared<SourcePreviewScene>());
    auto source = std::make_shared<Source>();
    source->setView(view);
    auto handler = SourceHandler::theHandler();
    handler->setMainSource(source);
    const auto frame = greyFrame(1280, 720);

    source->processSampleBuffer(frame, false);
    if (view->presentedPassCount() != 1) {
        state.SkipWithError("the pass did not present");
        return;
    }
    double passSeconds = 0;
    int passes = 0;
    for (auto _ : state) {
        passSeconds += secondsOf([&] { source->processSampleBuffer(frame, false); });
        ++passes;
    }
    double referenceSeconds = 0;
    for (int i = 0; i < passes; ++i) referenceSeconds += secondsOf([&] {
        reference.draw();
        reference.readPixels();
    });
    state.counters["ratio"] = referenceSeconds > 0 ? passSeconds / referenceSeconds : 0;
    state.counters["reference_ms"] = passes ? referenceSeconds / passes * 1000 : 0;

    source->flushTexture();
    source->setView(nullptr);
    handler->setMainSource(nullptr);
    view->deleteFramebuffer();
}
BENCHMARK(BM_FramePass_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
