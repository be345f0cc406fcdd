// Starting, pausing and stopping recordings, and what the movie writer tells the view at their end.
#include "app/ZizivEzereView.h"

#include <cstdio>

#include "app/MovieSize.h"
#include "app/PictureTakingController.h"
#include "app/scenes/Scene.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "capture/writers/KZVideoWriter.h"
#include "engine/render/MainViewControllerInterface.h"
#include "platform/foundation/DeviceQueries.h"
#include "platform/foundation/Localization.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/RunLoop.h"
#include "platform/services/CrashReporter.h"

namespace {

void post(const char* name, const void* sender) { platform::NotificationCenter::defaultCenter().post(name, sender); }

} // namespace

// Gathers pixel sizes, source and device facts and leaves the choice to movieSizeFor. Passing true
// for the background makes the chosen ratio count even when the source isn't a camera. Without a
// source, the source size keeps its default.
platform::Size ZizivEzereView::movieSize() const {
    MovieSizeInput input;
    const float scale = contentScaleFactor();
    input.viewPixels = {bounds().width() * scale, bounds().height() * scale};
    input.aspectArea = sizeWithCorrectAspect(input.viewPixels, true);
    input.highResolution = sceneSupportsHighResolution();
    input.contentScale = scale;
    if (auto source = SourceHandler::currentMainSource())
        input.sourceSize = {float(source->sourceWidth()), float(source->sourceHeight())};
    input.phone = platform::isPhone();
    input.deviceClass = platform::deviceClass();
    // Set when the controller starts and never cleared.
    input.allow1080Recording = true;
    return movieSizeFor(input);
}

// One entry for both directions: it stops a recording that is starting or running, and otherwise
// begins a new one.
void ZizivEzereView::takeVideo() {
    platform::CrashReporter::shared().leaveBreadcrumb("ZizivEzereView takeVideo");
    // A writer of another kind casts to null and is replaced like a missing one. An existing
    // KZVideoWriter is used again for the next movie.
    auto writer = std::dynamic_pointer_cast<KZVideoWriter>(videoWriter());
    if (!writer) {
        writer = std::make_shared<KZVideoWriter>();
        writer->setView(weak_from_this());
        // The view keeps the writer, so strong captures in its callbacks would make a cycle and
        // neither would be freed.
        std::weak_ptr<ZizivEzereView> weak = weak_from_this();
        writer->setStopCallbacks({[weak] {
                                      if (auto view = weak.lock()) view->recordingWillStop();
                                  },
                                  [weak] {
                                      if (auto view = weak.lock()) view->recordingDidStop();
                                  }});
        setVideoWriter(writer);
    }
    auto handler = SourceHandler::theHandler();
    auto currentScene = scene();
    if (writer->isStarting() || writer->isRecording()) {
        // Only asks the writer to stop. The rest of the cleanup is done in recordingWillStop and
        // recordingDidStop, which the writer calls back.
        writer->stopRecording();
        if (currentScene) currentScene->setScaleFactor();
        handler->setSuppressUI(false);
        return;
    }

    // Frame count and pacing error start from zero, so nothing carries over from the previous
    // movie.
    setFrameNumber(0);
    pacing().setAccumFrameDurationError(0);
    if (currentScene) currentScene->dismissDirections();
    // The buttons are never recorded, so menus and labels stay out of the movie.
    handler->setRecording(true);
    handler->setSuppressUI(true);
    post("recordingWillStart", this);

    // Worked out once, so that the writer and the handler are given the same size even if the view
    // changes meanwhile.
    const platform::Size size = movieSize();
    writer->initializeMovieWithSize(size);
    if (auto source = SourceHandler::currentMainSource()) {
        // The source gets its writer before it starts recording, so it has somewhere to deliver
        // from the outset.
        source->setVideoWriter(writer);
        source->startRecording();
    }
    handler->setRecordingSize(size);
}

void ZizivEzereView::stopRecordingUnderWay() {
    auto writer = std::dynamic_pointer_cast<KZVideoWriter>(videoWriter());
    // takeVideo is a toggle, so without this check the call would start a recording instead of
    // ending one.
    if (writer && (writer->isStarting() || writer->isRecording())) takeVideo();
}

// Stays true while a stopped movie is still being completed, until the writer reports it is done.
// No writer counts as nothing unfinished.
bool ZizivEzereView::recordingUnfinished() const {
    auto writer = std::dynamic_pointer_cast<KZVideoWriter>(videoWriter());
    return writer && !writer->isDone();
}

void ZizivEzereView::pauseRecording() {
    auto writer = std::dynamic_pointer_cast<KZVideoWriter>(videoWriter());
    // A recording that is still starting can't be paused.
    if (!writer || !writer->isRecording()) return;
    writer->pauseRecording();
    updateRecordingLabel();
}

void ZizivEzereView::updateRecordingLabel() {
    auto writer = std::dynamic_pointer_cast<KZVideoWriter>(videoWriter());
    if (!writer) return;
    auto controller = PictureTakingController::current();
    // Tested before isRecording, so the saving text wins while a movie is being completed. A
    // writer that is merely starting matches neither branch, and the label stays as it was.
    if (writer->isFinishing() || writer->isDone()) {
        controller->setRecordingLabel(platform::localized("Saving..."));
    } else if (writer->isRecording()) {
        if (writer->paused()) {
            controller->setRecordingLabel(platform::localized("PAUSED"));
        } else {
            const int seconds = static_cast<int>(writer->recordTime());
            char text[32];
            // Minutes aren't carried into hours: 3725 seconds read 62:05. Fractions of a second
            // are dropped.
            std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
            controller->setRecordingLabel(std::string(text));
        }
    }
}

// Detaches the source from the writer first, then brings the controls back. The label is refreshed
// later on the main queue, through a weak pointer in case the view is gone by then.
void ZizivEzereView::recordingWillStop() {
    if (auto source = SourceHandler::currentMainSource()) source->setVideoWriter(nullptr);
    SourceHandler::theHandler()->setSuppressUI(false);
    platform::dispatchAsyncMain([weak = weak_from_this()] {
        if (auto view = weak.lock()) view->updateRecordingLabel();
    });
    post("recordingWillStop", this);
}

void ZizivEzereView::recordingDidStop() {
    SourceHandler::theHandler()->setRecording(false);
    PictureTakingController::current()->setRecordingLabel(std::nullopt);
    post("recordingDidStop", this);
    if (auto writer = std::dynamic_pointer_cast<KZVideoWriter>(videoWriter())) {
        // The thumbnail is handed to the animation before the writer lets go of it, so the
        // finished movie's picture isn't kept by the writer until the next one.
        makeFlyingPhotoImage(writer->thumbnail());
        writer->setThumbnail(nullptr);
    }
}
