/*
 * Owns a stack of scenes together with the scheduler and action manager that drive their nodes,
 * and keeps the process-wide slot naming the current director. A tick goes from the scheduler
 * through its system update to the action manager. The slot is a weak reference guarded by a
 * mutex, so whoever holds the director decides how long it lives.
 */
#include "platform/scenegraph/SceneDirector.h"

#include <mutex>

#include "platform/scenegraph/Scene.h"
#include "platform/scenegraph/SceneActionManager.h"
#include "platform/scenegraph/SceneScheduler.h"

namespace platform {
namespace {

// Touches on the main thread read the slot while a draw on the render queue sets it.
std::mutex slotMutex;
std::weak_ptr<SceneDirector> slot;

} // namespace

SceneDirector::SceneDirector()
    : actionManager_(std::make_unique<SceneActionManager>()), scheduler_(std::make_unique<SceneScheduler>())
{
    // The raw pointer stays valid because the scheduler is declared after the action manager and
    // is therefore destroyed before it.
    scheduler_->setSystemUpdate([manager = actionManager_.get()](float dt) { manager->update(dt); });
    runningThread_ = std::this_thread::get_id();
}

SceneDirector::~SceneDirector()
{
    // The scenes go first, while the scheduler and the action manager their nodes leave exist.
    for (auto it = scenes_.rbegin(); it != scenes_.rend(); ++it)
        if ((*it)->isRunning())
            (*it)->onExit();
    scenes_.clear();
}

std::shared_ptr<SceneDirector> SceneDirector::sharedDirector()
{
    std::lock_guard lock(slotMutex);
    return slot.lock();
}

std::shared_ptr<SceneDirector> SceneDirector::createNewDirector()
{
    setSharedDirector(nullptr);
    auto director = std::make_shared<SceneDirector>();
    setSharedDirector(director);
    // The caller must keep this pointer: once the last owner lets go, the slot yields nullptr.
    return director;
}

void SceneDirector::setSharedDirector(const std::shared_ptr<SceneDirector>& director)
{
    std::lock_guard lock(slotMutex);
    slot = director;
}

void SceneDirector::setSize(Size size)
{
    winSizeInPoints_ = size;
    winSizeInPixels_ = size;
}

void SceneDirector::pushScene(const std::shared_ptr<Scene>& scene)
{
    if (!scene)
        return;
    scenes_.push_back(scene);
}

void SceneDirector::popScene()
{
    if (scenes_.empty())
        return;
    if (scenes_.back()->isRunning())
        scenes_.back()->onExit();
    // A scene that was pushed but is not running skips onExit() and is still cleaned up.
    scenes_.back()->cleanup();
    scenes_.pop_back();
}

std::shared_ptr<Scene> SceneDirector::runningScene() const { return scenes_.empty() ? nullptr : scenes_.back(); }

} // namespace platform
