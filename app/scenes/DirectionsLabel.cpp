/*
 * Builds, places and retires one text label laid over the GL view. The text may be set before or
 * after createUIInView; positioning and hiding do nothing until the label exists. directionsDone_
 * ties the parts together: dismiss sets it, and setUIHidden then keeps the label hidden until
 * setDirectionsDone clears it.
 */
#include "app/scenes/DirectionsLabel.h"

#include "engine/render/MainViewControllerInterface.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/ViewAnimator.h"

#include <algorithm>

DirectionsLabel::DirectionsLabel() = default;
DirectionsLabel::~DirectionsLabel() {
    // The label's tap reaches this object: it must not outlive it on screen.
    if (directionsLabel_) directionsLabel_->removeFromSuperview();
}

void DirectionsLabel::createUIInView(const std::shared_ptr<platform::View>& host) {
    directionsLabel_ = std::make_shared<platform::Label>(platform::Rect{}, text_);
    directionsLabel_->setNumberOfLines(0);
    directionsLabel_->setAlpha(0.9f);
    directionsLabel_->setTextAlignment(platform::TextAlignment::Center);
    directionsLabel_->setFont("", fontSize);
    directionsLabel_->setBackgroundColor(platform::Color::grey(0.8f));
    directionsLabel_->setUserInteractionEnabled(true);
    directionsLabel_->addGestureRecognizer(std::make_shared<platform::TapGestureRecognizer>(
        [this](platform::GestureRecognizer& recognizer) {
            if (recognizer.state() == platform::GestureState::Ended) dismiss();
        }));
    if (host) host->addSubview(directionsLabel_);
}

void DirectionsLabel::setText(std::string text) {
    text_ = std::move(text);
    if (directionsLabel_) directionsLabel_->setText(text_);
}

// With a safe area 400 wide the text may take 360 and the label 370, which puts its left edge 15
// in. When hidden, the label sits just above the top of the safe area.
void DirectionsLabel::positionUIInRect(const platform::Rect& /*rect*/, bool hidden) {
    if (!directionsLabel_) return;
    const platform::Rect r = MainViewControllerInterface::current()->safeRectWithToolbar(false);
    const platform::Size limit{0.9f * r.width(), r.height()};
    platform::Size text = directionsLabel_->sizeThatFits(limit);
    text.width = std::min(text.width, limit.width);
    text.height = std::min(text.height, limit.height);
    const float width = text.width + 10, height = text.height + 10;
    const float x = r.origin.x + (r.width() - width) / 2;
    const float y = hidden ? r.origin.y - height : r.origin.y + 100;
    directionsLabel_->setFrame(platform::Rect::make(x, y, width, height));
}

void DirectionsLabel::setUIHidden(bool hidden) {
    if (!directionsLabel_) return;
    directionsLabel_->setHidden(hidden || directionsDone_);
    // Alpha goes back to 1 because dismiss leaves it at 0, which would keep the next directions
    // invisible.
    directionsLabel_->setAlpha(1);
}

void DirectionsLabel::dismiss() {
    if (directionsDone_) return;
    directionsDone_ = true;
    auto label = directionsLabel_;
    if (!label) return;
    // The callbacks hold the label itself, not `this`, so the fade can finish after this object is
    // gone.
    platform::ViewAnimator::animate(
        fadeDuration, [label] { label->setAlpha(0); }, [label](bool) { label->setHidden(true); });
}
