#pragma once

#include <array>
#include <mutex>
#include <string>

#include "effects/shape/slices/QuadBatch.h"
#include "engine/effect/PlainEffect.h"

// Eight horizontal slices of the picture that slide sideways: one at a time on their own every
// half a unit of time, until a finger takes over a slice, and again once the scene is back at the
// menu. The slices always span the view's height as -1 to 1.
class SlidingSlicesEffect : public PlainEffect {
public:
    static constexpr int sliceCount = 8;
    using Slices = std::array<float, sliceCount>;

    void setup() override;
    void loadMvpMatrix() override;
    void draw() override;
    void returnToMenu() override;
    void tapAtPoint(platform::Point point) override;
    void dragToPoint(platform::Point point) override;
    std::string directions() override;
    bool needInterFrames() override { return true; }

    // The slice at height y (-1 to 1; on a border the upper one), -1 outside.
    static int sliceAt(float y);
    // The slices' quads, each showing its band of the picture moved by its offset.
    static QuadBatch pieces(const Slices& slices, float maxX);

    Slices slices() const;
    void setSlices(const Slices& slices);
    int dragSlice() const;
    bool autoMove() const;

private:
    // Touches on the main thread move the slices the render queue draws.
    mutable std::mutex lock_;
    Slices slices_{};
    platform::Point tapPoint_;
    int dragSlice_ = -1;
    bool autoMove_ = true;
    int autoMoveSlice_ = 0;
    int autoMoveDir_ = 1;
    float autoMoveStart_ = 0;
};
