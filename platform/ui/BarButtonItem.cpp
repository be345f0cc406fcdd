/*
 * Holds the title, image, state and action of a bar item and mirrors them onto a button made on
 * demand. Setters store the value first and then call apply(), which does nothing while no button
 * exists, so an item can be set up beforehand.
 */
#include "platform/ui/BarButtonItem.h"

#include "platform/ui/Button.h"

namespace platform {

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->title_ = std::move(title);
    item->action_ = std::move(action);
    return item;
}

std::shared_ptr<BarButtonItem> BarButtonItem::withImage(std::shared_ptr<UIImage> image, Action action) {
    auto item = std::make_shared<BarButtonItem>();
    item->image_ = std::move(image);
    item->action_ = std::move(action);
    return item;
}

void BarButtonItem::setTitle(std::string title) {
    title_ = std::move(title);
    apply();
}

void BarButtonItem::setEnabled(bool enabled) {
    enabled_ = enabled;
    apply();
}

void BarButtonItem::setHidden(bool hidden) {
    hidden_ = hidden;
    apply();
}

bool BarButtonItem::trigger() const {
    // False tells the caller that no action ran.
    if (!enabled_ || hidden_ || !action_) return false;
    // The action may replace the item (and with it this object's last owner).
    auto action = action_;
    action();
    return true;
}

std::shared_ptr<Button> BarButtonItem::makeButton() {
    auto button = std::make_shared<Button>(ButtonType::System);
    button->setTitleFont("", 17);
    button->setAccessibilityLabel(accessibilityLabel_.empty() ? title_ : accessibilityLabel_);
    // The button holds the item weakly, so a tap after the item is gone does nothing.
    std::weak_ptr<BarButtonItem> weak = weak_from_this();
    button->addAction([weak](Control&) {
        if (auto item = weak.lock()) item->trigger();
    }, ControlEvent::TouchUpInside);
    // Only the latest button is remembered, and weakly: one made earlier no longer follows
    // changes, and the caller must keep the returned one alive.
    button_ = button;
    apply();
    return button;
}

void BarButtonItem::apply() const {
    auto button = button_.lock();
    if (!button) return;
    button->setTitle(title_);
    if (image_) button->setImage(image_);
    button->setEnabled(enabled_);
    button->setHidden(hidden_);
}

} // namespace platform
