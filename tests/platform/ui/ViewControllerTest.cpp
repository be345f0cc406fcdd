/*
 * Verifies the order in which view controllers load, appear and disappear as they become a
 * window's root, are presented and dismissed, or are pushed and popped. Controllers made by the
 * fixture append their callbacks to one shared log, which the tests compare as a whole sequence. A
 * test usually shows the root, clears the log, performs one transition and then checks the log
 * along with the controller links and the view tree. Animated transitions need runFor to carry the
 * clock past their duration before the closing callbacks can be expected.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "tests/platform/ui/UITestFixture.h"

using platform::ModalPresentationStyle;
using platform::NavigationController;
using platform::ViewController;

namespace {

using Log = std::vector<std::string>;

// Records its name with each callback, so entries from several controllers interleave in one list
// and their relative order can be compared.
class LoggingController : public ViewController {
public:
    LoggingController(std::string name, Log& log) : name_(std::move(name)), log_(log) {}

protected:
    void viewDidLoad() override { log_.push_back(name_ + " didLoad"); }
    void viewWillAppear(bool) override { log_.push_back(name_ + " willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + " didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + " willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + " didDisappear"); }

private:
    std::string name_;
    // Refers to the fixture's list and does not own it, so the log must outlive the controller.
    Log& log_;
};

class ViewControllerTest : public UITestFixture {
protected:
    std::shared_ptr<LoggingController> make(const std::string& name) {
        return std::make_shared<LoggingController>(name, log);
    }
    // Puts the root on screen and then empties the log, so that a test sees only the callbacks of
    // its own transitions and not the root's loading and first appearance.
    void showRoot() {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        log.clear();
    }

    // Must stay declared before root: members are initialised in this order, and root's
    // initialiser calls make(), which binds a reference to the log. Destruction runs the other
    // way, so root lets go of its controller first.
    Log log;
    std::shared_ptr<LoggingController> root = make("root");
};

} // namespace

TEST_F(ViewControllerTest, RootAppearsWhenTheWindowIsShown) {
    window->setRootViewController(root);
    // Setting the root loads its view, but it does not appear until the window is made visible.
    EXPECT_EQ(log, Log{"root didLoad"});
    window->makeKeyAndVisible();
    EXPECT_EQ(log, (Log{"root didLoad", "root willAppear", "root didAppear"}));
    EXPECT_EQ(root->view()->frame(), window->bounds());
    EXPECT_EQ(platform::UIWindow::keyWindow(), window);
}

TEST_F(ViewControllerTest, ModalPresentationAndDismissalRunTheCallbacksInOrder) {
    // Both ways have to give the same log; only the moment differs. Each pass installs a fresh
    // root, because didLoad and the presentation links belong to the controller, and showRoot
    // clears whatever the swap itself logged.
    for (bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animated" : "at once");
        root = make("root");
        showRoot();
        auto modal = make("modal");
        bool presented = false, dismissed = false;
        root->presentViewController(modal, animated, [&] {
            log.push_back("presented");
            presented = true;
        });
        // An animated presentation returns while still under way, so the completion must not have
        // run yet. The extra 0.05 s, three frames, carries the stepped clock safely beyond the
        // end.
        if (animated) {
            EXPECT_FALSE(presented);
            EXPECT_TRUE(modal->isBeingPresented());
            runFor(ViewController::transitionDuration + 0.05);
        }
        ASSERT_TRUE(presented);
        // The two "will" callbacks come before the two "did" ones, the leaving controller first in
        // each pair, and the completion last. The dismissal below follows the same pattern with
        // the roles swapped.
        EXPECT_EQ(log, (Log{"modal didLoad", "root willDisappear", "modal willAppear", "root didDisappear",
                            "modal didAppear", "presented"}));
        EXPECT_EQ(root->presentedViewController(), modal);
        EXPECT_EQ(modal->presentingViewController(), root);
        EXPECT_EQ(modal->view()->frame(), window->bounds());
        EXPECT_EQ(window->hitTest({10, 10}), modal->view());

        log.clear();
        // Called on the presented controller itself, which has to take itself off its presenter; a
        // later test dismisses from the presenter's side.
        modal->dismissViewController(animated, [&] {
            log.push_back("dismissed");
            dismissed = true;
        });
        if (animated) runFor(ViewController::transitionDuration + 0.05);
        ASSERT_TRUE(dismissed);
        EXPECT_EQ(log, (Log{"modal willDisappear", "root willAppear", "modal didDisappear", "root didAppear",
                            "dismissed"}));
        EXPECT_EQ(root->presentedViewController(), nullptr);
        EXPECT_EQ(modal->view()->superview(), nullptr);
    }
}

// The presenter stays visible beneath the overlay, so the log must hold no root entries at all,
// neither on presenting nor on dismissing.
TEST_F(ViewControllerTest, OverFullScreenLeavesThePresenterOnScreen) {
    showRoot();
    auto overlay = make("overlay");
    overlay->setModalPresentationStyle(ModalPresentationStyle::OverFullScreen);
    root->presentViewController(overlay, false);
    overlay->dismissViewController(false);
    EXPECT_EQ(log, (Log{"overlay didLoad", "overlay willAppear", "overlay didAppear", "overlay willDisappear",
                        "overlay didDisappear"}));
    EXPECT_TRUE(root->isVisible());
}

TEST_F(ViewControllerTest, SecondPresentationIsRefusedAndDismissingTheBaseTakesTheStack) {
    showRoot();
    auto first = make("first");
    auto second = make("second");
    auto refused = make("refused");
    root->presentViewController(first, false);
    bool refusedCompletion = false;
    // The root already presents first, so this call must leave no trace: the completion is not
    // called and the refused controller's view is not even loaded.
    root->presentViewController(refused, false, [&] { refusedCompletion = true; });
    EXPECT_FALSE(refusedCompletion);
    EXPECT_FALSE(refused->isViewLoaded());
    // Stacking is allowed from the top: first presents nothing yet, so it can take second.
    first->presentViewController(second, false);
    EXPECT_EQ(first->presentedViewController(), second);

    log.clear();
    root->dismissViewController(false);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(second->view()->superview(), nullptr);
    EXPECT_EQ(first->view()->superview(), nullptr);
    // The top one goes first.
    ASSERT_FALSE(log.empty());
    // Only the ends of the log are fixed: the topmost controller starts leaving before anything
    // else happens, and the root's return closes the sequence. What happens to first in between is
    // left open.
    EXPECT_EQ(log.front(), "second willDisappear");
    EXPECT_EQ(log.back(), "root didAppear");
}

// Without a window there is nowhere to show the modal, so the call is dropped without a completion
// and without linking the two controllers.
TEST_F(ViewControllerTest, PresentingFromAControllerOutsideAWindowDoesNothing) {
    auto loose = make("loose");
    auto modal = make("modal");
    bool completed = false;
    loose->presentViewController(modal, false, [&] { completed = true; });
    EXPECT_FALSE(completed);
    EXPECT_EQ(loose->presentedViewController(), nullptr);
}

TEST_F(ViewControllerTest, NavigationPushAndPopSwapTheScreens) {
    auto first = make("first");
    auto navigation = NavigationController::withRoot(first);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    EXPECT_EQ(first->navigationController(), navigation);
    EXPECT_TRUE(first->isVisible());
    log.clear();

    auto second = make("second");
    navigation->pushViewController(second, true);
    runFor(ViewController::transitionDuration + 0.05);
    // Same order as a modal presentation, although here both controllers belong to the navigation
    // controller.
    EXPECT_EQ(log, (Log{"second didLoad", "first willDisappear", "second willAppear", "first didDisappear",
                        "second didAppear"}));
    EXPECT_EQ(navigation->topViewController(), second);
    // The covered screen's view leaves the tree while its controller stays on the stack, which is
    // why the pop below can bring it back without a second didLoad.
    EXPECT_EQ(first->view()->superview(), nullptr);
    // The screen starts below the navigation bar rather than under it.
    EXPECT_EQ(second->view()->frame().minY(), NavigationController::barHeight);

    log.clear();
    EXPECT_EQ(navigation->popViewController(false), second);
    EXPECT_EQ(log, (Log{"second willDisappear", "first willAppear", "second didDisappear", "first didAppear"}));
    EXPECT_EQ(second->parentViewController(), nullptr);
    EXPECT_EQ(navigation->popViewController(false), nullptr);  // the root stays
}
