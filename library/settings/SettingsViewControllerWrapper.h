#pragma once

#include <memory>

#include "library/settings/SettingsHost.h"
#include "platform/ui/MediaPickerController.h"
#include "platform/ui/ViewController.h"

class SettingsFormViewController;
class SettingsView;

namespace platform {
class NavigationController;
}

// The settings screen over the main screen: hosts the form, presents what the form shows outside
// itself, keeps the pickers alive while they run and takes the chosen song. "Done" and Escape
// close it; closing it (or a library pick) makes the form post "settingsViewDismissed".
class SettingsViewControllerWrapper : public platform::ViewController,
                                      public SettingsHost,
                                      public platform::MediaPickerControllerDelegate {
public:
    SettingsViewControllerWrapper();
    ~SettingsViewControllerWrapper() override;

    const std::shared_ptr<SettingsView>& form() const { return form_; }
    const std::shared_ptr<platform::MediaPickerController>& mediaPicker() const { return mediaPicker_; }
    const std::shared_ptr<SettingsFormViewController>& formScreen() const { return formScreen_; }
    // Leaves the settings.
    void done();

    // SettingsHost
    void presentAlert(const std::string& title, const std::string& message) override;
    void presentMoreImages() override;
    void presentMusicPlayer() override;
    void pickImage(std::function<void()> closed) override;
    void pickMusic() override;
    int aspectRatioSetting() const override;
    void aspectRatioChosen(int setting) override;

    // The song list: the last item picked becomes the soundtrack, from its start.
    void mediaPickerDidPickMediaItems(platform::MediaPickerController& picker,
                                      const std::vector<platform::MediaItem>& items) override;
    void mediaPickerDidCancel(platform::MediaPickerController& picker) override;

    bool keyPressed(const platform::KeyPress& press) override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

private:
    void present(std::shared_ptr<platform::ViewController> screen);
    void closeSongList(platform::MediaPickerController& picker, std::function<void()> then);

    std::shared_ptr<SettingsView> form_;
    std::shared_ptr<platform::MediaPickerController> mediaPicker_;
    std::shared_ptr<SettingsFormViewController> formScreen_;
    std::shared_ptr<platform::NavigationController> navigation_;
};
