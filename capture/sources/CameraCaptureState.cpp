/*
 * Holds each test of the state and the change that depends on it under one lock, so callers on
 * different threads cannot act on a state that has just changed.
 */
#include "capture/sources/CameraCaptureState.h"

int CameraCaptureState::value() const {
    std::lock_guard lock(mutex_);
    return state_;
}

void CameraCaptureState::set(int state) {
    std::lock_guard lock(mutex_);
    state_ = state;
}

bool CameraCaptureState::admitFrame() {
    std::lock_guard lock(mutex_);
    if (state_ == starting) state_ = running;
    return state_ == running;
}

bool CameraCaptureState::beginSwitchFromRunning() {
    std::lock_guard lock(mutex_);
    if (state_ != running) return false;
    state_ = reconfiguring;
    return true;
}

void CameraCaptureState::beginSettling(double now) {
    std::lock_guard lock(mutex_);
    state_ = settling;
    waitTime_ = now + settlingTime;
}

void CameraCaptureState::settle(double now) {
    std::lock_guard lock(mutex_);
    // Testing the state again lets a stop that came during settling stand; a tick exactly at the
    // wait time still waits.
    if (state_ == settling && now > waitTime_) state_ = running;
}

double CameraCaptureState::waitTime() const {
    std::lock_guard lock(mutex_);
    return waitTime_;
}
