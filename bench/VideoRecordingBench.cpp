// Recording 1280 x 720 at 30 frames a second with an effect through the whole recorded pass: the
// source uploads a four-byte frame, the effect draws into the recording framebuffer, the view shows
// it and the movie writer reads it back and appends it. BM_VideoRecording720p_Sustained runs the
// passes as fast as they go (the "fps" counter: frames the writer takes per second; it must stay
// above 30); BM_VideoRecording720p30_RealTime feeds 60 s of synthetic input at 30 frames a second
// and counts "dropped": passes drawn for the movie that the writer did not append (target: 0).
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

#include "app/ZizivEzereView.h"
#include "app/scenes/Scene.h"
#include "bench/support/BenchHome.h"
#include "bench/support/GLBench.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "capture/writers/KZVideoWriter.h"
#include "capture/writers/PhotoAlbum.h"
#include "engine/effect/Effect.h"
#include "engine/effect/EffectMods.h"
#include "engine/render/Shader.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/SampleBuffer.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kFrameSeconds = 1.0 / 30;

// The full-screen effect scene in its smallest form.
class EffectScene : public Scene {
public:
    explicit EffectScene(std::shared_ptr<Effect> effect) : effect_(std::move(effect)) {}
    void draw() override {
        effect_->setSourceTextureUnit(0);
        effect_->advanceTime(float(kFrameSeconds), frame_++);
        effect_->processWithEmbed(true, false, true, true);
        for (GLuint index = 0; index < 8; ++index) glDisableVertexAttribArray(index);
    }

private:
    std::shared_ptr<Effect> effect_;
    std::int64_t frame_ = 0;
};

std::shared_ptr<Effect> normalEffect() {
    auto effect = platform::ClassRegistry::shared().createAs<Effect>("NormalEffect");
    if (!effect) return nullptr;
    const platform::Size size{kWidth, kHeight};
    effect->setUniqueName("NormalEffect");
    effect->setSize(size);
    effect->setFullSize(size);
    effect->setStableSize(size);
    effect->setScaleFactor(1);
    effect->setStableScaleFactor(1);
    effect->createShader();
    effect->setup();
    effect->setFullScreen(true);
    effect->setEffectMods(std::make_shared<EffectMods>());
    return effect;
}

// A moving pattern so the encoder has real work.
void paint(platform::PixelBuffer& pixels, int index) {
    for (int y = 0; y < pixels.height(); ++y) {
        std::uint8_t* row = pixels.baseAddress(0) + std::size_t(y) * pixels.bytesPerRow(0);
        for (int x = 0; x < pixels.width(); ++x) {
            row[x * 4 + 0] = std::uint8_t(x + index * 3);
            row[x * 4 + 1] = std::uint8_t(y * 2 + index);
            row[x * 4 + 2] = std::uint8_t(((x + index * 8) / 64) % 2 ? 230 : 20);
            row[x * 4 + 3] = 255;
        }
    }
}

class RecordingRig {
public:
    explicit RecordingRig(benchmark::State& state) {
        auto effect = normalEffect();
        if (!effect) {
            state.SkipWithError("NormalEffect cannot be made");
            return;
        }
        Shader::loadSharedShaders();
        view_->setContext(benchGLContext());
        view_->setBounds(platform::Rect::make(0, 0, kWidth, kHeight));
        view_->setScene(std::make_shared<EffectScene>(effect));
        source_->setView(view_);
        auto handler = SourceHandler::theHandler();
        handler->setMainSource(source_);
        handler->setAudioSource(KZVideoWriter::audioNone);
        handler->setAudioFilter(0);
        for (int i = 0; i < 4; ++i) {
            frames_.push_back(platform::PixelBuffer::create(platform::PixelFormat::BGRA, kWidth, kHeight));
            paint(*frames_.back(), i * 7);
        }
        writer_->setView(view_);
        view_->setVideoWriter(writer_);
        source_->setVideoWriter(writer_);
        source_->setReadyToRecord(true);
        writer_->initializeMovieWithSize({kWidth, kHeight});
        ok_ = true;
    }

    ~RecordingRig() {
        if (writer_->recordingFrames()) writer_->abortRecording();
        platform::RunLoop::main().runOnce();
        platform::RunLoop::main().discardPending();
        source_->flushTexture();
        source_->setVideoWriter(nullptr);
        source_->setView(nullptr);
        view_->setVideoWriter(nullptr);
        SourceHandler::theHandler()->setMainSource(nullptr);
        view_->deleteFramebuffer();
    }

    explicit operator bool() const { return ok_; }

    void pass(int index) {
        source_->setVideoPresentationTime(platform::MediaTime::make(std::int64_t(index) * 20, 600));
        source_->processSampleBuffer(
            platform::SampleBuffer::video(frames_[std::size_t(index) % frames_.size()], platform::MediaTime::make(0, 600)),
            false);
    }

    std::int64_t recordedPasses() const { return view_->recordedFrameCount(); }
    KZVideoWriter& writer() { return *writer_; }

private:
    bool ok_ = false;
    // The movie is written and thrown away in a home of its own, never the user's album; made
    // before the rest of the rig and removed after it.
    BenchHome home_{"recording"};
    std::shared_ptr<ZizivEzereView> view_ = std::make_shared<ZizivEzereView>();
    std::shared_ptr<Source> source_ = std::make_shared<Source>();
    std::shared_ptr<KZVideoWriter> writer_ = std::make_shared<KZVideoWriter>();
    std::vector<std::shared_ptr<platform::PixelBuffer>> frames_;
};

} // namespace

static void BM_VideoRecording720p_Sustained(benchmark::State& state) {
    GLBenchScope gl(state);
    if (!gl) return;
    RecordingRig rig(state);
    if (!rig) return;
    int index = 0;
    for (auto _ : state) rig.pass(index++);
    state.counters["fps"] = benchmark::Counter(double(rig.writer().appendedFrameCount()), benchmark::Counter::kIsRate);
    state.counters["dropped"] = double(rig.writer().droppedFrameCount());
}
BENCHMARK(BM_VideoRecording720p_Sustained)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

static void BM_VideoRecording720p30_RealTime(benchmark::State& state) {
    GLBenchScope gl(state);
    if (!gl) return;
    RecordingRig rig(state);
    if (!rig) return;
    constexpr int kFrames = 60 * 30;
    for (auto _ : state) {
        auto due = std::chrono::steady_clock::now();
        for (int index = 0; index < kFrames; ++index) {
            rig.pass(index);
            due += std::chrono::microseconds(33333);
            std::this_thread::sleep_until(due); // the camera's pace
        }
    }
    const double recorded = double(rig.recordedPasses());
    state.counters["recorded"] = recorded;
    state.counters["appended"] = double(rig.writer().appendedFrameCount());
    state.counters["dropped"] = recorded - double(rig.writer().appendedFrameCount());
}
BENCHMARK(BM_VideoRecording720p30_RealTime)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
