#pragma once

#include <memory>
#include <vector>

#include "library/MainScreenPopover.h"
#include "platform/ui/ViewController.h"

namespace platform {
class Button;
class Label;
class View;
}

// The voice-filter popover: a label, the three sound sources in a row (they only show which
// sources exist: the source is chosen in the settings) and the seven voice filters in a column.
// A filter goes to the main view controller, which stores it and confirms it with the title.
class AudioViewController : public platform::ViewController, public PopoverContent {
public:
    static constexpr const char* storyboardIdentifier = "AudioViewController";
    static constexpr float height = 197;

    static void registerScene();

    struct Outlets {
        std::shared_ptr<platform::Button> filterNoneButton, filterHighButton, filterLowButton, filterChimpmunkButton,
            filterEvilButton, filterMonsterButton, filterRobotButton;
        std::shared_ptr<platform::Button> sourceMicrophoneButton, sourceMusicButton, sourceVideoButton;
        std::shared_ptr<platform::Label> filterLabel;
        // The views whose widths decide the popover's: the filter buttons.
        std::vector<std::shared_ptr<platform::View>> buttons;
    };
    const Outlets& outlets() const { return outlets_; }

    void setMainViewController(std::weak_ptr<PopoverChoices> receiver) override { mainViewController_ = std::move(receiver); }
    std::shared_ptr<PopoverChoices> mainViewController() const { return mainViewController_.lock(); }

    // The filter of the sender (0 none, 1 high, 2 low, 3 chipmunk, 4 evil, 5 monster, 6 robot);
    // a sender that is no filter button sends nothing.
    void filterButtonPressed(const platform::Button& sender);
    void sourceButtonPressed(const platform::Button&) {}
    // The widest of the label and the filter buttons.
    float intrinsicWidth() const override;

protected:
    void loadView() override;
    void viewDidLoad() override;
    // The width a view's text needs.
    virtual float intrinsicContentWidth(const platform::View& view) const;

private:
    Outlets outlets_;
    std::weak_ptr<PopoverChoices> mainViewController_;
};
