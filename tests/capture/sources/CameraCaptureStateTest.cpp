/*
 * Drives the capture state through its transitions on a fresh object per case, passing times in as
 * plain numbers so that no clock is needed. A first frame turns state 1 into 2, a switch turns 2
 * into 3, and settling gives way to running once its wait time has passed.
 */
#include "capture/sources/CameraCaptureState.h"

#include <gtest/gtest.h>

TEST(CameraCaptureState, OnlyStartingAndRunningAdmitFramesAndTheFirstFrameRuns) {
    for (int state = 0; state <= 5; ++state) {
        CameraCaptureState capture;
        capture.set(state);
        const bool admitted = capture.admitFrame();
        EXPECT_EQ(admitted, state == 1 || state == 2) << state;
        EXPECT_EQ(capture.value(), state == 1 ? 2 : state) << state;
    }
}

TEST(CameraCaptureState, SettlesBackToRunningOnlyAfterTheWaitTime) {
    CameraCaptureState capture;
    capture.set(CameraCaptureState::reconfiguring);
    capture.settle(100.0);
    EXPECT_EQ(capture.value(), CameraCaptureState::reconfiguring) << "only settling becomes running";

    capture.beginSettling(100.0);
    EXPECT_EQ(capture.value(), CameraCaptureState::settling);
    EXPECT_DOUBLE_EQ(capture.waitTime(), 100.25);
    EXPECT_FALSE(capture.admitFrame());
    // The wait time itself is still too early: 100.0 plus the 0.25 wait gives 100.25, so 100.26 is
    // the first time tried that ends settling.
    capture.settle(100.25);
    EXPECT_EQ(capture.value(), CameraCaptureState::settling);
    capture.settle(100.26);
    EXPECT_EQ(capture.value(), CameraCaptureState::running);
}

TEST(CameraCaptureState, SwitchingGoesAheadOnlyFromRunning) {
    for (int state = 0; state <= 5; ++state) {
        CameraCaptureState capture;
        capture.set(state);
        EXPECT_EQ(capture.beginSwitchFromRunning(), state == 2) << state;
        EXPECT_EQ(capture.value(), state == 2 ? 3 : state) << state;
    }
}
