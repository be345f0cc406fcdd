#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runloop/KeyInput.h"
#include "platform/ui/BarButtonItem.h"

namespace platform {

class NavigationController;
class UIWindow;
class View;

enum class ModalPresentationStyle {
    FullScreen,      // covers the presenter, which disappears (its appearance callbacks run)
    OverFullScreen,  // lies over the presenter, which stays on screen (alerts)
};

// Owns one screen's view. The view is made on first use (loadView, then viewDidLoad); the
// appearance callbacks come in pairs around every change of visibility: will…, then did… once
// the transition (animated or not) is over.
class ViewController : public std::enable_shared_from_this<ViewController> {
public:
    // Slide or fade time of presentations and navigation.
    static constexpr double transitionDuration = 0.3;

    ViewController();
    virtual ~ViewController();
    ViewController(const ViewController&) = delete;
    ViewController& operator=(const ViewController&) = delete;

    const std::shared_ptr<View>& view();
    bool isViewLoaded() const { return view_ != nullptr; }
    void setView(std::shared_ptr<View> view);

    const std::string& title() const { return title_; }
    // The navigation bar shows the new title at once while this controller is on top.
    void setTitle(std::string title);
    // What the navigation bar shows while this controller is on top of a navigation stack.
    const NavigationItem& navigationItem() const { return navigationItem_; }
    void setNavigationItem(NavigationItem item);
    const std::string& restorationIdentifier() const { return restorationIdentifier_; }
    void setRestorationIdentifier(std::string identifier) { restorationIdentifier_ = std::move(identifier); }

    // Presentation over the whole window, from the outermost container of this controller.
    // Refused (with a message) while that container already presents, or before its view is in a
    // window. The completion runs when the new controller has appeared.
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this controller (or its container) presents, or, when it presents nothing,
    // this controller itself from its presenter. Controllers presented above go too.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    // Dismisses this controller (or its container) from its presenter, whatever it presents: a
    // screen closing itself, also while one it presented is still on its way out, which
    // dismissViewController would take for the one meant.
    void dismissFromPresenter(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const;
    std::shared_ptr<ViewController> presentingViewController() const;
    bool isBeingPresented() const { return beingPresented_; }
    bool isBeingDismissed() const { return beingDismissed_; }
    ModalPresentationStyle modalPresentationStyle() const { return presentationStyle_; }
    void setModalPresentationStyle(ModalPresentationStyle style) { presentationStyle_ = style; }

    // Containment: the container places the child's view; appearance reaches children whose views
    // are inside this controller's view.
    void addChildViewController(std::shared_ptr<ViewController> child);
    void removeFromParentViewController();
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return children_; }
    std::shared_ptr<ViewController> parentViewController() const { return parent_.lock(); }
    std::shared_ptr<NavigationController> navigationController() const;

    // For containers that move views themselves.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();
    bool isVisible() const { return appearance_ == Appearance::Appeared; }

    virtual bool shouldAutorotate() const { return true; }
    // A key pressed while this is the topmost presented screen; answers whether it was used.
    virtual bool keyPressed(const KeyPress& /*press*/) { return false; }

protected:
    // Makes the view; the default is an empty view of the screen's size that follows its
    // superview's size.
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool /*animated*/) {}
    virtual void viewDidAppear(bool /*animated*/) {}
    virtual void viewWillDisappear(bool /*animated*/) {}
    virtual void viewDidDisappear(bool /*animated*/) {}

private:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    ViewController* presentationContext();
    void finishPresentation(const std::shared_ptr<ViewController>& presented, bool covers, bool animated,
                            const std::function<void()>& completion);
    void dismissPresented(bool animated, std::function<void()> completion);
    void forwardAppearance(bool begin, bool appearing, bool animated);

    std::shared_ptr<View> view_;
    std::string title_;
    NavigationItem navigationItem_;
    std::string restorationIdentifier_;
    std::shared_ptr<ViewController> presented_;
    std::weak_ptr<ViewController> presenting_;
    ModalPresentationStyle presentationStyle_ = ModalPresentationStyle::FullScreen;
    bool beingPresented_ = false;
    // A dismissal asked for while this controller was still being presented.
    std::function<void()> dismissOncePresented_;
    bool beingDismissed_ = false;
    std::vector<std::shared_ptr<ViewController>> children_;
    std::weak_ptr<ViewController> parent_;
    Appearance appearance_ = Appearance::Disappeared;
    bool appearingAnimated_ = false;
};

} // namespace platform
