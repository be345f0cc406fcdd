#pragma once

#include <memory>

#include "capture/sources/CameraAlertPresenter.h"

namespace platform {
class UIWindow;
}

// Shows the camera's, the writers' and the screens' alerts in the window, over whatever screen is
// on top, and opens help pages in the browser. With no screen to show an alert over (the window
// not yet shown, a screen on its way in or out) the alert goes to the presenter this one replaced.
class WindowAlertPresenter final : public CameraAlertPresenter {
public:
    WindowAlertPresenter(std::weak_ptr<platform::UIWindow> window, std::shared_ptr<CameraAlertPresenter> fallback);

    void showAlert(Alert alert) override;
    void openURL(const std::string& url) override;

private:
    std::weak_ptr<platform::UIWindow> window_;
    std::shared_ptr<CameraAlertPresenter> fallback_;
};
