#pragma once

#include <memory>

namespace platform {
class Button;
}

// What the main screen's popovers hand their choice to: the main view controller, which stores
// the choice, confirms it and closes the popover.
class PopoverChoices {
public:
    virtual ~PopoverChoices() = default;

    // 0 off, 1 on, 2 automatic, 3 torch.
    virtual void flashOptionChosen(int mode) = 0;
    // 0 match the screen, 1 match the source, 2 square, 3 to 7 the fixed ratios.
    virtual void aspectRatioChosen(int setting) = 0;
    virtual void fillViewChosen(bool fill) = 0;
    // The voice filter's number; the pressed button's title confirms it.
    virtual void audioFilterOptionChosen(int filter, const platform::Button& sender) = 0;
};

// A controller shown in one of the main screen's popovers: it is given the receiver of its choice
// before its view loads.
class PopoverContent {
public:
    virtual ~PopoverContent() = default;

    virtual void setMainViewController(std::weak_ptr<PopoverChoices> receiver) = 0;
    // The width its content needs (popovers sized by their content); 0 when it has none.
    virtual float intrinsicWidth() const { return 0; }
};
