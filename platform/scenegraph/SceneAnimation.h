/*
 * Couples an ordered list of sprite frames with one delay, both fixed at construction, and derives
 * the total time from them on request.
 */
#pragma once

#include <memory>
#include <vector>

namespace platform {

class SceneSpriteFrame;

// Frames shown one after the other, each for `delay` seconds.
class SceneAnimation {
public:
    // A negative or NaN delay becomes 0, since neither compares greater than 0.
    SceneAnimation(std::vector<std::shared_ptr<SceneSpriteFrame>> frames, float delay)
        : frames_(std::move(frames)), delay_(delay > 0 ? delay : 0) {}
    static std::shared_ptr<SceneAnimation> make(std::vector<std::shared_ptr<SceneSpriteFrame>> frames, float delay)
    {
        return std::make_shared<SceneAnimation>(std::move(frames), delay);
    }

    const std::vector<std::shared_ptr<SceneSpriteFrame>>& frames() const { return frames_; }
    float delay() const { return delay_; }
    // Four frames at 0.25 seconds last 1 second; an empty list lasts 0.
    float duration() const { return delay_ * static_cast<float>(frames_.size()); }

private:
    std::vector<std::shared_ptr<SceneSpriteFrame>> frames_;
    float delay_;
};

} // namespace platform
