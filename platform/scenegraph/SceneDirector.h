#pragma once

#include <memory>
#include <thread>
#include <vector>

#include "platform/foundation/Geometry.h"

namespace platform {

class Scene;
class SceneActionManager;
class SceneScheduler;

// The director of one scene stack with its scheduler and action manager. Several directors may
// live at once (one per hosting effect); the shared-director slot names the one new nodes bind
// to, and the host points it at its own director before it builds or visits a scene. The slot
// does not own its director. The director sets no projection: its window size is only what
// convertToGL and the scene's users read.
class SceneDirector {
public:
    SceneDirector();
    ~SceneDirector();
    SceneDirector(const SceneDirector&) = delete;
    SceneDirector& operator=(const SceneDirector&) = delete;

    // The director in the slot, or nullptr when there is none (or it has gone).
    static std::shared_ptr<SceneDirector> sharedDirector();
    // Clears the slot, makes a director, puts it into the slot and hands it over.
    static std::shared_ptr<SceneDirector> createNewDirector();
    // Puts a director into the slot without owning it; nullptr empties the slot.
    static void setSharedDirector(const std::shared_ptr<SceneDirector>& director);

    // The window size in points and in pixels, both set to `size`.
    void setSize(Size size);
    Size winSize() const { return winSizeInPoints_; }
    Size winSizeInPixels() const { return winSizeInPixels_; }
    // A window point (origin top left, y down) as a GL point (origin bottom left, y up).
    Point convertToGL(Point windowPoint) const { return {windowPoint.x, winSizeInPoints_.height - windowPoint.y}; }

    void setRunningThread() { runningThread_ = std::this_thread::get_id(); }
    std::thread::id runningThread() const { return runningThread_; }

    void pushScene(const std::shared_ptr<Scene>& scene);
    // Leaves the running scene; the one below (if any) runs again.
    void popScene();
    std::shared_ptr<Scene> runningScene() const;
    std::size_t sceneCount() const { return scenes_.size(); }

    SceneScheduler& scheduler() { return *scheduler_; }
    SceneActionManager& actionManager() { return *actionManager_; }

private:
    Size winSizeInPoints_;
    Size winSizeInPixels_;
    std::thread::id runningThread_;
    std::unique_ptr<SceneActionManager> actionManager_;
    std::unique_ptr<SceneScheduler> scheduler_;
    std::vector<std::shared_ptr<Scene>> scenes_;
};

} // namespace platform
