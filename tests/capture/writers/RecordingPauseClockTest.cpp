/*
 * Checks the arithmetic that takes pauses out of recording time, and the wording of recording
 * errors. Times are passed in as plain seconds, so nothing waits and the results are exact.
 */
#include "capture/writers/RecordingPauseClock.h"

#include <gtest/gtest.h>

#include "capture/writers/RecordingAlerts.h"

TEST(RecordingPauseClock, RecordTimeLeavesOutPausesOnlyWhenTheyAreSubtracted) {
    struct Case {
        bool subtract;
        double expectedAfterResume; // 10 s after the start, with a pause from 2 s to 5 s
    };
    for (const Case& c : {Case{true, 7.0}, Case{false, 10.0}}) {
        RecordingPauseClock clock;
        EXPECT_EQ(clock.recordTime(100), 0); // nothing written yet
        clock.startRecording(100);
        clock.pause(102);
        // During a pause the time stands still at the moment of pausing: 102 - 100 = 2, although
        // the clock is asked at 104.
        EXPECT_DOUBLE_EQ(clock.recordTime(104), 2.0);
        clock.resume(105, c.subtract);
        EXPECT_DOUBLE_EQ(clock.recordTime(110), c.expectedAfterResume);
        // The 3 s pause, 1800 / 600, is recorded in both cases; only hasPauseDelay() tells whether
        // it is to be subtracted.
        EXPECT_EQ(clock.pauseDelay(), platform::MediaTime::make(1800, 600));
        EXPECT_EQ(clock.hasPauseDelay(), c.subtract);
    }
}

TEST(RecordingPauseClock, AdjustsTimesInTheirOwnTimescale) {
    RecordingPauseClock clock;
    const auto time = platform::MediaTime::make(441000, 44100);
    EXPECT_EQ(clock.adjusted(time), time);
    clock.startRecording(1);
    clock.pause(2);
    clock.resume(3.5, true);
    // The pause of 1.5 s is converted to the time's own scale: 1.5 x 44100 = 66150 samples.
    EXPECT_EQ(clock.adjusted(time), platform::MediaTime::make(441000 - 66150, 44100));
    // A second pause adds to the first.
    clock.pause(4);
    clock.resume(4.5, true);
    // 1.5 s + 0.5 s = 2 s, or 1200 / 600.
    EXPECT_EQ(clock.pauseDelay(), platform::MediaTime::make(1200, 600));
}

TEST(RecordingAlerts, TheMessageSaysWhyAndAFullDiskShowsOnlyTheReason) {
    struct Case {
        RecordingError error;
        const char* expected;
    };
    // The first text of an error never reaches the user. Code 28 shows its reason alone, without
    // the opening sentence or an added full stop; an empty reason falls back to the opening
    // sentence, even for code 28.
    const Case cases[] = {
        {{}, "Error during recording."},
        {{"AssetWriter: cannot create", 13, "Permission denied"}, "Error during recording. Permission denied."},
        {{"AssetWriter: cannot create", 30, "Read-only file system"}, "Error during recording. Read-only file system."},
        {{"AssetWriter: write failed", 5, "Input/output error"}, "Error during recording. Input/output error."},
        {{"KZVideoWriter: no music", 0, "The music file cannot be used: a.aif"},
         "Error during recording. The music file cannot be used: a.aif."},
        {{"AssetWriter: write failed", 28, "No space left on device"}, "No space left on device"},
        {{"AssetWriter: write failed", 28, ""}, "Error during recording."},
        {{"AssetWriter: unusable size", 0, ""}, "Error during recording."},
    };
    for (const Case& c : cases) EXPECT_EQ(RecordingAlerts::messageFor("Error during recording.", c.error), c.expected);
}
