#pragma once

#include <cstdint>

#include "engine/effect/StandardEffect.h"

// Every 1.5 seconds a band of brightness, or a black wipe, sweeps up or down through the picture's
// brightness range, chosen at random; a finger holds the sweep at its height.
class LumSelectEffect : public StandardEffect {
public:
    static constexpr float sweepSeconds = 1.5f;

    void createShader() override;
    void loadAttribs() override;
    void tapAtPoint(platform::Point point) override;
    void dragDoneWithDx(float dx, float dy) override;
    bool needInterFrames() override { return true; }

    float threshold() const { return threshold_; }
    float startTime() const { return startTime_; }
    std::int32_t sweepDir() const { return sweepDir_; }
    bool select() const { return select_; }
    bool inverted() const { return inverted_; }

private:
    // Starts the next sweep at random once the current one has run its time.
    void advanceSweep();

    std::int32_t sweepDir_ = 1;
    bool inverted_ = false;
    bool select_ = false;
    float startTime_ = 0;
    bool dragging_ = false;
    float threshold_ = 0;
};
