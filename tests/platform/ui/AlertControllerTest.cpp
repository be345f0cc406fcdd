/*
 * Presents alerts over a plain root controller and checks which action runs, when it runs and how
 * the buttons are laid out. A choice can come from a tap, a direct call or a key; it first
 * dismisses the alert, and the action follows once the transition is over. The tests therefore
 * advance time with runFor before they look at the recorded choices. The actions only append their
 * title to a shared list, which shows both what was chosen and how often.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "tests/platform/ui/UITestFixture.h"

using platform::AlertAction;
using platform::AlertActionStyle;
using platform::AlertController;
using platform::ViewController;

namespace {

class AlertControllerTest : public UITestFixture {
protected:
    void SetUp() override {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }

    // The order of adding sets the indexes the tests use: 0 is Cancel, 1 is OK.
    std::shared_ptr<AlertController> makeAlert() {
        auto alert = std::make_shared<AlertController>("Favorited", "Find your favourites on the first page.");
        alert->addAction({"Cancel", AlertActionStyle::Cancel, [this] { chosen.push_back("Cancel"); }});
        alert->addAction({"OK", AlertActionStyle::Default, [this] {
                              chosen.push_back("OK");
                              // Noted at the moment the action runs, which proves that the alert
                              // had already gone by then and not merely soon after.
                              stillPresented = root->presentedViewController() != nullptr;
                          }});
        return alert;
    }

    // A null target view asks for window coordinates, which the simulated touches use.
    platform::Point centreOf(const platform::View& view) {
        return view.convertPointToView(view.bounds().mid(), nullptr);
    }

    std::shared_ptr<ViewController> root = std::make_shared<ViewController>();
    std::vector<std::string> chosen;
    // Starts as true, so the final check also fails if the OK action never ran.
    bool stillPresented = true;
};

} // namespace

TEST_F(AlertControllerTest, TappedButtonDismissesTheAlertThenRunsItsAction) {
    struct Case {
        std::size_t button;
        const char* expected;
    } cases[] = {{0, "Cancel"}, {1, "OK"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // The list outlives each round of the loop, so it is cleared to keep the first choice out
        // of the second comparison.
        chosen.clear();
        auto alert = makeAlert();
        root->presentViewController(alert, true);
        // The extra 0.05 seconds carry the clock safely past the end of the animated transition
        // before the button is tapped.
        runFor(ViewController::transitionDuration + 0.05);
        ASSERT_EQ(root->presentedViewController(), alert);
        EXPECT_TRUE(root->isVisible());  // an alert lies over its presenter

        auto button = alert->buttonForAction(c.button);
        ASSERT_TRUE(button);
        EXPECT_EQ(button->currentTitle(), c.expected);
        touches.tap(centreOf(*button));
        EXPECT_TRUE(chosen.empty());  // the action waits for the alert to go
        runFor(ViewController::transitionDuration + 0.05);
        EXPECT_EQ(chosen, std::vector<std::string>{c.expected});
        EXPECT_EQ(root->presentedViewController(), nullptr);
    }
    // Only the OK action sets this, in the last case.
    EXPECT_FALSE(stillPresented);
}

TEST_F(AlertControllerTest, OnlyTheFirstChoiceCountsAndTheBackgroundTakesTaps) {
    auto alert = makeAlert();
    root->presentViewController(alert, false);
    // A tap on the dimmed background neither closes the alert nor reaches the screen below.
    touches.tap({5, 5});
    EXPECT_EQ(root->presentedViewController(), alert);
    // The first call settles the choice. The second comes while the alert is still being dismissed
    // and is ignored, and 7 lies beyond the two buttons and must do nothing.
    alert->chooseAction(1);
    alert->chooseAction(0);
    alert->chooseAction(7);
    runFor(ViewController::transitionDuration + 0.05);
    EXPECT_EQ(chosen, std::vector<std::string>{"OK"});
}

TEST_F(AlertControllerTest, ThreeButtonsStackAndOneSpansTheBox) {
    // Counts of one and three both give buttons of full width; the arrangement of two is not
    // measured here.
    for (std::size_t count : {1u, 3u}) {
        auto alert = std::make_shared<AlertController>("Title", "");
        for (std::size_t i = 0; i < count; ++i) alert->addAction({"B" + std::to_string(i), AlertActionStyle::Default, {}});
        // The alert is never presented in this test, so asking for its view is what gets the
        // buttons built before their frames are read.
        alert->view();
        for (std::size_t i = 0; i < count; ++i) {
            auto frame = alert->buttonForAction(i)->frame();
            EXPECT_FLOAT_EQ(frame.width(), AlertController::boxWidth);
            if (i > 0) {
                // Each button begins exactly where the one above ends, without a gap.
                EXPECT_FLOAT_EQ(frame.minY(), alert->buttonForAction(i - 1)->frame().maxY());
            }
        }
        // The index just past the last button gives null.
        EXPECT_EQ(alert->buttonForAction(count), nullptr);
    }
}

TEST_F(AlertControllerTest, EscapeCancelsAndReturnTakesTheOneDefault) {
    struct Case {
        const char* name;
        std::vector<AlertAction> actions;
        platform::Key key;
        std::vector<std::string> expected;
    };
    // The title is captured as a bare pointer, which holds because the callers pass string
    // literals.
    auto action = [this](const char* title, AlertActionStyle style) {
        return AlertAction{title, style, [this, title] { chosen.push_back(title); }};
    };
    // Escape takes the Cancel action, or the only button when there is no Cancel. Return takes the
    // default action; with just a destructive and a cancel action it chooses nothing.
    const Case cases[] = {
        {"escape cancels", {action("Cancel", AlertActionStyle::Cancel), action("OK", AlertActionStyle::Default)},
         platform::Key::Escape, {"Cancel"}},
        {"return takes OK", {action("Cancel", AlertActionStyle::Cancel), action("OK", AlertActionStyle::Default)},
         platform::Key::Return, {"OK"}},
        {"a lone OK", {action("OK", AlertActionStyle::Default)}, platform::Key::Escape, {"OK"}},
        {"never a destructive choice by Return",
         {action("Delete All", AlertActionStyle::Destructive), action("Cancel", AlertActionStyle::Cancel)},
         platform::Key::Return, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chosen.clear();
        auto alert = std::make_shared<AlertController>("Title", "Message");
        for (const auto& a : c.actions) alert->addAction(a);
        root->presentViewController(alert, false);
        // True is expected in the last case as well: the alert uses up the key even when it leads
        // to no choice.
        EXPECT_TRUE(alert->keyPressed({c.key}));
        runFor(ViewController::transitionDuration + 0.05);
        EXPECT_EQ(chosen, c.expected);
        // When no action was chosen the alert is still up, and it has to go so that it does not
        // stay presented after the case.
        if (root->presentedViewController()) root->dismissViewController(false);
    }
}
