/*
 * Checks which screen in a pile of presented controllers hears a key sent to the window, and that
 * the ones below it do not. The test screens write their names into one shared log; a helper
 * clears it, sends a key and returns what was written, so a test reads the key's route as a list
 * of names. Alerts write nothing there, so their part shows in an empty log, a chosen action or
 * the return value of the window's call. The fading cases let a fraction of the transition time
 * pass first, to catch an alert halfway in or out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/AlertController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "tests/platform/ui/UITestFixture.h"

using platform::Key;
using platform::KeyPress;
using platform::ViewController;

namespace {

// Notes every key it gets in a shared log under its name; uses Return only.
class Screen : public ViewController {
public:
    Screen(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) {}
    bool keyPressed(const KeyPress& press) override {
        // Noted before the answer is given, so a key the screen declines still shows that it came
        // here.
        log_.push_back(name_);
        return press.key == Key::Return;
    }

private:
    std::string name_;
    // A reference, not a copy: the log has to outlive the screens that write to it.
    std::vector<std::string>& log_;
};

class Dismissals : public platform::PopoverControllerDelegate {
public:
    void popoverControllerDidDismissPopover(platform::PopoverController&) override { ++count; }
    int count = 0;
};

class KeyRoutingTest : public UITestFixture {
protected:
    KeyRoutingTest() {
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    // Screens made here share the fixture's log, so one list shows the order in which several of
    // them heard a key.
    std::shared_ptr<Screen> screen(const std::string& name) { return std::make_shared<Screen>(name, log); }
    // A form over the root whose "Success" alert, closed by Escape, is a quarter of the way out.
    std::shared_ptr<Screen> formWithFadingAlert() {
        auto form = screen("form");
        // The form and the alert come in without animation, so the alert's way out is the one
        // transition still running when this returns.
        root->presentViewController(form, false);
        auto alert = platform::AlertController::withOK("Success", "");
        alert->setModalPresentationStyle(platform::ModalPresentationStyle::OverFullScreen);
        form->presentViewController(alert, false);
        window->sendKey({Key::Escape});
        // Short enough that the alert is still presented and on its way out; the tests using this
        // assert that before they go on.
        runFor(ViewController::transitionDuration / 4);
        return form;
    }
    // Who got the key, in order.
    std::vector<std::string> send(Key key) {
        // Without this, names from earlier keys would mix with this one's. What the window answers
        // is dropped, so tests that need it call sendKey themselves.
        log.clear();
        window->sendKey({key});
        return log;
    }

    // Declared before root, whose initialiser takes a reference to it.
    std::vector<std::string> log;
    std::shared_ptr<Screen> root = screen("root");
};

using Got = std::vector<std::string>;

TEST_F(KeyRoutingTest, APresentedNavigationStackGivesTheKeyToItsTopController) {
    auto navigation = platform::NavigationController::withRoot(screen("albums"));
    root->presentViewController(navigation, false);
    EXPECT_EQ(send(Key::Return), Got{"albums"});
    navigation->pushViewController(screen("photos"), false);
    // One name alone: the covered "albums" screen is not asked, not even after the pushed one.
    EXPECT_EQ(send(Key::Return), Got{"photos"});
    // Presented from the pushed screen, the next one lies over the whole stack.
    navigation->topViewController()->presentViewController(screen("player"), false);
    // The player answers false to Space, yet "photos" is not in the log: an unused key is not
    // handed down to the screen beneath.
    EXPECT_EQ(send(Key::Space), Got{"player"});
    // Called on the presenter, this closes the player above it and leaves the pushed screen in
    // place, which then hears keys again.
    navigation->topViewController()->dismissViewController(false);
    EXPECT_EQ(send(Key::Space), Got{"photos"});
}

TEST_F(KeyRoutingTest, AnAlertOverPresentedScreensTakesEscapeAndReturn) {
    auto form = screen("form");
    root->presentViewController(form, false);
    auto sheet = screen("sheet");
    form->presentViewController(sheet, false);
    EXPECT_EQ(send(Key::Return), Got{"sheet"});

    std::vector<std::string> chosen;
    auto alert = std::make_shared<platform::AlertController>("Delete?", "");
    // The Cancel style is what ties this action to Escape, as the check on the chosen list below
    // shows.
    alert->addAction({"Cancel", platform::AlertActionStyle::Cancel, [&] { chosen.push_back("Cancel"); }});
    alert->addAction({"Delete", platform::AlertActionStyle::Destructive, [&] { chosen.push_back("Delete"); }});
    alert->setModalPresentationStyle(platform::ModalPresentationStyle::OverFullScreen);
    sheet->presentViewController(alert, false);
    // Sheet, form and root would all have logged the key, so an empty list means that none of them
    // heard it.
    EXPECT_TRUE(send(Key::Space).empty()) << "keys the alert does not use go nowhere below it";
    EXPECT_TRUE(window->sendKey({Key::Escape}));
    // Twice the transition time, so that the alert is gone and the next key can reach the sheet
    // again.
    runFor(ViewController::transitionDuration * 2);
    EXPECT_EQ(chosen, Got{"Cancel"});
    EXPECT_EQ(send(Key::Return), Got{"sheet"});

    auto second = std::make_shared<platform::AlertController>("Failed", "");
    second->addAction({"OK", platform::AlertActionStyle::Cancel, [&] { chosen.push_back("OK"); }});
    sheet->presentViewController(second, false);
    EXPECT_TRUE(window->sendKey({Key::Return})) << "the only button takes Return too";
    runFor(ViewController::transitionDuration * 2);
    // The list is kept from the first alert, so it also shows that "Cancel" was not run a second
    // time.
    EXPECT_EQ(chosen, (Got{"Cancel", "OK"}));
}

// While an alert fades out, the next key is for the screen it uncovers (Escape pressed twice in a
// row closes the alert, then the form).
TEST_F(KeyRoutingTest, AScreenOnItsWayOutHearsNoMoreKeys) {
    auto form = formWithFadingAlert();
    // Guards the test's point: had the fade already ended, the next check would pass without
    // proving anything.
    ASSERT_TRUE(form->presentedViewController()->isBeingDismissed());
    EXPECT_EQ(send(Key::Return), Got{"form"});
    runFor(ViewController::transitionDuration * 2);
    // The same answer as during the fade, so the form neither loses keys nor hears them twice once
    // the alert has gone.
    EXPECT_EQ(send(Key::Return), Got{"form"});
}

// Escape pressed while an alert is still coming in closes it once it is in.
TEST_F(KeyRoutingTest, AnAlertChosenWhileItFadesInGoesOnceItIsIn) {
    auto form = screen("form");
    root->presentViewController(form, false);
    auto alert = platform::AlertController::withOK("Success", "");
    alert->setModalPresentationStyle(platform::ModalPresentationStyle::OverFullScreen);
    form->presentViewController(alert, true);
    // Leaves the alert a quarter of the way in, so that Escape meets it before it is fully shown.
    runFor(ViewController::transitionDuration / 4);
    ASSERT_TRUE(alert->isBeingPresented());
    // The key counts as used at once, although the alert leaves later.
    EXPECT_TRUE(window->sendKey({Key::Escape}));
    // Room for the remaining three quarters of the fade in and a whole fade out after it, with
    // time to spare.
    runFor(ViewController::transitionDuration * 4);
    EXPECT_EQ(form->presentedViewController(), nullptr);
    EXPECT_EQ(send(Key::Return), Got{"form"});
}

TEST_F(KeyRoutingTest, APopoverOverTheTopScreenGetsTheKeyFirstAndEscapeClosesIt) {
    auto form = screen("form");
    root->presentViewController(form, false);
    auto popover = std::make_shared<platform::PopoverController>(screen("choices"));
    auto delegate = std::make_shared<Dismissals>();
    popover->setDelegate(delegate);
    // The rectangle is given in the coordinates of the form's view, the view passed with it.
    ASSERT_TRUE(popover->presentFromRect(platform::Rect::make(100, 300, 40, 40), *form->view(), false));
    EXPECT_EQ(send(Key::Return), Got{"choices"});
    // The popover's content hears Escape first and declines it, and the popover then closes. Had
    // the content used the key, as it does Return, this would not show who closes it.
    EXPECT_EQ(send(Key::Escape), Got{"choices"});
    EXPECT_FALSE(popover->isPopoverVisible());
    // Closing by key tells the delegate, and tells it once.
    EXPECT_EQ(delegate->count, 1);
    EXPECT_EQ(send(Key::Return), Got{"form"});

    // A screen presented after the popover showed lies over it and takes the keys.
    ASSERT_TRUE(popover->presentFromRect(platform::Rect::make(100, 300, 40, 40), *form->view(), false));
    form->presentViewController(screen("picker"), false);
    // The popover has not been dismissed here, so the order in which things were shown decides who
    // gets the key, not their kind.
    EXPECT_EQ(send(Key::Return), Got{"picker"});
    popover->dismissPopoverAnimated(false);
}

}

// A screen closing itself as an alert it showed fades out goes too, the alert with it.
TEST_F(KeyRoutingTest, AScreenClosesItselfWhileItsAlertFadesOut) {
    auto form = formWithFadingAlert();
    ASSERT_TRUE(form->presentedViewController()->isBeingDismissed());
    // The form is asked to go while it still has a presented alert of its own, so two ways out
    // overlap.
    form->dismissFromPresenter(true);
    EXPECT_TRUE(form->isBeingDismissed());
    runFor(ViewController::transitionDuration * 4);
    // Both links must end up empty. One left on the root would keep the form as the top screen,
    // and the key below would not reach the root.
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(form->presentedViewController(), nullptr);
    EXPECT_EQ(send(Key::Return), Got{"root"});
}
