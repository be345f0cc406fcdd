/*
 * Runs timed node changes and the containers that combine them. startWithTarget() resets an action
 * and captures the node's starting values, step() advances it and answers unused time, and stop()
 * lets go of the node. Interval actions turn elapsed time into a fraction for update(), while
 * containers start, step and stop their children themselves. A cleared target is also how a
 * container notices that a call-back stopped it in mid-step.
 */
#include "platform/scenegraph/SceneAction.h"

#include <algorithm>
#include <cmath>

#include "platform/scenegraph/SceneAnimation.h"
#include "platform/scenegraph/SceneNode.h"
#include "platform/scenegraph/SceneSprite.h"

namespace platform {

void SceneIntervalAction::startWithTarget(SceneNode* target)
{
    SceneAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

// Example: with duration 1 and 0.9 elapsed, a step of 0.3 updates with t = 1 and answers 0.2. A
// zero duration goes straight to t = 1 and hands back the whole step.
float SceneIntervalAction::step(float dt)
{
    if (done_)
        return dt;
    elapsed_ += std::max(dt, 0.0f);
    const float t = duration_ > 0 ? std::min(1.0f, elapsed_ / duration_) : 1.0f;
    update(t);
    if (elapsed_ < duration_)
        return 0;
    done_ = true;
    return elapsed_ - duration_;
}

void SceneMoveTo::startWithTarget(SceneNode* target)
{
    SceneIntervalAction::startWithTarget(target);
    if (target != nullptr)
        from_ = target->position();
}

// Computed from the stored start rather than the current position, so rounding does not build up
// and other moves made meanwhile are overwritten.
void SceneMoveTo::update(float t)
{
    if (SceneNode* node = target())
        node->setPosition({from_.x + (to_.x - from_.x) * t, from_.y + (to_.y - from_.y) * t});
}

void SceneScaleTo::startWithTarget(SceneNode* target)
{
    SceneIntervalAction::startWithTarget(target);
    if (target != nullptr) {
        startX_ = target->scaleX();
        startY_ = target->scaleY();
    }
}

void SceneScaleTo::update(float t)
{
    if (SceneNode* node = target()) {
        node->setScaleX(startX_ + (endX_ - startX_) * t);
        node->setScaleY(startY_ + (endY_ - startY_) * t);
    }
}

void SceneFadeOut::startWithTarget(SceneNode* target)
{
    SceneIntervalAction::startWithTarget(target);
    if (target != nullptr)
        start_ = target->opacity();
}

void SceneFadeOut::update(float t)
{
    // Rounded rather than cut off: from 255 at t = 0.5 the value 127.5 becomes 128.
    if (SceneNode* node = target())
        node->setOpacity(static_cast<std::uint8_t>(std::lround(start_ * (1 - t))));
}

void SceneBlink::startWithTarget(SceneNode* target)
{
    SceneIntervalAction::startWithTarget(target);
    if (target != nullptr)
        originalVisible_ = target->isVisible();
}

void SceneBlink::update(float t)
{
    SceneNode* node = target();
    if (node == nullptr)
        return;
    // Four blinks make slices of 0.25: the node is hidden up to 0.125 into each and shown after
    // that.
    const float slice = 1.0f / static_cast<float>(times_);
    node->setVisible(std::fmod(t, slice) > slice / 2);
}

void SceneBlink::stop()
{
    // Has to come before the base stop(), which clears the target.
    if (SceneNode* node = target())
        node->setVisible(originalVisible_);
    SceneIntervalAction::stop();
}

SceneAnimate::SceneAnimate(std::shared_ptr<SceneAnimation> animation)
    : SceneIntervalAction(animation ? animation->duration() : 0), animation_(std::move(animation))
{
}

void SceneAnimate::startWithTarget(SceneNode* target)
{
    SceneIntervalAction::startWithTarget(target);
    // No frame counts as shown, so a restart sets the first one again even if the last run ended
    // on the same index.
    shownIndex_ = -1;
}

// With 4 frames and a delay of 0.5, 1.25 seconds gives index 2, and 2.0 gives 4, clamped to 3.
// Without frames the answer is -1; without a positive delay it is the last frame, which avoids
// dividing by zero.
int SceneAnimate::frameIndexAt(float seconds) const
{
    if (!animation_ || animation_->frames().empty())
        return -1;
    const int count = static_cast<int>(animation_->frames().size());
    if (!(animation_->delay() > 0))
        return count - 1;
    const int index = static_cast<int>(std::floor(seconds / animation_->delay()));
    return std::clamp(index, 0, count - 1);
}

void SceneAnimate::update(float t)
{
    auto* sprite = dynamic_cast<SceneSprite*>(target());
    if (sprite == nullptr || !animation_)
        return;
    const int index = frameIndexAt(t * duration());
    if (index < 0 || index == shownIndex_)
        return;
    shownIndex_ = index;
    sprite->setDisplayFrame(animation_->frames()[static_cast<std::size_t>(index)]);
}

void SceneCallFunc::startWithTarget(SceneNode* target)
{
    SceneAction::startWithTarget(target);
    done_ = false;
}

float SceneCallFunc::step(float dt)
{
    if (done_)
        return dt;
    // Set before the call, so a step made from inside the function does not call it again.
    done_ = true;
    if (function_)
        function_();
    else if (nodeFunction_ && target() != nullptr)
        nodeFunction_(*target());
    return dt;
}

SceneSequence::SceneSequence(std::vector<std::shared_ptr<SceneAction>> actions)
{
    // Null entries are dropped here, so the other methods can use each child unchecked.
    for (auto& action : actions)
        if (action) {
            duration_ += action->duration();
            actions_.push_back(std::move(action));
        }
}

void SceneSequence::startWithTarget(SceneNode* target)
{
    SceneAction::startWithTarget(target);
    index_ = 0;
    if (!actions_.empty())
        actions_.front()->startWithTarget(target);
}

// Several children can finish in one step: 1.2 seconds over a 1 second move leaves 0.2 for the
// next child. Call-backs use no time and pass everything on.
float SceneSequence::step(float dt)
{
    float remaining = dt;
    while (index_ < actions_.size()) {
        SceneAction& current = *actions_[index_];
        remaining = current.step(remaining);
        if (!current.isDone())
            return 0;
        current.stop();
        // A call-back may have stopped the whole sequence.
        if (target() == nullptr)
            return 0;
        // Each child starts only when its turn comes, so it captures the node as the earlier ones
        // left it.
        if (++index_ < actions_.size())
            actions_[index_]->startWithTarget(target());
    }
    return remaining;
}

void SceneSequence::stop()
{
    if (index_ < actions_.size())
        actions_[index_]->stop();
    SceneAction::stop();
}

SceneSpawn::SceneSpawn(std::vector<std::shared_ptr<SceneAction>> actions)
{
    for (auto& action : actions)
        if (action) {
            duration_ = std::max(duration_, action->duration());
            actions_.push_back(std::move(action));
        }
}

void SceneSpawn::startWithTarget(SceneNode* target)
{
    SceneAction::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
    for (auto& action : actions_)
        action->startWithTarget(target);
}

float SceneSpawn::step(float dt)
{
    if (done_)
        return dt;
    elapsed_ += std::max(dt, 0.0f);
    bool allDone = true;
    for (auto& action : actions_) {
        if (action->isDone())
            continue;
        // The child's left-over is ignored; the spawn works out its own from the longest duration.
        action->step(dt);
        if (action->isDone())
            action->stop();
        else
            allDone = false;
    }
    if (!allDone)
        return 0;
    done_ = true;
    return std::max(0.0f, elapsed_ - duration_);
}

void SceneSpawn::stop()
{
    // Children that are done were already stopped in step().
    for (auto& action : actions_)
        if (!action->isDone())
            action->stop();
    SceneAction::stop();
}

void SceneRepeatForever::startWithTarget(SceneNode* target)
{
    SceneAction::startWithTarget(target);
    if (action_)
        action_->startWithTarget(target);
}

float SceneRepeatForever::step(float dt)
{
    if (!action_)
        return 0;
    float remaining = dt;
    // With a 0.5 second action, a step of 1.2 completes two rounds and leaves 0.2 in the third.
    for (int round = 0; round < maxRoundsPerStep; ++round) {
        remaining = action_->step(remaining);
        if (!action_->isDone() || target() == nullptr)
            break;
        action_->stop();
        // Restarted before the checks below, so the next tick finds the action ready to step.
        action_->startWithTarget(target());
        if (!(action_->duration() > 0) || !(remaining > 0))
            break;
    }
    return 0;
}

void SceneRepeatForever::stop()
{
    if (action_)
        action_->stop();
    SceneAction::stop();
}

} // namespace platform
