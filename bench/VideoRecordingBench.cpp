// Recording 1280 x 720 at 30 frames a second with an effect through the whole recorded pass: the
// source uploads a four-byte frame, the effect draws into the recording framebuffer, the view shows
// it and the movie writer reads it back and appends it. BM_VideoRecording720p_Sustained runs the
// passes as fast as they go (the "fps" counter: frames the writer takes per second; it must stay
// above 30); BM_VideoRecording720p30_RealTime offers 60 s of synthetic camera frames at 30 a second
// and counts what each hand-off drops on the way to the movie, and "ratio", the frames in the movie
// over the frames offered (target: at least 0.99).
// BM_VideoRecording720p_AgainstFfmpeg compares the recording's wall time with the ffmpeg command
// line's on the same frames.
#include <benchmark/benchmark.h>

#include <GLES2/gl2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/ZizivEzereView.h"
#include "app/scenes/Scene.h"
#include "bench/support/BenchHome.h"
#include "bench/support/GLBench.h"
#include "bench/support/PairCounters.h"
#include "bench/support/PassPairs.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "capture/writers/KZVideoWriter.h"
#include "capture/writers/PhotoAlbum.h"
#include "engine/effect/Effect.h"
#include "engine/effect/EffectMods.h"
#include "engine/render/Shader.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/media/av/H264Encoder.h"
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
    const std::vector<std::shared_ptr<platform::PixelBuffer>>& frames() const { return frames_; }

    // Stops the recording and turns the main run loop until the movie is finished.
    void finish() {
        writer_->stopRecording();
        while (!writer_->isDone()) {
            platform::RunLoop::main().runOnce();
            std::this_thread::yield();
        }
    }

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

constexpr int kComparedFrames = 150;

// The ffmpeg command line encoding the rig's frames with the writer's x264 settings into a movie,
// the frames piped to it as raw pixels; its wall time, or a negative number when it fails.
double ffmpegSeconds(const std::vector<std::shared_ptr<platform::PixelBuffer>>& frames, const std::string& movie) {
    const std::string command =
        "ffmpeg -loglevel error -y -f rawvideo -pix_fmt bgra -s " + std::to_string(kWidth) + "x" +
        std::to_string(kHeight) + " -r 30 -i - -an -c:v libx264 -preset veryfast -tune zerolatency -b:v " +
        std::to_string(std::int64_t(KZVideoWriter::averageBitRate(kWidth, kHeight))) +
        " -g 60 -bf 0 -threads " + std::to_string(platform::h264EncoderThreadCount()) + " -pix_fmt yuv420p -f mov '" +
        movie + "'";
    const auto start = std::chrono::steady_clock::now();
    FILE* input = popen(command.c_str(), "w");
    if (!input) return -1;
    bool written = true;
    for (int index = 0; index < kComparedFrames && written; ++index) {
        const platform::PixelBuffer& frame = *frames[std::size_t(index) % frames.size()];
        for (int y = 0; y < kHeight && written; ++y)
            written = std::fwrite(frame.baseAddress(0) + std::size_t(y) * frame.bytesPerRow(0), 1, kWidth * 4u,
                                  input) == kWidth * 4u;
    }
    const int status = pclose(input);
    if (!written || status != 0) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// The same 150 frames recorded through the whole pass (the writer waiting for its encoder, so
// every frame is encoded) and encoded by the ffmpeg command line with the same x264 settings, in
// turn: "ratio" is the recording's wall time over ffmpeg's (target 1.2).
static void BM_VideoRecording720p_AgainstFfmpeg(benchmark::State& state) {
    GLBenchScope gl(state);
    if (!gl) return;
    if (std::system("ffmpeg -loglevel quiet -version > /dev/null 2>&1") != 0) {
        state.SkipWithError("no ffmpeg command line (scripts/setup-deps installs it)");
        return;
    }
    PassPairs pairs;
    for (auto _ : state) {
        double recording = 0;
        std::string movie;
        {
            RecordingRig rig(state);
            if (!rig) return;
            rig.writer().setRealTime(false);
            const auto start = std::chrono::steady_clock::now();
            for (int index = 0; index < kComparedFrames; ++index) rig.pass(index);
            rig.finish();
            recording = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            movie = (std::filesystem::temp_directory_path() / ("vantor-bench-ffmpeg-" + std::to_string(::getpid()) + ".mov")).string();
            const double yardstick = ffmpegSeconds(rig.frames(), movie);
            std::error_code ignored;
            std::filesystem::remove(movie, ignored);
            if (yardstick <= 0) {
                state.SkipWithError("the ffmpeg command line failed");
                return;
            }
            if (rig.writer().appendedFrameCount() != kComparedFrames) state.SkipWithError("frames were lost");
            pairs.add(recording, yardstick);
        }
        state.SetIterationTime(recording);
    }
    reportPairs(state, pairs, 1.2);
    state.counters["fps"] = pairs.summary().measuredSeconds > 0 ? kComparedFrames / pairs.summary().measuredSeconds : 0;
}
BENCHMARK(BM_VideoRecording720p_AgainstFfmpeg)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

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

// A camera at 30 frames a second in front of the rig, with the capture queue's rule: a frame that
// arrives while the previous one is still being drawn is dropped (the camera cannot wait). The
// passes run on the benchmark's thread, so "arrives while drawing" is "due before the pass ended".
class CameraAtThirty {
public:
    static constexpr auto kInterval = std::chrono::microseconds(33333);

    // Waits for frame `index`'s arrival; false when it arrived while the previous pass was drawing.
    bool arrive(int index) {
        const auto due = start_ + kInterval * index;
        if (due < passEnded_) return false;
        std::this_thread::sleep_until(due); // the camera's pace
        return true;
    }
    void passEnded() { passEnded_ = std::chrono::steady_clock::now(); }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point passEnded_ = start_;
};

double medianOf(std::vector<double> values) {
    if (values.empty()) return 0;
    std::nth_element(values.begin(), values.begin() + std::ptrdiff_t(values.size() / 2), values.end());
    return values[values.size() / 2];
}

// 60 s of camera frames, counted at every hand-off from the camera to the movie: "offered" frames,
// "capture_dropped" (arrived while a pass was drawing), "paced_out" (handed to the source, no
// recorded pass: the recording's pacing), "recorded" (drawn and read back), "writer_dropped" (read
// back, not taken by the writer; "encoder_behind" of them because its queue was full), "appended",
// and "in_movie" (the appended frames once the movie is finished; 0 when it failed). "ratio" is in_movie over offered
// (target 0.99); "pass_ms" and "pass_max_ms" the median and longest pass on the camera's thread.
static void BM_VideoRecording720p30_RealTime(benchmark::State& state) {
    GLBenchScope gl(state);
    if (!gl) return;
    constexpr int kFrames = 60 * 30;
    for (auto _ : state) {
        RecordingRig rig(state);
        if (!rig) return;
        SourceHandler::theHandler()->setRecording(true);
        CameraAtThirty camera;
        std::int64_t captureDropped = 0, handed = 0;
        std::vector<double> passSeconds;
        passSeconds.reserve(kFrames);
        for (int index = 0; index < kFrames; ++index) {
            if (!camera.arrive(index)) {
                ++captureDropped;
                continue;
            }
            const auto start = std::chrono::steady_clock::now();
            rig.pass(index);
            ++handed;
            camera.passEnded();
            passSeconds.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        }
        SourceHandler::theHandler()->setRecording(false);
        const std::int64_t recorded = rig.recordedPasses();
        const std::int64_t appended = rig.writer().appendedFrameCount();
        const std::int64_t behind = rig.writer().encoderBehindFrameCount();
        rig.finish();
        const std::int64_t inMovie = rig.writer().movieURL().empty() ? 0 : appended;
        state.counters["offered"] = kFrames;
        state.counters["capture_dropped"] = double(captureDropped);
        state.counters["paced_out"] = double(handed - recorded);
        state.counters["recorded"] = double(recorded);
        state.counters["writer_dropped"] = double(recorded - appended);
        state.counters["encoder_behind"] = double(behind);
        state.counters["appended"] = double(appended);
        state.counters["in_movie"] = double(inMovie);
        state.counters["ratio"] = double(inMovie) / kFrames;
        state.counters["target"] = 0.99;
        state.counters["pass_ms"] = medianOf(passSeconds) * 1000;
        state.counters["pass_max_ms"] =
            passSeconds.empty() ? 0 : *std::max_element(passSeconds.begin(), passSeconds.end()) * 1000;
    }
}
BENCHMARK(BM_VideoRecording720p30_RealTime)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
