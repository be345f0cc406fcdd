#include "app/ApplicationLoop.h"
#include "app/EffectAreaStateLines.h"
#include "app/MainScreenStateLines.h"

#include "app/FinishRecordingBeforeQuitting.h"
#include "app/WindowLifecycleEvents.h"
#include "app/ZizivEzereAppDelegate.h"
#include "app/WindowAlertPresenter.h"
#include "app/ZizivEzereView.h"
#include "app/ZizivEzereViewController.h"
#include "app/scenes/EffectScene.h"
#include "app/scenes/MenuScene.h"
#include "capture/sources/ImageSource.h"
#include "capture/sources/SourceHandler.h"
#include "engine/render/TextureCache.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/gl/DrawableLayer.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/Window.h"
#include "platform/runloop/KeyInput.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"
#include "platform/runloop/Timer.h"
#include "platform/runloop/TouchInput.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/UIRenderer.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/ViewAnimator.h"
#include "platform/ui/ViewTreeDump.h"

#include <SDL2/SDL.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace {

volatile std::sig_atomic_t terminationRequested = 0;

// How often the window's events are read and a quit request noticed.
constexpr double eventPollInterval = 1.0 / 120.0;
// How long quitting waits for a movie to be finished; a writer that hangs must not keep the
// process alive for ever.
constexpr double recordingFinishLimit = 60.0;

void fitScreenToWindow(const platform::Window& window) {
    platform::Screen::main().setSize({float(window.width()), float(window.height())});
    platform::Screen::main().setScale(window.contentScale());
}

class Application {
public:
    Application(std::shared_ptr<ZizivEzereAppDelegate> delegate, const ApplicationLoop::Options& options)
        : delegate_(std::move(delegate)), options_(options), lifecycle_(*delegate_) {
        if (options_.openEffect) launchEffect_.emplace(*options_.openEffect);
        if (options_.dumpViewsFile) viewDump_.emplace(*options_.dumpViewsFile);
    }

    int run() {
        if (!launch()) return 1;
        auto& loop = platform::RunLoop::main();
        auto timer = platform::Timer::scheduled(eventPollInterval, true, [this, &loop] {
            if (turn()) loop.stop();
        });
        loop.run();
        timer->invalidate();
        terminate();
        return 0;
    }

private:
    bool launch() {
        ZizivEzereViewController::registerMainScene();
        window_ = std::make_shared<platform::UIWindow>(platform::Screen::main().bounds());
        window_->setRootViewController(platform::Storyboard::named("Main").instantiateInitialViewController());
        controller_ = std::dynamic_pointer_cast<ZizivEzereViewController>(window_->rootViewController());
        delegate_->setWindow(window_);
        previousAlerts_ = CameraAlertPresenter::current();
        CameraAlertPresenter::install(std::make_shared<WindowAlertPresenter>(window_, previousAlerts_));
        if (controller_ && controller_->context()) platformWindow_ = controller_->context()->window();
        if (platformWindow_) {
            fitScreenToWindow(*platformWindow_);
            window_->setFrame(platform::Screen::main().bounds());
        }
        delegate_->setViewController(controller_);
        if (viewDump_) {
            addEffectAreaStateLines(controller_);
            addMainScreenStateLines(controller_);
        }
        delegate_->restoreApplicationState(ZizivEzereAppDelegate::stateFile());
        if (options_.sourcePicture && !useSourcePicture(*options_.sourcePicture)) return false;
        if (!delegate_->didFinishLaunchingWithOptions()) {
            std::fprintf(stderr, "vantor: no OpenGL ES 2.0 context could be made, so nothing can be drawn; "
                                 "check the graphics driver (EGL, Mesa) and the display\n");
            return false;
        }
        connectWindow();
        window_->makeKeyAndVisible();
        delegate_->applicationDidBecomeActive();
        return true;
    }

    // As a picture chosen in the application: kept as the picture source's file, which the source
    // reads when it first shows.
    static bool useSourcePicture(const platform::Image& picture) {
        auto source = std::make_shared<ImageSource>();
        if (!source->writeImage(picture)) {
            std::fprintf(stderr, "vantor: the source picture could not be kept in %s\n",
                         ImageSource::directory().c_str());
            return false;
        }
        SourceHandler::theHandler()->setMainSource(source);
        return true;
    }

    void connectWindow() {
        renderer_ = std::make_shared<platform::UIRenderer>(controller_->context());
        if (controller_->pbview()) renderer_->attach(controller_->pbview()->layer());
        window_->setRenderer(renderer_);
        window_->setCommitObserver([this](bool changed) { interfaceCommitted(changed); });
        if (!platformWindow_) return;
        touchInput_.setWindowSize(platform::Screen::main().size());
        window_->attachInput(touchInput_);
        platformWindow_->setEventHandler([this](const SDL_Event& event) { handleEvent(event); });
    }

    void handleEvent(const SDL_Event& event) {
        if (const auto press = platform::keyPressFrom(event)) {
            // The pointer hears the modifiers a key press changes: ctrl + wheel pinches, alt + drag
            // spreads.
            touchInput_.handleEvent(event);
            // Only the topmost screen hears keys; one it does not use goes nowhere.
            window_->sendKey(*press);
            return;
        }
        if (event.type != SDL_WINDOWEVENT) {
            touchInput_.handleEvent(event);
            return;
        }
        if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            fitScreenToWindow(*platformWindow_);
            touchInput_.setWindowSize(platform::Screen::main().size());
            window_->setFrame(platform::Screen::main().bounds());
        }
        lifecycle_.handle(event.window.event);
    }

    // After each frame of the interface. Stopped frames present nothing, so a screen presented
    // then (settings, album, pickers) would never show: the last picture is shown again under the
    // new interface whenever that changed.
    void interfaceCommitted(bool changed) {
        // Render passes read the bars' places from a copy: it must follow the bars as they move.
        controller_->interfaceCommitted();
        if (changed && !controller_->isAnimating() && controller_->pbview()) controller_->pbview()->presentStill();
        if (viewDump_) viewDump_->update(*window_, platform::Screen::main().scale());
    }

    // One turn of the event timer; answers whether the application should end.
    bool turn() {
        if (platformWindow_) platformWindow_->pollEvents();
        // The signal handler may only raise a flag: here it becomes the window-close request.
        if (terminationRequested) {
            if (platformWindow_) platformWindow_->requestQuit();
            else return true;
        }
        if (platformWindow_ && platformWindow_->quitRequested()) return true;
        const auto presented = controller_->pbview() ? controller_->pbview()->presentedPassCount() : 0;
        if (launchEffect_ && launchEffect_->tryToOpen(*controller_)) launchEffect_.reset();
        if (!announcedReady_ && presented > 0) {
            std::printf("vantor: ready\n");
            std::fflush(stdout);
            announcedReady_ = true;
        }
        announceGridOnce(presented);
        return options_.frameLimit >= 0 && presented >= options_.frameLimit;
    }

    // The grid of live effects is on screen once a pass has been presented after it was installed.
    void announceGridOnce(std::int64_t presented) {
        if (announcedGrid_ || !controller_->pbview()) return;
        if (!gridInstalledAt_) {
            if (std::dynamic_pointer_cast<MenuScene>(controller_->pbview()->scene())) gridInstalledAt_ = presented;
            return;
        }
        if (presented <= *gridInstalledAt_) return;
        std::printf("vantor: grid\n");
        std::fflush(stdout);
        announcedGrid_ = true;
    }

    void terminate() {
        delegate_->saveApplicationState(ZizivEzereAppDelegate::stateFile());
        // Quitting leaves the application as closing the window does; a recording under way is
        // finished into the album before the process ends.
        lifecycle_.windowClosing();
        if (!finishRecordingBeforeQuitting(recordingFinishLimit))
            std::fprintf(stderr, "vantor: the recording was still being written after %.0f s; quitting without it\n",
                         recordingFinishLimit);
        delegate_->applicationWillTerminate();
        CameraAlertPresenter::install(previousAlerts_);
        // No pass may still be running when the views and the context go, nor a texture load,
        // which would run on into the process's exit.
        SourceHandler::theHandler()->dispatchQueue().drain();
        TextureCache::textureQueue().drain();
        const auto presented = controller_->pbview() ? controller_->pbview()->presentedPassCount() : 0;
        platform::ViewAnimator::shared().discardAll();
        window_->setRenderer(nullptr);
        if (controller_->pbview()) controller_->pbview()->layer().setOverlayHook({});
        renderer_.reset();
        if (viewDump_) {
            removeEffectAreaStateLines();
            removeMainScreenStateLines();
        }
        platform::RunLoop::main().discardPending();
        std::printf("vantor: %lld frames\n", static_cast<long long>(presented));
    }

    std::shared_ptr<ZizivEzereAppDelegate> delegate_;
    ApplicationLoop::Options options_;
    WindowLifecycleEvents lifecycle_;
    std::shared_ptr<platform::UIWindow> window_;
    std::shared_ptr<ZizivEzereViewController> controller_;
    // The alerts' presenter before the window's, put back when the application ends.
    std::shared_ptr<CameraAlertPresenter> previousAlerts_;
    std::shared_ptr<platform::Window> platformWindow_;
    std::shared_ptr<platform::UIRenderer> renderer_;
    platform::TouchInput touchInput_;
    bool announcedReady_ = false;
    bool announcedGrid_ = false;
    std::optional<std::int64_t> gridInstalledAt_;
    std::optional<LaunchEffect> launchEffect_;
    std::optional<platform::ViewTreeDump> viewDump_;
};

} // namespace

int ApplicationLoop::run(std::string_view delegateClassName, const Options& options) {
    auto delegate = std::dynamic_pointer_cast<ZizivEzereAppDelegate>(
        platform::ClassRegistry::shared().create(std::string(delegateClassName)));
    if (!delegate) {
        std::fprintf(stderr, "vantor: no application delegate class \"%.*s\"\n", int(delegateClassName.size()),
                     delegateClassName.data());
        return 1;
    }
    return Application(std::move(delegate), options).run();
}

void ApplicationLoop::requestTermination() { terminationRequested = 1; }
