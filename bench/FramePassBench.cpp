#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>

#include "app/ZizivEzereView.h"
#include "app/scenes/SourcePreviewScene.h"
#include "bench/support/GLBench.h"
#include "bench/support/PairCounters.h"
#include "bench/support/PassPairs.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/SampleBuffer.h"

namespace {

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
// in turn.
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
    const auto framePass = [&] { source->processSampleBuffer(frame, false); };
    const auto referencePass = [&] {
        reference.draw();
        reference.readPixels();
    };
    PassPairs pairs;
    timePairs(state, pairs, framePass, referencePass);
    reportPairs(state, pairs, 1.5);

    source->flushTexture();
    source->setView(nullptr);
    handler->setMainSource(nullptr);
    view->deleteFramebuffer();
}
BENCHMARK(BM_FramePass_1280x720)->Unit(benchmark::kMillisecond)->UseRealTime();
