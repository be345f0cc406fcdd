#pragma once

// Which of the star slots a star field places anew as effect time goes on: one slot every
// 0.015 seconds, so that each of the 200 slots is renewed once in a cycle of 3 seconds.
class StarCycle {
public:
    static constexpr int starCount = 200;
    static constexpr float secondsPerSlot = 0.015f;

    // The slots first .. last (inclusive) to place anew; none when first > last.
    struct Slots {
        int first = 0;
        int last = -1;
        bool empty() const { return first > last; }
    };

    // The slots due between the previous call and effect time t. A clock that went back starts
    // the cycle there; reaching the end of the slots starts a new cycle at t. After a pause
    // longer than a cycle the slots from the one due at the previous call to the last are
    // renewed, not all of them.
    Slots advance(float t);

    float cycleStart() const { return cycleStart_; }
    float lastTime() const { return lastTime_; }

private:
    float cycleStart_ = 0;
    float lastTime_ = 0;
};
