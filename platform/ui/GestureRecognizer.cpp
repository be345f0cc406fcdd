/*
 * Keeps the touches a recogniser follows and runs its actions as the state changes. handle()
 * records the touches, passes them to the hook for their phase and then forgets the ended ones; a
 * subclass answers from its hooks with setState(). preempt() ends a gesture from outside, and
 * reset() makes the recogniser ready for the next.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/ui/View.h"

namespace platform {

GestureRecognizer::GestureRecognizer(Action action) {
    // Empty actions are dropped here because setState() calls the stored ones unchecked, and an
    // empty std::function throws.
    if (action) actions_.push_back(std::move(action));
}

GestureRecognizer::~GestureRecognizer() = default;

void GestureRecognizer::addAction(Action action) {
    if (action) actions_.push_back(std::move(action));
}

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // A running gesture reports Cancelled to its actions; the state stays there until reset().
    if (!enabled) preempt();
}

void GestureRecognizer::detachFromView() {
    view_ = nullptr;
    reset();
}

Point GestureRecognizer::centroid() const {
    // With no touches left the last centre stands in, which also avoids dividing by zero below.
    if (touches_.empty()) return lastLocation_;
    Point sum;
    for (const auto& [identity, touch] : touches_) sum = sum + touch.location;
    return sum * (1.0f / float(touches_.size()));
}

Point GestureRecognizer::locationInView(const View* view) const {
    Point inWindow = centroid();
    return view ? view->convertPointFromView(inWindow, nullptr) : inWindow;
}

void GestureRecognizer::handle(TouchPhase phase, const std::vector<Touch>& touches, const UIEvent& event) {
    if (!enabled_ || !view_) return;  // a recogniser whose view went away sees nothing more
    for (const Touch& touch : touches) touches_[touch.identity] = touch;
    // Taken while lifted touches are still in the map, so their last place outlives them.
    lastLocation_ = centroid();
    switch (phase) {
    case TouchPhase::Began: touchesBegan(touches, event); break;
    case TouchPhase::Moved: touchesMoved(touches, event); break;
    case TouchPhase::Ended: touchesEnded(touches, event); break;
    case TouchPhase::Cancelled: touchesCancelled(touches, event); break;
    }
    // Erased after the hook, so touchesEnded() can still find the lifted touches in
    // trackedTouches().
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        for (const Touch& touch : touches) touches_.erase(touch.identity);
}

void GestureRecognizer::preempt() {
    // Failing runs no actions, as nothing was reported yet; a gesture already over is left as it
    // is.
    if (state_ == GestureState::Possible) setState(GestureState::Failed);
    else if (state_ == GestureState::Began || state_ == GestureState::Changed) setState(GestureState::Cancelled);
}

void GestureRecognizer::reset() {
    state_ = GestureState::Possible;
    touches_.clear();
    didReset();
}

void GestureRecognizer::touchesBegan(const std::vector<Touch>&, const UIEvent&) {}
void GestureRecognizer::touchesMoved(const std::vector<Touch>&, const UIEvent&) {}
void GestureRecognizer::touchesEnded(const std::vector<Touch>&, const UIEvent&) {}
void GestureRecognizer::touchesCancelled(const std::vector<Touch>&, const UIEvent&) {}

void GestureRecognizer::setState(GestureState state) {
    state_ = state;
    if (state == GestureState::Possible || state == GestureState::Failed) return;
    // An action may release the last owner of this recogniser or add another action: the lock
    // keeps the object alive and the copy keeps the loop valid.
    auto keepAlive = weak_from_this().lock();
    auto actions = actions_;
    for (auto& action : actions) action(*this);
}

} // namespace platform
