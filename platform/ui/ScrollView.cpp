/*
 * Turns drags, wheel notches and calls from code into changes of the content offset. The pan
 * recognizer drives handlePan, which starts a drag, moves the offset with the finger and, at
 * release, has endDrag pick a resting point for glideTo. Each of these paths ends in applyOffset,
 * which runs the subclass hook and then the delegate. Animated moves share the ContentOffset
 * property of ViewAnimator, and glideGeneration_ tells the completion of an old glide from that of
 * the current one.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/ViewAnimator.h"

namespace platform {

namespace {

// How far a drag past the edge moves the content, per point of finger travel.
constexpr float rubberBand = 0.5f;
// Velocity (points per second) times this is how far a flick carries a page.
constexpr float pageProjection = 0.15f;

// Slot 0 is x and slot 1 is y; the step callbacks that rebuild the point rely on this order.
AnimationValues offsetValues(Point p) {
    AnimationValues v;
    v.values[0] = p.x;
    v.values[1] = p.y;
    v.count = 2;
    return v;
}

// Past an edge only half of the excess counts: with max 100, a value of 140 gives 120 and -40
// gives -20. Without bouncing the same values give 100 and 0.
float rubberBanded(float value, float max, bool bounces) {
    if (value < 0) return bounces ? value * rubberBand : 0;
    if (value > max) return bounces ? max + (value - max) * rubberBand : max;
    return value;
}

} // namespace

// The scroll view's own pan: it only counts movement along the axes the content can scroll, so a
// cross-wise drag stays with the content (or an enclosing scroll view).
class ScrollView::Pan : public PanGestureRecognizer {
public:
    Pan(ScrollView& owner, Action action) : PanGestureRecognizer(std::move(action)), owner_(owner) {}

protected:
    // With vertical scrolling alone, a translation of (30, 4) is measured as 4, so sideways travel
    // cannot start the pan.
    bool canBegin(Point translation) const override {
        float dx = owner_.canScrollHorizontally() ? translation.x : 0;
        float dy = owner_.canScrollVertically() ? translation.y : 0;
        return std::hypot(dx, dy) >= minimumDistance;
    }

private:
    // Not an owning reference: the recognizer must not be used once its scroll view is gone.
    ScrollView& owner_;
};

ScrollView::ScrollView(Rect frame) : View(frame) {
    setClipsToBounds(true);
    // No shared pointer to the view exists yet during construction, so the action holds a plain
    // this.
    pan_ = std::make_shared<Pan>(*this, [this](GestureRecognizer&) { handlePan(); });
    addGestureRecognizer(pan_);
}

ScrollView::~ScrollView() = default;

bool ScrollView::isScrollEnabled() const { return pan_->isEnabled(); }
void ScrollView::setScrollEnabled(bool enabled) { pan_->setEnabled(enabled); }

bool ScrollView::canScrollHorizontally() const {
    return alwaysBounceHorizontal_ || contentSize_.width > bounds().width();
}

bool ScrollView::canScrollVertically() const { return alwaysBounceVertical_ || contentSize_.height > bounds().height(); }

// The floor of zero covers content smaller than the view. It also keeps the limits in clamped() in
// order, as std::clamp requires.
Point ScrollView::maximumContentOffset() const {
    return {std::max(0.0f, contentSize_.width - bounds().width()), std::max(0.0f, contentSize_.height - bounds().height())};
}

Point ScrollView::clamped(Point offset) const {
    Point max = maximumContentOffset();
    return {std::clamp(offset.x, 0.0f, max.x), std::clamp(offset.y, 0.0f, max.y)};
}

// An unchanged offset returns early, so neither didScroll nor the delegate hears of it. The bounds
// move first, so both already see the new offset.
void ScrollView::applyOffset(Point offset) {
    if (offset == contentOffset()) return;
    setBoundsOrigin(offset);
    didScroll();
    if (auto delegate = delegate_.lock()) delegate->scrollViewDidScroll(*this);
}

void ScrollView::setContentOffset(Point offset) {
    bool captured = ViewAnimator::shared().captureSteps(
        *this, AnimatableProperty::ContentOffset, offsetValues(contentOffset()), offsetValues(offset),
        [this](const AnimationValues& v) { applyOffset({v.values[0], v.values[1]}); });
    // The animator has taken the move over and will call applyOffset step by step; applying the
    // offset here too would jump to the end.
    if (captured) return;
    // An offset animation still running would overwrite the new offset at its next step.
    ViewAnimator::shared().cancel(*this, AnimatableProperty::ContentOffset);
    applyOffset(offset);
}

void ScrollView::setContentOffset(Point offset, bool animated) {
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    std::weak_ptr<View> weak = weak_from_this();
    ViewAnimator::shared().animateSteps(
        *this, AnimatableProperty::ContentOffset, offsetValues(contentOffset()), offsetValues(offset), snapDuration, {},
        [this](const AnimationValues& v) { applyOffset({v.values[0], v.values[1]}); },
        [this, weak](bool finished) {
            // The weak pointer is tested before any member is reached through this, so a
            // completion that arrives after the view's end does nothing. An interrupted animation
            // is not reported to the delegate.
            if (weak.expired() || !finished) return;
            if (auto delegate = delegate_.lock()) delegate->scrollViewDidEndScrollingAnimation(*this);
        });
}

// Each axis moves only as far as needed: with x from 0 to 100 visible, a rect from 120 to 150
// gives an offset of 50. A rect that overhangs both sides is left alone on its far side and lined
// up by its left or top edge, since that test comes first.
void ScrollView::scrollRectToVisible(Rect rect, bool animated) {
    Rect visible = bounds();
    Point target = visible.origin;
    if (rect.minX() < visible.minX()) target.x = rect.minX();
    else if (rect.maxX() > visible.maxX()) target.x = rect.maxX() - visible.width();
    if (rect.minY() < visible.minY()) target.y = rect.minY();
    else if (rect.maxY() > visible.maxY()) target.y = rect.maxY() - visible.height();
    setContentOffset(clamped(target), animated);
}

// Dragging ---------------------------------------------------------------------------------------

void ScrollView::handlePan() {
    switch (pan_->state()) {
    case GestureState::Began:
        beginDrag();
        drag(pan_->translationInView(this));
        break;
    case GestureState::Changed: drag(pan_->translationInView(this)); break;
    case GestureState::Ended: {
        Point finger = pan_->velocityInView(this);
        // The offset grows as the finger moves left or up, so the finger's velocity changes sign
        // here.
        endDrag({-finger.x, -finger.y});
        break;
    }
    // A cancelled drag counts as a release at zero speed, so the content still settles on a page
    // or returns inside its edges.
    case GestureState::Cancelled: endDrag({}); break;
    default: break;
    }
}

void ScrollView::beginDrag() {
    if (decelerating_) {
        decelerating_ = false;
        // The generation changes before the cancel, so if the old glide's completion runs, it
        // finds itself outdated and leaves the state alone.
        ++glideGeneration_;
        ViewAnimator::shared().cancel(*this, AnimatableProperty::ContentOffset);
    }
    dragging_ = true;
    dragStartOffset_ = contentOffset();
    // The finger has already travelled some way when the pan begins. Taking that as the zero point
    // keeps the content from jumping by it.
    dragStartTranslation_ = pan_->translationInView(this);
    if (auto delegate = delegate_.lock()) delegate->scrollViewWillBeginDragging(*this);
}

// Works from the offset at the start of the drag, not the last one, so the rubber band is not
// applied again at every step. From offset 200, a finger that has moved by -30 gives 230.
void ScrollView::drag(Point translation) {
    Point moved = translation - dragStartTranslation_;
    Point offset = dragStartOffset_;
    Point max = maximumContentOffset();
    if (canScrollHorizontally()) offset.x = rubberBanded(dragStartOffset_.x - moved.x, max.x, bounces_);
    if (canScrollVertically()) offset.y = rubberBanded(dragStartOffset_.y - moved.y, max.y, bounces_);
    applyOffset(offset);
}

Point ScrollView::pagingTarget(Point velocity) const {
    Point target = contentOffset();
    Size page = bounds().size;
    auto axis = [](float offset, float start, float speed, float pageLength, float maxOffset) {
        if (pageLength <= 0) return offset;
        float startPage = std::round(start / pageLength);
        // With pages of 320, a drag from 320 to 400 released at 1000 points per second projects to
        // 550, which rounds to page 2. At 5000 it projects to page 4, and the next step cuts that
        // back to 2.
        float projected = std::round((offset + speed * pageProjection) / pageLength);
        // A flick moves at most one page from where the drag began.
        float chosen = std::clamp(projected, startPage - 1, startPage + 1);
        // Rounding up lets a partial last page be reached: a maximum offset of 700 with pages of
        // 320 gives page 3, and its 960 is then cut to 700.
        float lastPage = std::max(0.0f, std::ceil(maxOffset / pageLength));
        chosen = std::clamp(chosen, 0.0f, lastPage);
        return std::min(chosen * pageLength, maxOffset);
    };
    Point max = maximumContentOffset();
    if (canScrollHorizontally()) target.x = axis(target.x, dragStartOffset_.x, velocity.x, page.width, max.x);
    if (canScrollVertically()) target.y = axis(target.y, dragStartOffset_.y, velocity.y, page.height, max.y);
    return target;
}

// Picks the resting point in order: a page when paging, else the nearest edge if the content is
// pulled past it, else a glide if the release was fast enough. With none of these the content
// stays where it is.
void ScrollView::endDrag(Point velocity) {
    dragging_ = false;
    Point current = contentOffset();
    // Speed along an axis that cannot scroll must not lengthen the glide on the other one.
    if (!canScrollHorizontally()) velocity.x = 0;
    if (!canScrollVertically()) velocity.y = 0;
    Point target = current;
    double duration = snapDuration;
    std::function<float(float)> easing = [](float t) { return ViewAnimator::ease(AnimationCurve::EaseOut, t); };
    float speed = std::hypot(velocity.x, velocity.y);
    if (paging_) {
        target = pagingTarget(velocity);
    } else if (!(clamped(current) == current)) {
        target = clamped(current);
    } else if (speed > stopSpeed) {
        // Exponential slowing: the glide covers v/rate·(1 − e^(−rate·T)) by the time T it falls to stopSpeed.
        float time = std::log(speed / stopSpeed) / decelerationRate;
        float reach = (1 - std::exp(-decelerationRate * time)) / decelerationRate;
        target = clamped({current.x + velocity.x * reach, current.y + velocity.y * reach});
        duration = time;
        float total = 1 - std::exp(-decelerationRate * time);
        // Dividing by total makes the curve end at exactly 1. Since speed is above stopSpeed here,
        // time is positive and total is not zero.
        easing = [time, total](float t) { return (1 - std::exp(-decelerationRate * time * t)) / total; };
    }
    bool willDecelerate = !(target == current);
    // The delegate hears that the drag ended before glideTo announces the deceleration.
    if (auto delegate = delegate_.lock()) delegate->scrollViewDidEndDragging(*this, willDecelerate);
    if (willDecelerate) glideTo(target, duration, std::move(easing));
}

void ScrollView::glideTo(Point target, double duration, std::function<float(float)> easing) {
    decelerating_ = true;
    if (auto delegate = delegate_.lock()) delegate->scrollViewWillBeginDecelerating(*this);
    std::weak_ptr<View> weak = weak_from_this();
    unsigned generation = ++glideGeneration_;
    ViewAnimator::shared().animateSteps(
        *this, AnimatableProperty::ContentOffset, offsetValues(contentOffset()), offsetValues(target), duration,
        std::move(easing), [this](const AnimationValues& v) { applyOffset({v.values[0], v.values[1]}); },
        [this, weak, generation](bool finished) {
            // A newer glide or a drag may have taken over, and then decelerating_ belongs to it.
            // An interrupted glide clears the flag but sends no end report.
            if (weak.expired() || generation != glideGeneration_) return;
            decelerating_ = false;
            if (!finished) return;
            if (auto delegate = delegate_.lock()) delegate->scrollViewDidEndDecelerating(*this);
        });
}

// The wheel ------------------------------------------------------------------------------------

bool ScrollView::handleGesture(const GestureEvent& gesture) {
    if (gesture.kind != GestureKind::Scroll || !isScrollEnabled() || dragging_) return false;
    const bool sideways = canScrollHorizontally(), upAndDown = canScrollVertically();
    if (!sideways && !upAndDown) return false;
    // The wheel turned away from the user shows what lies above (or to the left).
    Point notches{gesture.steps.x, -gesture.steps.y};
    // Content that scrolls only sideways uses the vertical notch instead: a steps.y of -1 becomes
    // one notch to the right.
    if (sideways && !upAndDown && notches.x == 0) notches = {notches.y, 0};
    if (!sideways) notches.x = 0;
    if (!upAndDown) notches.y = 0;
    // The gesture counts as handled even when its movement lies wholly along an axis that cannot
    // scroll.
    if (notches == Point{}) return true;
    if (!paging_) {
        ViewAnimator::shared().cancel(*this, AnimatableProperty::ContentOffset);
        decelerating_ = false;
        applyOffset(clamped(contentOffset() + notches * wheelStep));
        return true;
    }
    const Size page = bounds().size;
    // Only the sign of the notch counts, so one event turns one page at most. From 500 with pages
    // of 320, the nearest page is 2 and a forward notch aims at 960, or at max if that is less.
    auto nextPage = [](float offset, float notch, float length, float max) {
        if (length <= 0 || notch == 0) return offset;
        const float pageNow = std::round(offset / length) + (notch > 0 ? 1.0f : -1.0f);
        return std::clamp(pageNow * length, 0.0f, max);
    };
    const Point max = maximumContentOffset();
    const Point target{nextPage(contentOffset().x, notches.x, page.width, max.x),
                       nextPage(contentOffset().y, notches.y, page.height, max.y)};
    // At the first or last page the target can equal the offset, and then no glide or delegate
    // call is started.
    if (!(target == contentOffset()))
        glideTo(target, snapDuration, [](float t) { return ViewAnimator::ease(AnimationCurve::EaseOut, t); });
    return true;
}

// Touches that land on the scroll view itself end here rather than going on to its superview.
void ScrollView::touchesBegan(const std::vector<Touch>&, const UIEvent&) {}
void ScrollView::touchesMoved(const std::vector<Touch>&, const UIEvent&) {}
void ScrollView::touchesEnded(const std::vector<Touch>&, const UIEvent&) {}
void ScrollView::touchesCancelled(const std::vector<Touch>&, const UIEvent&) {}

} // namespace platform
