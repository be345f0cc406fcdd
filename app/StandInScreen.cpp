/*
 * Builds a plain screen of two centred labels and a button, and closes it on request. The button
 * and the Escape key both end in done, which dismisses the screen and runs the closing action only
 * when the dismissal has completed. The closing flag spans that time and keeps a second request
 * out.
 */
#include "app/StandInScreen.h"

#include "platform/foundation/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

StandInScreen::StandInScreen(std::string name, std::string message, std::function<void()> closed)
    : message_(std::move(message)), closed_(std::move(closed)) {
    // The name is kept only as the title; loadView reads it back for the heading.
    setTitle(std::move(name));
}

void StandInScreen::loadView() {
    const platform::Rect screen = platform::Screen::main().bounds();
    auto view = std::make_shared<platform::View>(screen);
    view->setAutoresizingMask(platform::Autoresizing::FlexibleSize);
    view->setBackgroundColor(platform::Color::grey(0.12f));
    using platform::Autoresizing;
    const float w = screen.width(), h = screen.height();
    auto heading = std::make_shared<platform::Label>(platform::Rect::make(20, h / 2 - 90, w - 40, 50), title());
    auto line = std::make_shared<platform::Label>(platform::Rect::make(20, h / 2 - 30, w - 40, 30), message_);
    for (const auto& label : {heading, line}) {
        label->setTextColor(platform::Color::white());
        label->setTextAlignment(platform::TextAlignment::Center);
        label->setAdjustsFontSizeToFitWidth(true);
        label->setMinimumScaleFactor(0.5f);
        label->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleMargins);
        view->addSubview(label);
    }
    heading->setFont("Helvetica Neue", 34);
    doneButton_ = std::make_shared<platform::Button>(platform::ButtonType::System,
                                                     platform::Rect::make(w / 2 - 60, h / 2 + 30, 120, 44));
    doneButton_->setTitle(platform::localized("Done"));
    doneButton_->setTitleFont("", 20);
    doneButton_->setBorder(1, platform::Color::grey(0.6f));
    doneButton_->setAutoresizingMask(Autoresizing::FlexibleMargins);
    // The screen owns the button and the button owns its action, so a strong pointer here would be
    // a cycle that keeps the screen alive.
    std::weak_ptr<ViewController> weak = weak_from_this();
    doneButton_->addAction(
        [weak](platform::Control&) {
            if (auto self = std::static_pointer_cast<StandInScreen>(weak.lock())) self->done();
        },
        platform::ControlEvent::TouchUpInside);
    view->addSubview(doneButton_);
    setView(view);
}

void StandInScreen::done() {
    // A second tap during the dismissal, or a call while nothing presents the screen, does
    // nothing, so the closing action runs once per dismissal.
    if (closing_ || !presentingViewController()) return;
    closing_ = true;
    // The completion holds the screen, so closed_ still exists when the presenter has let go.
    auto self = std::static_pointer_cast<StandInScreen>(shared_from_this());
    dismissViewController(true, [self] {
        // Cleared before the action runs, so an action that presents this screen again leaves it
        // closable.
        self->closing_ = false;
        if (self->closed_) self->closed_();
    });
}

bool StandInScreen::keyPressed(const platform::KeyPress& press) {
    // Repeats from a held key are passed on unhandled, while a first Escape counts as handled even
    // if done has nothing to do.
    if (press.key != platform::Key::Escape || press.repeat) return false;
    done();
    return true;
}
