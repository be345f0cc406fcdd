/*
 * Builds a modal message box from a title, a message and a list of actions, and reports the one
 * chosen. Taps and keys both end in chooseAction, which accepts a single choice, dismisses the
 * alert and runs the handler from the dismissal's completion. Positions in the action list
 * identify the choices throughout, so buttons are created in the same order. Actions belong in
 * place before the view is loaded, since the layout is computed once there.
 */
#include "platform/ui/AlertController.h"

#include <algorithm>
#include <optional>

#include "platform/foundation/Localization.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace platform {

namespace {

constexpr float padding = 16;
constexpr float titleSize = 17;
constexpr float messageSize = 13;
constexpr Color dimming = Color::rgba(0, 0, 0, 0.4f);
constexpr Color boxColour = Color::grey(0.97f, 0.97f);
constexpr Color separator = Color::grey(0.75f);

Color titleColour(AlertActionStyle style) {
    return style == AlertActionStyle::Destructive ? Color::rgba(1, 0.23f, 0.19f) : Color::rgba(0, 0.478f, 1);
}

} // namespace

AlertController::AlertController(std::string title, std::string message) : message_(std::move(message)) {
    setTitle(std::move(title));
    setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
}

std::shared_ptr<AlertController> AlertController::withOK(std::string title, std::string message) {
    auto alert = std::make_shared<AlertController>(std::move(title), std::move(message));
    alert->addAction({localized("OK"), AlertActionStyle::Cancel, {}});
    return alert;
}

std::shared_ptr<AlertController> AlertController::withChoices(std::string title, std::string message,
                                                             std::string cancel, const std::vector<std::string>& others,
                                                             std::function<void(int)> chosen) {
    // Calling an empty std::function throws, so a missing callback is replaced by one that does
    // nothing.
    if (!chosen) chosen = [](int) {};
    auto alert = std::make_shared<AlertController>(std::move(title), std::move(message));
    // The cancelling action sits at position 0, so others[0] is action 1, yet the callback
    // receives 0 for it.
    alert->addAction({std::move(cancel), AlertActionStyle::Cancel, [chosen] { chosen(-1); }});
    for (std::size_t i = 0; i < others.size(); ++i)
        alert->addAction({others[i], AlertActionStyle::Default, [chosen, i] { chosen(int(i)); }});
    return alert;
}

// An action added after loadView() has run gets no button, though chooseAction and the keys can
// still reach it.
void AlertController::addAction(AlertAction action) { actions_.push_back(std::move(action)); }

std::shared_ptr<Button> AlertController::buttonForAction(std::size_t index) const {
    return index < buttons_.size() ? buttons_[index] : nullptr;
}

void AlertController::chooseAction(std::size_t index) {
    // The flag stops a second tap or key press during the dismissal from running another handler.
    if (chosen_ || index >= actions_.size()) return;
    chosen_ = true;
    // Copied so that the completion does not depend on the alert still being alive when it runs.
    auto handler = actions_[index].handler;
    dismissViewController(true, [handler] {
        if (handler) handler();
    });
}

bool AlertController::keyPressed(const KeyPress& press) {
    if (press.key != Key::Escape && press.key != Key::Return) return false;
    // Repeats of a held key are consumed without choosing, so a key still down from before does
    // not answer the alert.
    if (press.repeat) return true;
    auto cancelling = std::find_if(actions_.begin(), actions_.end(),
                                   [](const AlertAction& action) { return action.style == AlertActionStyle::Cancel; });
    if (press.key == Key::Escape) {
        if (cancelling != actions_.end()) chooseAction(std::size_t(cancelling - actions_.begin()));
        else if (actions_.size() == 1) chooseAction(0);
        // The key counts as handled even when nothing was chosen, for example with several actions
        // and none that cancels.
        return true;
    }
    // Return never takes a destructive choice: that needs a click.
    std::vector<std::size_t> others;
    for (std::size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i].style == AlertActionStyle::Default) others.push_back(i);
    // One cancelling and one default action pick the default; two defaults pick nothing. The alert
    // from withOK has no default action, so its only button is taken by the next branch.
    if (others.size() == 1) chooseAction(others.front());
    else if (actions_.size() == 1) chooseAction(0);
    return true;
}

void AlertController::loadView() {
    auto screen = std::make_shared<View>(Screen::main().bounds());
    screen->setAutoresizingMask(Autoresizing::FlexibleSize);
    screen->setBackgroundColor(dimming);

    float textWidth = boxWidth - 2 * padding;
    // Running top edge for the next element; the text and the buttons below both build on it.
    float y = padding;
    auto box = std::make_shared<View>();
    box->setBackgroundColor(boxColour);
    // An empty text adds no label and leaves y alone. Otherwise the label is measured at the fixed
    // width of 238 (270 less 16 on each side) and then given the height its wrapped lines need.
    auto addText = [&](const std::string& text, float size) {
        if (text.empty()) return;
        auto label = std::make_shared<Label>(Rect::make(padding, y, textWidth, 0), text);
        label->setFontSize(size);
        label->setNumberOfLines(0);
        label->setTextAlignment(TextAlignment::Center);
        Size fitted = label->sizeThatFits({textWidth, 0});
        label->setFrame(Rect::make(padding, y, textWidth, fitted.height));
        box->addSubview(label);
        y += fitted.height + 4;
    };
    addText(title(), titleSize);
    addText(message_, messageSize);
    // The last text already left a gap of 4, so this brings the space above the buttons to 16.
    y += padding - 4;

    bool sideBySide = actions_.size() == 2;
    // Cleared so that building the view again keeps each button at the index of its action, as
    // buttonForAction expects.
    buttons_.clear();
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        const AlertAction& action = actions_[i];
        // Two actions share one row at 135 points each; any other number is stacked at full width.
        Rect frame = sideBySide ? Rect::make(float(i) * boxWidth / 2, y, boxWidth / 2, buttonHeight)
                                : Rect::make(0, y + float(i) * buttonHeight, boxWidth, buttonHeight);
        auto line = std::make_shared<View>(Rect::make(frame.minX(), frame.minY(), frame.width(), 0.5f));
        line->setBackgroundColor(separator);
        box->addSubview(line);
        if (sideBySide && i == 1) {
            auto divider = std::make_shared<View>(Rect::make(frame.minX(), frame.minY(), 0.5f, frame.height()));
            divider->setBackgroundColor(separator);
            box->addSubview(divider);
        }
        auto button = std::make_shared<Button>(ButtonType::System, frame);
        button->setTitle(action.title);
        button->setTitleFont("", action.style == AlertActionStyle::Cancel ? 17.5f : 17);
        button->setTintColor(titleColour(action.style));
        // The alert owns its buttons, so a strong reference in the callback would form a cycle and
        // keep the alert alive.
        std::weak_ptr<ViewController> weak = weak_from_this();
        button->addAction([weak, i](Control&) {
            if (auto self = std::static_pointer_cast<AlertController>(weak.lock())) self->chooseAction(i);
        }, ControlEvent::TouchUpInside);
        box->addSubview(button);
        buttons_.push_back(std::move(button));
    }
    // Two actions need one row of 44, three need 132.
    float buttonsHeight = actions_.empty() ? 0 : (sideBySide ? buttonHeight : float(actions_.size()) * buttonHeight);
    float height = y + buttonsHeight;
    Rect area = screen->bounds();
    // The height is known only now, after text and buttons are laid out, so the box gets its frame
    // last.
    box->setFrame(Rect::make(area.midX() - boxWidth / 2, area.midY() - height / 2, boxWidth, height));
    box->setAutoresizingMask(Autoresizing::FlexibleMargins);
    screen->addSubview(box);
    setView(screen);
}

} // namespace platform
