/*
 * Runs property animations for views from one shared, unlocked instance. While animate() runs its
 * block, view setters report to propertyChanged, which records an Animation from the presented to
 * the new value under the block's Group. A display link calls update(), which interpolates each
 * running animation and passes the value to the view or to a step callback. When a closed group
 * has no animations left it is queued, and its completion runs at the end of a pass.
 */
#include "platform/ui/ViewAnimator.h"

#include <algorithm>
#include <cmath>

#include "platform/runloop/Clock.h"
#include "platform/runloop/DisplayLink.h"

namespace platform {

// Ties the animations of one block to a single completion. It is due when remaining reaches zero
// and the block is closed; finished turns false as soon as one animation is cut short.
struct ViewAnimator::Group {
    std::function<void(bool)> completion;
    int remaining = 0;
    bool finished = true;
    bool closed = false;  // its animation block has ended
};

struct ViewAnimator::Animation {
    std::weak_ptr<View> view;
    // Used just for matching by identity; access to the view goes through the weak pointer, which
    // tells whether it still exists.
    const View* viewAddress = nullptr;
    AnimatableProperty property = AnimatableProperty::Alpha;
    AnimationValues from, to;
    double start = 0;
    double duration = 0;
    std::function<float(float)> easing;
    std::function<void(const AnimationValues&)> step;  // empty: only the drawing moves
    std::shared_ptr<Group> group;
    // Lets a pass that iterates over a copy of the list recognise an animation that was removed
    // meanwhile.
    bool done = false;
};

ViewAnimator& ViewAnimator::shared() {
    // Never destroyed: its display link must not outlive the run loop at exit.
    static ViewAnimator* animator = new ViewAnimator;
    return *animator;
}

ViewAnimator::ViewAnimator() = default;
ViewAnimator::~ViewAnimator() = default;

// Remembers the earlier setting instead of assuming false, so scopes can be nested.
ViewAnimator::InstantScope::InstantScope() : previous_(shared().isInstant()) { shared().setInstant(true); }
ViewAnimator::InstantScope::~InstantScope() { shared().setInstant(previous_); }

// Maps progress 0 to 1 onto 0 to 1. Halfway through, EaseIn gives 0.25, EaseOut 0.75 and EaseInOut
// 0.5.
float ViewAnimator::ease(AnimationCurve curve, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (curve) {
    case AnimationCurve::Linear: return t;
    case AnimationCurve::EaseIn: return t * t;
    case AnimationCurve::EaseOut: return 1 - (1 - t) * (1 - t);
    case AnimationCurve::EaseInOut: return t * t * (3 - 2 * t);
    }
    return t;
}

void ViewAnimator::animate(double duration, std::function<void()> changes, std::function<void(bool)> completion) {
    animate(duration, AnimationOptions{}, std::move(changes), std::move(completion));
}

void ViewAnimator::animate(double duration, const AnimationOptions& options, std::function<void()> changes,
                           std::function<void(bool)> completion) {
    ViewAnimator& animator = shared();
    // In instant mode the completion runs before animate returns; otherwise it waits for a later
    // update, even when the duration is zero.
    if (animator.instant_) {
        if (changes) changes();
        if (completion) completion(true);
        return;
    }
    auto group = std::make_shared<Group>();
    group->completion = std::move(completion);
    // Both stacks are pushed and popped together. In nested blocks the innermost entry gets the
    // changes, and the outer group does not wait for the inner one.
    animator.capturing_.push_back(group);
    animator.captureOptions_.push_back({std::max(0.0, duration), options});
    if (changes) changes();
    animator.capturing_.pop_back();
    animator.captureOptions_.pop_back();
    // Until now a group could reach zero in mid-block, when a second change replaced its sole
    // animation; closing it last keeps the completion from being queued early.
    group->closed = true;
    // A block that animated nothing still owes its completion.
    if (group->remaining == 0) animator.finishGroup(group);
}

void ViewAnimator::performWithoutAnimation(const std::function<void()>& changes) {
    ViewAnimator& animator = shared();
    // A counter rather than a flag, so that nested calls work. Changes made inside also stop a
    // running animation of the same property, because propertyChanged takes its uncaptured path.
    ++animator.suspended_;
    if (changes) changes();
    --animator.suspended_;
}

bool ViewAnimator::isCapturing() const { return !instant_ && suspended_ == 0 && !capturing_.empty(); }

void ViewAnimator::propertyChanged(View& view, AnimatableProperty property, const AnimationValues& from,
                                   const AnimationValues& to) {
    if (!isCapturing()) {
        // A direct change wins over a running animation, whose presented value would otherwise
        // keep hiding the new model value.
        if (!animations_.empty()) cancel(view, property);
        return;
    }
    const Capture& capture = captureOptions_.back();
    auto animation = std::make_shared<Animation>();
    animation->view = view.weak_from_this();
    animation->viewAddress = &view;
    animation->property = property;
    animation->from = from;
    animation->to = to;
    // A delay just moves the start; until then update leaves the view showing the starting value.
    animation->start = Clock::current().now() + capture.options.delay;
    animation->duration = capture.duration;
    AnimationCurve curve = capture.options.curve;
    animation->easing = [curve](float t) { return ease(curve, t); };
    animation->group = capturing_.back();
    if (animation->view.expired()) {
        return;  // a view under construction: nothing is drawn yet, so nothing to move
    }
    add(animation);
    // The model already holds the target, so the old value must be presented until the first tick
    // or the view would jump. This has to follow add(), which clears the presented value when it
    // replaces an earlier animation.
    view.setPresented(property, from.values.data());
}

bool ViewAnimator::captureSteps(View& view, AnimatableProperty property, const AnimationValues& from,
                                const AnimationValues& to, std::function<void(const AnimationValues&)> step) {
    // False tells the caller that nothing was recorded and that step will not be called.
    if (!isCapturing() || view.weak_from_this().expired()) return false;
    const Capture& capture = captureOptions_.back();
    auto animation = std::make_shared<Animation>();
    animation->view = view.weak_from_this();
    animation->viewAddress = &view;
    animation->property = property;
    animation->from = from;
    animation->to = to;
    animation->start = Clock::current().now() + capture.options.delay;
    animation->duration = capture.duration;
    AnimationCurve curve = capture.options.curve;
    animation->easing = [curve](float t) { return ease(curve, t); };
    animation->step = std::move(step);
    animation->group = capturing_.back();
    add(animation);
    return true;
}

// Starts an animation independent of any block, with its own easing and completion.
void ViewAnimator::animateSteps(View& view, AnimatableProperty property, const AnimationValues& from,
                                const AnimationValues& to, double duration, std::function<float(float)> easing,
                                std::function<void(const AnimationValues&)> step,
                                std::function<void(bool)> completion) {
    if (instant_ || duration <= 0 || view.weak_from_this().expired()) {
        // Cancelling first keeps an older animation from overwriting the final value set by the
        // step.
        cancel(view, property);
        if (step) step(to);
        if (completion) completion(true);
        return;
    }
    auto group = std::make_shared<Group>();
    group->completion = std::move(completion);
    // There is no block to end, so the group is closed from the start; otherwise its completion
    // would never become due.
    group->closed = true;
    auto animation = std::make_shared<Animation>();
    animation->view = view.weak_from_this();
    animation->viewAddress = &view;
    animation->property = property;
    animation->from = from;
    animation->to = to;
    animation->start = Clock::current().now();
    animation->duration = duration;
    animation->easing = easing ? std::move(easing) : [](float t) { return ease(AnimationCurve::EaseInOut, t); };
    animation->step = std::move(step);
    animation->group = group;
    add(animation);
}

void ViewAnimator::add(std::shared_ptr<Animation> animation) {
    // A new animation of a property replaces the running one.
    for (const auto& running : std::vector(animations_)) {
        if (running->viewAddress == animation->viewAddress && running->property == animation->property)
            removeAnimation(running, false);
    }
    ++animation->group->remaining;
    animations_.push_back(std::move(animation));
    ensureDriving();
}

// Callers pass a pointer from a copy of the list, because erasing would otherwise invalidate the
// reference. An animation no longer listed is ignored, so the group count drops once per
// animation.
void ViewAnimator::removeAnimation(const std::shared_ptr<Animation>& animation, bool finished) {
    auto found = std::find(animations_.begin(), animations_.end(), animation);
    if (found == animations_.end()) return;
    animations_.erase(found);
    animation->done = true;
    // Animations with a step callback set no presented value, so there is nothing to clear.
    if (!animation->step)
        if (auto view = animation->view.lock()) view->clearPresented(animation->property);
    auto& group = animation->group;
    if (!finished) group->finished = false;
    if (--group->remaining == 0 && group->closed) finishGroup(group);
}

void ViewAnimator::finishGroup(const std::shared_ptr<Group>& group) {
    // Queued rather than called here, so that a completion does not run in the middle of a setter
    // or a cancel.
    dueGroups_.push_back(group);
    ensureDriving();
}

// The view falls back to its model value at once, and the group will report false.
void ViewAnimator::cancel(const View& view, AnimatableProperty property) {
    for (const auto& running : std::vector(animations_)) {
        if (running->viewAddress == &view && running->property == property) removeAnimation(running, false);
    }
}

// Groups awaiting their completion count too, so the link keeps running until they are served.
bool ViewAnimator::isAnimating() const { return !animations_.empty() || !dueGroups_.empty(); }

bool ViewAnimator::isAnimating(const View& view, AnimatableProperty property) const {
    return std::any_of(animations_.begin(), animations_.end(), [&](const auto& animation) {
        return animation->viewAddress == &view && animation->property == property;
    });
}

AnimationValues ViewAnimator::interpolate(const AnimationValues& from, const AnimationValues& to, float progress) {
    AnimationValues result = to;
    for (int i = 0; i < to.count; ++i) {
        auto at = std::size_t(i);
        // Progress is not limited here, so a custom easing may overshoot: from 0 to 10 at 1.2
        // gives 12.
        result.values[at] = from.values[at] + (to.values[at] - from.values[at]) * progress;
    }
    return result;
}

void ViewAnimator::apply(Animation& animation, const AnimationValues& value) {
    if (animation.step) {
        animation.step(value);
    } else if (auto view = animation.view.lock()) {
        view->setPresented(animation.property, value.values.data());
    }
}

void ViewAnimator::update() {
    double now = Clock::current().now();
    // Works on a copy, since step callbacks and removals change the list during the loop.
    for (const auto& animation : std::vector(animations_)) {
        if (animation->done) continue;  // removed by a callback during this pass
        if (animation->view.expired()) {
            removeAnimation(animation, false);
            continue;
        }
        if (now < animation->start) continue;
        // Start 10, duration 0.5 and time 10.1 give 0.2, so a linear fade from 1 to 0 shows 0.8. A
        // zero duration counts as complete and avoids the division.
        float t = animation->duration > 0 ? float((now - animation->start) / animation->duration) : 1.0f;
        bool ended = t >= 1;
        AnimationValues value = interpolate(animation->from, animation->to, animation->easing(std::min(t, 1.0f)));
        // Lands exactly on the target, whatever rounding or a custom easing made of the last step.
        if (ended) value = animation->to;
        apply(*animation, value);
        // The step callback may have cancelled or replaced this very animation.
        if (ended && !animation->done) removeAnimation(animation, true);
    }
    // Completions last, so that animations they start begin from the state this pass left.
    auto due = std::move(dueGroups_);
    // Groups that become due during the completions below go into this emptied list and are served
    // by the next pass.
    dueGroups_.clear();
    for (const auto& group : due)
        if (group->completion) group->completion(group->finished);
    // Decided after the completions, so animations they started keep the link running.
    if (link_) link_->setPaused(!isAnimating());
}

void ViewAnimator::ensureDriving() {
    // A run loop that dropped its links (shutdown, tests) gets a new one.
    if (!link_ || !link_->isValid()) link_ = std::make_unique<DisplayLink>([this] { update(); });
    link_->setPaused(false);
}

// Drops everything without calling the queued or pending completions. Views return to their model
// values, while step animations stay where their last step left them.
void ViewAnimator::discardAll() {
    for (const auto& animation : animations_) {
        // Makes an update pass that is under way skip these animations.
        animation->done = true;
        if (!animation->step)
            if (auto view = animation->view.lock()) view->clearPresented(animation->property);
    }
    animations_.clear();
    dueGroups_.clear();
    if (link_) link_->setPaused(true);
}

} // namespace platform
