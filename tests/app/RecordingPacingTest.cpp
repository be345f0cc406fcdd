/*
 * Drives RecordingPacing with made-up times instead of a real clock, so frame rates over many
 * seconds are checked at once and repeatably. A caller asks shouldSkipFrame() at a refresh and, if
 * the frame is to run, reports it with passAccepted(), which moves the pacing on.
 */
#include "app/RecordingPacing.h"

#include <gtest/gtest.h>

namespace {

// Display-link refreshes over `seconds`, each asking whether to skip; answers the passes run.
int passesOver(RecordingPacing& pacing, double& now, double seconds, double refresh = 1.0 / 60.0) {
    int passes = 0;
    // Adding 0.5 rounds to the nearest count, so a quotient just under 600 doesn't lose a refresh.
    const int ticks = int(seconds / refresh + 0.5);
    for (int i = 0; i < ticks; ++i) {
        now += refresh;
        if (pacing.shouldSkipFrame(now)) continue;
        pacing.passAccepted(now);
        ++passes;
    }
    return passes;
}

} // namespace

TEST(RecordingPacing, SixtyHertzRefreshesGiveFortyPassesASecond) {
    RecordingPacing pacing;
    double now = 1000;
    pacing.passAccepted(now);
    passesOver(pacing, now, 1.0);  // settle
    // Ten seconds hold 600 refreshes; at a minimum of 0.025 s per pass two of three run, which
    // makes 400.
    EXPECT_NEAR(passesOver(pacing, now, 10.0), 400, 1);
}

TEST(RecordingPacing, OldestDeviceClassGetsTenPassesASecond) {
    RecordingPacing pacing;
    pacing.setMinFrameDurationWhenRecording(RecordingPacing::slowDeviceMinFrameDuration);
    double now = 1000;
    pacing.passAccepted(now);
    passesOver(pacing, now, 1.0);
    EXPECT_NEAR(passesOver(pacing, now, 10.0), 100, 1);
}

TEST(RecordingPacing, ErrorNeverFallsBelowMinusTheMinimum) {
    RecordingPacing pacing;
    double now = 1000;
    // Passes 0.01 s apart come faster than the 0.025 s minimum, which drives the error to its
    // floor.
    for (int i = 0; i < 100; ++i) pacing.passAccepted(now += 0.01);
    EXPECT_FLOAT_EQ(pacing.accumFrameDurationError(), -0.025f);
    // So a long quiet spell does not allow a burst: right after a pass the next must wait.
    EXPECT_TRUE(pacing.shouldSkipFrame(now + 0.01));
}

TEST(RecordingPacing, FirstPassHasNoStepAndStepsAreCappedAtHalfASecond) {
    RecordingPacing pacing;
    EXPECT_FALSE(pacing.passAccepted(1000).has_value());
    EXPECT_DOUBLE_EQ(pacing.lastTime(), 1000);
    EXPECT_FLOAT_EQ(pacing.passAccepted(1000.1).value(), 0.1f);
    // The real gap is 4.9 s, from 1000.1 to 1005, but the step returned is the cap.
    EXPECT_FLOAT_EQ(pacing.passAccepted(1005).value(), 0.5f);
    EXPECT_FALSE(pacing.shouldSkipFrame(1005.03));
}
