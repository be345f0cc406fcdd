#include "RecordCommand.h"

#include <charconv>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

#include "PictureFile.h"
#include "RecordEffectScene.h"
#include "app/ZizivEzereView.h"
#include "capture/sources/ImageSource.h"
#include "capture/sources/SourceHandler.h"
#include "capture/sources/VideoSource.h"
#include "capture/writers/KZVideoWriter.h"
#include "engine/render/RenderPassServices.h"
#include "engine/render/Shader.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLLock.h"
#include "platform/media/capture/CaptureBackend.h"
#include "platform/media/capture/SyntheticCamera.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"

namespace {

constexpr int exitOk = 0;
constexpr int exitFailure = 1;
constexpr int exitUsage = 2;
constexpr double kTick = 1.0 / 60;
constexpr double kWarmUpSeconds = 0.5;

struct RecordOptions {
    double seconds = 0;
    std::string source = "synthetic";
    std::string effect;
    std::string audio = "mic";
    std::string musicFile;
    int filter = 0;
    int width = 640;
    int height = 360;
};

int usage(std::string_view problem) {
    std::cerr << "vantor-render: " << problem << "\n"
              << "usage: vantor-render --record SECONDS [--source synthetic|PICTURE|MOVIE] [--effect NAME]\n"
              << "                     [--audio mic|none|music FILE|movie] [--filter 0-6] [--size WxH]\n";
    return exitUsage;
}

bool parseNumber(std::string_view text, double& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool parseInt(std::string_view text, int& value) {
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool parseSize(std::string_view text, int& width, int& height) {
    const auto x = text.find('x');
    return x != std::string_view::npos && parseInt(text.substr(0, x), width) && parseInt(text.substr(x + 1), height) &&
           width > 1 && height > 1 && width <= 4096 && height <= 4096;
}

// Answers a usage problem, or empty when the arguments are good.
std::string parse(std::span<char* const> arguments, RecordOptions& options) {
    if (arguments.empty() || !parseNumber(arguments[0], options.seconds) || !(options.seconds > 0) ||
        options.seconds > 3600)
        return "--record needs a number of seconds (up to 3600)";
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string_view option = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        if (!hasValue) return std::string(option) + " needs a value";
        const std::string_view value = arguments[++i];
        if (option == "--source") {
            options.source = value;
        } else if (option == "--effect") {
            options.effect = value;
        } else if (option == "--audio") {
            options.audio = value;
            if (value == "music") {
                if (i + 1 >= arguments.size()) return "--audio music needs a FILE";
                options.musicFile = arguments[++i];
            } else if (value != "mic" && value != "none" && value != "movie") {
                return "--audio takes mic, none, music FILE or movie";
            }
        } else if (option == "--filter") {
            if (!parseInt(value, options.filter) || options.filter < 0 || options.filter > 6)
                return "--filter takes 0 to 6";
        } else if (option == "--size") {
            if (!parseSize(value, options.width, options.height)) return "--size takes WxH";
        } else {
            return "unknown option " + std::string(option);
        }
    }
    if (options.audio == "movie" && options.source == "synthetic") return "--audio movie needs a MOVIE source";
    options.width &= ~1;
    options.height &= ~1;
    return {};
}

int soundChoice(const RecordOptions& options) {
    if (options.audio == "none") return KZVideoWriter::audioNone;
    if (options.audio == "music") return KZVideoWriter::audioMusic;
    if (options.audio == "movie") return KZVideoWriter::audioMovie;
    return KZVideoWriter::audioMicrophone;
}

bool isMovieFile(const std::string& path) {
    const std::string extension = std::filesystem::path(path).extension().string();
    for (const char* movie : {".mov", ".mp4", ".m4v", ".mkv", ".webm"})
        if (extension == movie) return true;
    return false;
}

// Everything a recording needs, headless, on a manual clock: the view, the scene, the source and the
// synthetic camera and microphone.
class RecordingSession {
public:
    ~RecordingSession() {
        if (source_) {
            source_->stop();
            source_->setVideoWriter(nullptr);
        }
        if (view_) view_->setVideoWriter(nullptr);
        drain();
        SourceHandler::theHandler()->setMainSource(nullptr);
        platform::RunLoop::main().discardPending();
        platform::CaptureBackend::setCurrent(nullptr);
        platform::Clock::setCurrent(nullptr);
    }

    bool open(const RecordOptions& options, std::string& problem) {
        platform::Clock::setCurrent(clock_);
        platform::SyntheticCamera::Configuration camera;
        camera.cameraCount = 1;
        camera.startupDelay = 0.1;
        camera_ = platform::SyntheticCamera::create(camera);
        platform::CaptureBackend::setCurrent(camera_);

        context_ = platform::GLContext::create(platform::GLContext::Backend::Headless);
        if (!context_) {
            problem = "no headless GL context";
            return false;
        }
        services_ = std::make_unique<RenderPassServices>(context_);
        platform::GLLock lock(*context_);
        Shader::loadSharedShaders();
        view_ = std::make_shared<ZizivEzereView>();
        view_->setContext(context_);
        view_->setBounds(platform::Rect::make(0, 0, float(options.width), float(options.height)));
        view_->awakeFromNib();
        const platform::Size size{float(options.width), float(options.height)};
        // Without an effect the plain picture is recorded, through the same path as any effect.
        auto scene = RecordEffectScene::make(options.effect.empty() ? "NormalEffect" : options.effect, size, problem);
        if (!scene) return false;
        view_->setScene(scene);
        return makeSource(options, problem);
    }

    bool makeSource(const RecordOptions& options, std::string& problem) {
        auto handler = SourceHandler::theHandler();
        handler->setView(view_);
        if (options.source == "synthetic") {
            handler->useCamera();
            source_ = handler->mainSource();
            if (!source_ || !source_->isCamera()) {
                problem = "no camera source";
                return false;
            }
        } else if (isMovieFile(options.source)) {
            auto movie = std::make_shared<VideoSource>(options.source);
            movie->setAudioOutput(platform::AudioPlayer::Output::Silent);
            source_ = movie;
        } else {
            auto picture = readPictureFile(options.source, problem);
            if (!picture) return false;
            auto image = std::make_shared<ImageSource>();
            if (!image->writeImage(*picture)) {
                problem = "cannot store the picture";
                return false;
            }
            source_ = image;
        }
        if (!source_->isCamera()) handler->setMainSource(source_);
        source_->setView(view_);
        handler->setCanCaptureAudio(true);
        handler->setCaptureAudio(true); // video mode
        handler->setAudioSource(soundChoice(options));
        handler->setAudioFilter(options.filter);
        if (!options.musicFile.empty()) handler->setMusicURL(options.musicFile);
        source_->start();
        return true;
    }

    // One display refresh: the clock moves, the camera and microphone deliver, the queues run.
    void tick() {
        clock_->advance(kTick);
        camera_->pump();
        platform::RunLoop::main().runOnce();
        drain();
    }

    void drain() {
        auto handler = SourceHandler::theHandler();
        handler->dispatchQueue().drain();
        handler->audioQueue().drain();
        handler->startStopQueue().drain();
        if (services_) services_->waitForTextureLoads();
    }

    std::shared_ptr<KZVideoWriter> record(double seconds) {
        for (double t = 0; t < kWarmUpSeconds; t += kTick) tick();
        // The view's own writer, made here only to keep the music silent and to wait for the
        // encoder; takeVideo starts and stops the recording as the record button does.
        auto writer = std::make_shared<KZVideoWriter>();
        writer->setView(view_);
        writer->setMusicOutput(platform::AudioPlayer::Output::Silent);
        writer->setRealTime(false); // the manual clock runs faster than the encoder may
        std::weak_ptr<ZizivEzereView> weakView = view_;
        writer->setStopCallbacks({[weakView] {
                                      if (auto view = weakView.lock()) view->recordingWillStop();
                                  },
                                  [weakView] {
                                      if (auto view = weakView.lock()) view->recordingDidStop();
                                  }});
        view_->setVideoWriter(writer);
        view_->takeVideo();
        for (double t = 0; t < seconds && !writer->isFinishing() && !(writer->isDone() && t > 1); t += kTick) tick();
        if (writer->isStarting() || writer->isRecording()) view_->takeVideo();
        // The encoder finishes on its own thread; turn the loops until the writer is done.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
        while (!writer->isDone() && std::chrono::steady_clock::now() < deadline) {
            platform::RunLoop::main().runOnce();
            drain();
            std::this_thread::yield();
        }
        platform::RunLoop::main().runOnce();
        return writer;
    }

private:
    std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>(1000.0);
    std::shared_ptr<platform::SyntheticCamera> camera_;
    std::shared_ptr<platform::GLContext> context_;
    std::unique_ptr<RenderPassServices> services_;
    std::shared_ptr<ZizivEzereView> view_;
    std::shared_ptr<Source> source_;
};

} // namespace

int recordCommand(std::span<char* const> arguments) {
    RecordOptions options;
    if (std::string problem = parse(arguments, options); !problem.empty()) return usage(problem);
    RecordingSession session;
    std::string problem;
    if (!session.open(options, problem)) {
        std::cerr << "vantor-render: " << problem << "\n";
        return exitFailure;
    }
    auto writer = session.record(options.seconds);
    const std::filesystem::path movie = writer->movieURL();
    if (movie.empty()) {
        const std::string why = writer->failureMessage();
        std::cerr << "vantor-render: the recording failed" << (why.empty() ? "" : ": " + why) << "\n";
        return exitFailure;
    }
    std::cout << movie.string() << "\n"
              << "frames: " << writer->appendedFrameCount() << " appended, " << writer->droppedFrameCount()
              << " dropped\n";
    // The movie is in the album; a copy the settings asked for and that failed still fails the command.
    if (const std::string why = writer->libraryCopyFailure(); !why.empty()) {
        std::cerr << "vantor-render: the movie is in the album, but it could not be copied into the photo library: "
                  << why << "\n";
        return exitFailure;
    }
    return exitOk;
}
