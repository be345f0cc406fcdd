#pragma once

#include "platform/foundation/MediaTime.h"

// The pause bookkeeping of one recording, in absolute seconds of the platform clock: when the first
// frame was written, when the current pause began and how long all finished pauses lasted. The
// paused time is taken out of the movie's times only when `subtractsPauses` is on (sound and
// pictures from the microphone and camera clocks, which run on while paused); music and a movie's
// own sound pause with the recording, so their times need no correction.
class RecordingPauseClock {
public:
    static constexpr int kPauseTimescale = 600;

    void reset();
    void startRecording(double now) { recordStartTime_ = now; }
    void pause(double now);
    // Adds the pause just ended to the total; `subtract` turns the correction on from now on.
    void resume(double now, bool subtract);

    bool paused() const { return paused_; }
    bool hasPauseDelay() const { return hasPauseDelay_; }
    // Total paused time so far, in a timescale of 600.
    platform::MediaTime pauseDelay() const { return pauseDelay_; }
    double recordStartTime() const { return recordStartTime_; }
    // Seconds recorded so far without pauses: 0 before the first frame.
    double recordTime(double now) const;
    // `time` less the paused time when the correction is on, in the timescale of `time`.
    platform::MediaTime adjusted(platform::MediaTime time) const;

private:
    bool paused_ = false;
    bool hasPauseDelay_ = false;
    double pauseTime_ = 0;
    double recordStartTime_ = 0;
    platform::MediaTime pauseDelay_ = platform::MediaTime::make(0, kPauseTimescale);
};

// a - b in the timescale of a (600 when a is invalid).
platform::MediaTime subtractMediaTime(platform::MediaTime a, platform::MediaTime b);
