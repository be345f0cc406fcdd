#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/Geometry.h"

namespace platform {

class SceneAnimation;
class SceneNode;

// A timed change of a node, advanced by its director's action manager with each tick's dt.
// An action runs on one node at a time; running it again restarts it. Time an action does not
// use when it ends within a tick is handed on (to the next action of a sequence, or the next
// round of a repeat), so chains keep their timing however the ticks fall.
class SceneAction {
public:
    virtual ~SceneAction() = default;

    virtual void startWithTarget(SceneNode* target) { target_ = target; }
    // Advances by dt; answers the part of dt left over when the action ends during this step.
    virtual float step(float dt) = 0;
    virtual bool isDone() const = 0;
    // Called once when the action ends or is stopped.
    virtual void stop() { target_ = nullptr; }
    // Seconds; 0 for instant actions, and for actions that never end.
    virtual float duration() const { return 0; }

    SceneNode* target() const { return target_; }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

private:
    SceneNode* target_ = nullptr;
    int tag_ = -1;
};

// An action over a fixed duration: update(t) sees t from 0 to 1.
class SceneIntervalAction : public SceneAction {
public:
    explicit SceneIntervalAction(float duration) : duration_(duration > 0 ? duration : 0) {}

    void startWithTarget(SceneNode* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }
    float duration() const override { return duration_; }
    float elapsed() const { return elapsed_; }

protected:
    virtual void update(float t) = 0;

private:
    float duration_;
    float elapsed_ = 0;
    bool done_ = false;
};

class SceneMoveTo : public SceneIntervalAction {
public:
    SceneMoveTo(float duration, Point to) : SceneIntervalAction(duration), to_(to) {}
    static std::shared_ptr<SceneMoveTo> make(float duration, Point to) { return std::make_shared<SceneMoveTo>(duration, to); }
    void startWithTarget(SceneNode* target) override;

protected:
    void update(float t) override;

private:
    Point from_;
    Point to_;
};

class SceneScaleTo : public SceneIntervalAction {
public:
    SceneScaleTo(float duration, float scaleX, float scaleY)
        : SceneIntervalAction(duration), endX_(scaleX), endY_(scaleY) {}
    static std::shared_ptr<SceneScaleTo> make(float duration, float scale)
    {
        return std::make_shared<SceneScaleTo>(duration, scale, scale);
    }
    void startWithTarget(SceneNode* target) override;

protected:
    void update(float t) override;

private:
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

// From the node's opacity when started down to 0.
class SceneFadeOut : public SceneIntervalAction {
public:
    explicit SceneFadeOut(float duration) : SceneIntervalAction(duration) {}
    static std::shared_ptr<SceneFadeOut> make(float duration) { return std::make_shared<SceneFadeOut>(duration); }
    void startWithTarget(SceneNode* target) override;

protected:
    void update(float t) override;

private:
    float start_ = 255;
};

// `times` blinks over the duration: each blink hidden for its first half and shown for its
// second. The node's visibility from before is restored when the action ends or is stopped.
class SceneBlink : public SceneIntervalAction {
public:
    SceneBlink(float duration, int times) : SceneIntervalAction(duration), times_(times > 0 ? times : 1) {}
    static std::shared_ptr<SceneBlink> make(float duration, int times) { return std::make_shared<SceneBlink>(duration, times); }
    void startWithTarget(SceneNode* target) override;
    void stop() override;

protected:
    void update(float t) override;

private:
    int times_;
    bool originalVisible_ = true;
};

class SceneDelayTime : public SceneIntervalAction {
public:
    explicit SceneDelayTime(float duration) : SceneIntervalAction(duration) {}
    static std::shared_ptr<SceneDelayTime> make(float duration) { return std::make_shared<SceneDelayTime>(duration); }

protected:
    void update(float) override {}
};

// Shows the animation's frames on a sprite, each for the animation's delay.
class SceneAnimate : public SceneIntervalAction {
public:
    explicit SceneAnimate(std::shared_ptr<SceneAnimation> animation);
    static std::shared_ptr<SceneAnimate> make(std::shared_ptr<SceneAnimation> animation)
    {
        return std::make_shared<SceneAnimate>(std::move(animation));
    }
    void startWithTarget(SceneNode* target) override;
    // The frame shown at a time since the start (the last one from the end on).
    int frameIndexAt(float seconds) const;

protected:
    void update(float t) override;

private:
    std::shared_ptr<SceneAnimation> animation_;
    int shownIndex_ = -1;
};

// Calls a function once, at its place in a sequence.
class SceneCallFunc : public SceneAction {
public:
    using Function = std::function<void()>;
    using NodeFunction = std::function<void(SceneNode& node)>;

    explicit SceneCallFunc(Function function) : function_(std::move(function)) {}
    explicit SceneCallFunc(NodeFunction function) : nodeFunction_(std::move(function)) {}
    static std::shared_ptr<SceneCallFunc> make(Function function)
    {
        return std::make_shared<SceneCallFunc>(std::move(function));
    }
    // The call-back that takes the node the action runs on.
    static std::shared_ptr<SceneCallFunc> withNode(NodeFunction function)
    {
        return std::make_shared<SceneCallFunc>(std::move(function));
    }

    void startWithTarget(SceneNode* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }

private:
    Function function_;
    NodeFunction nodeFunction_;
    bool done_ = false;
};

// Its actions one after the other.
class SceneSequence : public SceneAction {
public:
    explicit SceneSequence(std::vector<std::shared_ptr<SceneAction>> actions);
    static std::shared_ptr<SceneSequence> make(std::vector<std::shared_ptr<SceneAction>> actions)
    {
        return std::make_shared<SceneSequence>(std::move(actions));
    }
    void startWithTarget(SceneNode* target) override;
    float step(float dt) override;
    bool isDone() const override { return index_ >= actions_.size(); }
    void stop() override;
    float duration() const override { return duration_; }

private:
    std::vector<std::shared_ptr<SceneAction>> actions_;
    std::size_t index_ = 0;
    float duration_ = 0;
};

// Its actions at the same time; done when the longest is.
class SceneSpawn : public SceneAction {
public:
    explicit SceneSpawn(std::vector<std::shared_ptr<SceneAction>> actions);
    static std::shared_ptr<SceneSpawn> make(std::vector<std::shared_ptr<SceneAction>> actions)
    {
        return std::make_shared<SceneSpawn>(std::move(actions));
    }
    void startWithTarget(SceneNode* target) override;
    float step(float dt) override;
    bool isDone() const override { return done_; }
    void stop() override;
    float duration() const override { return duration_; }

private:
    std::vector<std::shared_ptr<SceneAction>> actions_;
    float duration_ = 0;
    float elapsed_ = 0;
    bool done_ = false;
};

// Restarts its action whenever it ends, carrying the left-over time into the next round so the
// rounds do not drift. An action that takes no time runs once per tick.
class SceneRepeatForever : public SceneAction {
public:
    explicit SceneRepeatForever(std::shared_ptr<SceneAction> action) : action_(std::move(action)) {}
    static std::shared_ptr<SceneRepeatForever> make(std::shared_ptr<SceneAction> action)
    {
        return std::make_shared<SceneRepeatForever>(std::move(action));
    }
    void startWithTarget(SceneNode* target) override;
    float step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;

private:
    // Rounds per tick at most, so a huge dt over a short action cannot stall the frame.
    static constexpr int maxRoundsPerStep = 1000;
    std::shared_ptr<SceneAction> action_;
};

} // namespace platform
