#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Geometry.h"

namespace platform {
class KeyedArchiver;
class KeyedUnarchiver;
struct Touch;
}
class ZizivEzereView;

// What the GL view draws in a render pass and what receives the view's gestures. Every operation is
// a hook with a plain default. Points given to a scene are view points with the origin at the
// bottom left of the view.
class Scene : public platform::Object {
public:
    Scene();
    ~Scene() override;

    virtual void draw() {}
    // After a recorded frame was copied to the screen: what appears on screen only (menus).
    virtual void drawPostRecording() {}
    virtual void tapAtPoint(platform::Point /*point*/, int /*tapCount*/) {}
    virtual void tapUpAtPoint(platform::Point /*point*/) {}
    virtual void dragToPoint(platform::Point /*point*/) {}
    // The last drag velocity, in points per second.
    virtual void dragDoneWithDx(float /*dx*/, float /*dy*/) {}
    virtual void back() {}
    // Change of the two-finger spread along x and y since the last move.
    virtual void zoomByX(float /*dx*/, float /*dy*/) {}
    // Change of the two-finger angle (radians, -pi to pi) and of their distance.
    virtual void rotateBy(float /*radians*/, float /*zoom*/) {}
    virtual void advanceTime(float dt, std::int64_t frame);
    virtual void handleResize() {}
    // Raw touches reach touch / touchMoved / touchDone only when this answers true.
    virtual bool wantMultiTouch() const { return false; }
    virtual void touch(const platform::Touch& /*touch*/, platform::Point /*point*/) {}
    virtual void touchMoved(const platform::Touch& /*touch*/, platform::Point /*point*/) {}
    virtual void touchDone(const platform::Touch& /*touch*/) {}
    // Applies the scene's drawing scale to the view; here 1.
    virtual void setScaleFactor();
    virtual bool supportsHighResolution() const { return false; }
    virtual void dismissDirections() {}
    virtual bool srcShouldTakePicture() const { return false; }
    virtual bool needsDepth() const { return true; }
    virtual bool needsSourceData() const { return true; }
    virtual void encodeRestorableState(platform::KeyedArchiver& /*state*/) const {}
    virtual void restoreState(const platform::KeyedUnarchiver& /*state*/) {}
    // Names the scene in problem reports.
    virtual std::string description() const { return className(); }

    float t() const { return t_; }
    void setT(float t) { t_ = t; }
    float dt() const { return dt_; }

    std::shared_ptr<ZizivEzereView> view() const { return view_.lock(); }
    void setView(const std::weak_ptr<ZizivEzereView>& view) { view_ = view; }

    bool scaleFactorChanged() const { return scaleFactorChanged_; }
    void setScaleFactorChanged(bool changed) { scaleFactorChanged_ = changed; }

    // Pixel size of the framebuffer the current pass draws into.
    platform::Size sceneSize() const;
    void setSceneSize(platform::Size size);

private:
    // Written by render passes, read by touches on the main thread.
    std::atomic<float> t_{0};
    std::atomic<float> dt_{0};
    std::atomic<bool> scaleFactorChanged_{false};
    std::atomic<float> sceneWidth_{0};
    std::atomic<float> sceneHeight_{0};
    std::weak_ptr<ZizivEzereView> view_;
};
