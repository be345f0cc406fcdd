/*
 * Keeps a list of entries, each tying an action to the node it runs on, and steps the live,
 * unpaused ones on every update. Removal marks an entry dead and stops its action at once, while
 * sweep() erases dead entries only when no update is under way. Entries are shared pointers so
 * that the copy update() walks sees the flags that running actions change.
 */
#include "platform/scenegraph/SceneActionManager.h"

#include <algorithm>

#include "platform/scenegraph/SceneAction.h"
#include "platform/scenegraph/SceneNode.h"

namespace platform {

struct SceneActionManager::Entry {
    SceneNode* target = nullptr;
    std::shared_ptr<SceneAction> action;
    bool paused = false;
    bool dead = false;
};

SceneActionManager::SceneActionManager() = default;
SceneActionManager::~SceneActionManager() = default;

void SceneActionManager::addAction(const std::shared_ptr<SceneAction>& action, SceneNode& target, bool paused)
{
    if (!action)
        return;
    // Running an action again restarts it, on whichever node it now runs.
    removeAction(action);
    // The entry is listed before the action starts, so a removal made from within
    // startWithTarget() finds it.
    auto entry = std::make_shared<Entry>();
    entry->target = &target;
    entry->action = action;
    entry->paused = paused;
    entries_.push_back(entry);
    action->startWithTarget(&target);
}

void SceneActionManager::removeAction(const std::shared_ptr<SceneAction>& action)
{
    for (const auto& entry : entries_)
        if (!entry->dead && entry->action == action) {
            entry->dead = true;
            entry->action->stop();
        }
    sweep();
}

void SceneActionManager::removeAllActions(const SceneNode& target)
{
    for (const auto& entry : entries_)
        if (!entry->dead && entry->target == &target) {
            entry->dead = true;
            entry->action->stop();
        }
    sweep();
}

int SceneActionManager::numberOfRunningActions(const SceneNode& target) const
{
    // Paused entries count as well; only dead ones are left out.
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const auto& entry) {
        return !entry->dead && entry->target == &target;
    }));
}

void SceneActionManager::pauseTarget(const SceneNode& target)
{
    for (const auto& entry : entries_)
        if (entry->target == &target)
            entry->paused = true;
}

void SceneActionManager::resumeTarget(const SceneNode& target)
{
    for (const auto& entry : entries_)
        if (entry->target == &target)
            entry->paused = false;
}

void SceneActionManager::sweep()
{
    // A counter rather than a flag, so with nested updates only the outermost one sweeps.
    if (updating_ > 0)
        return;
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const auto& entry) { return entry->dead; }),
                   entries_.end());
}

void SceneActionManager::update(float dt)
{
    ++updating_;
    const std::vector<std::shared_ptr<Entry>> entries = entries_;
    for (const auto& entry : entries) {
        if (entry->dead || entry->paused)
            continue;
        // Holds the node through its own step, in which the action may drop the last other
        // reference to it.
        const auto keepAlive = entry->target->weak_from_this().lock();
        const std::shared_ptr<SceneAction> action = entry->action;
        action->step(dt);
        // A step that restarts its own action kills this entry and adds a new one; without the
        // dead check, the fresh run could be stopped here.
        if (!entry->dead && action->isDone()) {
            entry->dead = true;
            action->stop();
        }
    }
    --updating_;
    sweep();
}

} // namespace platform
