// How the GL view turns touches into the current scene's gestures, and routes hit tests among the
// views laid over it.
#include "app/ZizivEzereView.h"

#include "app/OverlayView.h"
#include "app/scenes/Scene.h"
#include "engine/render/MainViewControllerInterface.h"
#include "platform/runloop/Clock.h"
#include "platform/runloop/TouchInput.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// A wheel pinch or rotation stands for a second finger this far from the first.
constexpr float gestureFingerDistance = 100.0f;

// Touches are matched by identity because the view stores copies. The result points into the given
// vector and is valid only as long as that is.
const platform::Touch* findTouch(const std::vector<platform::Touch>& touches, std::uintptr_t identity) {
    for (const auto& touch : touches)
        if (touch.identity == identity) return &touch;
    return nullptr;
}

// One correction is enough for the difference of two atan2 results, which lies within a full turn
// either way. From -3.0 to 3.0 the difference is 6.0, which becomes -0.283: the short way round.
float wrappedAngle(float radians) {
    if (radians > pi) return radians - 2 * pi;
    if (radians < -pi) return radians + 2 * pi;
    return radians;
}

} // namespace

// Scenes count y from the bottom: in a view 500 high, y 100 becomes 400.
platform::Point ZizivEzereView::scenePoint(platform::Point viewPoint) const {
    return {viewPoint.x, bounds().height() - viewPoint.y};
}

void ZizivEzereView::touchesBegan(const std::vector<platform::Touch>& touches) {
    auto current = scene();
    const int before = savedTouchCount_;
    for (const auto& touch : touches) {
        // At most two fingers are tracked for drag and pinch. Further ones reach just the scenes
        // that ask for multi-touch.
        if (savedTouchCount_ < 2) savedTouches_[savedTouchCount_++] = touch;
        if (current && current->wantMultiTouch()) current->touch(touch, scenePoint(touch.location));
    }
    // Only the touch that ends a state without fingers can be a tap; a second finger joining later
    // is not reported as one.
    if (before != 0 || savedTouchCount_ == 0) return;
    const platform::Touch& first = savedTouches_[0];
    if (!effectRectForTouches().contains(first.location)) return;
    savedTouch0Pos_ = first.location;
    // Taps are reported when the finger comes down; a double tap arrives with count 2.
    if (current) current->tapAtPoint(scenePoint(first.location), first.tapCount);
    // Zero means no move has been seen yet, so the first move records a reference point without
    // computing a velocity.
    lastDragTime_ = 0;
    dragDx_ = dragDy_ = 0;
}

void ZizivEzereView::touchesMoved(const std::vector<platform::Touch>& touches) {
    auto current = scene();
    if (current && current->wantMultiTouch())
        for (const auto& touch : touches) current->touchMoved(touch, scenePoint(touch.location));
    if (savedTouchCount_ == 0) return;

    if (const platform::Touch* first = findTouch(touches, savedTouches_[0].identity)) {
        savedTouches_[0] = *first;
        savedTouch0Pos_ = first->location;
        const platform::Point p = scenePoint(first->location);
        if (current) current->dragToPoint(p);
        const double now = platform::Clock::current().now();
        // Two moves at the same instant give no velocity; the last one stands.
        if (lastDragTime_ != 0 && now > lastDragTime_) {
            // Points per second over the latest interval: 10 points in 0.02 s give 500. The value
            // is kept until the finger lifts, when the scene gets it through dragDoneWithDx.
            dragDx_ = float((p.x - lastDragPos_.x) / (now - lastDragTime_));
            dragDy_ = float((p.y - lastDragPos_.y) / (now - lastDragTime_));
        }
        lastDragPos_ = p;
        lastDragTime_ = now;
    }

    if (savedTouchCount_ < 2) return;
    const platform::Touch* second = findTouch(touches, savedTouches_[1].identity);
    if (!second) return;
    savedTouches_[1] = *second;
    // Measured in view coordinates (y downwards) about the first finger.
    const platform::Point a = savedTouch0Pos_;
    const platform::Point c = second->location;
    const platform::Point e = second->previousLocation;
    // Both angles are taken about the first finger's present position, so its own movement adds no
    // turn. With that finger at the origin, a second one going from (100, 0) to (0, 100) gives a
    // rotation of pi / 2, clockwise on screen, and a zoom of 0.
    const float rotation = wrappedAngle(std::atan2(c.y - a.y, c.x - a.x) - std::atan2(e.y - a.y, e.x - a.x));
    const float zoom = std::hypot(c.x - a.x, c.y - a.y) - std::hypot(e.x - a.x, e.y - a.y);
    if (!current) return;
    current->rotateBy(rotation, zoom);
    // Spread along each axis apart: the same movement gives -100 in x and 100 in y, though the
    // distance is unchanged.
    current->zoomByX(std::fabs(c.x - a.x) - std::fabs(e.x - a.x), std::fabs(c.y - a.y) - std::fabs(e.y - a.y));
}

void ZizivEzereView::touchesEnded(const std::vector<platform::Touch>& touches) {
    touchesEndedOrCancelled(touches, false);
}

void ZizivEzereView::touchesCancelled(const std::vector<platform::Touch>& touches) {
    touchesEndedOrCancelled(touches, true);
}

void ZizivEzereView::touchesEndedOrCancelled(const std::vector<platform::Touch>& touches, bool cancelled) {
    auto current = scene();
    if (current && current->wantMultiTouch())
        for (const auto& touch : touches) current->touchDone(touch);
    // The second finger is handled first, so lifting it alone leaves the drag of the first going,
    // and lifting both in one call still ends the drag below.
    if (savedTouchCount_ == 2 && findTouch(touches, savedTouches_[1].identity)) {
        savedTouches_[1] = {};
        savedTouchCount_ = 1;
    }
    if (savedTouchCount_ == 0) return;
    const platform::Touch* first = findTouch(touches, savedTouches_[0].identity);
    if (!first) return;
    // A cancelled touch is no finished tap, so the tap up is left out, but dragDoneWithDx is still
    // sent so that the scene can close its drag.
    if (!cancelled && current) current->tapUpAtPoint(scenePoint(first->location));
    // When the first finger lifts, the second is forgotten too, even if it is still down; its
    // later moves no longer drag or pinch.
    savedTouches_[0] = savedTouches_[1] = {};
    savedTouchCount_ = 0;
    if (current) current->dragDoneWithDx(dragDx_, dragDy_);
}

// Starts without fingers, since a touch left over from before would keep the next one from
// counting as the first.
void ZizivEzereView::willAppear() {
    savedTouches_[0] = savedTouches_[1] = {};
    savedTouchCount_ = 0;
}

void ZizivEzereView::handleTouchEvent(const platform::TouchEvent& event) {
    switch (event.phase) {
    case platform::TouchPhase::Began: touchesBegan(event.touches); break;
    case platform::TouchPhase::Moved: touchesMoved(event.touches); break;
    case platform::TouchPhase::Ended: touchesEnded(event.touches); break;
    case platform::TouchPhase::Cancelled: touchesCancelled(event.touches); break;
    }
}

// A wheel gesture has no fingers: it reaches the scene as the change a second finger at a fixed
// distance, on the diagonal, would have made by spreading or turning. The plain wheel over the
// picture pinches, as a wheel zooms a picture in any viewer.
void ZizivEzereView::handleGesture(const platform::GestureEvent& gesture) {
    auto current = scene();
    if (!current) return;
    if (gesture.kind == platform::GestureKind::Scroll) {
        if (gesture.steps.y == 0) return;
        platform::GestureEvent pinch = gesture;
        pinch.kind = platform::GestureKind::Pinch;
        // The factor is raised to the number of notches, so steps in one direction are exactly
        // undone by as many in the other. The recursive call sees a pinch and can't come back
        // here.
        pinch.value = std::pow(platform::TouchInput::pinchPerNotch, gesture.steps.y);
        handleGesture(pinch);
        return;
    }
    if (gesture.kind == platform::GestureKind::Rotation) {
        current->rotateBy(wrappedAngle(gesture.value), 0);
        // Sent even with no change, so the scene gets the same pair of calls as from two fingers.
        current->zoomByX(0, 0);
        return;
    }
    // Written as a negation so that NaN is refused along with zero and negative factors.
    if (!(gesture.value > 0) || !std::isfinite(gesture.value)) return;
    // A factor of 1.2 spreads the imagined fingers by 20 points, which is about 14.1 along each
    // axis of the diagonal. A factor below 1 gives negative values.
    const float spread = gestureFingerDistance * (gesture.value - 1);
    const float alongAxis = spread / std::numbers::sqrt2_v<float>;
    current->rotateBy(0, spread);
    current->zoomByX(alongAxis, alongAxis);
}

// Picks the overlay with the lowest score, and the GL view itself if none claims the point. The
// tutorial is stopped even when the point lies outside the view.
ZizivEzereView::HitTestResult ZizivEzereView::hitTest(platform::Point point) {
    MainViewControllerInterface::current()->stopTutorial();
    const platform::Rect own = platform::Rect::make(0, 0, bounds().width(), bounds().height());
    if (!own.contains(point)) return {};
    HitTestResult result{HitTestResult::Kind::GLView, nullptr};
    constexpr float noCandidate = 1e8f;
    float best = noCandidate;
    const auto selected = selectedView();
    for (const auto& subview : subviews_) {
        if (!subview || subview->isHidden()) continue;
        auto hit = subview->hitTest(point);
        if (!hit) continue;
        float score;
        // A menu scroll view beats the selected view at 0, and other views compete by the distance
        // of their centre from the point, so of two at 30 and 50 the nearer wins.
        if (subview->isMenuScrollView()) score = -1;
        else if (subview == selected) score = 0;
        else score = std::hypot(subview->center().x - point.x, subview->center().y - point.y);
        // A view with a background colour covers every earlier candidate.
        if (subview->hasBackgroundColor()) best = noCandidate;
        // A tie goes to the later subview. As the scores are compared in list order, a later view
        // with a background colour wins even over a menu before it.
        if (score <= best) {
            result = {HitTestResult::Kind::Overlay, std::move(hit)};
            best = score;
        }
    }
    return result;
}

// The order of adding matters: hitTest treats later subviews as lying above earlier ones when they
// tie or have a background.
void ZizivEzereView::addSubview(std::shared_ptr<OverlayView> subview) { subviews_.push_back(std::move(subview)); }

void ZizivEzereView::removeSubview(const std::shared_ptr<OverlayView>& subview) {
    // Removes each entry holding this pointer and does nothing if there is none.
    std::erase(subviews_, subview);
}
