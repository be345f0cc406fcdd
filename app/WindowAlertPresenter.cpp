/*
 * Presents an alert over the topmost visible screen and passes it to the fallback presenter when
 * that cannot be done. The window is held weakly, so a closed one simply leads to the fallback.
 */
#include "app/WindowAlertPresenter.h"

#include "platform/foundation/URLOpening.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/UIWindow.h"

#include <utility>

namespace {

std::shared_ptr<platform::ViewController> topmostShown(const std::shared_ptr<platform::UIWindow>& window) {
    if (!window) return nullptr;
    auto top = window->rootViewController();
    while (top && top->presentedViewController()) top = top->presentedViewController();
    // A controller whose view is not in a window cannot carry an alert, so it counts as no screen.
    if (!top || !top->isViewLoaded() || !top->view()->window()) return nullptr;
    return top;
}

} // namespace

WindowAlertPresenter::WindowAlertPresenter(std::weak_ptr<platform::UIWindow> window,
                                           std::shared_ptr<CameraAlertPresenter> fallback)
    : window_(std::move(window)), fallback_(std::move(fallback)) {}

void WindowAlertPresenter::showAlert(Alert alert) {
    auto over = topmostShown(window_.lock());
    if (over) {
        // The fields are passed without moving from alert, because the fallback may still need it
        // whole.
        auto shown = platform::AlertController::withChoices(alert.title, alert.message, alert.cancelButton,
                                                            alert.otherButtons, alert.completion);
        shown->setModalPresentationStyle(platform::ModalPresentationStyle::OverFullScreen);
        over->presentViewController(shown, true);
        // A presenting controller shows that the presentation was taken up; without one the alert
        // goes on to the fallback.
        if (shown->presentingViewController()) return;
    }
    if (fallback_) fallback_->showAlert(std::move(alert));
}

void WindowAlertPresenter::openURL(const std::string& url) { platform::openURL(url); }
