// A camera frame turned into the converted RGB texture (plane upload through the video texture
// cache and the YUV conversion pass), next to the plain textured-quad pass of the same size in the
// same run. The ratio counter is the frame's time over the plain pass's.
//
// The camera's latency: the synthetic camera runs in real time on its own thread into the camera
// source and a GL view; each new picture the view presents has its frame counter read back from the
// presented image and compared with the number of frames the camera has delivered by then. The
// "latencyFrames" counter is the mean over the presented frames, "maxLatencyFrames" the worst;
// target: at most 2.

#include "app/ZizivEzereView.h"
#include "app/scenes/Scene.h"
#include "bench/support/GLBench.h"
#include "capture/sources/CameraSource.h"
#include "capture/sources/SourceHandler.h"
#include "capture/sources/YUVConversion.h"
#include "engine/effect/Effect.h"
#include "engine/effect/EffectMods.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/gl/DrawableLayer.h"
#include "platform/media/capture/CaptureBackend.h"
#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/SyntheticCamera.h"
#include "platform/media/capture/SyntheticTestPicture.h"
#include "platform/media/capture/VideoTexture.h"
#include "platform/media/capture/VideoTextureCache.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"

#include <GLES2/gl2.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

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

// The plain effect over the whole view, from the picture the camera binds on texture unit 0, as
// the effect scene draws it.
class NormalEffectScene : public Scene {
public:
    static std::shared_ptr<NormalEffectScene> make(platform::Size size) {
        auto effect = platform::ClassRegistry::shared().createAs<Effect>("NormalEffect");
        if (!effect) return nullptr;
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
        auto scene = std::make_shared<NormalEffectScene>();
        scene->effect_ = std::move(effect);
        return scene;
    }

    void draw() override {
        effect_->setSourceTextureUnit(0);
        effect_->advanceTime(1.0f / 30.0f, ++frame_);
        effect_->processWithEmbed(true, false, true, true);
        for (GLuint index = 0; index < 8; ++index) glDisableVertexAttribArray(index);
    }

private:
    std::shared_ptr<Effect> effect_;
    std::int64_t frame_ = 0;
};

// The synthetic camera at its own pace into the camera source and a GL view of the frame size that
// shows the plain effect, as in the application.
class LiveCamera {
public:
    LiveCamera(int width, int height) : context_(benchGLContext()) {
        if (!context_) return;
        {
            platform::GLLock lock(*context_);
            Shader::loadSharedShaders();
            auto scene = NormalEffectScene::make({float(width), float(height)});
            if (!scene) {
                context_.reset();
                return;
            }
            view_->setContext(context_);
            view_->setBounds(platform::Rect::make(0, 0, float(width), float(height)));
            view_->awakeFromNib();
            view_->setScene(scene);
        }
        platform::SyntheticCamera::Configuration configuration;
        // The back camera shows the picture upright, so the counter band is the bottom of the screen.
        configuration.cameraCount = 2;
        configuration.frameSizes = {{width, height}};
        configuration.startupDelay = 0.05;
        configuration.pumpsOnOwnThread = true;
        synthetic_ = platform::SyntheticCamera::create(configuration);
        platform::CaptureBackend::setCurrent(synthetic_);
        camera_ = std::make_shared<CameraSource>();
        camera_->setFront(false);
        camera_->setView(view_);
        SourceHandler::theHandler()->setMainSource(camera_);
        camera_->start();
    }

    ~LiveCamera() {
        if (!context_) return;
        camera_->stop();
        drain();
        SourceHandler::theHandler()->setMainSource(nullptr);
        camera_->setView(nullptr);
        {
            platform::GLLock lock(*context_);
            view_->deleteFramebuffer();
        }
        platform::RunLoop::main().discardPending();
        platform::CaptureBackend::setCurrent(nullptr);
    }

    explicit operator bool() const { return context_ != nullptr; }

    // Turns the main loop until frames flow; false when they do not within `seconds`.
    bool waitUntilRunning(double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (camera_->state() != CameraCaptureState::running) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            pause();
        }
        return true;
    }

    struct Sample {
        std::uint32_t shown;
        std::uint64_t delivered;
    };

    // The frame counter on the screen and the frames delivered so far, read together under the GL
    // lock so no pass presents in between.
    std::optional<Sample> sample() {
        platform::GLLock lock(*context_);
        const platform::PresentedImage& presented = view_->layer().lastPresentedImage();
        if (presented.isEmpty()) return std::nullopt;
        const int row = presented.height - platform::SyntheticTestPicture::counterHeight(presented.height) / 2;
        const auto shown = platform::SyntheticTestPicture::decodeFrameCounter(presented.pixel(0, row),
                                                                              presented.width, 4);
        if (!shown) return std::nullopt;
        return Sample{*shown, synthetic_->framesDelivered()};
    }

    // Waits for the next picture with a different counter; nullopt after `seconds` without one.
    std::optional<Sample> nextPresented(std::optional<std::uint32_t> after, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            if (auto now = sample(); now && now->shown != after) return now;
            pause();
        }
        return std::nullopt;
    }

private:
    static void pause() {
        platform::RunLoop::main().runOnce();
        std::this_thread::sleep_for(std::chrono::microseconds(500));
    }

    static void drain() {
        auto handler = SourceHandler::theHandler();
        handler->startStopQueue().drain();
        handler->dispatchQueue().drain();
        platform::RunLoop::main().runOnce();
    }

    std::shared_ptr<platform::GLContext> context_;
    std::shared_ptr<platform::SyntheticCamera> synthetic_;
    std::shared_ptr<ZizivEzereView> view_ = std::make_shared<ZizivEzereView>();
    // Made once the synthetic camera is the backend it asks for cameras.
    std::shared_ptr<CameraSource> camera_;
};

void cameraLatency(benchmark::State& state, int width, int height) {
    LiveCamera camera(width, height);
    if (!camera) {
        state.SkipWithError("no headless GL context or no NormalEffect");
        return;
    }
    if (!camera.waitUntilRunning(5.0)) {
        state.SkipWithError("the camera did not start");
        return;
    }
    auto previous = camera.nextPresented(std::nullopt, 2.0);
    double sum = 0;
    std::int64_t worst = 0, counted = 0;
    for (auto _ : state) {
        const auto next = camera.nextPresented(previous ? std::optional(previous->shown) : std::nullopt, 2.0);
        if (!next) {
            state.SkipWithError("no new picture was presented");
            return;
        }
        // Frame k is the (k + 1)th delivered (the counter wraps at 65536, far beyond a run).
        const std::int64_t latency = std::int64_t(next->delivered) - (std::int64_t(next->shown) + 1);
        sum += double(latency);
        worst = std::max(worst, latency);
        ++counted;
        previous = next;
    }
    if (counted > 0) {
        state.counters["latencyFrames"] = sum / double(counted);
        state.counters["maxLatencyFrames"] = double(worst);
    }
}

void BM_CameraLatency_1280x720(benchmark::State& state) { cameraLatency(state, 1280, 720); }

} // namespace

BENCHMARK(BM_CameraFrameConversion_1280x720)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_CameraFrameConversion_1920x1080)->Unit(benchmark::kMillisecond)->UseManualTime();
// Ninety frames at the camera's 30 a second: three seconds of real time.
BENCHMARK(BM_CameraLatency_1280x720)->Unit(benchmark::kMillisecond)->Iterations(90)->UseRealTime();
