#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Where the camera source shows its alerts and opens the help page. The user interface installs
// its own presenter; until then alerts go to the debug log and standard error, answered as cancelled.
class CameraAlertPresenter {
public:
    struct Alert {
        std::string title;
        std::string message;
        std::string cancelButton;
        std::vector<std::string> otherButtons;
        // Called once with the button pressed: -1 for the cancel button, else the index into otherButtons.
        std::function<void(int button)> completion;
    };

    virtual ~CameraAlertPresenter() = default;
    // On the main thread.
    virtual void showAlert(Alert alert) = 0;
    virtual void openURL(const std::string& url) = 0;

    static std::shared_ptr<CameraAlertPresenter> current();
    // nullptr puts the logging presenter back.
    static void install(std::shared_ptr<CameraAlertPresenter> presenter);
};

// The maker's help page about privacy settings: the host from the user default "helpSiteURL"
// (a scheme and host), else the maker's site, then "/apps/VantorBooth/photos.html".
std::string photosHelpPageURL();
