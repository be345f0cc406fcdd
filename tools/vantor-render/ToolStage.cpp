/*
 * Builds one headless drawing session and moves it forward by hand. Opening installs a capture
 * backend and clock, then the GL context, render services and view, then the source that feeds the
 * view; each step relies on the ones before it. After that a tick advances the clock, lets the
 * synthetic camera deliver, turns the main run loop and drains the handler's queues, so the work
 * it set off is done before the caller goes on. The backend, clock, screen and source handler are
 * shared by the whole process, which is why teardown resets what was installed.
 */
#include "ToolStage.h"

#include <GLES2/gl2.h>

#include <chrono>

#include "PictureFile.h"
#include "PictureSequenceSource.h"
#include "app/ZizivEzereView.h"
#include "app/scenes/EffectScene.h"
#include "app/scenes/EffectRegistry.h"
#include "app/scenes/LoadEffectsScene.h"
#include "app/scenes/MenuScene.h"
#include "capture/sources/CameraSource.h"
#include "capture/sources/SourceHandler.h"
#include "capture/sources/VideoSource.h"
#include "engine/effect/Effect.h"
#include "engine/render/Numeric.h"
#include "engine/render/RenderPassServices.h"
#include "engine/render/Shader.h"
#include "platform/gl/DrawableLayer.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLLock.h"
#include "platform/media/Image.h"
#include "platform/media/capture/CaptureBackend.h"
#include "platform/media/capture/SyntheticCamera.h"
#include "platform/media/capture/V4L2Camera.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

namespace {

// Where the clock driven by hand starts: any time well past zero, as a real clock would show.
constexpr double clockStart = 1000.0;

std::string sizeText(PixelSize size) { return std::to_string(size.width) + "x" + std::to_string(size.height); }

// Builds the entry as the application's loader does, in a loading step of its own, so that it gets
// the preload the loader gives the first effect of a step; nullptr when its class does not exist.
// Needs the GL lock and a bound framebuffer.
std::shared_ptr<Effect> loadEntry(const std::string& entry, const std::shared_ptr<ZizivEzereView>& view) {
    auto loader = std::make_shared<LoadEffectsScene>();
    loader->setEntries({entry});
    loader->setView(view);
    while (!loader->done()) loader->draw();
    // With one entry put in, the first effect is that entry's; an empty list becomes nullptr,
    // which makeEffect() turns into a message and makeEffectList() keeps in its list.
    return loader->effects().empty() ? nullptr : loader->effects().front();
}

} // namespace

// Defined here, as is the destructor, because the header only forward-declares RenderPassServices
// and the unique_ptr needs the complete type.
ToolStage::ToolStage() = default;

// Stops the source and detaches the writers first, then drains what is already queued while the
// view and context still exist. The null checks matter because open() can fail halfway: without a
// GL context, for instance, view_ and source_ are still null here.
ToolStage::~ToolStage() {
    auto handler = SourceHandler::theHandler();
    if (source_) {
        source_->stop();
        source_->setVideoWriter(nullptr);
    }
    if (view_) view_->setVideoWriter(nullptr);
    drainQueues();
    handler->setMainSource(nullptr);
    if (source_) source_->setView(nullptr);
    if (view_ && context_) {
        platform::GLLock lock(*context_);
        view_->deleteFramebuffer();
    }
    // Tasks still waiting on the main loop are dropped rather than run, as they could reach
    // objects of this stage.
    platform::RunLoop::main().discardPending();
    if (backendInstalled_) platform::CaptureBackend::setCurrent(nullptr);
    if (clock_) platform::Clock::setCurrent(nullptr);
}

bool ToolStage::openForListing(std::string& problem) {
    Setup setup;
    setup.size = {320, 240};
    setup.pictures = {testCard()};
    return open(setup, problem);
}

// The seed comes first, so random numbers drawn during set-up repeat too. The chain stops at the
// first step that fails, leaving that step's reason in `problem`.
bool ToolStage::open(const Setup& setup, std::string& problem) {
    randomSeed(setup.seed);
    return openBackend(setup, problem) && openView(setup, problem) && makeSource(setup, problem);
}

// For a webcam clock_ stays null, which is what realTime() reports and what makes tick() leave
// time alone.
bool ToolStage::openBackend(const Setup& setup, std::string& problem) {
    if (setup.source == SourceKind::V4L2Camera) {
        auto v4l2 = platform::V4L2Camera::create();
        // Returning before setCurrent() leaves backendInstalled_ false, so the destructor does not
        // reset a backend this stage never installed.
        if (v4l2->devices().empty()) {
            problem = "no V4L2 camera";
            return false;
        }
        platform::CaptureBackend::setCurrent(v4l2);
        backendInstalled_ = true;
        return true;
    }
    clock_ = std::make_shared<platform::ManualClock>(clockStart);
    platform::Clock::setCurrent(clock_);
    // The built-in camera and microphone stand in for the hardware of every other source: a still
    // picture or a movie records the microphone's sound.
    platform::SyntheticCamera::Configuration configuration;
    configuration.cameraCount = setup.syntheticCameras;
    configuration.startupDelay = setup.cameraStartupDelay;
    synthetic_ = platform::SyntheticCamera::create(configuration);
    platform::CaptureBackend::setCurrent(synthetic_);
    backendInstalled_ = true;
    return true;
}

bool ToolStage::openView(const Setup& setup, std::string& problem) {
    context_ = platform::GLContext::create(platform::GLContext::Backend::Headless);
    if (!context_) {
        problem = "no headless GL context";
        return false;
    }
    const int largest = context_->maxTextureSize();
    // A limit of zero or less is taken as unknown and lets any size through. With a limit of 8192,
    // 8192x100 passes and 8193x100 is refused.
    if (largest > 0 && (setup.size.width > largest || setup.size.height > largest)) {
        problem = "this GL context draws at most " + std::to_string(largest) + " pixels a side, not " +
                  sizeText(setup.size);
        return false;
    }
    services_ = std::make_unique<RenderPassServices>(context_);
    const float width = float(setup.size.width), height = float(setup.size.height);
    // The view fills the window, as the application's does.
    platform::Screen::main().setSize({width, height});
    platform::Screen::main().setScale(1);
    host_ = std::make_shared<platform::View>(platform::Rect::make(0, 0, width, height));
    platform::GLLock lock(*context_);
    Shader::loadSharedShaders();
    view_ = std::make_shared<ZizivEzereView>();
    // Context and bounds are set before awakeFromNib(), so that its set-up finds them in place.
    view_->setContext(context_);
    view_->setBounds(platform::Rect::make(0, 0, width, height));
    view_->awakeFromNib();
    return true;
}

bool ToolStage::makeSource(const Setup& setup, std::string& problem) {
    auto handler = SourceHandler::theHandler();
    switch (setup.source) {
    case SourceKind::Pictures: {
        auto pictures = std::make_shared<PictureSequenceSource>(setup.pictures);
        // The view is needed here already, ahead of the setView() shared by all kinds below,
        // because the first picture is shown at once.
        pictures->setView(view_);
        pictures->showFirstPicture();
        source_ = pictures;
        break;
    }
    case SourceKind::Movie: {
        auto movie = std::make_shared<VideoSource>(setup.movie);
        movie->setAudioOutput(platform::AudioPlayer::Output::Silent);
        source_ = movie;
        break;
    }
    case SourceKind::SyntheticCamera:
    case SourceKind::V4L2Camera:
        handler->useCamera();
        source_ = handler->mainSource();
        if (!source_ || !source_->isCamera()) {
            problem = "no camera source";
            return false;
        }
        // `frontCamera` applies to the synthetic camera alone; for a webcam it is ignored.
        if (auto camera = std::dynamic_pointer_cast<CameraSource>(source_);
            camera && setup.source == SourceKind::SyntheticCamera)
            camera->setFront(setup.frontCamera);
        break;
    }
    // A camera source came from the handler as its main source, so only pictures and movies still
    // have to be registered.
    if (!source_->isCamera()) handler->setMainSource(source_);
    source_->setView(view_);
    return true;
}

std::shared_ptr<Effect> ToolStage::makeEffect(const std::string& entry, std::string& problem) {
    platform::GLLock lock(*context_);
    view_->setFramebuffer();
    auto made = loadEntry(entry, view_);
    if (!made) problem = entry + " could not be made";
    return made;
}

std::vector<ToolStage::LoadedEntry> ToolStage::makeEffectList() {
    std::vector<LoadedEntry> list;
    platform::GLLock lock(*context_);
    view_->setFramebuffer();
    // The registry ends at a null pointer. An entry that could not be made stays in the list with
    // a null effect, so the list keeps the registry's order and length.
    for (int i = 0; effectRegistry[i]; ++i) list.push_back({effectRegistry[i], loadEntry(effectRegistry[i], view_)});
    return list;
}

void ToolStage::makeGrid(const std::vector<std::shared_ptr<Effect>>& effects) {
    grid_ = MenuScene::create(effects, view_, host_, false);
}

std::shared_ptr<EffectScene> ToolStage::effectScene() const { return grid_ ? grid_->effectScene() : nullptr; }

// Does nothing without a grid. Calling transitionDone() straight away ends the opening transition
// without drawing its frames.
void ToolStage::openEffect(const std::shared_ptr<Effect>& effect) {
    auto scene = effectScene();
    if (!scene) return;
    scene->loadEffect(effect, grid_, nullptr);
    view_->setScene(scene);
    scene->transitionDone();
}

void ToolStage::showGrid() {
    if (!grid_) return;
    // The grid's cells are effects that are not open, as after the menu button: a look that shows
    // itself off in its cell (a chroma key keying its own corner) does so only there.
    if (auto scene = effectScene(); scene && scene->shownEffect()) scene->shownEffect()->setFullScreen(false);
    view_->setScene(grid_);
}

void ToolStage::startSource() {
    if (source_) source_->start();
}

void ToolStage::stopSource() {
    if (source_) source_->stop();
    drainQueues();
}

// The clock moves before pump(), so that frames due at the new time are delivered in this tick,
// and turn() then runs what both set off. With a webcam both pointers are null and `seconds` has
// no effect.
void ToolStage::tick(double seconds) {
    if (clock_) clock_->advance(seconds);
    if (synthetic_) synthetic_->pump();
    turn();
}

void ToolStage::turn() {
    platform::RunLoop::main().runOnce();
    drainQueues();
}

void ToolStage::displayAgain() {
    if (!source_) return;
    // The task holds its own reference to the source, which keeps it alive until the task has run.
    SourceHandler::theHandler()->dispatchQueue().async([source = source_] { source->display(); });
    drainQueues();
}

void ToolStage::tickWithTexturesLoaded(double seconds) {
    bool ticked = false;
    // The function may be called several times; the first call ticks and later ones just redraw.
    // With `seconds` at 0.5 and three calls, the clock moves 0.5, not 1.5.
    services_->drawWithTexturesLoaded([&] {
        if (ticked) displayAgain();
        else tick(seconds);
        ticked = true;
    });
}

double ToolStage::timedPass() {
    if (clock_) clock_->advance(refreshSeconds);
    if (auto pictures = std::dynamic_pointer_cast<PictureSequenceSource>(source_)) pictures->countPass();
    platform::GLLock lock(*context_);
    // A result of 0 means no pass was drawn, not a very fast one.
    if (!view_->startFrameForPicture(false)) return 0;
    // GL commands may still be running after the calls return. This wait keeps earlier work out of
    // the measurement, and the one after drawFrame() brings the scene's own work into it;
    // presenting is left out.
    glFinish();
    const auto start = std::chrono::steady_clock::now();
    view_->drawFrame();
    glFinish();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    view_->presentFrame();
    return seconds;
}

void ToolStage::setInterfaceShown(bool shown) { SourceHandler::theHandler()->setSuppressUI(!shown); }

platform::Image ToolStage::presented() const {
    platform::GLLock lock(*context_);
    const platform::PresentedImage& shown = view_->layer().lastPresentedImage();
    platform::Image picture = platform::Image::blank(shown.width, shown.height);
    picture.pixels = shown.rgba;
    // Pixels are four bytes with alpha last, so this sets bytes 3, 7, 11 and so on; two pixels,
    // eight bytes, change at 3 and 7.
    for (std::size_t alpha = 3; alpha < picture.pixels.size(); alpha += 4) picture.pixels[alpha] = 255;
    return picture;
}

// Start and stop requests go first, since they can set off passes, and texture loads last, since
// passes ask for them. Each queue is drained once, in this order. The null checks let the
// destructor call this on a stage that never fully opened.
void ToolStage::drainQueues() const {
    auto handler = SourceHandler::theHandler();
    handler->startStopQueue().drain();
    handler->dispatchQueue().drain();
    // The faces a pass asked for are in before the next pass, whatever the machine's speed.
    if (source_) source_->finishFaceDetection();
    handler->audioQueue().drain();
    if (services_) services_->waitForTextureLoads();
}
