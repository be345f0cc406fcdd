#pragma once

#include <atomic>
#include <vector>

#include "engine/effect/StandardEffect.h"

// 41 soft-edged copies of the picture in five receding layers of a 3 x 3 grid (the back four
// without their centre), swinging about the view axis on the effect's own clock. A tap turns
// the grid to the tapped direction and holds it there until the effect is entered again.
class Array3DEffect : public StandardEffect {
public:
    static constexpr int copyCount = 41;

    void createShader() override;
    void loadMvpMatrix() override;
    void draw() override;
    void tapAtPoint(platform::Point point) override;
    void returnToMenu() override { animated_ = true; }
    bool needInterFrames() override { return animated_; }

    // The copies' centres, back to front, for the grid turned by `angle`.
    static std::vector<Vec3> slots(float angle);

    bool animated() const { return animated_; }
    float angle() const { return angle_; }
    float ownTime() const { return tt_; }

private:
    float tt_ = 0;
    // Set by taps on the main thread, read by the render queue.
    std::atomic<bool> animated_{true};
    std::atomic<float> angle_{3};
};
