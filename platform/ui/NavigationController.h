#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/ViewController.h"

namespace platform {

class Button;
class Label;

// A stack of controllers of which the top one is shown below a bar with its navigation item: the
// title, the left and right buttons and, when there is one to go back to and no left button, a
// "Back" button.
class NavigationController : public ViewController {
public:
    static constexpr float barHeight = 44;

    NavigationController() = default;
    static std::shared_ptr<NavigationController> withRoot(std::shared_ptr<ViewController> root);

    // Replaces the stack without transitions.
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers);
    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return stack_; }
    std::shared_ptr<ViewController> topViewController() const;
    // The new controller slides in from the right (animated); the old one disappears.
    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // Answers the controller taken off, or nullptr when only the root is left.
    std::shared_ptr<ViewController> popViewController(bool animated);
    void popToRootViewController(bool animated);

    bool isNavigationBarHidden() const { return barHidden_; }
    // Keys go to the controller on top.
    bool keyPressed(const KeyPress& press) override;
    // Animated, the bar fades out or in over transitionDuration.
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // The top controller's view fills the whole container, the bar lying over it, so that hiding
    // the bar leaves the content where it is (a picture viewer).
    void setContentUnderBar(bool under);
    View& navigationBar();
    // The buttons the bar shows now (nullptr where there is none or it is hidden).
    std::shared_ptr<Button> backButton() const;
    std::shared_ptr<Button> leftBarButton() const;
    std::shared_ptr<Button> rightBarButton() const;
    // Runs the back button as a click would; false when it is not shown.
    bool goBack();

    // A controller's navigation item changed.
    void navigationItemChanged(const ViewController& controller);

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    Rect contentFrame();
    void show(const std::shared_ptr<ViewController>& incoming, const std::shared_ptr<ViewController>& outgoing,
              bool forward, bool animated, std::vector<std::shared_ptr<ViewController>> removed);
    void updateBar();
    void layoutBar();
    void placeContent();

    std::vector<std::shared_ptr<ViewController>> stack_;
    std::shared_ptr<View> bar_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Button> backButton_;
    std::shared_ptr<Button> leftButton_;
    std::shared_ptr<Button> rightButton_;
    bool barHidden_ = false;
    bool contentUnderBar_ = false;
    unsigned barFadeGeneration_ = 0;
    bool transitioning_ = false;
};

} // namespace platform
