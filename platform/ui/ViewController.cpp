/*
 * Carries a screen through its life: the view is made on first use, visibility moves through four
 * appearance states, and controllers are laid over or nested inside one another. Presenting and
 * dismissing act on the outermost container, found by walking up the parents. They open an
 * appearance transition on the controllers concerned, animate the view through ViewAnimator and
 * close the transitions in the animation's completion. Children inside the view follow through
 * forwardAppearance. A presenter owns what it presents and a parent owns its children, while the
 * links back are weak.
 */
#include "platform/ui/ViewController.h"

#include <utility>

#include <algorithm>
#include <cstdio>

#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimator.h"

namespace platform {

ViewController::ViewController() = default;

ViewController::~ViewController() = default;

const std::shared_ptr<View>& ViewController::view() {
    if (!view_) {
        loadView();
        // An override of loadView may leave the view unset; the qualified call skips virtual
        // dispatch and makes the default one, so there is a view before viewDidLoad runs.
        if (!view_) ViewController::loadView();
        viewDidLoad();
    }
    return view_;
}

// A view set before first use makes view() skip both loadView and viewDidLoad.
void ViewController::setView(std::shared_ptr<View> view) { view_ = std::move(view); }

void ViewController::loadView() {
    auto view = std::make_shared<View>(Screen::main().bounds());
    view->setAutoresizingMask(Autoresizing::FlexibleSize);
    view_ = std::move(view);
}

// Appearance -------------------------------------------------------------------------------------

void ViewController::beginAppearanceTransition(bool appearing, bool animated) {
    if (appearing) {
        // Repeated calls in the same direction end here, so the will callbacks do not run twice.
        // The opposite direction is accepted midway: Appearing turns into Disappearing, and
        // viewDidAppear is then skipped for the interrupted transition.
        if (appearance_ == Appearance::Appeared || appearance_ == Appearance::Appearing) return;
        appearance_ = Appearance::Appearing;
        appearingAnimated_ = animated;
        // Loads the view first, so that viewDidLoad precedes viewWillAppear and forwardAppearance
        // has a view to test children against.
        view();
        viewWillAppear(animated);
    } else {
        if (appearance_ == Appearance::Disappeared || appearance_ == Appearance::Disappearing) return;
        appearance_ = Appearance::Disappearing;
        appearingAnimated_ = animated;
        viewWillDisappear(animated);
    }
    forwardAppearance(true, appearing, animated);
}

// Closes whichever transition is open, with the animated flag kept from its beginning; with none
// open it does nothing. The state changes before the callback, so isVisible() is already true
// inside viewDidAppear.
void ViewController::endAppearanceTransition() {
    if (appearance_ == Appearance::Appearing) {
        appearance_ = Appearance::Appeared;
        viewDidAppear(appearingAnimated_);
        forwardAppearance(false, true, appearingAnimated_);
    } else if (appearance_ == Appearance::Disappearing) {
        appearance_ = Appearance::Disappeared;
        viewDidDisappear(appearingAnimated_);
        forwardAppearance(false, false, appearingAnimated_);
    }
}

void ViewController::forwardAppearance(bool begin, bool appearing, bool animated) {
    if (!view_) return;
    // The callbacks may add or remove children, so the loop runs over a copy, which also keeps
    // each child alive until its turn is over.
    auto children = children_;
    for (const auto& child : children) {
        // The load check must come first because view_ is dereferenced next. Using view_ rather
        // than view() keeps a child that was never shown from loading its view here.
        if (!child->isViewLoaded() || !child->view_->isDescendantOf(*view_)) continue;
        if (begin) child->beginAppearanceTransition(appearing, animated);
        else child->endAppearanceTransition();
    }
}

// Presentation -----------------------------------------------------------------------------------

ViewController* ViewController::presentationContext() {
    // The walk holds each parent only for one step, so the returned pointer relies on the
    // container being owned elsewhere.
    ViewController* context = this;
    while (auto parent = context->parent_.lock()) context = parent.get();
    return context;
}

std::shared_ptr<ViewController> ViewController::presentedViewController() const {
    const ViewController* context = this;
    while (auto parent = context->parent_.lock()) context = parent.get();
    return context->presented_;
}

std::shared_ptr<ViewController> ViewController::presentingViewController() const {
    const ViewController* context = this;
    while (auto parent = context->parent_.lock()) context = parent.get();
    return context->presenting_.lock();
}

void ViewController::presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                                           std::function<void()> completion) {
    ViewController* context = presentationContext();
    // Neither this return nor the refusals below run the completion.
    if (!controller || controller.get() == context) return;
    if (context->presented_) {
        std::fprintf(stderr, "ViewController: already presenting a controller; the new one is not shown\n");
        return;
    }
    if (controller->presenting_.lock() || controller->parentViewController()) {
        std::fprintf(stderr, "ViewController: the controller to present is already shown elsewhere\n");
        return;
    }
    auto window = context->view()->window();
    if (!window) {
        std::fprintf(stderr, "ViewController: cannot present from a controller that is not in a window\n");
        return;
    }
    // The shared pointer ends up in the completion below, keeping the presenter alive until the
    // transition is over.
    auto self = context->shared_from_this();
    context->presented_ = controller;
    controller->presenting_ = self;
    // Set before any appearance callback, so that a dismissal asked for from viewWillAppear is put
    // off instead of starting midway.
    controller->beingPresented_ = true;
    bool covers = controller->presentationStyle_ == ModalPresentationStyle::FullScreen;

    const auto& view = controller->view();
    Rect full = window->bounds();
    view->setFrame(full);
    view->setAutoresizingMask(Autoresizing::FlexibleSize);
    if (covers) context->beginAppearanceTransition(false, animated);
    controller->beginAppearanceTransition(true, animated);
    window->addSubview(view);

    // The finished flag is ignored: an animation that was cut short must still close the
    // appearance transitions. The style is captured as covers, so changing it midway cannot
    // unbalance the presenter's pair.
    auto done = [self, controller, covers, animated, completion = std::move(completion)](bool) {
        self->finishPresentation(controller, covers, animated, completion);
    };
    if (!animated) {
        done(true);
        return;
    }
    // Full-screen controllers rise from the bottom edge; the others fade in over the presenter.
    ViewAnimator::performWithoutAnimation([&] {
        if (covers) view->setFrame(full.offsetBy(0, full.height()));
        else view->setAlpha(0);
    });
    ViewAnimator::animate(transitionDuration, [&] {
        if (covers) view->setFrame(full);
        else view->setAlpha(1);
    }, std::move(done));
}

// Clears the flag first, so that callbacks and the completion can dismiss the controller straight
// away, then ends the presenter's transition before the presented one's.
void ViewController::finishPresentation(const std::shared_ptr<ViewController>& presented, bool covers, bool,
                                        const std::function<void()>& completion) {
    presented->beingPresented_ = false;
    if (covers) endAppearanceTransition();
    presented->endAppearanceTransition();
    if (completion) completion();
    // The exchange empties the member before the call, so a put-off dismissal runs once, after the
    // completion.
    if (auto dismissal = std::exchange(presented->dismissOncePresented_, {})) dismissal();
}

void ViewController::dismissViewController(bool animated, std::function<void()> completion) {
    ViewController* context = presentationContext();
    if (context->presented_) {
        context->dismissPresented(animated, std::move(completion));
    } else if (auto presenter = context->presenting_.lock()) {
        presenter->dismissPresented(animated, std::move(completion));
    } else if (completion) {
        completion();  // nothing to dismiss
    }
}

void ViewController::dismissFromPresenter(bool animated, std::function<void()> completion) {
    if (auto presenter = presentationContext()->presenting_.lock())
        presenter->dismissPresented(animated, std::move(completion));
    else if (completion)
        completion();  // nothing to dismiss
}

void ViewController::dismissPresented(bool animated, std::function<void()> completion) {
    auto presented = presented_;
    // A second request during a running dismissal is ignored together with its completion.
    if (!presented || presented->beingDismissed_) return;
    if (presented->beingPresented_) {
        // Asked while it is still coming in (a key pressed as an alert appears): it goes once it is in.
        std::weak_ptr<ViewController> weakSelf = weak_from_this();
        // Held weakly because the presenter owns the controller that stores this function; a
        // strong pointer would close a cycle. A later request replaces an earlier one.
        presented->dismissOncePresented_ = [weakSelf, animated, completion = std::move(completion)]() mutable {
            if (auto self = weakSelf.lock()) self->dismissPresented(animated, std::move(completion));
        };
        return;
    }
    // With A presenting B and B presenting a settled C, dismissing B first takes C off without
    // animation, so only B is seen leaving.
    if (presented->presented_) presented->dismissPresented(false, {});

    presented->beingDismissed_ = true;
    bool covers = presented->presentationStyle_ == ModalPresentationStyle::FullScreen;
    presented->beginAppearanceTransition(false, animated);
    if (covers) beginAppearanceTransition(true, animated);

    auto self = shared_from_this();
    const auto& view = presented->view();
    // Remembered because the slide moves the frame; the completion puts it back once the view is
    // off screen.
    Rect shown = view->frame();
    auto done = [self, presented, covers, shown, completion = std::move(completion)](bool) {
        const auto& view = presented->view();
        view->removeFromSuperview();
        // Without the reset, a view that faded out would keep alpha 0, and a later full-screen
        // presentation, which does not set alpha, would show nothing.
        ViewAnimator::performWithoutAnimation([&] {
            view->setFrame(shown);
            view->setAlpha(1);
        });
        presented->presenting_.reset();
        // Both links go before the did callbacks and the completion, so these can already present
        // another controller. The captured pointer keeps the dismissed one alive until the end.
        self->presented_.reset();
        presented->beingDismissed_ = false;
        presented->endAppearanceTransition();
        if (covers) self->endAppearanceTransition();
        if (completion) completion();
    };
    if (!animated) {
        done(true);
        return;
    }
    ViewAnimator::animate(transitionDuration, [&] {
        if (covers) view->setFrame(shown.offsetBy(0, shown.height()));
        else view->setAlpha(0);
    }, std::move(done));
}

// Containment ------------------------------------------------------------------------------------

void ViewController::addChildViewController(std::shared_ptr<ViewController> child) {
    if (!child || child.get() == this) return;
    if (auto previous = child->parentViewController()) {
        if (previous.get() == this) return;
        // Leaving the old parent first keeps a child in one children_ list at a time. Views are
        // not moved here.
        child->removeFromParentViewController();
    }
    child->parent_ = weak_from_this();
    children_.push_back(std::move(child));
}

void ViewController::removeFromParentViewController() {
    auto parent = parent_.lock();
    if (!parent) return;
    // The parent's list may hold the last owning reference; without this one, the erase could
    // destroy the object before parent_ is reset.
    auto self = shared_from_this();
    auto& siblings = parent->children_;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), self), siblings.end());
    parent_.reset();
}

void ViewController::setTitle(std::string title) {
    title_ = std::move(title);
    if (auto navigation = navigationController()) navigation->navigationItemChanged(*this);
}

void ViewController::setNavigationItem(NavigationItem item) {
    navigationItem_ = std::move(item);
    if (auto navigation = navigationController()) navigation->navigationItemChanged(*this);
}

// Starts at the parent, so a navigation controller does not find itself, and the nearest one wins
// when they are nested.
std::shared_ptr<NavigationController> ViewController::navigationController() const {
    for (auto parent = parent_.lock(); parent; parent = parent->parent_.lock())
        if (auto navigation = std::dynamic_pointer_cast<NavigationController>(parent)) return navigation;
    return nullptr;
}

} // namespace platform
