#include "CameraCommand.h"

#include <GLES2/gl2.h>

#include <atomic>
#include <charconv>
#include <chrono>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "EffectCommands.h"
#include "app/ZizivEzereView.h"
#include "app/scenes/Scene.h"
#include "capture/sources/CameraSource.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "engine/effect/Effect.h"
#include "engine/render/RenderPassServices.h"
#include "engine/render/Shader.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/gl/DrawableLayer.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLLock.h"
#include "platform/media/Image.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/capture/CaptureBackend.h"
#include "platform/media/capture/CaptureDevice.h"
#include "platform/media/capture/SyntheticCamera.h"
#include "platform/media/capture/V4L2Camera.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"

namespace {

constexpr int exitOk = 0;
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;
constexpr int largestSide = 4096;
constexpr int mostFrames = 100000;
// One display refresh of the manual clock.
constexpr double tickSeconds = 1.0 / 60.0;
// The camera's start-up plus its frames at no less than 5 a second, before giving up.
constexpr double startUpAllowance = 10.0;
constexpr double slowestFrameSeconds = 0.2;

struct CameraOptions {
    std::string source;
    int frames = 1;
    std::string effect = "NormalEffect";
    int width = 640, height = 360;
    std::string out;
};

int fail(std::string_view message, int status = exitFailure) {
    std::cerr << "vantor-render: " << message << "\n";
    return status;
}

bool parseInt(std::string_view text, int& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool parseSize(std::string_view text, int& width, int& height) {
    const auto x = text.find('x');
    return x != std::string_view::npos && parseInt(text.substr(0, x), width) &&
           parseInt(text.substr(x + 1), height) && width > 0 && height > 0 && width <= largestSide &&
           height <= largestSide;
}

// Answers the exit status of a usage problem, or nullopt when the options are complete.
std::optional<int> parseOptions(std::span<char* const> arguments, CameraOptions& options) {
    if (arguments.empty()) return fail("--source takes synthetic or v4l2", exitUsage);
    options.source = arguments[0];
    if (options.source != "synthetic" && options.source != "v4l2")
        return fail("--source takes synthetic or v4l2, not " + options.source, exitUsage);
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view option = arguments[i];
        if (i + 1 >= arguments.size()) return fail(std::string(option) + " needs a value", exitUsage);
        const std::string_view value = arguments[++i];
        bool ok = true;
        if (option == "--frames")
            ok = parseInt(value, options.frames) && options.frames > 0 && options.frames <= mostFrames;
        else if (option == "--effect")
            options.effect = value;
        else if (option == "--size")
            ok = parseSize(value, options.width, options.height);
        else if (option == "--out")
            options.out = value;
        else
            return fail("unknown option " + std::string(option), exitUsage);
        if (!ok) return fail("bad value for " + std::string(option) + ": " + std::string(value), exitUsage);
    }
    if (options.out.empty()) return fail("--out is needed", exitUsage);
    return std::nullopt;
}

// The effect over the whole view, drawn as `--effect` draws it. Counts the passes that showed a
// camera frame rather than the waiting picture, and tells which of the two the latest pass showed.
class CameraEffectScene : public Scene {
public:
    explicit CameraEffectScene(std::shared_ptr<Effect> effect) : effect_(std::move(effect)) {}

    void draw() override {
        auto source = SourceHandler::currentMainSource();
        lastPassShowedCamera_ = source && !source->fillerFrame();
        if (lastPassShowedCamera_) ++cameraPasses_;
        drawEffectPass(*effect_, ++frame_);
        for (GLuint index = 0; index < 8; ++index) glDisableVertexAttribArray(index);
    }
    int cameraPasses() const { return cameraPasses_; }
    bool lastPassShowedCamera() const { return lastPassShowedCamera_; }

private:
    std::shared_ptr<Effect> effect_;
    std::int64_t frame_ = 0;
    std::atomic<int> cameraPasses_{0};
    std::atomic<bool> lastPassShowedCamera_{false};
};

platform::Image imageOf(const platform::PresentedImage& presented) {
    platform::Image image = platform::Image::blank(presented.width, presented.height);
    image.pixels = presented.rgba;
    for (std::size_t alpha = 3; alpha < image.pixels.size(); alpha += 4) image.pixels[alpha] = 255;
    return image;
}

bool writePng(const platform::Image& image, const std::string& path, std::string& problem) {
    std::string error;
    auto png = platform::ImageCodec::encodePng(image, &error);
    if (!png) {
        problem = error;
        return false;
    }
    if (!platform::writeFileAtomically(path,
                                       std::string_view(reinterpret_cast<const char*>(png->data()), png->size()))) {
        problem = "cannot write " + path;
        return false;
    }
    return true;
}

// The camera source in a headless GL view, from set-up to tear-down.
class CameraRun {
public:
    ~CameraRun() {
        if (source_) source_->stop();
        drainQueues();
        auto handler = SourceHandler::theHandler();
        handler->setMainSource(nullptr);
        if (source_) source_->setView(nullptr);
        if (view_ && context_) {
            platform::GLLock lock(*context_);
            view_->deleteFramebuffer();
        }
        platform::RunLoop::main().discardPending();
        platform::CaptureBackend::setCurrent(nullptr);
        if (clock_) platform::Clock::setCurrent(nullptr);
    }

    bool open(const CameraOptions& options, std::string& problem) {
        if (!openBackend(options.source, problem)) return false;
        context_ = platform::GLContext::create(platform::GLContext::Backend::Headless);
        if (!context_) {
            problem = "no headless GL context";
            return false;
        }
        services_ = std::make_unique<RenderPassServices>(context_);
        {
            // Held for the set-up only: the camera's passes take it on the render queue.
            platform::GLLock lock(*context_);
            Shader::loadSharedShaders();
            view_ = std::make_shared<ZizivEzereView>();
            view_->setContext(context_);
            view_->setBounds(platform::Rect::make(0, 0, float(options.width), float(options.height)));
            view_->awakeFromNib();
            auto effect = makeEffectByName(options.effect, options.width, options.height, problem);
            if (!effect) return false;
            scene_ = std::make_shared<CameraEffectScene>(effect);
            view_->setScene(scene_);
        }
        auto handler = SourceHandler::theHandler();
        handler->useCamera();
        source_ = handler->mainSource();
        if (!source_ || !source_->isCamera()) {
            problem = "no camera source";
            return false;
        }
        // The synthetic back camera shows its test picture as drawn: upright and not mirrored.
        if (synthetic_)
            if (auto camera = std::dynamic_pointer_cast<CameraSource>(source_)) camera->setFront(false);
        source_->setView(view_);
        handler->setCaptureAudio(false);
        source_->start();
        return true;
    }

    // Turns the loops until `frames` camera frames were drawn; false when the camera stops short.
    bool waitForFrames(int frames) {
        const double allowance = startUpAllowance + frames * slowestFrameSeconds;
        if (synthetic_) {
            for (double elapsed = 0; elapsed < allowance && scene_->cameraPasses() < frames; elapsed += tickSeconds) {
                clock_->advance(tickSeconds);
                synthetic_->pump();
                turn();
            }
        } else {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(allowance);
            while (scene_->cameraPasses() < frames && std::chrono::steady_clock::now() < deadline) {
                turn();
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
        }
        return scene_->cameraPasses() >= frames;
    }

    int cameraPasses() const { return scene_->cameraPasses(); }

    // What the view presented last, read while the camera still runs: the GL lock keeps any pass
    // out meanwhile. Stopping first would not do, since a frame already taken in when the camera
    // stops is drawn as the waiting picture. Empty when the latest pass showed that picture.
    platform::Image presented() {
        platform::GLLock lock(*context_);
        if (!scene_->lastPassShowedCamera()) return {};
        return imageOf(view_->layer().lastPresentedImage());
    }

private:
    bool openBackend(const std::string& name, std::string& problem) {
        if (name == "synthetic") {
            clock_ = std::make_shared<platform::ManualClock>(1000.0);
            platform::Clock::setCurrent(clock_);
            platform::SyntheticCamera::Configuration configuration;
            configuration.cameraCount = 2;
            synthetic_ = platform::SyntheticCamera::create(configuration);
            platform::CaptureBackend::setCurrent(synthetic_);
            return true;
        }
        auto v4l2 = platform::V4L2Camera::create();
        if (v4l2->devices().empty()) {
            problem = "no V4L2 camera";
            return false;
        }
        platform::CaptureBackend::setCurrent(v4l2);
        return true;
    }

    void turn() {
        platform::RunLoop::main().runOnce();
        drainQueues();
    }

    void drainQueues() const {
        auto handler = SourceHandler::theHandler();
        handler->startStopQueue().drain();
        handler->dispatchQueue().drain();
        handler->audioQueue().drain();
        if (services_) services_->waitForTextureLoads();
    }

    std::shared_ptr<platform::ManualClock> clock_;
    std::shared_ptr<platform::SyntheticCamera> synthetic_;
    std::shared_ptr<platform::GLContext> context_;
    std::unique_ptr<RenderPassServices> services_;
    std::shared_ptr<ZizivEzereView> view_;
    std::shared_ptr<CameraEffectScene> scene_;
    std::shared_ptr<Source> source_;
};

} // namespace

int cameraCommand(std::span<char* const> arguments) {
    CameraOptions options;
    if (auto status = parseOptions(arguments, options)) return *status;
    CameraRun run;
    std::string problem;
    if (!run.open(options, problem)) return fail(problem);
    if (!run.waitForFrames(options.frames))
        return fail("the camera delivered " + std::to_string(run.cameraPasses()) + " of " +
                    std::to_string(options.frames) + " frames");
    const platform::Image picture = run.presented();
    if (picture.isEmpty()) return fail("no camera picture was presented");
    if (!writePng(picture, options.out, problem)) return fail(problem);
    return exitOk;
}
