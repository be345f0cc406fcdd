/*
 * Follows one finger at a time from touch down to lift or cancel and turns it into control events.
 * Each touch method updates the highlight first, then calls the subclass hook, then runs the
 * actions, so actions see the state the hook left.
 */
#include "platform/ui/Control.h"

namespace platform {

// An empty action is not stored but still uses up an id; removing that id later does nothing.
int Control::addAction(Action action, unsigned events) {
    int id = nextId_++;
    if (action) actions_.push_back({id, events, std::move(action)});
    return id;
}

void Control::removeAction(int id) {
    std::erase_if(actions_, [id](const Registered& r) { return r.id == id; });
}

void Control::sendActions(unsigned events) {
    // An action may drop the last other reference to this control. The control must be owned by a
    // shared_ptr, or this call throws.
    auto keepAlive = shared_from_this();
    // Runs over a copy, since actions may add or remove actions; one removed meanwhile still runs
    // this time.
    auto actions = actions_;
    for (auto& registered : actions)
        if (registered.events & events) registered.action(*this);
}

void Control::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) highlighted_ = false;
}

std::shared_ptr<View> Control::hitTest(Point point) {
    if (!enabled_) return nullptr;
    return View::hitTest(point);
}

const Touch* Control::trackedTouch(const std::vector<Touch>& touches) const {
    for (const Touch& touch : touches)
        if (touch.identity == trackedIdentity_) return &touch;
    return nullptr;
}

// With bounds from 0 to 100 across, a finger at 165 still counts as inside and one at 175 does
// not.
bool Control::isNear(Point point) const {
    return bounds().insetBy(-trackingMargin, -trackingMargin).contains(point);
}

void Control::touchesBegan(const std::vector<Touch>& touches, const UIEvent&) {
    // Further fingers are ignored until the tracked one has ended or been cancelled.
    if (tracking_ || touches.empty() || !enabled_) return;
    tracking_ = true;
    trackedIdentity_ = touches.front().identity;
    Point at = locationOfTouch(touches.front());
    setHighlighted(true);
    beginTracking(at);
    sendActions(ControlEvent::TouchDown);
}

void Control::touchesMoved(const std::vector<Touch>& touches, const UIEvent&) {
    const Touch* touch = trackedTouch(touches);
    if (!tracking_ || !touch) return;
    Point at = locationOfTouch(*touch);
    bool near = isNear(at);
    setHighlighted(near);
    continueTracking(at);
    sendActions(near ? ControlEvent::TouchDragInside : ControlEvent::TouchDragOutside);
}

void Control::touchesEnded(const std::vector<Touch>& touches, const UIEvent&) {
    const Touch* touch = trackedTouch(touches);
    if (!tracking_ || !touch) return;
    Point at = locationOfTouch(*touch);
    bool near = isNear(at);
    // Cleared before the hook and the actions, so isTracking is already false when they run.
    tracking_ = false;
    setHighlighted(false);
    endTracking(at, near);
    sendActions(near ? ControlEvent::TouchUpInside : ControlEvent::TouchUpOutside);
}

void Control::touchesCancelled(const std::vector<Touch>& touches, const UIEvent&) {
    if (!tracking_ || !trackedTouch(touches)) return;
    tracking_ = false;
    setHighlighted(false);
    cancelTracking();
    sendActions(ControlEvent::TouchCancel);
}

} // namespace platform
