/*
 * Turns touch locations into a pan's state, translation and velocity. Each began, moved or ended
 * touch adds a timed sample in window points; moves also take the state from Possible to Began
 * once canBegin agrees, then to Changed. Translation is measured from start_ and velocity from the
 * oldest to the newest sample, both converted to a view only when asked for.
 */
#include "platform/ui/PanGestureRecognizer.h"

#include <cmath>

#include "platform/runloop/Clock.h"
#include "platform/ui/View.h"

namespace platform {

Point PanGestureRecognizer::deltaInView(Point from, Point to, const View* view) {
    if (!view) return to - from;
    // Both ends are converted before subtracting, so the view's position cancels out.
    return view->convertPointFromView(to, nullptr) - view->convertPointFromView(from, nullptr);
}

Point PanGestureRecognizer::windowTranslation() const { return locationInView(nullptr) - start_; }

Point PanGestureRecognizer::translationInView(const View* view) const {
    return deltaInView(start_, locationInView(nullptr), view);
}

void PanGestureRecognizer::setTranslation(Point translation, const View* view) {
    Point now = locationInView(nullptr);
    // Move the start so that the present location sits at the given translation.
    Point currentInView = deltaInView(start_, now, view);
    Point error = translation - currentInView;
    // A translation is a vector, so the converted origin is subtracted to leave out the view's
    // offset.
    Point errorInWindow = view ? view->convertPointToView(error, nullptr) - view->convertPointToView({}, nullptr) : error;
    start_ = start_ - errorInWindow;
}

Point PanGestureRecognizer::velocityInView(const View* view) const {
    if (samples_.size() < 2) return {};
    const Sample& first = samples_.front();
    const Sample& last = samples_.back();
    double dt = last.time - first.time;
    // Two samples taken at the same clock time would divide by zero.
    if (dt <= 0) return {};
    Point d = deltaInView(first.location, last.location, view);
    return {float(d.x / dt), float(d.y / dt)};
}

bool PanGestureRecognizer::canBegin(Point translation) const {
    return std::hypot(translation.x, translation.y) >= minimumDistance;
}

// The front sample stays the newest one at least velocityWindow old, once there is one. With
// samples at 0, 0.05, 0.12 and 0.2 s, the one at 0 goes and velocity spans 0.05 to 0.2.
void PanGestureRecognizer::addSample() {
    double now = Clock::current().now();
    samples_.push_back({now, locationInView(nullptr)});
    while (samples_.size() > 2 && now - samples_[1].time >= velocityWindow) samples_.pop_front();
}

void PanGestureRecognizer::touchesBegan(const std::vector<Touch>&, const UIEvent&) {
    if (!started_) {
        start_ = locationInView(nullptr);
        started_ = true;
    }
    addSample();
}

void PanGestureRecognizer::touchesMoved(const std::vector<Touch>&, const UIEvent&) {
    addSample();
    switch (state()) {
    case GestureState::Possible:
        // start_ stays put here, so the first translation reported already includes the distance
        // it took to begin.
        if (canBegin(windowTranslation())) setState(GestureState::Began);
        break;
    case GestureState::Began:
    case GestureState::Changed: setState(GestureState::Changed); break;
    default: break;
    }
}

void PanGestureRecognizer::touchesEnded(const std::vector<Touch>&, const UIEvent&) {
    addSample();  // a finger that rested before lifting has slowed down
    if (numberOfTouches() > 1) return;  // the others still hold on
    if (state() == GestureState::Began || state() == GestureState::Changed) setState(GestureState::Ended);
    else if (state() == GestureState::Possible) setState(GestureState::Failed);
}

void PanGestureRecognizer::touchesCancelled(const std::vector<Touch>&, const UIEvent&) {
    if (state() == GestureState::Began || state() == GestureState::Changed) setState(GestureState::Cancelled);
    else if (state() == GestureState::Possible) setState(GestureState::Failed);
}

// Without this the next pan would measure from the old start and mix in old samples.
void PanGestureRecognizer::didReset() {
    started_ = false;
    samples_.clear();
}

} // namespace platform
