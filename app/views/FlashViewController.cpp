/*
 * Builds the popover's buttons from a table of four modes and turns a press on one into a mode
 * number for the receiver. loadView makes an icon and a word for each row, gives both the same
 * action and stores them; buttonPressed later finds the sender by comparing its address with the
 * stored buttons. The receiver is held weakly, so a press after it has gone does nothing.
 */
#include "app/views/FlashViewController.h"

#include "app/views/BorderedButton.h"
#include "platform/foundation/Localization.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/UIImage.h"

void FlashViewController::registerScene() {
    platform::Storyboard::named("Main").registerScene(storyboardIdentifier,
                                                      [] { return std::make_shared<FlashViewController>(); });
}

void FlashViewController::loadView() {
    auto view = std::make_shared<platform::View>(platform::Rect::make(0, 0, width, height));
    struct Mode {
        // Member pointers name the two fields a row fills, which lets one loop build and store
        // every mode.
        std::shared_ptr<platform::Button> Buttons::*icon;
        std::shared_ptr<platform::Button> Buttons::*word;
        const char* image;
        const char* title;
    };
    // In the order the camera's flash is usually switched through.
    const Mode modes[] = {
        {&Buttons::onIButton, &Buttons::onButton, "flash01.png", "On"},
        {&Buttons::offIButton, &Buttons::offButton, "flash02.png", "Off"},
        {&Buttons::autoIButton, &Buttons::autoButton, "flash03.png", "Auto"},
        {&Buttons::torchIButton, &Buttons::torchButton, "flash04.png", "Torch"},
    };
    // Each row is 130 / 4 = 32.5 points high, so the icon of row 2 starts at y = 67 and is 28.5
    // high.
    const float row = height / 4;
    // The controller owns the buttons and the buttons keep this action, so a strong capture would
    // form a cycle that is never freed.
    std::weak_ptr<ViewController> weakSelf = weak_from_this();
    // The cast to Button below holds because this action is added to buttons only.
    auto press = [weakSelf](platform::Control& sender) {
        if (auto self = std::static_pointer_cast<FlashViewController>(weakSelf.lock()))
            self->buttonPressed(static_cast<const platform::Button&>(sender));
    };
    for (int i = 0; i < 4; ++i) {
        const Mode& mode = modes[i];
        // White glyphs on the light box: drawn in black through the tint.
        auto icon = std::make_shared<platform::Button>(platform::ButtonType::System,
                                                       platform::Rect::make(4, row * float(i) + 2, 36, row - 4));
        icon->setImage(platform::UIImage::named(mode.image));
        icon->setImageContentMode(platform::ContentMode::AspectFit);
        icon->setTintColor(platform::Color::black());
        icon->setAccessibilityLabel(platform::localized(mode.title));
        auto word = std::make_shared<BorderedButton>(platform::ButtonType::Custom,
                                                     platform::Rect::make(44, row * float(i) + 3, width - 48, row - 6));
        // The button is built in code, so its set-up is called by hand to draw the border.
        word->awakeFromNib();
        word->setTitle(platform::localized(mode.title));
        word->setTitleColor(platform::Color::black());
        word->setTitleShrinksToFit(true);
        for (const auto& button : {icon, std::static_pointer_cast<platform::Button>(word)}) {
            button->addAction(press, platform::ControlEvent::TouchUpInside);
            view->addSubview(button);
        }
        buttons_.*mode.icon = icon;
        buttons_.*mode.word = word;
    }
    setView(view);
}

void FlashViewController::buttonPressed(const platform::Button& sender) {
    const auto& b = buttons_;
    auto is = [&sender](const std::shared_ptr<platform::Button>& one, const std::shared_ptr<platform::Button>& other) {
        return one.get() == &sender || other.get() == &sender;
    };
    int mode;
    // Mode numbers do not follow the row order: On is row 0 but mode 1, and Off is row 1 but mode
    // 0.
    if (is(b.onButton, b.onIButton)) mode = 1;
    else if (is(b.offButton, b.offIButton)) mode = 0;
    else if (is(b.autoButton, b.autoIButton)) mode = 2;
    else if (is(b.torchButton, b.torchIButton)) mode = 3;
    else return;
    if (auto receiver = mainViewController()) receiver->flashOptionChosen(mode);
}
