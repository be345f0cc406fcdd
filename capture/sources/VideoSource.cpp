/*
 * Plays a movie as the picture source and, when the movie's own sound is chosen, feeds that sound
 * to the recording. loadVideo queues performLoad on the start/stop queue, which opens readers and
 * player into a new Playback and publishes it under lock_. Each display pass compares the next
 * frame with the playback clock, shows at most one, passes on the sound that is due and asks for a
 * reload at the movie's end, on failure or when the sound choice changes. pastTimeAccum_ carries
 * the time stamps across those loops.
 */
#include "capture/sources/VideoSource.h"

#include <cmath>
#include <cstring>

#include "capture/sources/RecordingAudioInterface.h"
#include "capture/sources/SourceHandler.h"
#include "capture/writers/KZVideoWriter.h"
#include "capture/writers/RecordingSettings.h"
#include "engine/render/GLViewInterface.h"
#include "platform/foundation/Directories.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLLock.h"
#include "platform/media/av/AssetReader.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/media/av/LocalMediaPath.h"
#include "platform/media/av/VideoFrame.h"
#include "platform/media/capture/PixelBuffer.h"
#include "platform/media/capture/SampleBuffer.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"
#include "platform/services/CrashReporter.h"

VANTOR_REGISTER_CLASS(VideoSource, MicrophoneSource);

namespace {

constexpr std::int32_t kTimescale = 600;
// Decoded sound comes in blocks shorter than a frame, so every block that is due is passed on (up to
// this many a pass), or the written sound would fall behind the played sound.
constexpr int kMaxSoundBuffersPerPass = 32;

double now() { return platform::Clock::current().now(); }

// Rounds to the nearest tick: 0.5 s becomes 300/600 and a thirtieth of a second 20/600.
platform::MediaTime mediaSeconds(double seconds, std::int32_t timescale = kTimescale) {
    return platform::MediaTime::make(std::llround(seconds * timescale), timescale);
}

} // namespace

// What one load produced, replaced as a whole by the next. A display pass holds its own shared
// pointer, so a reload finishing meanwhile cannot take the readers away from it. A null
// videoReader means there is nothing to play; a null player means wall time is the clock.
struct VideoSource::Playback {
    std::shared_ptr<platform::AssetReader> videoReader;
    std::shared_ptr<platform::AssetReader> audioReader;
    std::shared_ptr<platform::AudioPlayer> player;
    bool playing = false; // render queue only
};

VideoSource::VideoSource() { sharedInit(); }

VideoSource::VideoSource(std::filesystem::path url) : url_(std::move(url)) { sharedInit(); }

std::shared_ptr<VideoSource> VideoSource::withAsset(std::string localIdentifier) {
    auto source = std::make_shared<VideoSource>();
    // url_ stays empty, which makes moviePath look the identifier up in the photo library.
    source->localIdentifier_ = std::move(localIdentifier);
    return source;
}

VideoSource::~VideoSource() = default;

void VideoSource::sharedInit() {
    pastTimeAccum_ = platform::MediaTime::make(0, kTimescale);
    auto& center = platform::NotificationCenter::defaultCenter();
    // The handlers hold a bare this, because shared_from_this cannot be used while a constructor
    // runs. The observations must therefore not outlive the source.
    pausedObserver_ = center.observe("recordingPaused", [this](const platform::Notification&) { recordingPaused(); });
    unpausedObserver_ =
        center.observe("recordingUnpaused", [this](const platform::Notification&) { recordingUnpaused(); });
    willStopObserver_ =
        center.observe("recordingWillStop", [this](const platform::Notification&) { recordingWillStop(); });
}

// --- archive

void VideoSource::encodeWithCoder(platform::KeyedArchiver& coder) const {
    MicrophoneSource::encodeWithCoder(coder);
    if (!localIdentifier_.empty()) coder.encodeString(localIdentifier_, "localIdentifier");
    const std::string home = platform::Directories::home().lexically_normal().string();
    const std::string file = url_.lexically_normal().string();
    // Stored relative to the home folder, so the archive still fits if that folder lies elsewhere
    // on restore. With home /data/app, /data/app/movies/a.mp4 is written as /movies/a.mp4; the
    // slash test keeps /data/app2/a.mp4 from matching.
    if (!url_.empty() && file.size() > home.size() && file.compare(0, home.size(), home) == 0 && file[home.size()] == '/')
        coder.encodeString(file.substr(home.size()), "homePath");
}

bool VideoSource::initWithCoder(platform::KeyedUnarchiver& coder) {
    if (!MicrophoneSource::initWithCoder(coder)) return false;
    if (coder.containsValueForKey("url")) {
        std::string why;
        // A path that is refused leaves url_ as it was. A valid homePath read below takes
        // precedence over this one.
        if (auto path = platform::localMediaPath(coder.decodeURL("url").string(), why)) url_ = *path;
    }
    if (coder.containsValueForKey("homePath")) {
        // Only a file under the home folder: an archive cannot point the source anywhere else.
        const std::filesystem::path home = platform::Directories::home().lexically_normal();
        // relative_path drops the leading slash; joining an absolute path to home would discard
        // home altogether.
        const std::filesystem::path relative = std::filesystem::path(coder.decodeString("homePath")).relative_path();
        const std::filesystem::path file = (home / relative).lexically_normal();
        // Compares whole path components after the dots are resolved. With home /data/app,
        // /../other/a.mp4 becomes /data/other/a.mp4, which differs at the second component and is
        // not taken. The home folder itself is refused too, since nothing follows it.
        const auto [end, rest] = std::mismatch(home.begin(), home.end(), file.begin(), file.end());
        if (end == home.end() && rest != file.end()) url_ = file;
    }
    if (coder.containsValueForKey("localIdentifier")) localIdentifier_ = coder.decodeString("localIdentifier");
    return true;
}

std::filesystem::path VideoSource::moviePath() const {
    if (!url_.empty()) return url_;
    // A library item, which an archive may name: only ever a file inside the library's folders.
    if (auto path = platform::PhotoLibrary::shared()->pathForIdentifier(localIdentifier_)) return *path;
    return {};
}

// --- loading

void VideoSource::load() {
    // Loaded here means that a load was requested. The opening still runs on another queue, and
    // loading_ tells when it is done.
    loadVideo();
    setLoaded(true);
}

void VideoSource::loadVideo() {
    {
        std::lock_guard lock(lock_);
        // Testing and setting loading_ under one lock lets a single load run at a time; further
        // requests during it, or during a pause, are dropped.
        if (loading_ || paused_) return;
        loading_ = true;
    }
    // The queued job owns a reference, so the source lives until the load has ended. This needs a
    // source that is held by a shared pointer.
    auto self = std::static_pointer_cast<VideoSource>(shared_from_this());
    SourceHandler::theHandler()->startStopQueue().async([self] { self->performLoad(); });
}

void VideoSource::performLoad() {
    // Everything is opened into a local object without lock_, as opening files may take long.
    // display goes on showing the held picture until the finished result is published below.
    auto playback = std::make_shared<Playback>();
    const std::string path = moviePath().string();
    std::string error;
    platform::Size size;
    platform::AffineTransform transform;
    bool hasAudioTrack = false;
    double duration = 0;
    if (auto reader = platform::AssetReader::open(path, error)) {
        duration = reader->duration();
        // A movie with two or more sound tracks counts as having none; the video track below must
        // be the single one as well.
        hasAudioTrack = reader->audioTrackCount() == 1;
        if (reader->videoTrackCount() == 1) {
            size = {float(reader->naturalWidth()), float(reader->naturalHeight())};
            transform = reader->preferredTransform();
            // Both off-diagonal terms are non-zero for a quarter turn, so the size is stored as
            // shown: 1920 x 1080 becomes 1080 x 1920.
            if (transform.b != 0 && transform.c != 0) std::swap(size.width, size.height);
            if (reader->addVideoOutput() && reader->startReading()) playback->videoReader = std::move(reader);
        }
        // The player makes the sound heard and serves as the clock, while a second reader decodes
        // the same sound for the writer. reloadIfNeeded later compares the presence of the player
        // with the current choice.
        if (hasAudioTrack && SourceHandler::theHandler()->audioSource() == KZVideoWriter::audioMovie) {
            playback->player = platform::AudioPlayer::open(path, error, audioOutput_);
            auto sound = platform::AssetReader::open(path, error);
            if (sound && sound->addAudioOutput(1) && sound->startReading()) playback->audioReader = std::move(sound);
        }
    }
    if (!playback->videoReader)
        platform::CrashReporter::shared().debugLog("VideoSource: cannot play " + path + " " + error);

    std::lock_guard lock(lock_);
    // Published even without a video reader, so that loading_ is cleared after a failure too and
    // display falls back to the held picture.
    playback_ = std::move(playback);
    sourceSize_ = size;
    transform_ = transform;
    hasAudioTrack_ = hasAudioTrack;
    length_ = mediaSeconds(duration);
    loading_ = false;
    // Taken at the end, so the time spent opening the movie does not count as played.
    startTime_ = now();
    // Recording states: 1 waits for the reload, 2 waits for the first frame that is due, 3 means
    // display has let the recording begin.
    if (recordingState_ == 1) recordingState_ = 2;
}

// --- recording

void VideoSource::startRecording() {
    MicrophoneSource::startRecording();
    if (!RecordingSettings::videoSyncStart()) return;
    // The recording begins with the movie's first frame: reload and wait for it.
    setReadyToRecord(false);
    {
        std::lock_guard lock(lock_);
        // Set before loadVideo, so that the end of the load finds 1 and moves it to 2. A load that
        // is already running does the same when it ends.
        recordingState_ = 1;
    }
    loadVideo();
}

void VideoSource::recordingPaused() {
    std::lock_guard lock(lock_);
    paused_ = true;
    if (playback_ && playback_->player) playback_->player->pause();
    // A non-zero pauseTime_ marks the pause for referenceTime and for display, which keeps
    // redrawing the held picture.
    pauseTime_ = now();
}

void VideoSource::recordingUnpaused() {
    std::lock_guard lock(lock_);
    paused_ = false;
    if (playback_ && playback_->player) playback_->player->play();
    // Moves the start by the length of the pause. Started at 100, paused at 110 and resumed at
    // 115, the start becomes 105 and the elapsed time is still 10; otherwise five seconds of
    // frames would be skipped as late.
    if (pauseTime_ != 0) startTime_ += now() - pauseTime_;
    pauseTime_ = 0;
}

void VideoSource::recordingWillStop() {
    std::lock_guard lock(lock_);
    paused_ = false;
    pauseTime_ = 0;
    if (playback_ && playback_->player) playback_->player->play();
}

void VideoSource::start() {
    MicrophoneSource::start();
    setOffsets(2, 1, 0);
    SourceHandler::theHandler()->setCanCaptureAudio(true);
    std::lock_guard lock(lock_);
    // During a load the present player is about to be replaced, and takeNextVideoFrame starts the
    // new one.
    if (!loading_ && playback_ && playback_->player) playback_->player->play();
}

void VideoSource::stop() {
    MicrophoneSource::stop();
    std::lock_guard lock(lock_);
    if (!loading_ && playback_ && playback_->player) playback_->player->pause();
}

// --- the pass

void VideoSource::display() {
    if (!animating()) return;
    auto view = this->view();
    if (!view || !view->context()) return;
    // Held for the rest of the pass, with lock_ taken inside it for short stretches. Code that
    // holds lock_ must therefore not wait for the GL lock.
    platform::GLLock glLock(*view->context());
    if (!loaded()) load();

    auto handler = SourceHandler::theHandler();
    // Asks for the held picture to be drawn again at the end of the pass. It is set here or by a
    // pause, and cleared once a new frame has been shown.
    bool extra = handler->needInterFrames() && !handler->recording();
    std::shared_ptr<Playback> playback;
    {
        std::lock_guard lock(lock_);
        if (!loading_) playback = playback_;
        if (pauseTime_ != 0) extra = true;
    }
    if (!playback || !playback->videoReader) {
        MicrophoneSource::display(); // the held picture again
        return;
    }
    // Frames and sound blocks from an earlier load carry its times. A left-over frame at 9.9 s
    // would block the restarted movie until its clock reached 9.9 s again.
    if (heldFrom_ != playback) {
        videoBuffer_.reset();
        audioBuffer_.reset();
        heldFrom_ = playback;
    }
    // Comes before the clock is read, because taking the first frame is what starts the player.
    if (!videoBuffer_) takeNextVideoFrame(*playback);

    const double reference = referenceTime(*playback);
    while (videoBuffer_) {
        const double p = videoBuffer_->presentationTime();
        // With the clock at 2.00 s, a frame at 2.03 stays in videoBuffer_ for a later pass. One at
        // 1.99 is shown if it is less than kLateFrameSeconds behind; older ones are dropped one by
        // one until a frame fits or the reader runs out.
        if (p + kLateFrameSeconds > reference) {
            if (p <= reference) {
                // In the second round of a 10 s movie, a frame at 1.5 s is stamped 11.5 s, so
                // recorded times go on rising.
                const platform::MediaTime stamp = mediaSeconds(pastTimeAccum_.seconds() + p);
                if (handler->audioSource() != KZVideoWriter::audioMicrophone) {
                    auto writer = videoWriter();
                    auto* sound = dynamic_cast<RecordingAudioInterface*>(writer.get());
                    // The picture follows the written sound's time once the writer has one, and
                    // the movie's own time until then. With no writer the cast gives null and the
                    // stamp is used.
                    setVideoPresentationTime(sound && sound->hasAudioTime() ? sound->audioTime() : stamp);
                }
                {
                    std::lock_guard lock(lock_);
                    if (recordingState_ == 2) {
                        recordingState_ = 3;
                        // Allowed before showFrame, so that this very frame can open the
                        // recording.
                        setReadyToRecord(true);
                    }
                }
                showFrame(*videoBuffer_, stamp);
                countDeliveredFrame();
                videoBuffer_.reset();
                extra = false;
                offerSound(*playback);
            }
            break; // at most one picture a pass
        }
        // Late: skipped without drawing.
        videoBuffer_.reset();
        // When the reader has finished, videoBuffer_ stays empty, which reloadIfNeeded takes as
        // part of the sign that the movie has ended.
        if (playback->videoReader->status() == platform::AssetReader::Status::Reading)
            videoBuffer_ = playback->videoReader->copyNextVideoFrame();
    }

    reloadIfNeeded(*playback);
    // After reloadIfNeeded, which may just have added a length: without a writer the sum goes back
    // to zero, so a later recording does not inherit earlier rounds.
    if (!videoWriter()) pastTimeAccum_ = platform::MediaTime::make(0, kTimescale);
    if (extra) MicrophoneSource::display();
}

void VideoSource::takeNextVideoFrame(Playback& playback) {
    if (playback.videoReader->status() != platform::AssetReader::Status::Reading) return;
    videoBuffer_ = playback.videoReader->copyNextVideoFrame();
    // The player starts once the first frame has been fetched, so its clock does not run ahead
    // during decoding. The playing flag makes this happen once per load, so a player paused later
    // is not started again from here.
    if (!playback.playing && playback.player) playback.player->play();
    playback.playing = true;
}

double VideoSource::referenceTime(const Playback& playback) const {
    // With a player the picture follows the sound that is heard.
    if (playback.player) return playback.player->currentTime();
    std::lock_guard lock(lock_);
    const double t = now();
    double elapsed = t - startTime_;
    // Freezes the clock in a pause: started at 100 and paused at 110, it reads 13 - 3 = 10 at time
    // 113.
    if (pauseTime_ != 0) elapsed -= t - pauseTime_;
    return mediaSeconds(elapsed).seconds();
}

void VideoSource::showFrame(platform::VideoFrame& frame, platform::MediaTime stamp) {
    auto pixels = platform::PixelBuffer::create(platform::PixelFormat::BGRA, frame.width(), frame.height());
    if (!pixels) return;
    const std::size_t rowBytes = std::size_t(frame.width()) * 4;
    // Copied row by row, as the pixel buffer may pad its rows: a picture 1080 wide has 4320 bytes
    // of pixels per row, but bytesPerRow can be larger.
    for (int y = 0; y < frame.height(); ++y)
        std::memcpy(pixels->baseAddress(0) + std::size_t(y) * pixels->bytesPerRow(0), frame.row(y), rowBytes);
    processSampleBuffer(platform::SampleBuffer::video(std::move(pixels), stamp), false);
}

void VideoSource::offerSound(Playback& playback) {
    if (!playback.audioReader || !playback.player) return;
    auto writer = videoWriter();
    auto* sound = dynamic_cast<RecordingAudioInterface*>(writer.get());
    for (int offered = 0; offered < kMaxSoundBuffersPerPass; ++offered) {
        if (!audioBuffer_ && playback.audioReader->status() == platform::AssetReader::Status::Reading) {
            audioBuffer_ = playback.audioReader->copyNextAudioBuffer();
            if (!playback.playing) playback.player->play();
            playback.playing = true;
        }
        // A block that is not due yet stays in audioBuffer_ and is tried first in a later pass.
        if (!audioBuffer_ || audioBuffer_->presentationTime > playback.player->currentTime()) return;
        // Without a writer that takes sound the block is still consumed, so the reader keeps step
        // with the player and a recording begun later gets the sound of that moment.
        if (sound) {
            // The sample rate serves as timescale to place blocks on exact samples. At 44100 Hz
            // one tick of 1/600 s would span 73.5 samples.
            const platform::MediaTime time =
                mediaSeconds(pastTimeAccum_.seconds() + audioBuffer_->presentationTime, audioBuffer_->sampleRate);
            sound->processAudioSampleBuffer(platform::SampleBuffer::audio(
                std::move(audioBuffer_->samples), audioBuffer_->channels, audioBuffer_->sampleRate, time));
        }
        audioBuffer_.reset();
    }
}

void VideoSource::reloadIfNeeded(Playback& playback) {
    const auto status = playback.videoReader->status();
    const int audioSource = SourceHandler::theHandler()->audioSource();
    bool reload = false;
    bool paused = false;
    bool hasAudioTrack = false;
    platform::MediaTime length;
    {
        // The values are copied out because loadVideo at the end takes lock_ itself.
        std::lock_guard lock(lock_);
        paused = paused_;
        hasAudioTrack = hasAudioTrack_;
        length = length_;
    }
    if (status == platform::AssetReader::Status::Failed) {
        reload = true;
    } else if (!videoBuffer_ && status == platform::AssetReader::Status::Completed) {
        // The loop: later times carry the length already played.
        pastTimeAccum_ = mediaSeconds(pastTimeAccum_.seconds() + length.seconds());
        auto writer = std::dynamic_pointer_cast<KZVideoWriter>(videoWriter());
        if (writer && RecordingSettings::videoSyncStop()) {
            // A weak pointer, so the queued stop does not prolong the writer's life; if the writer
            // is gone by then, nothing happens.
            std::weak_ptr<KZVideoWriter> weakWriter = writer;
            platform::dispatchAsyncMain([weakWriter] {
                if (auto w = weakWriter.lock()) w->stopRecording();
            });
        }
        reload = true;
    } else if (videoBuffer_ && playback.player && playback.player->rate() == 0 && !paused) {
        reload = true; // the sound reached its end or stalled
    }
    const bool wantsPlayer = audioSource == KZVideoWriter::audioMovie;
    // A movie without a usable sound track has no player whatever the choice, so without the
    // hasAudioTrack test it would be reloaded on every pass.
    if (hasAudioTrack && (bool(playback.player) != wantsPlayer)) reload = true; // the sound choice changed
    if (reload) loadVideo();
}

// --- picture geometry

void VideoSource::loadMatrix(std::array<float, 9>& m, platform::Size size) {
    platform::AffineTransform t;
    platform::Size shown;
    {
        std::lock_guard lock(lock_);
        t = transform_;
        shown = sourceSize_;
    }
    // Column by column, with the vertical row negated to turn the picture upright: an identity
    // transform gives v = 1 - y once the offsets below are added.
    m = {float(t.a), float(-t.b), 0, float(t.c), float(-t.d), 0, 0, 0, 1};
    const float f = size.height > 0 ? size.width / size.height : 1;
    float g = shown.height > 0 ? shown.width / shown.height : f;
    // Equal ratios make the scale factor 1, so the whole picture is stretched over the target
    // instead of being cropped.
    if (SourceHandler::theHandler()->suppressTextureZoom()) g = f;
    if (g < f) {
        // The picture is narrower than the target, so its top and bottom are cropped. For 1080 x
        // 1920 in a square, g / f is 0.5625 and v runs from 0.78125 to 0.21875, the middle band.
        m[3] *= g / f;
        m[4] *= g / f;
    } else if (g > 0) {
        // The wider picture loses its sides instead: 1920 x 1080 in a square shows u from 0.21875
        // to 0.78125.
        m[0] *= f / g;
        m[1] *= f / g;
    }
    setDataRotated(m[1] != 0);
    // These offsets map the centre (0.5, 0.5) to itself, so the crop stays centred whatever the
    // turn or scale.
    m[6] = (1 - m[0] - m[3]) / 2;
    m[7] = (1 - m[4] - m[1]) / 2;
    m[8] = 1;
}

// --- state

platform::Size VideoSource::videoSourceSize() const {
    // Already swapped for a movie with a quarter turn. This and the getters below lock because
    // performLoad replaces the values on another queue.
    std::lock_guard lock(lock_);
    return sourceSize_;
}

platform::AffineTransform VideoSource::transform() const {
    std::lock_guard lock(lock_);
    return transform_;
}

bool VideoSource::hasAudioTrack() const {
    std::lock_guard lock(lock_);
    return hasAudioTrack_;
}

bool VideoSource::loading() const {
    std::lock_guard lock(lock_);
    return loading_;
}

int VideoSource::recordingState() const {
    std::lock_guard lock(lock_);
    return recordingState_;
}

platform::MediaTime VideoSource::length() const {
    std::lock_guard lock(lock_);
    return length_;
}

// Tells about the last finished load, so during a reload the earlier answer still stands.
bool VideoSource::hasPlayer() const {
    std::lock_guard lock(lock_);
    return playback_ && playback_->player;
}
