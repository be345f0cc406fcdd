#pragma once

#include <memory>
#include <vector>

namespace platform {

class SceneAction;
class SceneNode;

// Runs the actions of one director's nodes, a step per scheduler tick, in the order they were
// started. An action that ends is stopped and dropped. Actions may start and stop actions (their
// own node's included) and remove nodes while a tick runs: what is stopped does not step again,
// what is started steps from the next tick.
class SceneActionManager {
public:
    SceneActionManager();
    ~SceneActionManager();
    SceneActionManager(const SceneActionManager&) = delete;
    SceneActionManager& operator=(const SceneActionManager&) = delete;

    void addAction(const std::shared_ptr<SceneAction>& action, SceneNode& target, bool paused);
    void removeAction(const std::shared_ptr<SceneAction>& action);
    void removeAllActions(const SceneNode& target);
    int numberOfRunningActions(const SceneNode& target) const;
    void pauseTarget(const SceneNode& target);
    void resumeTarget(const SceneNode& target);

    void update(float dt);

private:
    struct Entry;
    void sweep();

    std::vector<std::shared_ptr<Entry>> entries_;
    int updating_ = 0;
};

} // namespace platform
