#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/media/av/PcmBuffer.h"

namespace platform {

class SerialQueue;

// Plays the sound of a movie or a piece of music (or short sounds handed over as samples) on the
// default SDL audio device, with a clock of what has been heard so far that recordings follow.
// Without an audio device (or when asked to stay silent) the clock runs on the platform Clock, so
// the time still advances while playing, and a test can drive it with a manual clock.
class AudioPlayer {
public:
    enum class Output { Device, Silent };
    static constexpr int kSampleRate = 44100;

    // A player of the first sound track of a local movie or sound file; nullptr with `error`.
    static std::unique_ptr<AudioPlayer> open(const std::string& pathOrUrl, std::string& error,
                                             Output output = Output::Device);
    // A player without a file, for playSamples.
    explicit AudioPlayer(Output output = Output::Device);
    ~AudioPlayer();
    AudioPlayer(const AudioPlayer&) = delete;
    AudioPlayer& operator=(const AudioPlayer&) = delete;

    void play();
    void pause();
    // Pauses and goes back to the start.
    void stop();
    // Moves the play position to the sample (the decoder drops what comes before it); `completion`
    // runs on `queue` (on the calling thread without one).
    void seek(double seconds, std::function<void()> completion = {}, std::shared_ptr<SerialQueue> queue = nullptr);
    // Appends sound of any rate and channel count after what is still to play, and plays.
    void playSamples(const PcmBuffer& pcm);

    // Runs on the main run loop each time the item has played to its end (not after pause or stop).
    void setEndHandler(std::function<void()> handler);

    // Seconds of the item heard so far.
    double currentTime() const;
    // 1 while playing, 0 when paused or at the end of the item.
    float rate() const;
    // The file's length, or the length of the samples handed over.
    double duration() const;
    // False when the clock runs silently on the platform Clock.
    bool usesDevice() const;
    // Why there is no device, empty with one.
    std::string deviceError() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace platform
