#pragma once

#include <functional>
#include <memory>

namespace platform {
class ViewController;
}

// The screens the main screen presents full screen over itself: the settings and the album (a grid
// of its pictures, or the pager of one picture). Each is made with what to do once it has closed.
// The photo-library picker presents itself (ImagePicker).
class PresentedScreens {
public:
    using Factory = std::function<std::shared_ptr<PresentedScreens>()>;
    using Closed = std::function<void()>;
    virtual ~PresentedScreens() = default;

    // The factory set last, else stand-in screens with a Done button.
    static std::shared_ptr<PresentedScreens> make();
    static void setFactory(Factory factory);

    virtual std::shared_ptr<platform::ViewController> settingsScreen(Closed closed) = 0;
    virtual std::shared_ptr<platform::ViewController> photoGrid(Closed closed) = 0;
    // The pager inside a navigation controller, from picture `firstPhoto`.
    virtual std::shared_ptr<platform::ViewController> albumPager(int firstPhoto, Closed closed) = 0;
};
