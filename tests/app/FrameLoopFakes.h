/*
 * Lets tests run passes and touches against neighbours they can inspect: the writers draw into
 * real offscreen GL targets, while the controller and the scene keep settings, counts and text
 * lines in public members. A test sets fields such as fill, recording or skipBlank, runs a pass or
 * sends touches, and then reads what was noted. No member is guarded by a lock, so whatever a pass
 * writes on another thread may be read only after that pass has been waited for.
 */
#pragma once

// Stand-ins for the frame loop's neighbours: the writers, the main view controller, a scene that
// records what reaches it, and a source whose CPU picture tests can set.

#include <GLES2/gl2.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/Scene.h"
#include "capture/sources/Source.h"
#include "capture/writers/PictureWriterInterface.h"
#include "capture/writers/VideoWriterInterface.h"
#include "engine/render/MainViewControllerInterface.h"
#include "platform/runloop/TouchInput.h"

namespace platform {
class SampleBuffer;
}

// An offscreen framebuffer with a colour texture, as the writers own.
class FakeTarget {
public:
    FakeTarget(int width, int height);
    ~FakeTarget();
    // Directs drawing to this target and sets the viewport to all of it, so a caller that goes
    // back to another framebuffer must set the viewport again.
    void bind() const;
    GLuint texture() const { return texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // RGBA, bottom row first.
    std::vector<std::uint8_t> readPixels() const;

private:
    int width_, height_;
    // Both names belong to this object and are deleted with it, so the context must still be
    // current then.
    GLuint framebuffer_ = 0, texture_ = 0;
};

class FakePictureWriter : public PictureWriterInterface {
public:
    FakePictureWriter(int width, int height) : width_(width), height_(height) {}
    bool fbCreated() const override { return target_ != nullptr; }
    // Requires an earlier createFb, as target_ is null until then; fbCreated tells whether that
    // has happened.
    void useFb() override { target_->bind(); }
    // Comes from the constructor's values and is therefore known before any framebuffer exists.
    platform::Size size() const override { return {float(width_), float(height_)}; }
    // Ignores both arguments: the target has the same size and a colour texture only, whatever is
    // asked for. Each call replaces the previous target.
    void createFb(bool still, bool depth) override;
    void finishPicture() override;
    void setHighResolution(bool) override {}
    void setNeedsShutterSound(bool needs) override { needsShutterSound = needs; }
    void setView(const std::weak_ptr<GLViewInterface>&) override {}

    // Tells a reused framebuffer from one made anew, since useFb leaves it unchanged.
    int createCount = 0;
    int finishCount = 0;
    bool needsShutterSound = false;
    // The picture as finishPicture saw it, bottom row first (row 0 of the memory picture last).
    std::vector<std::uint8_t> finishedPixels;
    std::unique_ptr<FakeTarget> target_;

private:
    int width_, height_;
};

class FakeVideoWriter : public VideoWriterInterface {
public:
    // Creates its GL objects at once, unlike FakePictureWriter, so a context must be current
    // already here.
    FakeVideoWriter(int width, int height) : target(width, height) {}
    // This and isRecording read the same flag, so the two answers cannot differ. Pausing is
    // separate: a paused fake still reports that it records.
    bool recordingFrames() const override { return recording; }
    bool paused() const override { return isPaused; }
    bool isStarting() const override { return false; }
    bool isRecording() const override { return recording; }
    void setVideoFb() override { target.bind(); }
    platform::Size size() const override { return {float(target.width()), float(target.height())}; }
    unsigned texture() const override { return target.texture(); }
    void recordFrame() override { ++appended; }

    FakeTarget target;
    // Starts as true, so a new fake counts as recording until a test clears it.
    bool recording = true;
    bool isPaused = false;
    int appended = 0;
};

class FakeController : public MainViewControllerInterface {
public:
    int aspectRatioSetting() const override { return aspect; }
    void setAspectRatioSetting(int setting) override { aspect = setting; }
    bool scaleToFillView() const override { return fill; }
    // The toolbar argument has no effect here or in the ratio below; both answers come from
    // safeRect as the test set it.
    platform::Rect safeRectWithToolbar(bool) const override { return safeRect; }
    float aspectRatioOfMaxSafeRectWithToolbar(bool) const override {
        // An empty rectangle answers 1 instead of dividing by zero; 64 x 48 gives about 1.33.
        return safeRect.height() > 0 ? safeRect.width() / safeRect.height() : 1;
    }
    int statusBarOrientation() const override { return orientation; }
    bool logoOnPictures() const override { return false; }
    bool logoOnVideos() const override { return false; }
    void stopTutorial() override { ++tutorialStops; }
    void setImageSourceButtonIcon() override {}
    void transitionToEffectAnimated(bool animated) override { effectOpenings.push_back(animated); }

    int aspect = 0;
    bool fill = true;
    platform::Rect safeRect;
    int orientation = 1;
    int tutorialStops = 0;
    // One entry for each opening, holding whether it was animated, so the length is the number of
    // openings.
    std::vector<bool> effectOpenings;
};

// Writes down every gesture it receives, one line each, points as "x,y".
class RecordingScene : public Scene {
public:
    void draw() override {
        // Counted before the hook runs, so a pass held inside onDraw is already included.
        ++draws;
        if (onDraw) onDraw();
    }
    void tapAtPoint(platform::Point p, int count) override { log("tap " + point(p) + " " + std::to_string(count)); }
    void tapUpAtPoint(platform::Point p) override { log("tapUp " + point(p)); }
    void dragToPoint(platform::Point p) override { log("drag " + point(p)); }
    void dragDoneWithDx(float dx, float dy) override { log("dragDone " + point({dx, dy})); }
    // The line carries no numbers. The values of the latest call stay in lastRotation and
    // lastZoom, where they can be compared with a tolerance.
    void rotateBy(float radians, float zoom) override {
        lastRotation = radians;
        lastZoom = zoom;
        log("rotate");
    }
    void zoomByX(float dx, float dy) override { log("zoomBy " + point({dx, dy})); }
    bool wantMultiTouch() const override { return multiTouch; }
    void touch(const platform::Touch& t, platform::Point p) override { log("touch " + std::to_string(t.identity) + " " + point(p)); }
    // Notes only the identity, not the point, so a test cannot check from the log where a touch
    // moved to.
    void touchMoved(const platform::Touch& t, platform::Point) override { log("touchMoved " + std::to_string(t.identity)); }
    void touchDone(const platform::Touch& t) override { log("touchDone " + std::to_string(t.identity)); }
    bool needsDepth() const override { return depth; }

    static std::string point(platform::Point p);
    void log(std::string line) { calls.push_back(std::move(line)); }

    std::vector<std::string> calls;
    // May stay empty; draw tests it first because calling an empty std::function throws.
    std::function<void()> onDraw;
    int draws = 0;
    bool multiTouch = false;
    bool depth = false;
    float lastRotation = 0, lastZoom = 0;
};

// A source whose picture and sizes tests can set.
class TestSource : public Source {
public:
    void setPicture(std::vector<std::uint8_t> rgba, int width, int height, int rowSkip);
    void setSize(int width, int height) { setSourceSize(width, height); }
    void setRotated(bool rotated) { setDataRotated(rotated); }
    // The source's own texture, deleted with the source.
    void setTexture(unsigned name) { setTextureName(name); }
    bool isCamera() const override { return camera; }
    bool skipBlankFrame() override { return skipBlank; }

    bool camera = false;
    bool skipBlank = false;
    std::vector<std::uint8_t> pixels;
};

// Differs only in the starting value of camera, which a test can still change afterwards.
class CameraTestSource : public TestSource {
public:
    CameraTestSource() { camera = true; }
};

// A BGRA frame whose quadrants are red (top left), green (top right), blue (bottom left) and
// white (bottom right), top row first.
std::shared_ptr<platform::SampleBuffer> quadrantFrame(int width, int height);

// The previous location defaults to the origin and not to the current point, so a touch at (30,
// 20) made with the defaults seems to have moved by (30, 20).
platform::Touch touchAt(std::uintptr_t identity, float x, float y, float previousX = 0, float previousY = 0,
                        int tapCount = 1);
