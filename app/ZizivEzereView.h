#pragma once

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "app/RecordingPacing.h"
#include "engine/render/GLViewInterface.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/TouchInput.h"

class OverlayView;
class PictureWriterInterface;
class Scene;
class Shader;
class TextureInterface;
class VideoWriterInterface;
struct PictureTakingState;
namespace platform {
struct Image;
}

// The one GL view of the main screen. Every picture that reaches the screen, the picture writer or
// the movie writer is drawn by one render pass of this view, called by the main source on
// "SourceHandler.dispatchQueue" with the GL lock held: startFrameForPicture, drawFrame,
// presentFrame. The view also routes touches to the current scene and sets viewports for any
// target.
//
// Picture states: 0 idle, 1 a full-size still was requested from the source, 2 a picture from the
// screen was requested, 3 the picture pass runs, 4 the picture is being written. The state and the
// scene are guarded by the view's own lock.
class ZizivEzereView : public GLViewInterface, public std::enable_shared_from_this<ZizivEzereView> {
public:
    enum PictureState { pictureIdle = 0, stillRequested = 1, screenPictureRequested = 2, picturePassRunning = 3,
                        pictureBeingWritten = 4 };

    ZizivEzereView();
    ~ZizivEzereView() override;

    // One-time set-up: publishes the view as theView, loads the watermark, observes
    // "applicationWillResignActive" and sets the recording pacing for the device class.
    void awakeFromNib();

    // GLViewInterface::theView, as the application's view.
    static std::shared_ptr<ZizivEzereView> theView();
    // Records a caught exception as a non-fatal error: "<location> <reason> <name>".
    static void logHandledException(const std::exception& exception, std::string_view location);
    static void logHandledException(std::string_view reason, std::string_view name, std::string_view location);

    // --- the render pass
    bool shouldSkipFrameWhenRecording() const override;
    // Begins a pass; false refuses it and the caller must not draw or present.
    bool startFrameForPicture(bool forPicture) override;
    void drawFrame() override;
    void presentFrame() override;
    // Makes the picture writer's framebuffer the target; false when there is no picture writer.
    bool createPictureFb(bool still);
    void finishTakingPicture();
    void recordFrame();
    void viewRecordedFrame();
    // The watermark, in the bottom-right corner of the saved picture or movie frame.
    void processClipRect();

    void setScene(std::shared_ptr<Scene> scene);
    std::shared_ptr<Scene> scene() const;
    bool sceneNeedsSourceData() const override;
    void back();

    // --- picture state
    bool readyForFrame() const override;
    int pictureState() const;
    // For the picture-taking code: moves the state machine (under the view's lock).
    void setPictureState(int state);
    // Back to idle from any state, when a still never arrives or the picture cannot be made.
    void pictureFailed() override;

    // --- taking pictures and the self-timer (main thread; ZizivEzereViewPictureTaking.cpp)
    void takePicture();
    void startStopTimer();
    void showTimer();
    void runTimer();
    void stopTimer();
    bool timerRunning() const;
    int timerValue() const;
    // From the picture writer when the files are written.
    void pictureWritten(std::shared_ptr<platform::Image> picture) override;
    // From the picture writer, or the still's time-out, when no picture could be made: idle again
    // and the controls that "photoSaving" disabled are enabled ("photoNotSaved").
    void pictureNotWritten() override;
    void makeFlyingPhotoImage(std::shared_ptr<platform::Image> image);
    void setLastPhoto(std::shared_ptr<platform::Image> image);
    bool canAutorotate() const;

    // --- recording (main thread; ZizivEzereViewRecording.cpp)
    // Starts a recording, or stops the one that is starting or running.
    void takeVideo();
    // Stops a recording that is starting or running, as a second press would; nothing otherwise.
    void stopRecordingUnderWay();
    // A recording is starting, running or still being finished into the album.
    bool recordingUnfinished() const;
    // Pauses or resumes a running recording.
    void pauseRecording();
    void updateRecordingLabel();
    // From the movie writer when its recording ends.
    void recordingWillStop();
    void recordingDidStop();
    // The pixel size of the next movie.
    platform::Size movieSize() const;
    bool needsShutterSound() const { return needsShutterSound_; }
    void setNeedsShutterSound(bool needs) { needsShutterSound_ = needs; }
    std::shared_ptr<PictureWriterInterface> picWriter() const { return picWriter_; }
    // Makes the picture writer at the first picture. Until one is set, the class registered as
    // "PictureWriter" is made by name; without it no picture can be taken.
    using PictureWriterFactory = std::function<std::shared_ptr<PictureWriterInterface>()>;
    static void setPictureWriterFactory(PictureWriterFactory factory);
    std::shared_ptr<VideoWriterInterface> videoWriter() const;
    void setVideoWriter(std::shared_ptr<VideoWriterInterface> writer);

    // --- lifecycle
    void setContentScaleFactor(float scale) override;
    void layoutSubviews() override;
    void prepareForBackground();
    bool scaleFactorChanged() const { return scaleFactorChanged_; }

    // --- frame pacing and bookkeeping
    RecordingPacing& pacing() { return pacing_; }
    const RecordingPacing& pacing() const { return pacing_; }
    float minFrameDurationWhenRecording() const { return pacing_.minFrameDurationWhenRecording(); }
    float accumFrameDurationError() const { return pacing_.accumFrameDurationError(); }
    double lastTime() const { return pacing_.lastTime(); }
    // Frames recorded since the recording started.
    int frameNumber() const { return frameNumber_; }
    void setFrameNumber(int frames) { frameNumber_ = frames; }
    std::int64_t presentedPassCount() const { return presentedPasses_; }
    // While frames are stopped nothing presents, so a screen shown over the picture would never
    // appear: this shows the last picture again with the interface's latest snapshot over it, on
    // the render queue. Calls made while one is still waiting there add nothing.
    void presentStill();
    std::int64_t recordedFrameCount() const { return recordedFrames_; }
    bool sceneSupportsHighResolution() const { return sceneSupportsHighResolution_; }
    // The debug frame-rate line, composed once a second while a label is attached (main thread).
    void setFrameRateLabel(std::function<void(const std::string&)> label);
    static std::string frameRateString(int presented, int cameraFrames, int recorded, int contentScale,
                                       int recordingHeight, bool recording);

    // --- touches and gestures (main thread); locations in view points, origin top left
    void touchesBegan(const std::vector<platform::Touch>& touches);
    void touchesMoved(const std::vector<platform::Touch>& touches);
    void touchesEnded(const std::vector<platform::Touch>& touches);
    void touchesCancelled(const std::vector<platform::Touch>& touches);
    void touchesEndedOrCancelled(const std::vector<platform::Touch>& touches, bool cancelled);
    void willAppear();
    // Pinch and rotation from the wheel: handed to the scene as a two-finger change.
    void handleGesture(const platform::GestureEvent& gesture);
    // Turns touch input into the calls above.
    void handleTouchEvent(const platform::TouchEvent& event);
    // Bottom-left origin, as scenes see points.
    platform::Point scenePoint(platform::Point viewPoint) const;

    struct HitTestResult {
        enum class Kind { None, GLView, Overlay };
        Kind kind = Kind::None;
        std::shared_ptr<OverlayView> overlay;
    };
    HitTestResult hitTest(platform::Point point);
    void addSubview(std::shared_ptr<OverlayView> subview);
    void removeSubview(const std::shared_ptr<OverlayView>& subview);
    std::shared_ptr<OverlayView> selectedView() const { return selectedView_.lock(); }
    void setSelectedView(const std::shared_ptr<OverlayView>& view) { selectedView_ = view; }

    // --- geometry
    platform::Size sizeWithCorrectAspect(platform::Size size, bool background) const override;
    platform::Rect centeredEffectRectWithCorrectAspect(bool flag) const;
    // Viewports from view points (origin top left) for whatever framebuffer is bound.
    void setFlippedViewportX(float x, float topy, float width, float height);
    void setFlippedViewport(const platform::Rect& rect);
    // The rectangle has its origin at the bottom left.
    void setFlippedViewportGL(const platform::Rect& rect);
    // On screen only.
    void setViewportX(float x, float topy, float width, float height);
    void setViewportXGly(float x, float gly, float width, float height);
    bool hasRetinaDisplay() const;

    // --- drawing helpers (render queue, GL lock held); rectangles in points, origin bottom left
    void drawRect(const platform::Rect& rect, platform::Size viewSize, Shader& shader, TextureInterface* texture,
                  int flipX);
    void drawTexture(TextureInterface& texture, platform::Size viewSize, platform::Point atPoint, float width,
                     int flipX = 1);

    platform::Rect effectRect() const;
    void setEffectRect(const platform::Rect& rect);
    platform::Rect effectRectForTouches() const override;
    void setEffectRectForTouches(const platform::Rect& rect);
    bool drawBehindToolbar() const { return drawBehindToolbar_; }
    void setDrawBehindToolbar(bool draw) { drawBehindToolbar_ = draw; }

private:
    void chooseTarget(const std::shared_ptr<Scene>& drawScene);
    bool beginPicturePass(bool forPicture);
    void updateFrameRateLine(double now);
    void drawWithSimpleTexture(unsigned texture, const float positions[8], const float tcoords[8]);
    float contentScale() const { return contentScaleFactor(); }
    int boundFramebuffer() const;

    mutable std::recursive_mutex viewLock_;  // pictureState_ and scene_
    std::shared_ptr<Scene> scene_;
    int pictureState_ = pictureIdle;

    // Pass state: only passes touch it, and the serial render queue keeps them apart; the GL lock
    // also covers createPictureFb from the main thread.
    std::shared_ptr<Scene> drawScene_;
    bool drawingPicture_ = false;
    bool recordingFrame_ = false;
    std::atomic<bool> sceneSupportsHighResolution_{false};
    std::atomic<bool> scaleFactorChanged_{false};
    std::atomic<bool> needsShutterSound_{false};
    std::atomic<bool> stillPending_{false};
    std::atomic<bool> drawBehindToolbar_{true};
    RecordingPacing pacing_;
    std::atomic<int> frameNumber_{0};
    std::atomic<std::int64_t> presentedPasses_{0};
    std::atomic<std::int64_t> recordedFrames_{0};

    std::shared_ptr<PictureWriterInterface> picWriter_;
    mutable std::mutex writerMutex_;
    std::shared_ptr<VideoWriterInterface> videoWriter_;
    std::shared_ptr<TextureInterface> watermarkTexture_;

    std::mutex frameRateMutex_;
    std::function<void(const std::string&)> frameRateLabel_;
    long long frameRateSecond_ = 0;
    int presentedSinceLine_ = 0;
    int recordedSinceLine_ = 0;

    // Touch tracking (main thread).
    platform::Touch savedTouches_[2];
    int savedTouchCount_ = 0;
    platform::Point savedTouch0Pos_;
    platform::Point lastDragPos_;
    double lastDragTime_ = 0;
    float dragDx_ = 0, dragDy_ = 0;

    mutable std::mutex rectMutex_;  // effectRect_ and effectRectForTouches_: scenes set them in passes
    platform::Rect effectRect_;
    platform::Rect effectRectForTouches_;
    std::vector<std::shared_ptr<OverlayView>> subviews_;
    std::weak_ptr<OverlayView> selectedView_;
    platform::ObserverToken resignActiveObserver_;
    std::shared_ptr<PictureTakingState> pictureTaking_;  // main thread
};
