/*
 * Checks the navigation bar through a real stack in a window: its buttons, title, back button,
 * fading and the room it leaves for content. Most checks follow a change straight away, with no
 * time passing, since the bar is expected to take up new items and titles at once. Where an
 * animation matters, part or all of the transition time is run before looking.
 */
#include <gtest/gtest.h>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "tests/platform/ui/UITestFixture.h"

using platform::BarButtonItem;
using platform::NavigationController;
using platform::NavigationItem;
using platform::Point;
using platform::ViewController;

namespace {

class NavigationBarTest : public UITestFixture {
protected:
    NavigationBarTest() {
        root->setTitle("Albums");
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
    }
    // With nullptr as the target view the point comes out in window coordinates, which is what the
    // taps need.
    Point centreOf(const platform::View& view) const { return view.convertPointToView(view.bounds().mid(), nullptr); }
    // Takes the first label directly inside the bar; a button's text is not looked at, and an
    // empty string means there is no such label.
    std::string shownTitle() {
        for (const auto& view : navigation->navigationBar().subviews())
            if (auto label = std::dynamic_pointer_cast<platform::Label>(view)) return label->text();
        return {};
    }

    // Must stay above navigation, whose initialiser puts this controller at the bottom of the
    // stack.
    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    std::shared_ptr<NavigationController> navigation = NavigationController::withRoot(root);
    int cancelled = 0, done = 0;
};

TEST_F(NavigationBarTest, ItemsSitAtTheBarsEndsAndTheirClicksRunTheirActions) {
    NavigationItem item;
    item.title = "Pick";
    item.leftBarButtonItem = BarButtonItem::withTitle("Cancel", [this] { ++cancelled; });
    item.rightBarButtonItem = BarButtonItem::withTitle("Done", [this] { ++done; });
    // Set while the root is already showing, so the buttons fetched next prove that the bar was
    // updated without a push or pop.
    root->setNavigationItem(item);
    auto left = navigation->leftBarButton();
    auto right = navigation->rightBarButton();
    ASSERT_TRUE(left && right);
    EXPECT_EQ(shownTitle(), "Pick");
    // 160 is the middle of the 320 point wide window; the right button ends 8 points short of the
    // edge, at 312.
    EXPECT_LT(left->frame().maxX(), 160);
    EXPECT_NEAR(right->frame().maxX(), 320 - 8, 0.5);
    touches.tap(centreOf(*left));
    touches.tap(centreOf(*right));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(done, 1);
}

TEST_F(NavigationBarTest, ADisabledOrHiddenItemTakesNoClick) {
    NavigationItem item;
    item.rightBarButtonItem = BarButtonItem::withTitle("Done", [this] { ++done; });
    root->setNavigationItem(item);
    auto right = navigation->rightBarButton();
    // The item was handed over above, but its bar button is a shared object, so changes made
    // through this local still reach the button on screen.
    item.rightBarButtonItem->setEnabled(false);
    touches.tap(centreOf(*right));
    // Triggering by code obeys the disabled state too, and false says that the action did not run.
    EXPECT_FALSE(item.rightBarButtonItem->trigger());
    // Enabled again first, so that hiding alone is what stops the next tap.
    item.rightBarButtonItem->setEnabled(true);
    item.rightBarButtonItem->setHidden(true);
    EXPECT_TRUE(right->isHidden());
    touches.tap(centreOf(*right));
    // Counts both taps and the refused trigger together: none of them ran the action.
    EXPECT_EQ(done, 0);
    item.rightBarButtonItem->setHidden(false);
    EXPECT_TRUE(item.rightBarButtonItem->trigger());
    // The same action runs once the item is both enabled and visible, so the earlier zero was not
    // due to a dead button.
    EXPECT_EQ(done, 1);
}

TEST_F(NavigationBarTest, APushedControllerShowsBackUnlessItHasALeftItemOrHidesIt) {
    EXPECT_FALSE(navigation->backButton());
    EXPECT_EQ(shownTitle(), "Albums");
    struct Case {
        const char* name;
        bool leftItem, hidesBack, backShown;
    };
    // Either a left item or the hiding flag is enough to remove Back; each is tried alone, beside
    // a plain controller that shows it.
    for (const Case& c : {Case{"plain", false, false, true}, Case{"left item", true, false, false},
                          Case{"hidden back", false, true, false}}) {
        auto pushed = std::make_shared<ViewController>();
        pushed->setTitle("All");
        NavigationItem item;
        if (c.leftItem) item.leftBarButtonItem = BarButtonItem::withTitle("Cancel", [] {});
        item.hidesBackButton = c.hidesBack;
        pushed->setNavigationItem(item);
        navigation->pushViewController(pushed, false);
        EXPECT_EQ(shownTitle(), "All") << c.name;
        EXPECT_EQ(navigation->backButton() != nullptr, c.backShown) << c.name;
        // Going back is tied to the button: where Back is not shown, the call answers false and
        // the pushed controller stays.
        EXPECT_EQ(navigation->goBack(), c.backShown) << c.name;
        // Lets a transition started by going back finish before the stack is checked.
        runFor(ViewController::transitionDuration);
        // Where going back was refused the controller is popped here, so that the next case starts
        // from the root again.
        if (!c.backShown) navigation->popViewController(false);
        EXPECT_EQ(navigation->topViewController(), root) << c.name;
    }
    // Back on the root, the pushed controller's items are gone.
    EXPECT_FALSE(navigation->leftBarButton());
    EXPECT_FALSE(navigation->backButton());
}

TEST_F(NavigationBarTest, ATitleChangedWhileShownShowsAtOnceAndOneBelowTheTopDoesNot) {
    auto pushed = std::make_shared<ViewController>();
    pushed->setTitle("All");
    navigation->pushViewController(pushed, false);
    pushed->setTitle("2 Items Selected");
    EXPECT_EQ(shownTitle(), "2 Items Selected");
    // The root is covered, so its new title must not replace the one shown, but it is kept and
    // appears after the pop.
    root->setTitle("Photos");
    EXPECT_EQ(shownTitle(), "2 Items Selected");
    navigation->popViewController(false);
    EXPECT_EQ(shownTitle(), "Photos");
}

TEST_F(NavigationBarTest, TheBarFadesOutAndBackAndContentUnderItStaysPut) {
    navigation->setContentUnderBar(true);
    // Kept for comparison: with content under the bar the view starts at 0, and hiding the bar
    // must not move it.
    const auto frame = root->view()->frame();
    EXPECT_EQ(frame.minY(), 0);
    auto& bar = navigation->navigationBar();
    navigation->setNavigationBarHidden(true, true);
    runFor(ViewController::transitionDuration / 2);
    // The bar counts as hidden when the fade has ended, not when it begins; halfway, its alpha
    // lies between the two ends.
    EXPECT_FALSE(bar.isHidden());
    EXPECT_GT(bar.presentedAlpha(), 0.05f);
    EXPECT_LT(bar.presentedAlpha(), 0.95f);
    runFor(ViewController::transitionDuration);
    EXPECT_TRUE(bar.isHidden());
    EXPECT_EQ(root->view()->frame(), frame);
    // Shown again before a fade out ends, the bar stays.
    navigation->setNavigationBarHidden(false, true);
    navigation->setNavigationBarHidden(true, true);
    // No time passes between these calls, so the end of the dropped fade out must not hide the bar
    // afterwards: the last request wins.
    navigation->setNavigationBarHidden(false, true);
    runFor(ViewController::transitionDuration * 2);
    EXPECT_FALSE(bar.isHidden());
    EXPECT_FLOAT_EQ(bar.presentedAlpha(), 1);
}

TEST_F(NavigationBarTest, HidingTheBarGivesItsRoomToTheContent) {
    // Without content under the bar the view starts right below it. Hiding the bar then moves it
    // up to 0 and gives it the window's full 480 points, at once since no animation is asked for.
    EXPECT_EQ(root->view()->frame().minY(), NavigationController::barHeight);
    navigation->setNavigationBarHidden(true);
    EXPECT_EQ(root->view()->frame().minY(), 0);
    EXPECT_EQ(root->view()->frame().height(), 480);
}

} // namespace
