#include "engine/render/MainViewControllerInterface.h"

#include "engine/render/GLViewInterface.h"
#include "platform/foundation/DeviceOrientation.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/UsageLog.h"

#include <mutex>
#include <string>

namespace {

std::mutex& controllerMutex() {
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<MainViewControllerInterface>& installedController() {
    static std::shared_ptr<MainViewControllerInterface> controller;
    return controller;
}

platform::Rect viewBounds() {
    auto view = GLViewInterface::theView();
    if (!view) return {};
    // The origin is dropped: callers get the view's own coordinates, starting at 0, 0, wherever
    // the view lies.
    return platform::Rect::make(0, 0, view->bounds().width(), view->bounds().height());
}

void logEvent(std::string_view event, const char* category) {
    platform::UsageLog::shared().logEvent(event, {{"event_category", category}});
}

// A desktop has no motion sensors: the device counts as held the way the interface is shown, so
// that a synthetic camera sees its scene as a hand-held camera held so would.
platform::DeviceOrientation heldAsTheInterfaceIsShown() {
    const int orientation = MainViewControllerInterface::current()->statusBarOrientation();
    // Only 1 to 4 are cast; another number from a controller becomes Unknown.
    if (orientation < 1 || orientation > 4) return platform::DeviceOrientation::Unknown;
    return static_cast<platform::DeviceOrientation>(orientation);
}

[[maybe_unused]] const bool deviceOrientationFollowsTheInterface =
    (platform::setDeviceOrientationProvider(&heldAsTheInterfaceIsShown), true);

} // namespace

std::shared_ptr<MainViewControllerInterface> MainViewControllerInterface::current() {
    std::lock_guard lock(controllerMutex());
    auto& controller = installedController();
    if (!controller) controller = std::make_shared<StartValueViewController>();
    return controller;
}

void MainViewControllerInterface::install(std::shared_ptr<MainViewControllerInterface> controller) {
    std::lock_guard lock(controllerMutex());
    installedController() = std::move(controller);
}

void MainViewControllerInterface::logUIAction(std::string_view event) { logEvent(event, "ui_action"); }
void MainViewControllerInterface::logProblem(std::string_view event) { logEvent(event, "problem"); }

StartValueViewController::StartValueViewController()
    : logoOnPictures_(platform::UserDefaults::standard().boolForKey("logoOnPictures")),
      logoOnVideos_(platform::UserDefaults::standard().boolForKey("logoOnVideos")) {}

platform::Rect StartValueViewController::safeRectWithToolbar(bool) const { return viewBounds(); }

float StartValueViewController::aspectRatioOfMaxSafeRectWithToolbar(bool) const {
    const platform::Rect bounds = viewBounds();
    // A minimised window has no area; treat it as square rather than divide by zero.
    if (!(bounds.width() > 0 && bounds.height() > 0)) return 1.0f;
    return bounds.width() / bounds.height();
}

int StartValueViewController::statusBarOrientation() const {
    const platform::Rect bounds = viewBounds();
    // A view 800 wide and 600 high answers 3, one 600 by 800 answers 1. A square view, or none at
    // all, counts as portrait.
    return bounds.width() > bounds.height() ? 3 : 1;
}
