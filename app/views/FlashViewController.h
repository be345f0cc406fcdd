#pragma once

#include <memory>

#include "library/MainScreenPopover.h"
#include "platform/ui/ViewController.h"

namespace platform {
class Button;
}

// The flash popover: two columns of the four flash modes, pictures on the left and words on the
// right; either button of a mode hands it to the main view controller.
class FlashViewController : public platform::ViewController, public PopoverContent {
public:
    static constexpr const char* storyboardIdentifier = "FlashViewController";
    static constexpr float width = 100, height = 130;

    // Makes storyboard "Main" make this controller for its identifier.
    static void registerScene();

    void setMainViewController(std::weak_ptr<PopoverChoices> receiver) override { mainViewController_ = std::move(receiver); }
    std::shared_ptr<PopoverChoices> mainViewController() const { return mainViewController_.lock(); }

    // 0 off, 1 on, 2 automatic, 3 torch for the mode buttons of either set; another sender is ignored.
    void buttonPressed(const platform::Button& sender);

    struct Buttons {
        std::shared_ptr<platform::Button> onButton, offButton, autoButton, torchButton;
        std::shared_ptr<platform::Button> onIButton, offIButton, autoIButton, torchIButton;
    };
    const Buttons& buttons() const { return buttons_; }

protected:
    void loadView() override;

private:
    Buttons buttons_;
    std::weak_ptr<PopoverChoices> mainViewController_;
};
