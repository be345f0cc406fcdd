/*
 * Keeps a queue of decoded frames, filled by a decode thread, and hands them out by a play
 * position that comes from the sound when there is any and from SilentPosition otherwise. The
 * decode thread waits while the queue is full; frameToShow takes frames out and wakes it. The
 * mutex guards the queue, its flags and the counters. The reader has no lock: it belongs to the
 * decode thread while that runs, so seek joins the thread before it touches the reader and starts
 * a new one afterwards.
 */
#include "platform/media/av/MoviePlayback.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/media/av/AssetReader.h"
#include "platform/runloop/Clock.h"

namespace platform {

namespace {

// The play position of a movie without sound: seconds of the movie on the platform Clock.
class SilentPosition {
public:
    explicit SilentPosition(double length) : length_(length) {}
    double seconds() const {
        if (!running_) return anchor_;
        // With anchor 2 and clock anchor 100, a clock at 103.5 gives 5.5, or 5 in a movie of
        // length 5. A clock that steps back before its anchor holds the position at the anchor.
        return std::min(length_, anchor_ + std::max(0.0, Clock::current().now() - clockAnchor_));
    }
    bool isRunning() const { return running_ && seconds() < length_; }
    void start() {
        // The time run so far goes into the anchor before the clock anchor moves; the other way
        // round it would be lost when start is called while running.
        anchor_ = seconds();
        clockAnchor_ = Clock::current().now();
        running_ = true;
    }
    void pause() {
        anchor_ = seconds();
        running_ = false;
    }
    void moveTo(double seconds) {
        anchor_ = std::clamp(seconds, 0.0, length_);
        clockAnchor_ = Clock::current().now();
    }

private:
    double length_;
    double anchor_ = 0;
    double clockAnchor_ = 0;
    bool running_ = false;
};

// The end counts as reached this close to the duration (container durations are rounded).
constexpr double kEndTolerance = 0.002;
// A frame is due this close before its time: stored times are rounded to the container's time base.
constexpr double kDueTolerance = 0.002;

} // namespace

struct MoviePlayback::State {
    std::unique_ptr<AssetReader> reader;
    std::unique_ptr<AudioPlayer> sound;
    SilentPosition silent{0};
    double length = 0;
    int width = 0;
    int height = 0;
    bool playing = false;

    std::mutex mutex;
    std::condition_variable roomOrStop;
    std::condition_variable decoded;
    std::deque<std::shared_ptr<VideoFrame>> ahead;
    bool decoderDone = false;
    bool stopDecoder = false;
    bool showNextAtOnce = true;
    std::thread decoder;
    int shown = 0;
    int dropped = 0;

    double position() const { return sound ? sound->currentTime() : silent.seconds(); }
    bool clockRunning() const { return sound ? sound->rate() > 0 : silent.isRunning(); }

    void decode() {
        for (;;) {
            {
                std::unique_lock lock(mutex);
                roomOrStop.wait(lock, [&] { return stopDecoder || int(ahead.size()) < kFramesAhead; });
                if (stopDecoder) return;
            }
            // Decoding happens without the lock, so the main thread can take frames meanwhile.
            // Only this thread adds frames while it runs, so the room found above is still there
            // at the push and the queue does not grow past kFramesAhead.
            auto frame = reader->copyNextVideoFrame();
            std::lock_guard lock(mutex);
            if (!frame) {
                decoderDone = true;
                decoded.notify_all();
                return;
            }
            ahead.push_back(std::move(frame));
            decoded.notify_all();
        }
    }
    void startDecoder() {
        stopDecoder = false;
        decoder = std::thread([this] { decode(); });
    }
    void stopDecoderThread() {
        {
            std::lock_guard lock(mutex);
            stopDecoder = true;
        }
        roomOrStop.notify_all();
        if (decoder.joinable()) decoder.join();
    }
    // The thread uses the members of this State, so it has to end before they are destroyed;
    // destroying a thread that is still joinable would also terminate the program.
    ~State() { stopDecoderThread(); }
};

std::unique_ptr<MoviePlayback> MoviePlayback::open(const std::string& path, std::string& error,
                                                   AudioPlayer::Output output) {
    auto state = std::make_unique<State>();
    std::string why;
    state->reader = AssetReader::open(path, why);
    if (!state->reader) {
        error = "MoviePlayback: " + path + " cannot be played: " + why;
        return nullptr;
    }
    AssetReader& reader = *state->reader;
    if (reader.videoTrackCount() < 1 || !reader.addVideoOutput() || !reader.startReading()) {
        error = "MoviePlayback: " + path + " has no picture that can be played" +
                (reader.error().empty() ? std::string() : ": " + reader.error());
        return nullptr;
    }
    auto first = reader.copyNextVideoFrame();
    if (!first) {
        error = "MoviePlayback: " + path + " has no picture that can be played" +
                (reader.error().empty() ? std::string() : ": " + reader.error());
        return nullptr;
    }
    state->width = first->width();
    state->height = first->height();
    // The length is never less than the time of the first picture, so that picture lies within the
    // range that seek and the silent clock allow.
    state->length = std::max(reader.duration(), first->presentationTime());
    state->silent = SilentPosition(state->length);
    // No lock is needed yet, as the decode thread starts only below.
    state->ahead.push_back(std::move(first));
    // A sound track that cannot be read leaves the picture to play on its own.
    if (reader.audioTrackCount() > 0) state->sound = AudioPlayer::open(path, why, output);
    state->startDecoder();
    return std::unique_ptr<MoviePlayback>(new MoviePlayback(std::move(state)));
}

MoviePlayback::MoviePlayback(std::unique_ptr<State> state) : state_(std::move(state)) {}

MoviePlayback::~MoviePlayback() {
    if (state_->sound) state_->sound->pause();
}

void MoviePlayback::play() {
    State& s = *state_;
    if (hasFinished()) seek(0);
    s.playing = true;
    if (s.sound) s.sound->play();
    else s.silent.start();
}

void MoviePlayback::pause() {
    State& s = *state_;
    s.playing = false;
    if (s.sound) s.sound->pause();
    else s.silent.pause();
}

void MoviePlayback::stop() {
    // Pausing comes first: seek starts the sound again while `playing` is set.
    pause();
    seek(0);
}

void MoviePlayback::seek(double seconds) {
    State& s = *state_;
    // clamp would pass a NaN through, so it becomes 0 first.
    seconds = std::clamp(std::isnan(seconds) ? 0.0 : seconds, 0.0, s.length);
    // The thread may be in the middle of a frame from the old position. Joining lets that frame
    // reach the queue before the clear below; cleared earlier, the queue could receive it
    // afterwards and show it at the new position.
    s.stopDecoderThread();
    s.reader->seek(seconds);
    {
        std::lock_guard lock(s.mutex);
        s.ahead.clear();
        s.decoderDone = false;
        s.showNextAtOnce = true;
    }
    if (s.sound) {
        s.sound->seek(seconds);
        if (s.playing) s.sound->play();
    } else {
        s.silent.moveTo(seconds);
    }
    s.startDecoder();
}

// `playing` stays set when the movie runs out, so the end has to be asked for as well.
bool MoviePlayback::isPlaying() const { return state_->playing && !hasFinished(); }

bool MoviePlayback::hasFinished() const {
    State& s = *state_;
    std::lock_guard lock(s.mutex);
    if (!s.decoderDone || !s.ahead.empty()) return false;
    // The last picture stays up for its time, until the sound or the clock has run out.
    return s.position() >= s.length - kEndTolerance || (s.playing && !s.clockRunning());
}

double MoviePlayback::currentTime() const { return state_->position(); }
double MoviePlayback::duration() const { return state_->length; }
int MoviePlayback::width() const { return state_->width; }
int MoviePlayback::height() const { return state_->height; }
bool MoviePlayback::hasSound() const { return state_->sound != nullptr; }

std::shared_ptr<VideoFrame> MoviePlayback::frameToShow() {
    State& s = *state_;
    const double now = s.position();
    std::shared_ptr<VideoFrame> chosen;
    {
        std::lock_guard lock(s.mutex);
        // The first frame after opening or a seek is taken whatever its time, since a paused clock
        // might not reach it.
        if (s.showNextAtOnce && !s.ahead.empty()) {
            chosen = std::move(s.ahead.front());
            s.ahead.pop_front();
            s.showNextAtOnce = false;
        }
        // With frames at 0.033, 0.067 and 0.100 waiting and the position at 0.070, the first is
        // taken, then replaced by the second and counted as dropped; the third is later than 0.072
        // and stays.
        while (!s.ahead.empty() && s.ahead.front()->presentationTime() <= now + kDueTolerance) {
            if (chosen) ++s.dropped;
            chosen = std::move(s.ahead.front());
            s.ahead.pop_front();
        }
        if (chosen) ++s.shown;
    }
    if (chosen) s.roomOrStop.notify_all();
    return chosen;
}

void MoviePlayback::waitUntilDecodedAhead() {
    State& s = *state_;
    std::unique_lock lock(s.mutex);
    // The end of the decoder counts too, because near the end of a movie the queue may not fill up
    // again.
    s.decoded.wait(lock, [&] { return s.decoderDone || int(s.ahead.size()) >= kFramesAhead || !s.decoder.joinable(); });
}

int MoviePlayback::framesShown() const {
    std::lock_guard lock(state_->mutex);
    return state_->shown;
}

int MoviePlayback::framesDropped() const {
    std::lock_guard lock(state_->mutex);
    return state_->dropped;
}

} // namespace platform
