#pragma once

#include <memory>
#include <string>

#include "platform/media/av/AudioPlayer.h"
#include "platform/media/av/VideoFrame.h"

namespace platform {

// Plays a local movie: its pictures are decoded a few frames ahead on a thread of their own and
// shown by the time of its sound (AudioPlayer's clock; a movie without sound runs on the platform
// Clock), so the picture follows what is heard. A frame whose time has passed before it could be
// shown is dropped and counted, never shown late.
//
// Opening reads the first picture, so a movie that cannot be played is refused at once with a
// message instead of a player that never starts. Main thread, apart from the decode thread inside.
class MoviePlayback {
public:
    // Decoded pictures waiting for their time.
    static constexpr int kFramesAhead = 6;

    // nullptr with `error` ("MoviePlayback: …") when the file has no picture that can be read.
    static std::unique_ptr<MoviePlayback> open(const std::string& path, std::string& error,
                                               AudioPlayer::Output output = AudioPlayer::Output::Device);
    ~MoviePlayback();
    MoviePlayback(const MoviePlayback&) = delete;
    MoviePlayback& operator=(const MoviePlayback&) = delete;

    void play();
    void pause();
    // Pauses and goes back to the start.
    void stop();
    // Moves the play position (kept within 0 and the duration); the next frame shown is the one
    // showing at that time.
    void seek(double seconds);
    bool isPlaying() const;
    // The movie has been played to its end (and is paused there).
    bool hasFinished() const;

    double currentTime() const;
    double duration() const;
    int width() const;
    int height() const;
    bool hasSound() const;

    // The picture to show now: the latest decoded frame whose time has come, nullptr when the one
    // shown last still holds. Frames passed over on the way are dropped. The first call after
    // opening or seeking answers the frame at the position even while paused.
    std::shared_ptr<VideoFrame> frameToShow();
    int framesShown() const;
    int framesDropped() const;
    // Blocks until the frames ahead are decoded or the decoder has reached the end: lets a test or
    // a tool that drives the clock by hand have the pictures ready without waiting for time.
    void waitUntilDecodedAhead();

private:
    struct State;
    explicit MoviePlayback(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

} // namespace platform
