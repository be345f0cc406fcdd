#pragma once

#include <memory>

#include "library/MainScreenPopover.h"
#include "platform/ui/ViewController.h"

namespace platform {
class Button;
}

// The aspect-ratio popover: eight shapes of the picture (match the screen, match the source,
// square, 4:3, 16:9, 4 × 6, 5 × 7, 8 × 10) and, for pictures that do not match the view, fill or
// fit. It only hands the choice to the main view controller, which stores it and closes the popover.
class AspectRatioViewController : public platform::ViewController, public PopoverContent {
public:
    static constexpr const char* storyboardIdentifier = "AspectRatioViewController";
    static constexpr float width = 150, height = 246;
    static constexpr float disabledAlpha = 0.25f;

    // Makes storyboard "Main" make this controller for its identifier.
    static void registerScene();

    struct Outlets {
        std::shared_ptr<platform::Button> matchScreenButton, originalButton, oneOneButton, fourThreeButton,
            sixteenNineButton, fourSixButton, fiveSevenButton, eightTenButton, fillViewButton, fitInViewButton;
    };
    const Outlets& outlets() const { return outlets_; }

    void setMainViewController(std::weak_ptr<PopoverChoices> receiver) override { mainViewController_ = std::move(receiver); }
    std::shared_ptr<PopoverChoices> mainViewController() const { return mainViewController_.lock(); }

    // Hands the sender's choice on; a sender that is none of the buttons changes nothing.
    void buttonPressed(const platform::Button& sender);
    // Fill and fit only mean something for a picture that may not match the view: not while the
    // picture matches its source, nor for the camera.
    static bool fillAndFitAllowed();

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    Outlets outlets_;
    std::weak_ptr<PopoverChoices> mainViewController_;
};
