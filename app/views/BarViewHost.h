#pragma once

#include <memory>

namespace platform {
class Button;
}

// What the bars and panels of the main screen ask of the main view controller that owns them.
class BarViewHost {
public:
    virtual ~BarViewHost() = default;

    // 1 and 2 portrait, 3 and 4 landscape.
    virtual int statusBarOrientation() const = 0;
    // The picture's frame follows the bars as they slide.
    virtual void startAnimatedFrameChange() = 0;
    virtual void stopTutorial() = 0;
    // The one button that fills its bar across (the shutter), or nullptr.
    virtual std::shared_ptr<platform::Button> fullSizeButton() const = 0;
    // The adjustment panel's row i was chosen.
    virtual void adjustViewDidSelectButtonWithIndex(int /*index*/) {}
    // The self-timer panel chose a duration, in seconds (0 is off).
    virtual void timerViewDidSelectButtonWithNumber(int /*seconds*/) {}
};
