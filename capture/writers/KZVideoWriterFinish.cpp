// The end of a recording: stopping, finishing the file and moving it into the album, the library
// copy and the thumbnail; and the abort that leaves nothing behind.
#include "capture/writers/KZVideoWriter.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <system_error>

#include "capture/audio/AudioFilterHandler.h"
#include "capture/sources/SourceHandler.h"
#include "platform/media/av/MovieThumbnail.h"
#include "capture/writers/PhotoAlbum.h"
#include "capture/writers/PictureLibraryCopy.h"
#include "capture/writers/RecordingAlerts.h"
#include "capture/writers/RecordingFramebuffer.h"
#include "capture/writers/RecordingSettings.h"
#include "platform/foundation/DeviceQueries.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLLock.h"
#include "platform/media/Image.h"
#include "platform/media/av/AssetWriter.h"
#include "platform/media/av/PcmConverter.h"
#include "platform/media/av/VideoFrame.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"

namespace {

// One flag for the whole process, shared by all writers. Nothing resets it, so the notice comes at
// most once per run.
std::atomic<bool> microphoneNoticeShown{false};

} // namespace

// Stopping runs in stages: this claims the recording, the filter finishes, finishRecording closes
// the file, finishWritingSucceeded moves it, and finishSavedMovie makes the extras on
// finishingQueue. state_ stays stateFinishing all the way.
void KZVideoWriter::stopRecording() {
    {
        Lock lock(lock_);
        // processMusic also posts a stop when the music ends, so a second call can arrive. Check
        // and claim share one lock, which lets only the first through.
        if (state_ == stateFinishing || !assetWriter_) return;
        state_ = stateFinishing;
    }
    tellView(&StopCallbacks::recordingWillStop);
    // A pass under way completes before the movie is finished.
    if (auto context = glContext()) platform::GLLock barrier(*context);
    // Only pauses: the player and reader are let go by dropMusic, once the movie is written or the
    // recording aborted.
    stopMusic();
    std::shared_ptr<AudioFilterHandler> filter;
    {
        Lock lock(lock_);
        // The copy keeps the filter alive through finish() even if an abort empties the member
        // meanwhile.
        filter = audioFilterHandler_;
    }
    if (!filter) {
        finishRecording();
        return;
    }
    std::weak_ptr<KZVideoWriter> weakSelf = weak_from_this();
    filter->finish([weakSelf] {
        if (auto self = weakSelf.lock()) self->finishRecording();
    });
}

void KZVideoWriter::finishRecording() {
    std::shared_ptr<platform::AssetWriter> writer;
    {
        Lock lock(lock_);
        writer = assetWriter_;
    }
    if (!writer) return; // aborted meanwhile
    if (writer->status() != platform::AssetWriter::Status::Writing) {
        RecordingError error = writerError();
        // The writer's own error wins; this text is used only when it has none to give.
        if (error.description.empty()) error.description = "KZVideoWriter: no frame was recorded";
        failRecording("Error when finishing recording.", error);
        return;
    }
    std::weak_ptr<KZVideoWriter> weakSelf = weak_from_this();
    // The writer is held strongly, so its status can still be read on the main thread; the
    // recorder only weakly, so one destroyed meanwhile is skipped.
    writer->finishWriting([weakSelf, writer] {
        platform::dispatchAsyncMain([weakSelf, writer] {
            auto self = weakSelf.lock();
            if (!self) return;
            // If abortRecording has taken assetWriter_ meanwhile, finishWritingSucceeded returns
            // at its own check.
            if (writer->status() == platform::AssetWriter::Status::Failed)
                self->finishWritingFailed();
            else
                self->finishWritingSucceeded();
        });
    });
}

void KZVideoWriter::finishWritingFailed() { failRecording("Error when stopping recording.", writerError()); }

void KZVideoWriter::finishWritingSucceeded() {
    std::filesystem::path temporary;
    {
        Lock lock(lock_);
        if (!assetWriter_) return;
        assetWriter_.reset();
        retireFilter();
        // dropMusic takes lock_ again while it is held here, so lock_ has to stay recursive.
        dropMusic();
        temporary = temporaryURL_;
    }
    auto movie = PhotoAlbum::thePhotoAlbum()->moveIntoAlbum(temporary, "mov");
    if (!movie) {
        // Saved at once, before building the message can overwrite errno.
        const int code = errno;
        // state_ is still stateFinishing, so the abort behind failRecording does not announce the
        // stop a second time; it also removes the temporary file.
        failRecording("Error when stopping recording.",
                      {"KZVideoWriter: cannot move the movie into the album", code, std::strerror(code)});
        return;
    }
    {
        Lock lock(lock_);
        movieURL_ = *movie;
    }
    const bool copyToLibrary =
        RecordingSettings::copyToCameraRoll() &&
        platform::photoLibraryAuthorizationStatus() == platform::PhotoLibraryAuthorization::Authorized;
    deleteFb();
    // A strong reference, unlike the weak ones above: the recorder must live until the job has set
    // it idle and told the view.
    finishingQueue().async(
        [self = shared_from_this(), movie = *movie, copyToLibrary] { self->finishSavedMovie(movie, copyToLibrary); });
    showMicrophoneNoticeOnce();
}

// Made on first use and shared by all writers, so the copies and thumbnails of two recordings run
// one after the other.
platform::SerialQueue& KZVideoWriter::finishingQueue() {
    static platform::SerialQueue queue("KZVideoWriter.finishingQueue");
    return queue;
}

// The recording ends (idle, the view told) once the copy and the thumbnail are made, so that the
// next recording never starts beside a copy still under way.
void KZVideoWriter::finishSavedMovie(const std::filesystem::path& movie, bool copyToLibrary) {
    if (copyToLibrary) saveMovieToCameraRoll(movie);
    createThumbnail(movie);
    {
        Lock lock(lock_);
        // Idle before the callback is posted: a view that starts the next recording from
        // recordingDidStop must not find this one still finishing.
        state_ = stateIdle;
    }
    tellView(&StopCallbacks::recordingDidStop);
}

// The movie is in the album whatever happens here: the alert says the copy failed, not the recording.
void KZVideoWriter::saveMovieToCameraRoll(const std::filesystem::path& movie) {
    std::error_code error;
    if (copyIntoPhotoLibrary(movie, error)) return;
    const std::string reason = error.message();
    {
        Lock lock(lock_);
        libraryCopyFailure_ = reason;
    }
    RecordingAlerts::showFailure("KZVideoWriter", "Couldn't save movie to camera roll.", reason);
}

// thumbnail_ is set only when the picture was both made and written to the album; a failure of
// either leaves it null, without an alert, and the movie stays. Image work and writing are done
// before lock_ is taken.
void KZVideoWriter::createThumbnail(const std::filesystem::path& movie) {
    std::string error;
    std::shared_ptr<platform::Image> thumbnail = platform::movieThumbnail(movie, kThumbnailMaxSide, error);
    if (thumbnail && !platform::writeMovieThumbnail(*thumbnail, PhotoAlbum::thePhotoAlbum()->thumbnailPathForURL(movie), error))
        thumbnail.reset();
    Lock lock(lock_);
    thumbnail_ = thumbnail;
}

void KZVideoWriter::showMicrophoneNoticeOnce() {
    if (SourceHandler::theHandler()->canCaptureAudio() || microphoneNoticeShown) return;
    // The audio session here cannot report a record permission, which counts as refused.
    if (platform::supportsRecordPermission()) return;
    // The load above is only a shortcut; exchange decides between two callers. The flag is set
    // this late so that an earlier return leaves the notice available to a later recording.
    if (microphoneNoticeShown.exchange(true)) return;
    RecordingAlerts::showMicrophoneDenied();
}

// --- failures

void KZVideoWriter::failRecording(const char* text, RecordingError error) {
    {
        // Stored before the abort, so the message is already there when the view hears
        // recordingDidStop.
        Lock lock(lock_);
        failureMessage_ = RecordingAlerts::messageFor(text, error);
    }
    RecordingAlerts::showErrorText(text, error);
    abortRecording();
}

// Works from any state. If a stop is already under way, the view has been told so and only the
// rest is done. Moving assetWriter_ out makes a late finishRecording or finishWritingSucceeded
// return without touching the file.
void KZVideoWriter::abortRecording() {
    std::shared_ptr<platform::AssetWriter> writer;
    std::filesystem::path file;
    bool tellWillStop = false;
    {
        Lock lock(lock_);
        if (state_ != stateFinishing) {
            state_ = stateFinishing;
            tellWillStop = true;
        }
        writer = std::move(assetWriter_);
        thumbnail_.reset();
        file = temporaryURL_;
        retireFilter();
        // Makes music still being opened stale: a startMusic job that took serial 4 reaches
        // musicReady after this has made it 5, and its player is paused instead of kept.
        ++recordingSerial_;
    }
    if (tellWillStop) tellView(&StopCallbacks::recordingWillStop);
    // Cancelled before the file is removed, so that the writer is not still at work on it, and
    // outside lock_.
    if (writer) writer->cancelWriting();
    removeFile(file);
    deleteFb();
    {
        Lock lock(lock_);
        dropMusic();
        state_ = stateIdle;
    }
    tellView(&StopCallbacks::recordingDidStop);
}

void KZVideoWriter::removeFile(const std::filesystem::path& file) {
    if (file.empty()) return;
    std::error_code error;
    if (!std::filesystem::exists(file, error)) return;
    // remove answers false without an error when the file vanished after the check above; that
    // counts as removed.
    if (std::filesystem::remove(file, error) || !error) return;
    RecordingAlerts::showFailure("KZVideoWriter", "KZVideoWriter: cannot delete " + file.filename().string(),
                                 error.message());
}

void KZVideoWriter::deleteFb() {
    if (!framebuffer_ && !pixelBuffer_) return; // nothing made: no need to wait for the GL lock
    auto context = glContext();
    if (!context) {
        pixelBuffer_.reset();
        framebuffer_.reset(); // deletes its objects under its own context's lock
        return;
    }
    // Declared after context, so the GL lock is released before that handle goes.
    platform::GLLock lock(*context);
    framebuffer_.reset();
    pixelBuffer_.reset();
}

// The filter is let go on the main thread: its thread may be the one aborting, and a thread cannot
// wait for itself to end.
void KZVideoWriter::retireFilter() {
    // Called with lock_ held. The move leaves the member null, so a second call, as when an abort
    // follows a failed move into the album, finds nothing to cancel.
    auto filter = std::move(audioFilterHandler_);
    filterInputConverter_.reset();
    if (!filter) return;
    filter->cancel();
    platform::dispatchAsyncMain([filter = std::move(filter)] {});
}

// The callback is chosen by member pointer, copied under lock_ and run later on the main thread
// without it, so it may call back into the recorder. An unset callback is skipped.
void KZVideoWriter::tellView(std::function<void()> StopCallbacks::*which) {
    std::function<void()> callback;
    {
        Lock lock(lock_);
        callback = stopCallbacks_.*which;
    }
    if (callback) platform::dispatchAsyncMain(std::move(callback));
}
