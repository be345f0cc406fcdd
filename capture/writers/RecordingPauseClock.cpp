/*
 * Adds up finished pauses in ticks of 1/600 second and takes them out of clock and media times.
 * Every pause is counted, but the total is subtracted only after a resume asked for it; from then
 * until reset, earlier pauses count too.
 */
#include "capture/writers/RecordingPauseClock.h"

#include <algorithm>
#include <cmath>

void RecordingPauseClock::reset() { *this = RecordingPauseClock(); }

void RecordingPauseClock::pause(double now) {
    if (paused_) return;
    pauseTime_ = now;
    paused_ = true;
}

void RecordingPauseClock::resume(double now, bool subtract) {
    if (!paused_) return;
    const auto pausedTicks = std::int64_t(std::llround((now - pauseTime_) * kPauseTimescale));
    // A clock that stepped backwards adds nothing instead of shrinking the total.
    pauseDelay_.value += std::max<std::int64_t>(pausedTicks, 0);
    if (subtract) hasPauseDelay_ = true;
    paused_ = false;
}

double RecordingPauseClock::recordTime(double now) const {
    if (recordStartTime_ == 0) return 0;
    double seconds = now - recordStartTime_;
    if (hasPauseDelay_) seconds -= pauseDelay_.seconds();
    // Freezes the result during a pause: started at 10, 2 seconds already subtracted, paused at
    // 20, now 23 gives 13 - 2 - 3 = 8.
    if (paused_) seconds -= now - pauseTime_;
    return seconds;
}

platform::MediaTime RecordingPauseClock::adjusted(platform::MediaTime time) const {
    return hasPauseDelay_ ? subtractMediaTime(time, pauseDelay_) : time;
}

platform::MediaTime subtractMediaTime(platform::MediaTime a, platform::MediaTime b) {
    const std::int32_t timescale = a.isValid() ? a.timescale : RecordingPauseClock::kPauseTimescale;
    // With a in 44100ths, a b of 300/600 becomes an offset of 22050 ticks.
    const auto offset = std::int64_t(std::llround(b.seconds() * timescale));
    return platform::MediaTime::make(a.value - offset, timescale);
}
