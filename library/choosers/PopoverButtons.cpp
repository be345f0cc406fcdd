/*
 * Builds a system button in the popovers' colours, greyed while disabled; adding it to a view and
 * connecting its action are left to the caller.
 */
#include "library/choosers/PopoverButtons.h"

#include "platform/ui/Button.h"

std::shared_ptr<platform::Button> popoverChoiceButton(std::string title, platform::Rect frame) {
    auto button = std::make_shared<platform::Button>(platform::ButtonType::System, frame);
    button->setTitle(std::move(title));
    button->setTintColor(platform::Color::black());
    button->setTitleColor(platform::Color::black());
    button->setTitleColor(platform::Color::grey(0.45f), platform::ControlState::Disabled);
    button->setTitleFont("", 15);
    return button;
}
