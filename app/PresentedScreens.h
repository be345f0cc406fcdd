#pragma once

#include <functional>
#include <memory>

namespace platform {
class ViewController;
}

// The screens the main screen presents full screen over itself: the settings, the album (a grid
// of its pictures, or the pager of one picture) and the photo-library picker. Each but the
// settings is made with what to do once it has closed.
class PresentedScreens {
public:
    using Factory = std::function<std::shared_ptr<PresentedScreens>()>;
    using Closed = std::function<void()>;
    enum class PickerTask { PickImage, RecropImage };
    virtual ~PresentedScreens() = default;

    // The factory set last, else the settings and stand-in screens with a Done button.
    static std::shared_ptr<PresentedScreens> make();
    static void setFactory(Factory factory);

    // The settings announce their own closing ("settingsViewDismissed").
    virtual std::shared_ptr<platform::ViewController> settingsScreen() = 0;
    virtual std::shared_ptr<platform::ViewController> photoGrid(Closed closed) = 0;
    // The pager inside a navigation controller, from picture `firstPhoto`.
    virtual std::shared_ptr<platform::ViewController> albumPager(int firstPhoto, Closed closed) = 0;
    virtual std::shared_ptr<platform::ViewController> imagePicker(PickerTask task, Closed closed) = 0;
};
