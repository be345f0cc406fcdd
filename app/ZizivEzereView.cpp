/*
 * Runs the main view's render pass and keeps the state around it. startFrameForPicture picks one
 * target for the pass, which is the picture writer, the movie writer or the screen, and drawFrame
 * draws the scene into it. presentFrame then hands the result to its writer, shows it, or both.
 * The choice travels between these calls in drawingPicture_, recordingFrame_ and drawScene_, so
 * they must run in that order. Other threads reach the pass through pictureState_ and scene_ under
 * viewLock_, through mutexes for the video writer and the frame-rate line, and through atomics.
 */
#include "app/ZizivEzereView.h"

#include "app/scenes/Scene.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "capture/writers/PictureWriterInterface.h"
#include "capture/writers/VideoWriterInterface.h"
#include "engine/render/GLError.h"
#include "engine/render/MainViewControllerInterface.h"
#include "engine/render/RenderPassServices.h"
#include "engine/render/TextureFile.h"
#include "engine/render/VertexAttribTable.h"
#include "platform/foundation/DeviceQueries.h"
#include "platform/gl/GLLock.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"
#include "platform/services/CrashReporter.h"

#include <GLES2/gl2.h>
#include <cxxabi.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace {

std::mutex& pictureWriterFactoryMutex() {
    static std::mutex mutex;
    return mutex;
}

ZizivEzereView::PictureWriterFactory& pictureWriterFactory() {
    static ZizivEzereView::PictureWriterFactory factory;
    return factory;
}

// The factory is copied under the lock and called outside it, so a factory may itself call
// setPictureWriterFactory without deadlock. The result is null when the registered class is not a
// PictureWriterInterface.
std::shared_ptr<PictureWriterInterface> makePictureWriter() {
    ZizivEzereView::PictureWriterFactory factory;
    {
        std::lock_guard lock(pictureWriterFactoryMutex());
        factory = pictureWriterFactory();
    }
    if (factory) return factory();
    return std::dynamic_pointer_cast<PictureWriterInterface>(platform::ClassRegistry::shared().create("PictureWriter"));
}

std::string demangledName(const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name ? name : type.name();
    // __cxa_demangle allocates with malloc, so the buffer must go to free. On failure it is null,
    // which free accepts, and the raw type name is returned.
    std::free(name);
    return result;
}

} // namespace

ZizivEzereView::ZizivEzereView() = default;

ZizivEzereView::~ZizivEzereView() = default;

void ZizivEzereView::awakeFromNib() {
    // weak_from_this is empty until a shared_ptr owns the view, so this set-up cannot move into
    // the constructor.
    publish(weak_from_this());
    auto watermark = TextureFile::cachedTextureFile("watermark.png");
    watermark->setSynchronous(true);
    watermarkTexture_ = watermark;
    // The observer holds the view weakly, so being registered does not keep it alive.
    std::weak_ptr<ZizivEzereView> weakSelf = weak_from_this();
    resignActiveObserver_ = platform::NotificationCenter::defaultCenter().observe(
        "applicationWillResignActive", [weakSelf](const platform::Notification&) {
            if (auto self = weakSelf.lock()) self->prepareForBackground();
        });
    pacing_.setMinFrameDurationWhenRecording(platform::deviceClass() == 0
                                                 ? RecordingPacing::slowDeviceMinFrameDuration
                                                 : RecordingPacing::defaultMinFrameDuration);
    drawBehindToolbar_ = true;
}

std::shared_ptr<ZizivEzereView> ZizivEzereView::theView() {
    return std::dynamic_pointer_cast<ZizivEzereView>(GLViewInterface::theView());
}

void ZizivEzereView::logHandledException(const std::exception& exception, std::string_view location) {
    // typeid on a reference to a polymorphic type gives the dynamic type, so the report names the
    // derived exception class and not std::exception.
    logHandledException(exception.what(), demangledName(typeid(exception)), location);
}

void ZizivEzereView::logHandledException(std::string_view reason, std::string_view name, std::string_view location) {
    std::string description;
    description.append(location).append(" ").append(reason).append(" ").append(name);
    platform::CrashReporter::shared().recordError("com.quorlan.exception", description);
}

// --- the render pass

bool ZizivEzereView::shouldSkipFrameWhenRecording() const {
    return pacing_.shouldSkipFrame(platform::Clock::current().now());
}

bool ZizivEzereView::startFrameForPicture(bool forPicture) {
    // exchange reads and clears the flag in one step, so a scale change that arrives just
    // afterwards is kept for the next pass. A refused pass returns before the pacing is told, and
    // so advances no scene time.
    if (scaleFactorChanged_.exchange(false)) deleteFramebuffer();
    if (!beginPicturePass(forPicture)) return false;

    RenderPassServices::beginPass();
    const double now = platform::Clock::current().now();
    updateFrameRateLine(now);

    auto drawScene = scene();
    // The pass keeps the scene it began with. A setScene during the pass takes effect in the next
    // one, and presentFrame notices the difference.
    drawScene_ = drawScene;
    sceneSupportsHighResolution_ = drawScene && drawScene->supportsHighResolution();
    auto source = SourceHandler::currentMainSource();
    // passAccepted runs even without a scene, so the pacing counts the pass; an empty step leaves
    // the scene's time where it was.
    if (auto step = pacing_.passAccepted(now); step && drawScene)
        drawScene->advanceTime(*step, source ? source->frameNumber() : 0);

    // chooseTarget only ever sets this flag to true, so the last pass's value must be cleared
    // first.
    recordingFrame_ = false;
    chooseTarget(drawScene);
    // A window without pixels (minimised) has nothing to draw into; its sizes must not reach the
    // scene, which divides by them.
    if (!drawingPicture_ && !recordingFrame_ && (framebufferWidth() <= 0 || framebufferHeight() <= 0)) {
        // After a refusal presentFrame is not called, so the scene is released here.
        drawScene_.reset();
        return false;
    }

    if (source) {
        const bool offscreen = drawingPicture_ || recordingFrame_;
        source->startFrame();
        source->setYFlip(offscreen ? -1 : 1);
        source->setTakingPictureOrVideo(offscreen);
        // Must come after chooseTarget, because it passes on whichever framebuffer that left
        // bound.
        source->setDestFrameBuffer(boundFramebuffer());
    }
    return true;
}

// Decides under the lock whether the pass makes a picture. In state 1 an ordinary pass is refused
// and the state stays 1, while a pass with forPicture moves it to 3. In state 2 an ordinary pass
// becomes the picture pass itself. In state 3 or 4 an ordinary pass goes ahead without a picture.
bool ZizivEzereView::beginPicturePass(bool forPicture) {
    bool refused = false;
    {
        std::lock_guard lock(viewLock_);
        if (pictureState_ == stillRequested && !forPicture) {
            refused = true;
        } else if (forPicture || pictureState_ == screenPictureRequested) {
            pictureState_ = picturePassRunning;
            drawingPicture_ = true;
            // Each path out of the picture pass has to undo this: finishTakingPicture does, and so
            // does chooseTarget when there is no writer.
            SourceHandler::theHandler()->setSuppressUI(true);
        }
    }
    // The still on its way needs the memory more than the screen does.
    if (refused) deleteFramebuffer();
    return !refused;
}

// Tries the targets in the order picture, movie, screen. A picture that cannot be made falls
// through to the other two, so the pass still draws something. Filler frames and a paused writer
// go to the screen and add nothing to the movie.
void ZizivEzereView::chooseTarget(const std::shared_ptr<Scene>& drawScene) {
    if (pictureState() == picturePassRunning && drawingPicture_) {
        if (createPictureFb(false)) return;
        // Without a picture writer there is nothing to draw the picture into.
        drawingPicture_ = false;
        SourceHandler::theHandler()->setSuppressUI(false);
        pictureFailed();
    }
    auto writer = videoWriter();
    auto source = SourceHandler::currentMainSource();
    if (writer && writer->recordingFrames() && !(source && source->fillerFrame()) && !writer->paused()) {
        writer->setVideoFb();
        if (drawScene) drawScene->setSceneSize(writer->size());
        recordingFrame_ = true;
        return;
    }
    const bool depth = drawScene ? drawScene->needsDepth() : needsDepth();
    // A framebuffer made for the other depth setting is dropped before setFramebuffer. While
    // successive scenes agree on depth, it is kept.
    if (depth != needsDepth()) {
        setNeedsDepth(depth);
        deleteFramebuffer();
    }
    setFramebuffer();
    if (drawScene && framebufferWidth() > 0 && framebufferHeight() > 0)
        drawScene->setSceneSize({float(framebufferWidth()), float(framebufferHeight())});
}

void ZizivEzereView::drawFrame() {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GLint viewport[4] = {};
    // Scenes may set viewports of their own while drawing. The target's viewport is restored
    // below, also after an exception, because recording and presenting still follow.
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (auto drawScene = drawScene_) {
        try {
            drawScene->draw();
        } catch (const std::exception& exception) {
            MainViewControllerInterface::logProblem("exception when drawing scene " + drawScene->description());
            logHandledException(exception, "drawframe");
        } catch (...) {
            MainViewControllerInterface::logProblem("exception when drawing scene " + drawScene->description());
            logHandledException("unknown exception", "unknown", "drawframe");
        }
    }
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    disableAllVertexAttribArrays();
    checkGLError("drawFrame");
}

// At most one of the two flags is set, since chooseTarget returns as soon as it has a picture
// target. A recorded frame goes to the writer first and is then shown; a picture ends the pass
// early.
void ZizivEzereView::presentFrame() {
    if (recordingFrame_) recordFrame();
    if (drawingPicture_) {
        // The picture pass presents nothing: the screen keeps the previous frame.
        finishTakingPicture();
        return;
    }
    if (recordingFrame_) {
        // Binds the screen again, so what the scene draws after recording appears there and not in
        // the movie.
        setFramebuffer();
        if (drawScene_) drawScene_->drawPostRecording();
    }
    disableAllVertexAttribArrays();
    presentFramebuffer();
    auto current = scene();
    // Covers a scene swapped in during the pass, for which setScene skips the scale factor when
    // called off the main thread, and a scene that marked its own scale as changed.
    if (current && (current != drawScene_ || current->scaleFactorChanged())) {
        current->setScaleFactor();
        current->setScaleFactorChanged(false);
    }
    ++presentedPasses_;
    {
        std::lock_guard lock(frameRateMutex_);
        ++presentedSinceLine_;
    }
    drawScene_.reset();
}

void ZizivEzereView::presentStill() {
    // Without a context the flag is left alone, because || stops at the first true operand.
    // Otherwise exchange lets one caller through until the queued block has cleared the flag.
    if (!context() || stillPending_.exchange(true)) return;
    std::weak_ptr<ZizivEzereView> weakSelf = weak_from_this();
    SourceHandler::theHandler()->dispatchQueue().async([weakSelf] {
        auto self = weakSelf.lock();
        if (!self) return;
        // Cleared before presenting, so a request made during the presentation queues another one
        // and its newer content is not lost.
        self->stillPending_ = false;
        if (!self->context() || self->colorRenderbuffer() == 0) return;
        platform::GLLock lock(*self->context());
        self->presentFramebuffer();
    });
}

bool ZizivEzereView::createPictureFb(bool still) {
    if (!context()) return false;
    // The pass already holds the GL lock when it gets here, so this relies on the lock being
    // re-entrant.
    platform::GLLock lock(*context());
    // A framebuffer the writer already has is used as it was created. The still argument, the
    // resolution and the depth setting matter only when a new one is made.
    if (picWriter_ && picWriter_->fbCreated()) {
        picWriter_->useFb();
        if (drawScene_) drawScene_->setSceneSize(picWriter_->size());
        return true;
    }
    deleteFramebuffer();
    if (!picWriter_) picWriter_ = makePictureWriter();
    if (!picWriter_) return false;
    // The settings go in before createFb, which makes the framebuffer.
    picWriter_->setHighResolution(sceneSupportsHighResolution_);
    picWriter_->setNeedsShutterSound(needsShutterSound_);
    picWriter_->setView(weak_from_this());
    auto current = scene();
    // Asks scene() and not drawScene_, which may be empty when the call comes from outside a pass.
    // With no scene at all, depth is assumed to be needed.
    picWriter_->createFb(still, current ? current->needsDepth() : true);
    if (drawScene_) drawScene_->setSceneSize(picWriter_->size());
    glClear(GL_COLOR_BUFFER_BIT);
    return true;
}

void ZizivEzereView::finishTakingPicture() {
    // The watermark has to be drawn while the picture's framebuffer is still bound.
    if (MainViewControllerInterface::current()->logoOnPictures()) processClipRect();
    drawingPicture_ = false;
    SourceHandler::theHandler()->setSuppressUI(false);
    // Set before finishPicture, so that if the writer reports back during the call, the state it
    // leads to is not overwritten with "being written".
    setPictureState(pictureBeingWritten);
    if (picWriter_) picWriter_->finishPicture();
}

// The order matters: the watermark goes into the movie's framebuffer, viewRecordedFrame then binds
// the screen and copies the frame there with the watermark in it, and the writer appends it last.
void ZizivEzereView::recordFrame() {
    if (MainViewControllerInterface::current()->logoOnVideos()) processClipRect();
    viewRecordedFrame();
    if (auto writer = videoWriter()) {
        const bool started = writer->isRecording();
        writer->recordFrame();
        // The crash log then tells whether the movie had any picture in it.
        if (!started && writer->isRecording())
            platform::CrashReporter::shared().leaveBreadcrumb("ZizivEzereView first frame recorded");
    }
    // The appended pixel buffer must be complete before the pass returns.
    glFinish();
    // frameNumber_ can be set back through setFrameNumber, while recordedFrames_ just keeps
    // counting.
    ++frameNumber_;
    ++recordedFrames_;
    std::lock_guard lock(frameRateMutex_);
    ++recordedSinceLine_;
}

void ZizivEzereView::viewRecordedFrame() {
    setFramebuffer();
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The movie's shape may differ from the screen's, so the copy fills a centred rectangle and
    // the rest stays as cleared.
    const platform::Rect rect = centeredEffectRectWithCorrectAspect(true);
    setViewportX(rect.origin.x, rect.origin.y, rect.width(), rect.height());
    auto writer = videoWriter();
    // The recording framebuffer holds the picture upside down; these coordinates turn it upright.
    static const float positions[8] = {-1, -1, -1, 1, 1, -1, 1, 1};
    // Screen corner (-1, -1), bottom left, takes texture point (0, 1), and (-1, 1), top left,
    // takes (0, 0), so t runs against y.
    static const float tcoords[8] = {0, 1, 0, 0, 1, 1, 1, 0};
    if (writer) drawWithSimpleTexture(writer->texture(), positions, tcoords);
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
}

void ZizivEzereView::processClipRect() {
    if (!watermarkTexture_) return;
    const unsigned name = watermarkTexture_->name();
    if (name == 0) return;
    // The reference follows the view's orientation; a square view counts as portrait.
    const platform::Size reference = bounds().width() > bounds().height() ? platform::Size{480, 320}
                                                                           : platform::Size{320, 480};
    const platform::Size size = sizeWithCorrectAspect(reference, true);
    // Written as a negation so that NaN is refused as well as zero and negative sizes, before the
    // divisions below.
    if (!(size.width > 0 && size.height > 0)) return;
    // 56.25 x 30.375 reference units in the corner, which the upside-down pass puts bottom right.
    const float x0 = 1 - 112.5f / size.width;
    const float y0 = 1 - 60.75f / size.height;
    const float positions[8] = {x0, 1, x0, y0, 1, 1, 1, y0};
    static const float tcoords[8] = {0, 1, 0, 0, 1, 1, 1, 0};
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    drawWithSimpleTexture(name, positions, tcoords);
    // Blending must be off again, because viewRecordedFrame draws next with the same helper and
    // expects a plain copy.
    glDisable(GL_BLEND);
}

// The lock covers just the assignment; the scene is called outside it. A null scene clears the
// view, and later passes then draw only the cleared background.
void ZizivEzereView::setScene(std::shared_ptr<Scene> scene) {
    {
        std::lock_guard lock(viewLock_);
        scene_ = scene;
    }
    if (!scene) return;
    scene->setView(weak_from_this());
    if (platform::isMainThread()) scene->setScaleFactor();
}

std::shared_ptr<Scene> ZizivEzereView::scene() const {
    std::lock_guard lock(viewLock_);
    return scene_;
}

bool ZizivEzereView::sceneNeedsSourceData() const {
    // scene() returns a counted copy, so the scene stays alive during the call even if another
    // thread replaces it.
    auto shown = scene();
    return shown && shown->needsSourceData();
}

void ZizivEzereView::back() {
    if (auto current = scene()) current->back();
}

// --- picture state

bool ZizivEzereView::readyForFrame() const {
    std::lock_guard lock(viewLock_);
    // State 2 counts as ready because the next ordinary pass is the one that takes the picture.
    return pictureState_ == pictureIdle || pictureState_ == screenPictureRequested;
}

int ZizivEzereView::pictureState() const {
    std::lock_guard lock(viewLock_);
    return pictureState_;
}

void ZizivEzereView::setPictureState(int state) {
    std::lock_guard lock(viewLock_);
    pictureState_ = state;
}

void ZizivEzereView::pictureFailed() { setPictureState(pictureIdle); }

// An empty factory brings back the lookup by name. A writer already held in picWriter_ stays,
// since createPictureFb asks for one only when it has none.
void ZizivEzereView::setPictureWriterFactory(PictureWriterFactory factory) {
    std::lock_guard lock(pictureWriterFactoryMutex());
    pictureWriterFactory() = std::move(factory);
}

std::shared_ptr<VideoWriterInterface> ZizivEzereView::videoWriter() const {
    std::lock_guard lock(writerMutex_);
    // The caller gets its own reference, so a writer replaced meanwhile lives until that caller is
    // done with it.
    return videoWriter_;
}

void ZizivEzereView::setVideoWriter(std::shared_ptr<VideoWriterInterface> writer) {
    std::lock_guard lock(writerMutex_);
    videoWriter_ = std::move(writer);
}

// --- lifecycle

void ZizivEzereView::setContentScaleFactor(float scale) {
    // Setting the same scale again must not cost a new framebuffer.
    if (scale == contentScaleFactor()) return;
    // A recording keeps the framebuffer it started with.
    if (auto writer = videoWriter(); writer && (writer->isRecording() || writer->isStarting())) return;
    EAGLView::setContentScaleFactor(scale);
    // Only marks the change. The framebuffer is deleted by the next startFrameForPicture, inside a
    // pass, so none is lost in the middle of drawing.
    scaleFactorChanged_ = true;
}

void ZizivEzereView::layoutSubviews() {
    EAGLView::layoutSubviews();
    if (auto current = scene()) current->handleResize();
}

// Leaving the application must not lose what the user was taking: a recording is finished into the
// album and a countdown is cancelled, so no picture is taken while nobody looks.
void ZizivEzereView::prepareForBackground() {
    // The recording and the countdown are stopped before the context is checked, so this happens
    // even for a view without one.
    stopRecordingUnderWay();
    if (timerRunning()) stopTimer();
    if (!context()) return;
    // The lock keeps a running pass from losing its framebuffer halfway.
    platform::GLLock lock(*context());
    deleteFramebuffer();
}

// --- bookkeeping

void ZizivEzereView::setFrameRateLabel(std::function<void(const std::string&)> label) {
    // An empty function detaches the label; updateFrameRateLine then returns at once, while the
    // counters keep running.
    std::lock_guard lock(frameRateMutex_);
    frameRateLabel_ = std::move(label);
}

// While recording, 30 presented, 30 camera and 29 recorded frames at scale 2 and height 1080 give
// "f30/c30/r29 2 1080"; otherwise the line is "f30/c30 2".
std::string ZizivEzereView::frameRateString(int presented, int cameraFrames, int recorded, int contentScale,
                                            int recordingHeight, bool recording) {
    // Five ints of at most 11 characters, 7 fixed characters and the terminator need 63 bytes.
    char text[96];
    if (recording)
        std::snprintf(text, sizeof text, "f%d/c%d/r%d %d %d", presented, cameraFrames, recorded, contentScale,
                      recordingHeight);
    else
        std::snprintf(text, sizeof text, "f%d/c%d %d", presented, cameraFrames, contentScale);
    return text;
}

void ZizivEzereView::updateFrameRateLine(double now) {
    std::lock_guard lock(frameRateMutex_);
    if (!frameRateLabel_) return;
    // Passes at 12.3 and 12.9 share second 12, and the first pass from 13.0 on writes the next
    // line. After a gap in the passes, the counts cover the whole time since the last line.
    const auto second = static_cast<long long>(std::floor(now));
    if (second == frameRateSecond_) return;
    frameRateSecond_ = second;
    auto handler = SourceHandler::theHandler();
    const std::string text =
        frameRateString(presentedSinceLine_, Source::takeDeliveredFrameCount(), recordedSinceLine_,
                        int(contentScale()), int(handler->recordingSize().height), handler->recording());
    presentedSinceLine_ = 0;
    recordedSinceLine_ = 0;
    // The label is copied into the block and called later on the main thread without
    // frameRateMutex_, so it may call setFrameRateLabel itself.
    platform::dispatchAsyncMain([label = frameRateLabel_, text] { label(text); });
}

// Asks GL instead of remembering a name, because the writers bind framebuffers of their own.
int ZizivEzereView::boundFramebuffer() const {
    GLint framebuffer = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &framebuffer);
    return framebuffer;
}
