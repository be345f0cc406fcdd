/*
 * Turns rendered pictures and incoming sound into a movie through one AssetWriter.
 * initializeMovieWithSize builds that writer and, if chosen, the voice filter; setVideoFb directs
 * a pass into the recording framebuffer, and recordFrame reads the picture back and appends it.
 * The first usable picture starts the writing, so sound arriving before it is discarded. Sound
 * goes to the writer directly, or through the filter and back in at submitFiltered. Picture and
 * sound times are both adjusted by pauseClock_, and lock_ is released before failRecording is
 * called.
 */
#include "capture/writers/KZVideoWriter.h"

#include <cmath>

#include "capture/audio/AudioFilterHandler.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "capture/writers/PhotoAlbum.h"
#include "capture/writers/RecordingFramebuffer.h"
#include "capture/writers/RecordingSettings.h"
#include "engine/render/GLViewInterface.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/gl/GLContext.h"
#include "platform/media/av/AssetReader.h"
#include "platform/media/av/AssetWriter.h"
#include "platform/media/av/PcmConverter.h"
#include "platform/media/av/VideoFramePool.h"
#include "platform/media/capture/SampleBuffer.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/SerialQueue.h"

VANTOR_REGISTER_ROOT_CLASS(KZVideoWriter);

namespace {

double now() { return platform::Clock::current().now(); }

// Compares times of different timescales by cross-multiplying, in double so that large values do
// not overflow an integer. 1/30 against 40/1200 gives 1200 on both sides, so neither is later.
bool later(platform::MediaTime a, platform::MediaTime b) {
    return double(a.value) * b.timescale > double(b.value) * a.timescale;
}

} // namespace

KZVideoWriter::KZVideoWriter() = default;

KZVideoWriter::~KZVideoWriter() {
    if (audioFilterHandler_) audioFilterHandler_->cancel();
    if (assetWriter_ && assetWriter_->status() == platform::AssetWriter::Status::Writing) assetWriter_->cancelWriting();
}

// --- setting up

void KZVideoWriter::initializeMovieWithSize(platform::Size size) {
    Lock lock(lock_);
    // Anything but idle, including a recording still being finished, makes the call return without
    // touching the running movie.
    if (state_ != stateIdle) return; // one recording at a time
    retireFilter();
    width_ = int(size.width);
    height_ = int(size.height);
    startTime_ = {};
    previousFrameTime_ = {};
    pauseClock_.reset();
    droppedFrames_ = 0;
    encoderBehindFrames_ = 0;
    appendedFrames_ = 0;
    movieURL_.clear();
    thumbnail_.reset();
    failureMessage_.clear();
    libraryCopyFailure_.clear();
    musicEndAnnounced_ = false;
    // A new number for each accepted call lets work begun for one recording be told apart from the
    // next.
    ++recordingSerial_;

    temporaryURL_ = PhotoAlbum::thePhotoAlbum()->temporaryPath("mov");
    auto handler = SourceHandler::theHandler();
    int sound = handler->audioSource();
    // Music without a chosen file is recorded as no sound, so the movie gets no audio settings and
    // need not wait for music.
    if (sound == audioMusic && handler->musicURL().empty()) sound = audioNone;
    audioSource_ = sound;
    audioFilter_ = handler->audioFilter();

    platform::AssetWriter::VideoSettings video;
    video.width = width_;
    video.height = height_;
    // For 1280 x 720 this is 1280 x 11.4 x 720, about 10.5 million bits per second.
    video.averageBitRate = averageBitRate(width_, height_);
    video.sourceFormat = platform::VideoFrame::Format::RGBA;
    std::optional<platform::AssetWriter::AudioSettings> audio;
    // A voice filter yields one channel, so the track is mono with a filter and stereo without. No
    // sound leaves the settings empty.
    if (sound != audioNone) audio = platform::AssetWriter::AudioSettings{audioFilter_ != 0 ? 1 : 2};
    assetWriter_ = std::make_shared<platform::AssetWriter>(temporaryURL_, video, audio);
    // Opening the encoder takes a frame's time or more; done here, ahead, the first recorded pass
    // does not drop the camera's next frame for it. Should the first picture come sooner,
    // startWriting waits for the preparation or does it itself.
    handler->startStopQueue().async([writer = assetWriter_] { writer->prepare(); });

    if (audioFilter_ != 0 && audio) {
        audioFilterHandler_ = std::make_shared<AudioFilterHandler>(audioFilter_);
        // The writer owns the handler and the handler keeps this block; a shared pointer in it
        // would be a cycle that keeps both alive.
        std::weak_ptr<KZVideoWriter> weakSelf = weak_from_this();
        audioFilterHandler_->setSubmitBlock([weakSelf](std::shared_ptr<platform::SampleBuffer> buffer) {
            if (auto self = weakSelf.lock()) self->submitFiltered(buffer);
        });
        audioFilterHandler_->start();
    }
    // With music the state is not set to starting here, and until it is, recordFrame returns
    // without starting the movie.
    if (sound == audioMusic) {
        startMusic(); // starting only once the music is positioned
    } else {
        state_ = stateStarting;
    }
}

std::shared_ptr<platform::GLContext> KZVideoWriter::glContext() const {
    // The view's context comes first. Without a view, the context of an existing framebuffer is
    // used, and with neither the result is null.
    if (auto view = view_.lock(); view && view->context()) return view->context();
    return framebuffer_ ? framebuffer_->context() : nullptr;
}

// --- pictures (render queue, GL lock held)

void KZVideoWriter::setVideoFb() {
    // The framebuffer is made on the first pass that needs it and then reused. If that fails, the
    // recording has already been reported as failed and nothing is bound.
    if (!framebuffer_ && !createInvertedFb()) return;
    framebuffer_->bind();
}

bool KZVideoWriter::createInvertedFb() {
    framebuffer_ = RecordingFramebuffer::create(width_, height_, glContext());
    if (framebuffer_) return true;
    failRecording("Error during recording.", {"KZVideoWriter: the recording framebuffer is incomplete"});
    return false;
}

bool KZVideoWriter::createFinalFb() {
    // A buffer left over from a dropped or refused picture is used again, so the pool is asked
    // only after a buffer was handed over.
    if (pixelBuffer_) return true;
    std::shared_ptr<platform::AssetWriter> writer;
    {
        Lock lock(lock_);
        // The copied pointer keeps the writer alive while its pool is used without the lock, even
        // if the member is cleared meanwhile.
        writer = assetWriter_;
    }
    if (writer) pixelBuffer_ = writer->pixelBufferPool().frame();
    if (pixelBuffer_) return true;
    failRecording("Error during recording.", {"KZVideoWriter: no pixel buffer for the movie"});
    return false;
}

unsigned KZVideoWriter::texture() const { return framebuffer_ ? framebuffer_->texture() : 0; }

void KZVideoWriter::recordFrame() {
    auto source = SourceHandler::currentMainSource();
    if (!source) return;
    const platform::MediaTime t = source->videoPresentationTime();
    // A pass without a usable time, or before the source is ready, is left out and does not count
    // as dropped.
    if (!t.isValid() || t.value < 0 || !source->readyToRecord()) return;
    {
        Lock lock(lock_);
        if (pauseClock_.paused()) return;
        if (state_ == stateStarting) {
            if (!assetWriter_ || !assetWriter_->startWriting()) {
                // writerError locks lock_ a second time, which works because the mutex is
                // recursive.
                RecordingError error = writerError();
                // Released before the failure is handled, since an abort takes the GL lock and
                // must not do so under the writer's lock.
                lock.unlock();
                failRecording("Error during recording.", error);
                return;
            }
            // The session opens at this picture's own time, so source times need not begin at
            // zero. The same picture then goes on below to be appended as the first one.
            assetWriter_->startSession(t);
            pauseClock_.startRecording(now());
            startTime_ = t;
            // Set last: isRecording and needsAudio read the state without the lock, and should see
            // recording only once the session is open.
            state_ = stateRecording;
        }
        if (state_ != stateRecording) return;
    }
    // The lock is free from here to appendFrame, so reading the picture back does not hold up the
    // sound.
    if (!createFinalFb()) return;
    if (!framebuffer_ || !framebuffer_->readInto(*pixelBuffer_)) {
        failRecording("Error during recording.", {"KZVideoWriter: cannot read the recorded picture"});
        return;
    }
    switch (appendFrame(t)) {
    case FrameOutcome::Appended:
        // Music is moved on only after an accepted picture, so a dropped one brings no music with
        // it.
        if (audioSource_ == audioMusic) processMusic();
        break;
    case FrameOutcome::Dropped:
        break;
    case FrameOutcome::Failed:
        failRecording("Error during recording.", writerError());
        break;
    }
}

KZVideoWriter::FrameOutcome KZVideoWriter::appendFrame(platform::MediaTime time) {
    if (!realTime_) {
        std::shared_ptr<platform::AssetWriter> writer;
        {
            Lock lock(lock_);
            writer = assetWriter_;
        }
        // Outside the writer's lock, so sound keeps flowing while the encoder catches up.
        if (writer) writer->waitUntilReadyForMoreVideoData();
    }
    Lock lock(lock_);
    // Checked again because the lock was free since recordFrame looked; a stop or an abort may
    // have come in between.
    if (state_ != stateRecording || !assetWriter_) {
        ++droppedFrames_;
        return FrameOutcome::Dropped;
    }
    // Adjusted before the comparison, so previousFrameTime_ holds movie times and not source
    // times.
    time = pauseClock_.adjusted(time);
    // Presentation times increase strictly: an equal or older frame is dropped, never reordered.
    if (previousFrameTime_.isValid() && !later(time, previousFrameTime_)) {
        ++droppedFrames_;
        return FrameOutcome::Dropped;
    }
    if (!assetWriter_->isReadyForMoreVideoData()) {
        ++droppedFrames_;
        ++encoderBehindFrames_;
        return FrameOutcome::Dropped;
    }
    // Handed over, the picture is converted on the writer's thread; the next pass reads into
    // another buffer of the pool. A refused picture's buffer is read into again.
    switch (assetWriter_->appendHandedOverPixelBuffer(pixelBuffer_, time)) {
    case platform::AssetWriter::AppendResult::Appended:
        pixelBuffer_.reset();
        // Only an appended picture moves this on. After a drop, the next picture is still compared
        // with the last one in the movie.
        previousFrameTime_ = time;
        ++appendedFrames_;
        return FrameOutcome::Appended;
    case platform::AssetWriter::AppendResult::Refused:
        ++droppedFrames_;
        return FrameOutcome::Dropped;
    case platform::AssetWriter::AppendResult::Failed:
        break;
    }
    // Only reported to the caller here, because lock_ is still held; recordFrame calls
    // failRecording once it is released.
    return FrameOutcome::Failed;
}

// --- sound

void KZVideoWriter::processAudioSampleBuffer(const std::shared_ptr<platform::SampleBuffer>& sampleBuffer) {
    if (!sampleBuffer || sampleBuffer->mediaType() != platform::MediaType::Audio || sampleBuffer->frameCount() == 0)
        return;
    RecordingError failure;
    {
        Lock lock(lock_);
        const platform::MediaTime time = pauseClock_.adjusted(sampleBuffer->presentationTime());
        // Sound that comes while starting, paused or finishing, or while the encoder has no room,
        // is discarded and not kept for later.
        if (state_ != stateRecording || pauseClock_.paused() || !assetWriter_ || !assetWriter_->hasAudio() ||
            !assetWriter_->isReadyForMoreAudioData())
            return;
        if (audioFilterHandler_) {
            // The filter works on one channel at the filters' rate and keeps each buffer's time.
            std::vector<std::int16_t> samples = sampleBuffer->samples();
            int channels = sampleBuffer->channelCount();
            if (sampleBuffer->sampleRate() != platform::AssetWriter::kAudioSampleRate) {
                // Made on the first buffer that needs another rate, then kept for the following
                // ones.
                if (!filterInputConverter_)
                    filterInputConverter_ =
                        std::make_unique<platform::PcmConverter>(platform::AssetWriter::kAudioSampleRate, 1);
                std::vector<std::int16_t> converted;
                // A buffer that cannot be converted, or gives no samples, is left out without
                // failing the recording.
                if (!filterInputConverter_->convert(samples.data(), sampleBuffer->frameCount(),
                                                    sampleBuffer->sampleRate(), channels, converted) ||
                    converted.empty())
                    return;
                samples = std::move(converted);
                channels = 1;
            }
            // The buffer carries the adjusted time, which is why submitFiltered appends it without
            // adjusting again.
            audioFilterHandler_->processBuffer(platform::SampleBuffer::audio(
                std::move(samples), channels, platform::AssetWriter::kAudioSampleRate, time));
            return;
        }
        if (appendAudio(*sampleBuffer, time)) return;
        failure = writerError();
    }
    // Outside the writer's lock: the abort takes the GL lock, which a render pass waiting for the
    // writer's lock may hold.
    failRecording("Error when recording video.", failure);
}

bool KZVideoWriter::appendAudio(const platform::SampleBuffer& buffer, platform::MediaTime time) {
    // Needs lock_ held and a writer present. A refused buffer counts as success here: it is
    // missing from the sound, but only a real failure ends the recording.
    auto result = assetWriter_->appendAudio(buffer.samples().data(), buffer.frameCount(), buffer.sampleRate(),
                                            buffer.channelCount(), time);
    return result != platform::AssetWriter::AppendResult::Failed;
}

void KZVideoWriter::submitFiltered(const std::shared_ptr<platform::SampleBuffer>& buffer) {
    std::shared_ptr<platform::AssetWriter> writer;
    {
        Lock lock(lock_);
        // Finishing is accepted too, because sound still queued in the filter at the stop belongs
        // to the movie.
        if (state_ != stateRecording && state_ != stateFinishing) return;
        writer = assetWriter_;
    }
    if (!writer || !buffer || buffer->frameCount() == 0) return;
    // The filter's own thread may wait for the encoder; a buffer refused for being early would be a
    // hole in the sound (the stop hands over what was still queued all at once).
    if (!writer->waitUntilReadyForMoreAudioData()) return;
    auto result = writer->appendAudio(buffer->samples().data(), buffer->frameCount(), buffer->sampleRate(),
                                      buffer->channelCount(), buffer->presentationTime());
    if (result == platform::AssetWriter::AppendResult::Failed) {
        // Read from the local pointer and not through writerError, as the member may have been
        // cleared or replaced during the wait.
        RecordingError error{writer->error(), writer->errorCode(), writer->failureReason()};
        failRecording("Error when recording video.", error);
    }
}

platform::MediaTime KZVideoWriter::audioTime() const {
    Lock lock(lock_);
    // Without a player the time is zero. Otherwise the player's seconds are rounded to the nearest
    // whole sample, so 1.5 s becomes one and a half times the sample rate.
    if (!musicPlayer_) return platform::MediaTime::make(0, 600);
    return platform::MediaTime::make(std::llround(musicPlayer_->currentTime() * platform::AssetWriter::kAudioSampleRate),
                                     platform::AssetWriter::kAudioSampleRate);
}

// --- pausing

void KZVideoWriter::pauseRecording() {
    bool nowPaused = false;
    {
        Lock lock(lock_);
        auto handler = SourceHandler::theHandler();
        // One call toggles: it pauses a running recording and resumes a paused one, and nowPaused
        // remembers which for the notification.
        if (!pauseClock_.paused()) {
            pauseClock_.pause(now());
            handler->setSuppressUI(false); // the controls show while paused
            if (musicPlayer_) musicPlayer_->pause();
            nowPaused = true;
        } else {
            // Music and a movie's own sound pause with the recording; the other clocks run on.
            pauseClock_.resume(now(), !musicPlayer_ && audioSource_ != audioMovie);
            // After resuming, the controls stay visible only if buttons are enabled and fast
            // switching is off; otherwise they are hidden again.
            const bool showButtons = RecordingSettings::videoShowButtons() && !RecordingSettings::videoFastSwitch();
            handler->setSuppressUI(!showButtons);
            if (musicPlayer_) musicPlayer_->play();
        }
    }
    // Posted after the block has released the lock, so observers are not called under this
    // method's hold on it.
    platform::NotificationCenter::defaultCenter().post(nowPaused ? "recordingPaused" : "recordingUnpaused", this);
}

bool KZVideoWriter::paused() const {
    Lock lock(lock_);
    return pauseClock_.paused();
}

float KZVideoWriter::recordTime() const {
    Lock lock(lock_);
    return float(pauseClock_.recordTime(now()));
}

// --- small accessors

void KZVideoWriter::setView(std::weak_ptr<GLViewInterface> view) {
    Lock lock(lock_);
    view_ = std::move(view);
}

void KZVideoWriter::setStopCallbacks(StopCallbacks callbacks) {
    Lock lock(lock_);
    stopCallbacks_ = std::move(callbacks);
}

std::shared_ptr<platform::Image> KZVideoWriter::thumbnail() const {
    Lock lock(lock_);
    return thumbnail_;
}

void KZVideoWriter::setThumbnail(std::shared_ptr<platform::Image> thumbnail) {
    Lock lock(lock_);
    thumbnail_ = std::move(thumbnail);
}

std::filesystem::path KZVideoWriter::movieURL() const {
    // Returned as a copy made under the lock, as in the accessors around it, so a new recording
    // clearing the field cannot disturb the caller.
    Lock lock(lock_);
    return movieURL_;
}

std::string KZVideoWriter::failureMessage() const {
    Lock lock(lock_);
    return failureMessage_;
}

std::string KZVideoWriter::libraryCopyFailure() const {
    Lock lock(lock_);
    return libraryCopyFailure_;
}

std::filesystem::path KZVideoWriter::temporaryURL() const {
    Lock lock(lock_);
    return temporaryURL_;
}

RecordingError KZVideoWriter::writerError() const {
    Lock lock(lock_);
    // The writer may be gone by the time a failure is reported, since callers such as recordFrame
    // come here after releasing the lock; a fixed text then stands in for its error.
    if (!assetWriter_) return {"KZVideoWriter: the recording was abandoned"};
    return {assetWriter_->error(), assetWriter_->errorCode(), assetWriter_->failureReason()};
}
