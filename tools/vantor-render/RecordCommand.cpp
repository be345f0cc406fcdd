// `record`: a movie through the application's own recording path (the record button's takeVideo,
// the movie writer, the album) over the effect scene, with the synthetic camera and microphone on
// the clock driven by hand, into the album under VANTOR_HOME.
#include <chrono>
#include <iostream>
#include <thread>

#include "Commands.h"
#include "PictureFile.h"
#include "ShownEffect.h"
#include "ToolStage.h"
#include "app/ZizivEzereView.h"
#include "capture/sources/SourceHandler.h"
#include "capture/writers/KZVideoWriter.h"
#include "platform/media/Image.h"
#include "platform/runloop/RunLoop.h"

namespace {

constexpr double warmUpSeconds = 0.5;
// The encoder finishes on its own thread; a writer that hangs must not keep the tool for ever.
constexpr auto finishLimit = std::chrono::minutes(5);

int soundChoice(RecordSound sound) {
    switch (sound) {
    case RecordSound::None: return KZVideoWriter::audioNone;
    case RecordSound::Music: return KZVideoWriter::audioMusic;
    case RecordSound::Movie: return KZVideoWriter::audioMovie;
    case RecordSound::Microphone: break;
    }
    return KZVideoWriter::audioMicrophone;
}

bool setUpSource(const RecordOptions& options, ToolStage::Setup& setup, std::string& problem) {
    setup.size = options.size;
    setup.syntheticCameras = 1; // the front camera alone
    setup.cameraStartupDelay = 0.1;
    if (options.in.empty()) {
        setup.source = ToolStage::SourceKind::SyntheticCamera;
        setup.frontCamera = true;
    } else if (isMovieFile(options.in)) {
        setup.source = ToolStage::SourceKind::Movie;
        setup.movie = options.in;
    } else {
        auto picture = readPictureFile(options.in.string(), problem);
        if (!picture) return false;
        setup.pictures = {std::move(*picture)};
    }
    return true;
}

void setUpSound(const RecordOptions& options) {
    auto handler = SourceHandler::theHandler();
    handler->setCanCaptureAudio(true);
    handler->setCaptureAudio(true); // video mode
    handler->setAudioSource(soundChoice(options.sound));
    handler->setAudioFilter(options.filter);
    if (!options.music.empty()) handler->setMusicURL(options.music);
}

// The size the movie writer makes of the view is not always the view's: it is said, not done silently.
void noteMovieSize(const ZizivEzereView& view, PixelSize asked) {
    const platform::Size movie = view.movieSize();
    if (int(movie.width) == asked.width && int(movie.height) == asked.height) return;
    note("record: the movie is " + std::to_string(int(movie.width)) + "x" + std::to_string(int(movie.height)) +
         ", not " + std::to_string(asked.width) + "x" + std::to_string(asked.height) +
         ": the movie writer records even sizes, at most 720 lines once a side is above 960");
}

std::shared_ptr<KZVideoWriter> recordMovie(ToolStage& stage, double seconds) {
    for (double t = 0; t < warmUpSeconds; t += ToolStage::refreshSeconds) stage.tick(ToolStage::refreshSeconds);
    const auto& view = stage.view();
    // The view's own writer, made here only to keep the music silent and to wait for the encoder;
    // takeVideo starts and stops the recording as the record button does.
    auto writer = std::make_shared<KZVideoWriter>();
    writer->setView(view);
    writer->setMusicOutput(platform::AudioPlayer::Output::Silent);
    writer->setRealTime(false); // the clock driven by hand runs faster than the encoder may
    std::weak_ptr<ZizivEzereView> weakView = view;
    writer->setStopCallbacks({[weakView] {
                                  if (auto shown = weakView.lock()) shown->recordingWillStop();
                              },
                              [weakView] {
                                  if (auto shown = weakView.lock()) shown->recordingDidStop();
                              }});
    view->setVideoWriter(writer);
    view->takeVideo();
    for (double t = 0; t < seconds && !writer->isFinishing() && !(writer->isDone() && t > 1);
         t += ToolStage::refreshSeconds)
        stage.tick(ToolStage::refreshSeconds);
    if (writer->isStarting() || writer->isRecording()) view->takeVideo();
    const auto deadline = std::chrono::steady_clock::now() + finishLimit;
    while (!writer->isDone() && std::chrono::steady_clock::now() < deadline) {
        stage.turn();
        std::this_thread::yield();
    }
    platform::RunLoop::main().runOnce();
    return writer;
}

} // namespace

int recordCommand(const RecordOptions& options) {
    ToolStage::Setup setup;
    std::string problem;
    if (!setUpSource(options, setup, problem)) return fail(problem);
    ToolStage stage;
    if (!stage.open(setup, problem)) return fail(problem);
    if (const int status = showChosenEffect(stage, options.effect, options.layers); status != exitOk) return status;
    setUpSound(options);
    noteMovieSize(*stage.view(), options.size);
    stage.startSource();
    auto writer = recordMovie(stage, options.seconds);
    const std::filesystem::path movie = writer->movieURL();
    if (movie.empty()) {
        const std::string why = writer->failureMessage();
        return fail("the recording failed" + (why.empty() ? std::string() : ": " + why));
    }
    std::cout << movie.string() << "\n"
              << "frames: " << writer->appendedFrameCount() << " appended, " << writer->droppedFrameCount()
              << " dropped\n";
    // The movie is in the album; a copy the settings asked for and that failed still fails the command.
    if (const std::string why = writer->libraryCopyFailure(); !why.empty())
        return fail("the movie is in the album, but it could not be copied into the photo library: " + why);
    return exitOk;
}
