/*
 * Keeps a stack of view controllers and shows the view of the last one with a bar above or over
 * it. Push, pop and replace edit stack_ first; once the view is loaded, a new top goes through
 * show(), whose finish step takes the old view out, detaches the dropped controllers and rebuilds
 * the bar. Before that only stack_ and the parent links change, and viewDidLoad later puts the top
 * view in. transitioning_ is set while a slide runs, and pushes and pops are refused in that time.
 */
#include "platform/ui/NavigationController.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimator.h"

namespace platform {

std::shared_ptr<NavigationController> NavigationController::withRoot(std::shared_ptr<ViewController> root) {
    auto navigation = std::make_shared<NavigationController>();
    if (root) navigation->setViewControllers({std::move(root)});
    return navigation;
}

std::shared_ptr<ViewController> NavigationController::topViewController() const {
    return stack_.empty() ? nullptr : stack_.back();
}

void NavigationController::setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers) {
    std::erase(controllers, nullptr);
    auto outgoing = topViewController();
    std::vector<std::shared_ptr<ViewController>> removed;
    // Only controllers missing from the new list are detached: going from A, B, C to A, D removes
    // B and C and leaves A as it is.
    for (const auto& old : stack_)
        if (std::find(controllers.begin(), controllers.end(), old) == controllers.end()) removed.push_back(old);
    stack_ = std::move(controllers);
    for (const auto& controller : stack_) addChildViewController(controller);
    auto incoming = topViewController();
    // With the same controller on top there are no views to exchange, so the dropped ones are
    // detached right here; otherwise show() does it after the old view has gone.
    if (isViewLoaded() && incoming != outgoing) show(incoming, outgoing, true, false, std::move(removed));
    else
        for (const auto& old : removed) old->removeFromParentViewController();
    // Needed even when the top stays the same, because the back button depends on the depth: going
    // from A, B to just B must hide it.
    if (isViewLoaded()) updateBar();
}

void NavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated) {
    // A controller can be in the stack only once, and a push during a slide is dropped, not kept
    // for later.
    if (!controller || transitioning_ || std::find(stack_.begin(), stack_.end(), controller) != stack_.end()) return;
    auto outgoing = topViewController();
    addChildViewController(controller);
    stack_.push_back(controller);
    if (isViewLoaded()) show(controller, outgoing, true, animated, {});
}

std::shared_ptr<ViewController> NavigationController::popViewController(bool animated) {
    if (stack_.size() <= 1 || transitioning_) return nullptr;
    auto outgoing = stack_.back();
    stack_.pop_back();
    if (isViewLoaded()) show(stack_.back(), outgoing, false, animated, {outgoing});
    else outgoing->removeFromParentViewController();
    // Returned at once; when animated, the controller is still a child and its view still on the
    // screen until the slide ends.
    return outgoing;
}

void NavigationController::popToRootViewController(bool animated) {
    if (stack_.size() <= 1 || transitioning_) return;
    auto outgoing = stack_.back();
    // Everything above the root is detached, but only the top has a view to slide out: with A, B,
    // C the slide goes from C straight to A, and B and C are removed.
    std::vector<std::shared_ptr<ViewController>> removed(stack_.begin() + 1, stack_.end());
    stack_.resize(1);
    if (isViewLoaded()) show(stack_.front(), outgoing, false, animated, std::move(removed));
    else
        for (const auto& old : removed) old->removeFromParentViewController();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated) {
    // Stored before the early return, so that loadView makes the bar in this state.
    barHidden_ = hidden;
    if (!isViewLoaded()) return;
    // Each call takes a new number, and a fade's end step acts only if its own number is still the
    // latest. Hiding and then showing within one fade therefore does not end with a hidden bar.
    const unsigned generation = ++barFadeGeneration_;
    if (!animated) {
        // An earlier fade may have left the bar partly or wholly transparent, and showing it would
        // then not be enough.
        ViewAnimator::performWithoutAnimation([&] { bar_->setAlpha(1); });
        bar_->setHidden(hidden);
    } else {
        // Shown at once and faded in, or faded out and hidden at the end unless shown again meanwhile.
        if (!hidden && bar_->isHidden()) {
            ViewAnimator::performWithoutAnimation([&] { bar_->setAlpha(0); });
            bar_->setHidden(false);
        }
        auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
        ViewAnimator::animate(transitionDuration, [&] { bar_->setAlpha(hidden ? 0.0f : 1.0f); },
                              [self, hidden, generation](bool) {
                                  if (generation != self->barFadeGeneration_ || !hidden) return;
                                  self->bar_->setHidden(true);
                                  // The hidden bar gets its full alpha back, so that clearing the
                                  // hidden flag alone makes it visible again.
                                  ViewAnimator::performWithoutAnimation([&] { self->bar_->setAlpha(1); });
                              });
    }
    placeContent();
}

void NavigationController::setContentUnderBar(bool under) {
    contentUnderBar_ = under;
    if (isViewLoaded()) placeContent();
}

void NavigationController::placeContent() {
    // During a slide the frames are being animated, so they are left alone.
    if (auto top = topViewController(); top && top->isViewLoaded() && !transitioning_) top->view()->setFrame(contentFrame());
}

View& NavigationController::navigationBar() {
    // Loads the view on first use; bar_ is null until then.
    view();
    return *bar_;
}

Rect NavigationController::contentFrame() {
    Rect area = view()->bounds();
    if (barHidden_ || contentUnderBar_) return area;
    // A container 320 by 480 at the origin gives content that starts 44 down and is 436 high. One
    // lower than the bar gives height 0.
    return Rect::make(area.minX(), area.minY() + barHeight, area.width(), std::max(0.0f, area.height() - barHeight));
}

void NavigationController::loadView() {
    Rect area = Screen::main().bounds();
    auto container = std::make_shared<View>(area);
    container->setAutoresizingMask(Autoresizing::FlexibleSize);
    container->setBackgroundColor(Color::white());

    bar_ = std::make_shared<View>(Rect::make(0, 0, area.width(), barHeight));
    bar_->setAutoresizingMask(Autoresizing::FlexibleWidth | Autoresizing::FlexibleBottomMargin);
    bar_->setBackgroundColor(Color::grey(0.97f));
    bar_->setHidden(barHidden_);
    titleLabel_ = std::make_shared<Label>(Rect::make(80, 0, area.width() - 160, barHeight));
    titleLabel_->setAutoresizingMask(Autoresizing::FlexibleWidth);
    titleLabel_->setTextAlignment(TextAlignment::Center);
    bar_->addSubview(titleLabel_);
    backButton_ = std::make_shared<Button>(ButtonType::System, Rect::make(8, 0, 72, barHeight));
    backButton_->setTitle("Back");
    backButton_->setTitleFont("", 17);
    std::weak_ptr<ViewController> weak = weak_from_this();
    // The button is owned by this controller, so its action holds the controller weakly to avoid a
    // cycle.
    backButton_->addAction([weak](Control&) {
        if (auto self = std::static_pointer_cast<NavigationController>(weak.lock())) self->popViewController(true);
    }, ControlEvent::TouchUpInside);
    bar_->addSubview(backButton_);
    container->addSubview(bar_);
    setView(container);
}

void NavigationController::viewDidLoad() {
    if (auto top = topViewController()) {
        const auto& content = top->view();
        content->setFrame(contentFrame());
        content->setAutoresizingMask(Autoresizing::FlexibleSize);
        // Placed under the bar, which must stay visible and clickable when the content fills the
        // whole container.
        view()->insertSubviewBelow(content, *bar_);
    }
    updateBar();
}

void NavigationController::show(const std::shared_ptr<ViewController>& incoming,
                                const std::shared_ptr<ViewController>& outgoing, bool forward, bool animated,
                                std::vector<std::shared_ptr<ViewController>> removed) {
    // Read once and kept for finish, so that the begin and end appearance calls stay paired even
    // if the visibility changes during the slide.
    bool onScreen = isVisible();
    Rect frame = contentFrame();
    const auto& incomingView = incoming->view();
    incomingView->setFrame(frame);
    incomingView->setAutoresizingMask(Autoresizing::FlexibleSize);
    if (onScreen) {
        if (outgoing) outgoing->beginAppearanceTransition(false, animated);
        incoming->beginAppearanceTransition(true, animated);
    }
    view()->insertSubviewBelow(incomingView, *bar_);

    auto self = std::static_pointer_cast<NavigationController>(shared_from_this());
    // Runs at once or when the slide ends. It holds this controller, both screens and the removed
    // ones, so none of them can be destroyed in between.
    auto finish = [self, incoming, outgoing, onScreen, frame, removed = std::move(removed)](bool) {
        if (outgoing && outgoing != incoming && outgoing->isViewLoaded()) {
            outgoing->view()->removeFromSuperview();
            // The slide leaves the old view off to one side; this puts it back to the normal
            // content frame without a visible move.
            ViewAnimator::performWithoutAnimation([&] { outgoing->view()->setFrame(frame); });
        }
        if (onScreen) {
            if (outgoing) outgoing->endAppearanceTransition();
            incoming->endAppearanceTransition();
        }
        // Detached last, when the views are exchanged and the appearance calls are complete.
        for (const auto& old : removed) old->removeFromParentViewController();
        self->transitioning_ = false;
        self->updateBar();
    };
    // Without an old screen there is nothing to slide away, so the change is immediate even when
    // animation was asked for.
    if (!animated || !outgoing) {
        finish(true);
        return;
    }
    // The new screen slides in from the side it comes from while the old one leaves on the other.
    transitioning_ = true;
    // At a width of 320 a push starts the new view at 320 and sends the old one to -320; a pop
    // starts the new one at -320 and sends the old one to 320.
    float shift = forward ? frame.width() : -frame.width();
    ViewAnimator::performWithoutAnimation([&] { incomingView->setFrame(frame.offsetBy(shift, 0)); });
    ViewAnimator::animate(transitionDuration, [&] {
        incomingView->setFrame(frame);
        if (outgoing->isViewLoaded()) outgoing->view()->setFrame(frame.offsetBy(-shift, 0));
    }, std::move(finish));
}

void NavigationController::updateBar() {
    if (!bar_) return;
    auto top = topViewController();
    // Stands in for the item when the stack is empty; being a named object, it outlives the
    // reference taken below.
    const NavigationItem none;
    const NavigationItem& item = top ? top->navigationItem() : none;
    titleLabel_->setText(!item.title.empty() ? item.title : top ? top->title() : std::string());
    // The side buttons are made anew on each update, so a pointer taken earlier from
    // leftBarButton() or rightBarButton() may no longer be the one shown.
    for (auto* button : {&leftButton_, &rightButton_})
        if (*button) {
            (*button)->removeFromSuperview();
            button->reset();
        }
    if (item.leftBarButtonItem) leftButton_ = item.leftBarButtonItem->makeButton();
    if (item.rightBarButtonItem) rightButton_ = item.rightBarButtonItem->makeButton();
    for (const auto& button : {leftButton_, rightButton_})
        if (button) bar_->addSubview(button);
    // Decided after the left button is made and before layoutBar, which reads the hidden flag to
    // find where the title may start.
    backButton_->setHidden(stack_.size() <= 1 || item.hidesBackButton || leftButton_);
    layoutBar();
}

// The side buttons at the bar's ends, sized to their contents; the title centred between them.
void NavigationController::layoutBar() {
    const Rect box = bar_->bounds();
    constexpr float edge = 8;
    auto widthOf = [&](const std::shared_ptr<Button>& button) {
        // The content plus 16, but at least 44 and at most a third of the bar: in a bar 320 wide,
        // content of 20 gives 44, 60 gives 76 and 150 gives about 107.
        return std::clamp(button->sizeThatFits(box.size).width + 16, float(barHeight), box.width() / 3);
    };
    float left = edge, right = box.maxX() - edge;
    if (leftButton_) {
        const float width = widthOf(leftButton_);
        leftButton_->setFrame(Rect::make(left, 0, width, barHeight));
        left += width;
    } else if (!backButton_->isHidden()) {
        left = backButton_->frame().maxX();
    }
    if (rightButton_) {
        const float width = widthOf(rightButton_);
        rightButton_->setFrame(Rect::make(right - width, 0, width, barHeight));
        rightButton_->setAutoresizingMask(Autoresizing::FlexibleLeftMargin);
        right -= width;
    }
    // Centred in the bar, as wide as both sides leave alike.
    const float half = std::max(0.0f, std::min(box.midX() - left, right - box.midX()));
    // In a bar 320 wide with a back button ending at 80 and no right button, the left leaves 160 -
    // 80 = 80 and the right 312 - 160 = 152. The smaller one counts, so the title runs from 80 to
    // 240. If a side reaches the middle the width is 0.
    titleLabel_->setFrame(Rect::make(box.midX() - half, 0, half * 2, barHeight));
}

void NavigationController::navigationItemChanged(const ViewController& controller) {
    // A change in a covered controller needs no work now: updateBar reads its item when it comes
    // to the top.
    if (topViewController().get() == &controller) updateBar();
}

std::shared_ptr<Button> NavigationController::backButton() const {
    // Also nullptr before the view has loaded, since the button is made in loadView.
    return backButton_ && !backButton_->isHidden() ? backButton_ : nullptr;
}
std::shared_ptr<Button> NavigationController::leftBarButton() const { return leftButton_; }
std::shared_ptr<Button> NavigationController::rightBarButton() const { return rightButton_; }

bool NavigationController::goBack() {
    // Also refuses while a slide runs, when popViewController would do nothing and true would be
    // wrong.
    if (!backButton() || transitioning_) return false;
    popViewController(true);
    return true;
}

bool NavigationController::keyPressed(const KeyPress& press) {
    auto top = topViewController();
    // No key is used for navigation here; with an empty stack the key is reported as not handled.
    return top && top->keyPressed(press);
}

} // namespace platform
