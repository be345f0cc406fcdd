/*
 * Plays one file, or samples handed over piece by piece, through an SDL device or, without one,
 * against the clock. With a device, a decoder thread fills the ring from the file, SDL's callback
 * empties it, and the position is counted from the frames taken. Without one nothing is decoded:
 * the position is elapsed clock time and a timer notices the end. One mutex guards the ring, the
 * position and the flags, and the methods ending in Locked expect it to be held. The reader is
 * used outside it, so seek() joins the decoder before moving the reader.
 */
#include "platform/media/av/AudioPlayer.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/media/av/AssetReader.h"
#include "platform/media/av/PcmConverter.h"
#include "platform/media/av/SdlAudio.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/Timer.h"
#include "platform/runloop/SerialQueue.h"

namespace platform {

namespace {
constexpr int kChannels = 2;
constexpr std::size_t kBufferedFrames = AudioPlayer::kSampleRate; // one second decoded ahead
} // namespace

struct AudioPlayer::State {
    mutable std::mutex mutex;
    std::condition_variable roomOrStop;
    // Play position: anchorTime seconds of the item, plus what was heard since the anchor.
    double anchorTime = 0;
    std::int64_t framesHeard = 0;   // device
    double clockAnchor = 0;         // silent: Clock time when playing last started
    bool playing = false;
    // Set when the item has run out; play() then does nothing until seek() or playSamples() clears
    // it.
    bool ended = false;
    std::deque<std::int16_t> ring; // interleaved stereo, 44100 Hz
    std::int64_t queuedFrames = 0; // samples handed over without a file
    double length = 0;

    std::unique_ptr<AssetReader> reader;
    bool decoderFinished = false;
    bool stopDecoder = false;
    std::thread decoder;
    PcmConverter converter{kSampleRate, kChannels};

    SDL_AudioDeviceID device = 0;
    std::string deviceError;

    std::shared_ptr<std::function<void()>> endHandler;
    // Silent: wakes the clock at the item's end, so the end is noticed without anyone asking.
    std::shared_ptr<Timer> endTimer;

    // With a device only frames really taken count, so the position stands still during an
    // underrun: an anchor of 10 s and 22050 frames give 10.5 s. Silent, the clock counts only
    // while playing.
    double heardLocked() const {
        if (device) return anchorTime + double(framesHeard) / kSampleRate;
        if (!playing) return anchorTime;
        return anchorTime + std::max(0.0, Clock::current().now() - clockAnchor);
    }
    // In silent mode the end comes when the clock passes the length.
    void settleSilentLocked() {
        if (device || !playing) return;
        double now = heardLocked();
        if (now >= length) {
            anchorTime = length;
            playing = false;
            reachEndLocked();
        }
    }
    // Marks the end and hands the end handler to the main loop (never run under the lock).
    void reachEndLocked() {
        ended = true;
        // The posted block shares ownership of the handler, so setEndHandler() may replace it
        // before the main loop gets there.
        if (auto handler = endHandler) RunLoop::main().post([handler] { (*handler)(); });
    }
    void armSilentEndLocked(const std::shared_ptr<State>& self) {
        if (endTimer) endTimer->invalidate();
        endTimer.reset();
        if (device || !playing || length <= 0) return;
        // The timer holds the state weakly, so a pending end does not keep a discarded player
        // alive.
        std::weak_ptr<State> weak = self;
        endTimer = Timer::scheduled(std::max(0.0, length - heardLocked()), false, [weak] {
            if (auto state = weak.lock()) {
                std::lock_guard lock(state->mutex);
                state->settleSilentLocked();
            }
        });
    }
    // Folds what was heard so far into the anchor and restarts both counts. When pausing, this has
    // to come before playing is cleared: a silent player that is not playing reports the bare
    // anchor, and the time since the last anchor would be lost.
    void rebaseLocked() {
        anchorTime = heardLocked();
        framesHeard = 0;
        clockAnchor = Clock::current().now();
    }

    static void fill(void* userdata, Uint8* stream, int bytes) {
        auto* self = static_cast<State*>(userdata);
        auto* out = reinterpret_cast<std::int16_t*>(stream);
        const std::size_t wanted = std::size_t(bytes) / sizeof(std::int16_t);
        std::size_t given = 0;
        {
            std::lock_guard lock(self->mutex);
            if (self->playing) {
                given = std::min(wanted, self->ring.size());
                std::copy_n(self->ring.begin(), given, out);
                self->ring.erase(self->ring.begin(), self->ring.begin() + std::ptrdiff_t(given));
                self->framesHeard += std::int64_t(given / kChannels);
                // The end needs a block that came up short with nothing left to decode. If 2048
                // samples are wanted and the ring holds exactly 2048, playing goes on and the
                // next, empty block ends it. A short block while the decoder is still at work is
                // only padded with silence.
                bool drained = self->ring.empty() && (self->reader ? self->decoderFinished : true);
                if (drained && given < wanted) {
                    self->playing = false;
                    self->reachEndLocked();
                }
            }
        }
        // SDL expects the whole block to be written, so a pause, an underrun or the tail of the
        // item is filled with zeros.
        std::fill(out + given, out + wanted, std::int16_t(0));
        self->roomOrStop.notify_all();
    }

    void decode() {
        for (;;) {
            {
                std::unique_lock lock(mutex);
                // Sleeps while the ring holds 88200 samples (one second of stereo) or more. The
                // test comes before reading, so the ring can pass that mark by up to one decoded
                // buffer.
                roomOrStop.wait(lock, [&] { return stopDecoder || ring.size() < kBufferedFrames * kChannels; });
                if (stopDecoder) return;
            }
            // Read without the lock, so a slow read does not hold up the audio callback.
            auto buffer = reader->copyNextAudioBuffer();
            std::lock_guard lock(mutex);
            if (!buffer) {
                decoderFinished = true;
                return;
            }
            ring.insert(ring.end(), buffer->samples.begin(), buffer->samples.end());
        }
    }

    void startDecoder() {
        if (!device || !reader) return;
        stopDecoder = false;
        decoderFinished = false;
        decoder = std::thread([this] { decode(); });
    }
    void stopDecoderThread() {
        {
            std::lock_guard lock(mutex);
            // Set under the lock so the decoder cannot test the flag, miss the notification and
            // then sleep on.
            stopDecoder = true;
        }
        roomOrStop.notify_all();
        if (decoder.joinable()) decoder.join();
    }

    void openDevice(Output output) {
        if (output == Output::Silent) {
            deviceError = "AudioPlayer: silent by request";
            return;
        }
        SDL_AudioSpec want{};
        want.freq = kSampleRate;
        want.format = AUDIO_S16SYS;
        want.channels = kChannels;
        want.samples = 1024;
        want.callback = &State::fill;
        want.userdata = this;
        SDL_AudioSpec have{};
        std::string why;
        device = openSdlAudioDevice(SoundDirection::Output, {}, want, have, why);
        if (!device) {
            deviceError = "AudioPlayer: no audio device: " + why;
            return;
        }
        SDL_PauseAudioDevice(device, 0);
    }

    ~State() {
        if (endTimer) endTimer->invalidate();
        // Closing the device first ends the callbacks that use this object. The decoder is joined
        // after that, because destroying a std::thread that is still joinable terminates the
        // program.
        if (device) SDL_CloseAudioDevice(device);
        stopDecoderThread();
    }
};

std::unique_ptr<AudioPlayer> AudioPlayer::open(const std::string& pathOrUrl, std::string& error, Output output) {
    auto reader = AssetReader::open(pathOrUrl, error);
    if (!reader) return nullptr;
    if (reader->audioTrackCount() < 1) {
        error = "AudioPlayer: " + pathOrUrl + " has no sound";
        return nullptr;
    }
    if (!reader->addAudioOutput(kChannels) || !reader->startReading()) {
        error = "AudioPlayer: cannot read the sound of " + pathOrUrl + ": " + reader->error();
        return nullptr;
    }
    auto player = std::make_unique<AudioPlayer>(output);
    State& s = *player->state_;
    s.length = reader->duration();
    s.reader = std::move(reader);
    // Starts no thread when there is no device; a silent player needs only the length read above.
    s.startDecoder();
    return player;
}

AudioPlayer::AudioPlayer(Output output) : state_(std::make_shared<State>()) { state_->openDevice(output); }

AudioPlayer::~AudioPlayer() = default;

void AudioPlayer::play() {
    std::lock_guard lock(state_->mutex);
    State& s = *state_;
    if (s.playing) return;
    if (s.ended || (!s.device && s.anchorTime >= s.length)) return;
    // Moves the clock anchor to now, so the time spent paused is not counted as played.
    s.rebaseLocked();
    s.playing = true;
    s.armSilentEndLocked(state_);
}

void AudioPlayer::pause() {
    std::lock_guard lock(state_->mutex);
    // Settling first keeps a silent player from pausing beyond its end: with a length of 3 s and
    // the clock at 3.2, it ends at 3 and the end handler is posted.
    state_->settleSilentLocked();
    state_->rebaseLocked();
    state_->playing = false;
    state_->armSilentEndLocked(state_);
}

void AudioPlayer::stop() {
    pause();
    seek(0);
}

void AudioPlayer::seek(double seconds, std::function<void()> completion, std::shared_ptr<SerialQueue> queue) {
    State& s = *state_;
    // Written as a negation so that NaN also becomes 0, like a negative time.
    if (!(seconds >= 0)) seconds = 0;
    if (s.reader) {
        // The decoder reads without the lock, so it must be gone before the reader moves. It
        // starts again only after the ring is cleared, or its first new samples would be thrown
        // away.
        s.stopDecoderThread();
        s.reader->seek(seconds);
        s.converter.reset();
    }
    {
        std::lock_guard lock(s.mutex);
        if (s.length > 0) seconds = std::min(seconds, s.length);
        s.ring.clear();
        s.anchorTime = seconds;
        s.framesHeard = 0;
        s.clockAnchor = Clock::current().now();
        s.ended = false;
        s.armSilentEndLocked(state_);
    }
    if (s.reader) s.startDecoder();
    if (!completion) return;
    if (queue) queue->async(std::move(completion));
    else completion();
}

void AudioPlayer::playSamples(const PcmBuffer& pcm) {
    State& s = *state_;
    std::vector<std::int16_t> converted;
    if (!s.converter.convert(pcm.samples.data(), int(pcm.frameCount()), pcm.sampleRate, pcm.channels, converted))
        return;
    std::lock_guard lock(s.mutex);
    if (s.reader) return; // a file player plays its file
    // A silent player has to end at the old length before the length grows. With 1 s queued and
    // 0.5 s more added 5 s later, it settles at 1.0 and plays on to 1.5; otherwise the idle time
    // would count as heard.
    s.settleSilentLocked();
    if (s.ended) {
        s.anchorTime = s.heardLocked();
        s.ended = false;
    }
    s.queuedFrames += std::int64_t(converted.size() / kChannels);
    s.length = double(s.queuedFrames) / kSampleRate;
    if (s.device) s.ring.insert(s.ring.end(), converted.begin(), converted.end());
    if (!s.playing) {
        s.rebaseLocked();
        s.playing = true;
    }
    s.armSilentEndLocked(state_);
}

void AudioPlayer::setEndHandler(std::function<void()> handler) {
    std::lock_guard lock(state_->mutex);
    // An empty function is stored as null, which reachEndLocked() skips; calling an empty
    // std::function would throw.
    state_->endHandler = handler ? std::make_shared<std::function<void()>>(std::move(handler)) : nullptr;
}

double AudioPlayer::currentTime() const {
    std::lock_guard lock(state_->mutex);
    // Asking for the time can itself bring about a silent player's end, so the answer and the end
    // flag agree even before the timer fires.
    state_->settleSilentLocked();
    double time = state_->heardLocked();
    return state_->length > 0 ? std::min(time, state_->length) : time;
}

float AudioPlayer::rate() const {
    std::lock_guard lock(state_->mutex);
    state_->settleSilentLocked();
    return state_->playing ? 1.0f : 0.0f;
}

double AudioPlayer::duration() const {
    std::lock_guard lock(state_->mutex);
    return state_->length;
}

// Needs no lock: the handle is set once, during construction, and does not change while the player
// is in use.
bool AudioPlayer::usesDevice() const { return state_->device != 0; }

std::string AudioPlayer::deviceError() const { return state_->deviceError; }

} // namespace platform
