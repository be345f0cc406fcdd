/*
 * Routes touches, gestures and keys into a view tree and turns the tree into snapshots for
 * drawing. A touch is hit-tested once, when it begins, and kept in a table with its view and
 * gesture recognisers until it ends or is cancelled. Each touch event passes through recognisers
 * first, then conflict resolution, then the views, and the table is cleaned last. Once the window
 * is visible, a display link drives the commits.
 */
#include "platform/ui/UIWindow.h"

#include <algorithm>
#include <set>

#include "platform/runloop/DisplayLink.h"
#include "platform/runloop/KeyInput.h"
#include "platform/runloop/TouchInput.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/UIRenderer.h"
#include "platform/ui/UISnapshot.h"
#include "platform/ui/ViewAnimator.h"
#include "platform/ui/ViewController.h"

namespace platform {

namespace {

// Held weakly, so being key does not keep a window alive; once it is destroyed, keyWindow() gives
// nullptr.
std::weak_ptr<UIWindow>& keyWindowSlot() {
    static std::weak_ptr<UIWindow> window;
    return window;
}

// Only the step out of Possible counts. A recogniser going from Began to Ended has won already and
// must not claim its touches a second time.
bool hasRecognised(GestureState before, GestureState now) {
    return before == GestureState::Possible && (now == GestureState::Began || now == GestureState::Ended);
}

} // namespace

UIWindow::UIWindow(Rect frame) : View(frame) {}

// Defined here because destroying commitLink_ needs the complete DisplayLink type, which the
// header only declares.
UIWindow::~UIWindow() = default;

std::shared_ptr<UIWindow> UIWindow::keyWindow() { return keyWindowSlot().lock(); }

void UIWindow::setRootViewController(std::shared_ptr<ViewController> controller) {
    if (controller == rootViewController_) return;
    auto previous = rootViewController_;
    // A controller whose view was never loaded is skipped, since asking for the view could load it
    // just to remove it. Appearance calls are made only in a visible window; otherwise
    // makeKeyAndVisible makes them later.
    if (previous && previous->isViewLoaded()) {
        if (visible_) previous->beginAppearanceTransition(false, false);
        previous->view()->removeFromSuperview();
        if (visible_) previous->endAppearanceTransition();
    }
    rootViewController_ = std::move(controller);
    if (!rootViewController_) return;
    const auto& view = rootViewController_->view();
    view->setFrame(bounds());
    view->setAutoresizingMask(Autoresizing::FlexibleSize);
    if (visible_) rootViewController_->beginAppearanceTransition(true, false);
    // Index 0 puts the root's view behind whatever the window already holds, such as the views of
    // presented controllers.
    insertSubview(view, 0);
    if (visible_) rootViewController_->endAppearanceTransition();
}

void UIWindow::makeKeyAndVisible() {
    // Needs the window to be owned by a shared_ptr. A repeated call only makes the window key
    // again, without a second appearance or display link.
    keyWindowSlot() = std::static_pointer_cast<UIWindow>(shared_from_this());
    if (visible_) return;
    visible_ = true;
    if (rootViewController_) {
        rootViewController_->beginAppearanceTransition(true, false);
        rootViewController_->endAppearanceTransition();
    }
    // The window owns the link, so a strong pointer in the callback would form a cycle and the
    // window would never be freed.
    std::weak_ptr<UIWindow> weak = std::static_pointer_cast<UIWindow>(shared_from_this());
    commitLink_ = std::make_unique<DisplayLink>([weak] {
        if (auto window = weak.lock()) window->commit();
    });
}

// Touches ----------------------------------------------------------------------------------------

std::vector<std::shared_ptr<GestureRecognizer>> UIWindow::recognizersFor(const std::shared_ptr<View>& view) const {
    std::vector<std::shared_ptr<GestureRecognizer>> result;
    // Walking up from the hit view lists the innermost view's recognisers first, and they are
    // later handled in that order.
    for (auto v = view; v; v = v->superview())
        for (const auto& recognizer : v->gestureRecognizers())
            if (recognizer->isEnabled()) result.push_back(recognizer);
    return result;
}

void UIWindow::beginTouches(const std::vector<Touch>& touches) {
    // Hit testing reads view frames, so pending layout has to be done first.
    layoutIfNeeded();
    for (const Touch& touch : touches) {
        TrackedTouch tracked;
        tracked.touch = touch;
        tracked.view = hitTest(convertPointFromView(touch.location, nullptr));
        tracked.recognizers = recognizersFor(tracked.view);
        touches_[touch.identity] = std::move(tracked);
    }
}

UIEvent UIWindow::currentEvent() const {
    UIEvent event;
    for (const auto& [identity, tracked] : touches_) event.allTouches.push_back(tracked.touch);
    return event;
}

void UIWindow::sendTouchEvent(const TouchEvent& event) {
    // A handler called below may drop the last outside reference to the window.
    auto keepAlive = shared_from_this();
    if (event.phase == TouchPhase::Began) beginTouches(event.touches);
    TouchEvent known{event.phase, {}};
    for (const Touch& touch : event.touches) {
        auto tracked = touches_.find(touch.identity);
        if (tracked == touches_.end()) continue;  // began before this window saw it
        tracked->second.touch = touch;
        known.touches.push_back(touch);
    }
    if (known.touches.empty()) return;
    // Built after the table is updated, so it holds current positions and also touches this event
    // does not mention. Ending touches are still included, because they are forgotten last.
    UIEvent all = currentEvent();
    deliverToRecognizers(known, all);
    // Must come before the views are served: a touch claimed in this event then reaches its view
    // as cancelled and not also as moved or ended.
    resolveRecognizers(all);
    deliverToViews(known, all);
    forgetEndedTouches(known);
}

void UIWindow::deliverToRecognizers(const TouchEvent& event, const UIEvent& all) {
    // The map is sorted by address, so this list keeps the order in which recognisers were first
    // met. A recogniser shared by two touches is called once, with both.
    std::vector<std::shared_ptr<GestureRecognizer>> order;
    std::map<GestureRecognizer*, std::vector<Touch>> touchesOf;
    for (const Touch& touch : event.touches) {
        for (const auto& recognizer : touches_[touch.identity].recognizers) {
            auto& list = touchesOf[recognizer.get()];
            if (list.empty()) order.push_back(recognizer);
            list.push_back(touch);
        }
    }
    statesBefore_.clear();
    for (const auto& recognizer : order) {
        // Recorded just before handling, so that resolveRecognizers can tell who recognised during
        // this very event. Recognisers not handled in it have no entry and are passed over there.
        statesBefore_[recognizer.get()] = recognizer->state();
        recognizer->handle(event.phase, touchesOf[recognizer.get()], all);
    }
}

void UIWindow::resolveRecognizers(const UIEvent& all) {
    std::map<std::shared_ptr<View>, std::vector<Touch>> cancelled;
    for (auto& [identity, tracked] : touches_) {
        for (const auto& recognizer : tracked.recognizers) {
            auto before = statesBefore_.find(recognizer.get());
            if (before == statesBefore_.end() || !hasRecognised(before->second, recognizer->state())) continue;
            // The winner takes its touches: every other recogniser on them gives up.
            for (auto& [otherIdentity, other] : touches_) {
                // A win spreads to every tracked touch the winner listens to, even one missing
                // from this event. If two fingers are down and one moves, both can be claimed.
                bool shared = std::find(other.recognizers.begin(), other.recognizers.end(), recognizer) !=
                              other.recognizers.end();
                if (!shared) continue;
                // Recognisers already in Began or Ended are spared, so two that recognise in the
                // same event both stand.
                for (const auto& loser : other.recognizers)
                    if (loser != recognizer && loser->state() != GestureState::Began && loser->state() != GestureState::Ended)
                        loser->preempt();
                // A winner on two touches comes through here once for each, and the flag keeps a
                // view from being told twice that the same touch was cancelled.
                if (recognizer->cancelsTouchesInView() && !other.claimed) {
                    other.claimed = true;
                    if (other.view) cancelled[other.view].push_back(other.touch);
                }
            }
        }
    }
    // Recognisers that failed or were pre-empted let go of the touches now.
    std::set<GestureRecognizer*> released;
    for (auto& [identity, tracked] : touches_) {
        auto& list = tracked.recognizers;
        for (auto it = list.begin(); it != list.end();) {
            GestureState state = (*it)->state();
            if (state == GestureState::Failed || state == GestureState::Cancelled) {
                if (released.insert(it->get()).second) (*it)->reset();
                it = list.erase(it);
            } else {
                ++it;
            }
        }
    }
    // Sent after all claims are settled, so a view that loses several touches gets them in one
    // call.
    for (auto& [view, touches] : cancelled) {
        for (Touch& touch : touches) touch.phase = TouchPhase::Cancelled;
        view->touchesCancelled(touches, all);
    }
}

void UIWindow::deliverToViews(const TouchEvent& event, const UIEvent& all) {
    std::vector<std::shared_ptr<View>> order;
    std::map<View*, std::vector<Touch>> touchesOf;
    for (const Touch& touch : event.touches) {
        auto tracked = touches_.find(touch.identity);
        // Skips touches a recogniser has claimed and touches that hit no view. The rest are
        // grouped, so two fingers on one view arrive together.
        if (tracked == touches_.end() || tracked->second.claimed || !tracked->second.view) continue;
        auto& list = touchesOf[tracked->second.view.get()];
        if (list.empty()) order.push_back(tracked->second.view);
        list.push_back(touch);
    }
    for (const auto& view : order) {
        const auto& touches = touchesOf[view.get()];
        switch (event.phase) {
        case TouchPhase::Began: view->touchesBegan(touches, all); break;
        case TouchPhase::Moved: view->touchesMoved(touches, all); break;
        case TouchPhase::Ended: view->touchesEnded(touches, all); break;
        case TouchPhase::Cancelled: view->touchesCancelled(touches, all); break;
        }
    }
}

void UIWindow::forgetEndedTouches(const TouchEvent& event) {
    if (event.phase != TouchPhase::Ended && event.phase != TouchPhase::Cancelled) return;
    // Gathered before the entries are erased, since whether to reset depends on the touches that
    // remain. With two fingers on one recogniser, lifting the first leaves its state alone and
    // lifting the second resets it.
    std::set<std::shared_ptr<GestureRecognizer>> involved;
    for (const Touch& touch : event.touches) {
        auto tracked = touches_.find(touch.identity);
        if (tracked == touches_.end()) continue;
        for (const auto& recognizer : tracked->second.recognizers) involved.insert(recognizer);
        touches_.erase(tracked);
    }
    for (const auto& recognizer : involved) {
        bool stillHeld = std::any_of(touches_.begin(), touches_.end(), [&](const auto& entry) {
            const auto& list = entry.second.recognizers;
            return std::find(list.begin(), list.end(), recognizer) != list.end();
        });
        if (!stillHeld) recognizer->reset();
    }
}

void UIWindow::sendGestureEvent(const GestureEvent& gesture) {
    layoutIfNeeded();
    // The gesture climbs from the hit view towards the window until a view reports it handled.
    for (auto view = hitTest(convertPointFromView(gesture.location, nullptr)); view; view = view->superview())
        if (view->handleGesture(gesture)) return;
}

// Follows the chain of presentations: if the root presents A and A presents B, the answer is B, or
// A while B is being dismissed. A controller that names itself as presented ends the walk instead
// of looping forever.
std::shared_ptr<ViewController> UIWindow::topmostViewController() const {
    auto top = rootViewController_;
    while (top) {
        auto presented = top->presentedViewController();
        // A screen on its way out hears no more keys: they go to the one it uncovers.
        if (!presented || presented == top || presented->isBeingDismissed()) break;
        top = presented;
    }
    return top;
}

bool UIWindow::sendKey(const KeyPress& press) {
    // Handling a key may close the screen and release the window.
    auto keepAlive = shared_from_this();
    layoutIfNeeded();
    // Once a popover in front is found, its answer is final: a key it does not use is not offered
    // to the screen beneath.
    auto top = topmostViewController();
    // A popover shown over the topmost screen takes the key first.
    if (auto popover = PopoverController::topmostIn(*this); popover && (!top || isInFront(*popover->backdrop(), top)))
        return popover->keyPressed(press);
    return top && top->keyPressed(press);
}

bool UIWindow::isInFront(const View& view, const std::shared_ptr<ViewController>& controller) const {
    if (!controller->isViewLoaded()) return true;
    // Finds which direct subview of the window holds the view; later subviews lie in front. Branch
    // 2 is in front of branch 1, two views in the same branch are not in front of each other, and
    // -1 marks a view outside the window, behind everything in it.
    auto indexOfBranch = [this](const View& descendant) -> std::ptrdiff_t {
        const auto& children = subviews();
        for (std::size_t i = 0; i < children.size(); ++i)
            if (descendant.isDescendantOf(*children[i])) return std::ptrdiff_t(i);
        return -1;
    };
    return indexOfBranch(view) > indexOfBranch(*controller->view());
}

void UIWindow::attachInput(TouchInput& input) {
    // Held weakly so the handlers do not prolong the window's life; events arriving after it is
    // gone are dropped.
    std::weak_ptr<UIWindow> weak = std::static_pointer_cast<UIWindow>(shared_from_this());
    input.setTouchHandler([weak](const TouchEvent& event) {
        if (auto window = weak.lock()) window->sendTouchEvent(event);
    });
    input.setGestureHandler([weak](const GestureEvent& gesture) {
        if (auto window = weak.lock()) window->sendGestureEvent(gesture);
    });
}

// Drawing ----------------------------------------------------------------------------------------

std::shared_ptr<const UISnapshot> UIWindow::snapshot() {
    // Animations move first because they may change what layout depends on, and the capture comes
    // last so it sees both results.
    ViewAnimator::shared().update();
    layoutIfNeeded();
    return UISnapshot::capture(*this);
}

void UIWindow::commit() {
    auto next = snapshot();
    // Compared before lastCommitted_ is replaced. The first commit counts as changed, and so does
    // any commit during an animation, even if the commands are equal.
    const bool changed =
        !lastCommitted_ || !lastCommitted_->drawsLike(*next) || ViewAnimator::shared().isAnimating();
    lastCommitted_ = next;
    // The renderer gets every snapshot, changed or not; it shares the object kept in
    // lastCommitted_, which works because snapshots are const.
    if (renderer_) renderer_->submit(std::move(next));
    if (commitObserver_) commitObserver_(changed);
}

} // namespace platform
