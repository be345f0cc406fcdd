#pragma once

// Scripted fingers for user-interface tests: touch events handed straight to a window, with the
// clock moved by hand between the steps of a drag.

#include <cstdint>

#include "platform/runloop/TouchInput.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/ManualClockScope.h"

class TouchScript {
public:
    TouchScript(platform::UIWindow& window, ManualClockScope& clock) : window_(window), clock_(clock) {}

    // Down, then up at the same place.
    void tap(platform::Point at, int tapCount = 1) {
        std::uintptr_t id = down(at, tapCount);
        up(id, at, tapCount);
    }

    std::uintptr_t down(platform::Point at, int tapCount = 1) {
        std::uintptr_t id = nextIdentity_++;
        send(platform::TouchPhase::Began, id, at, at, tapCount);
        last_ = at;
        return id;
    }

    void move(std::uintptr_t id, platform::Point to) {
        send(platform::TouchPhase::Moved, id, to, last_, 1);
        last_ = to;
    }

    void up(std::uintptr_t id, platform::Point at, int tapCount = 1) {
        send(platform::TouchPhase::Ended, id, at, last_, tapCount);
    }

    void cancel(std::uintptr_t id, platform::Point at) { send(platform::TouchPhase::Cancelled, id, at, last_, 1); }

    // A straight drag in `steps` moves, `secondsPerStep` apart; the finger lifts at the end
    // (right after the last move, so the drag keeps its speed).
    void drag(platform::Point from, platform::Point to, int steps = 10, double secondsPerStep = 1.0 / 60.0) {
        std::uintptr_t id = down(from);
        for (int i = 1; i <= steps; ++i) {
            clock_.advance(secondsPerStep);
            float t = float(i) / float(steps);
            move(id, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
        }
        up(id, to);
    }

private:
    void send(platform::TouchPhase phase, std::uintptr_t id, platform::Point at, platform::Point previous,
              int tapCount) {
        platform::Touch touch;
        touch.identity = id;
        touch.phase = phase;
        touch.location = at;
        touch.previousLocation = previous;
        touch.tapCount = tapCount;
        window_.sendTouchEvent({phase, {touch}});
    }

    platform::UIWindow& window_;
    ManualClockScope& clock_;
    std::uintptr_t nextIdentity_ = 100;
    platform::Point last_;
};
