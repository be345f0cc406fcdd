/*
 * Drives the settings form through taps and keys sent to a real window, then checks rows, stored
 * defaults, alerts and files. The fixture presents the settings wrapper from a root controller and
 * takes the form from it; helpers find a row by its text, tap it and wait out transitions. Alerts
 * and the credits sheet are presented by the wrapper, so tests look for them there and not on the
 * form. Since presenting and dismissing are animated, settle must run before the next state is
 * read.
 */
#include <gtest/gtest.h>

#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "capture/writers/PhotoAlbum.h"
#include "library/settings/CreditsView.h"
#include "library/settings/SettingsFormViewController.h"
#include "library/settings/SettingsView.h"
#include "library/settings/SettingsViewControllerWrapper.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Switch.h"
#include "tests/platform/ui/UITestFixture.h"
#include "tests/support/TempHome.h"

#include <fstream>

#include "platform/foundation/Directories.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"

namespace fs = std::filesystem;

using platform::IndexPath;
using platform::Key;

namespace {

// As the main source, this is what puts the check mark on the "Live Camera" row.
class CameraSource : public Source {
public:
    bool isCamera() const override { return true; }
};

// The window is 320 by 900. The source and album are reset before the settings are presented, so
// the rows are built from known state, and formScreen is asked for only once the wrapper is on
// screen.
class SettingsFormViewControllerTest : public UITestFixture {
protected:
    SettingsFormViewControllerTest() {
        platform::Screen::main().setSize({320, 900});
        window->setFrame(platform::Rect::make(0, 0, 320, 900));
        SourceHandler::resetForTesting();
        SourceHandler::theHandler()->setMainSource(std::make_shared<CameraSource>());
        PhotoAlbum::resetForTesting();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        root->presentViewController(settings, false);
        form = settings->formScreen();
    }
    ~SettingsFormViewControllerTest() override {
        SourceHandler::resetForTesting();
        PhotoAlbum::resetForTesting();
    }
    // Slightly longer than one transition, so a single present or dismiss is over afterwards. Two
    // in a row need two calls.
    void settle() { runFor(platform::ViewController::transitionDuration + 0.1); }
    // `wheel` selects the picker row instead of the ordinary row with that text. A missing row
    // fails the test but does not stop it, and the caller goes on with a default path.
    IndexPath path(const std::string& text, bool wheel = false) {
        auto found = form->indexPathOfRow(text, wheel);
        EXPECT_TRUE(found) << text;
        return found.value_or(IndexPath{});
    }
    // A click in the middle of the row, scrolled into view first.
    void click(const std::string& text) {
        // The cell is fetched after the scroll, so the converted point is where the row stands
        // now. The tap lands 40 points from its left edge at half its height. ASSERT_TRUE leaves
        // only this helper; the calling test continues.
        const IndexPath at = path(text);
        form->tableView()->scrollToRow(at, false);
        auto cell = form->tableView()->cellForRow(at);
        ASSERT_TRUE(cell) << text;
        touches.tap(cell->convertPointToView({40, cell->bounds().midY()}, nullptr));
    }
    std::shared_ptr<platform::AlertController> alert() const {
        // Null both when nothing is presented and when something other than an alert is, such as
        // the credits sheet.
        return std::dynamic_pointer_cast<platform::AlertController>(settings->presentedViewController());
    }
    // Keys enter at the window and not at a chosen controller, so the tests also cover which
    // screen gets them first.
    bool key(Key k) { return window->sendKey({k}); }

    // Declared ahead of the controllers so that it exists before they are built and is destroyed
    // after them.
    TempHome home;
    std::shared_ptr<platform::ViewController> root = std::make_shared<platform::ViewController>();
    std::shared_ptr<SettingsViewControllerWrapper> settings = std::make_shared<SettingsViewControllerWrapper>();
    std::shared_ptr<SettingsFormViewController> form;
};

TEST_F(SettingsFormViewControllerTest, RowsShowTheirMarksValuesAndSwitches) {
    const auto& table = *form->tableView();
    EXPECT_EQ(table.numberOfSections(), 8);
    auto camera = table.cellForRow(path("Live Camera"));
    ASSERT_TRUE(camera);
    EXPECT_TRUE(camera->accessoryView()) << "the check mark";
    EXPECT_FALSE(table.cellForRow(path("Image/Video From Library"))->accessoryView());
    auto timer = table.cellForRow(path("Timer"));
    EXPECT_EQ(timer->detailTextLabel().text(), "Off");
    form->tableView()->scrollToRow(path("Copy to Photo Library"), false);
    // The switch is the row's accessory view, and the cast fails if the row carries something
    // else. It shows the opposite of the stored flag, so a flag that is false reads as on.
    auto copy = std::dynamic_pointer_cast<platform::Switch>(table.cellForRow(path("Copy to Photo Library"))->accessoryView());
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->isOn()) << "shown inverted";
    EXPECT_EQ(table.numberOfRows(5), 2) << "Recording Options: the switch and the footer";
}

// The wheel is a row of its own, inserted right after "Timer" and five picker rows high. Two Down
// presses go from Off to the third entry, which stores 5 and updates the detail text of the row
// above without a confirming step.
TEST_F(SettingsFormViewControllerTest, TheTimerWheelOpensBelowItsRowAndTurnsByKeys) {
    click("Timer");
    const IndexPath wheel = path("Timer Duration", true);
    EXPECT_EQ(wheel.row, path("Timer").row + 1);
    ASSERT_TRUE(form->wheel());
    EXPECT_EQ(form->tableView()->rectForRow(wheel).height(), platform::PickerView::rowHeight * 5);
    EXPECT_TRUE(key(Key::Down));
    EXPECT_TRUE(key(Key::Down));
    EXPECT_EQ(platform::UserDefaults::standard().integerForKey("selfTimerDuration"), 5);
    EXPECT_EQ(form->tableView()->cellForRow(path("Timer"))->detailTextLabel().text(), "5 Seconds");
    click("Timer");
    EXPECT_FALSE(form->indexPathOfRow("Timer Duration", true)) << "a second click closes it";
}

TEST_F(SettingsFormViewControllerTest, AClickOnAToggleRowWritesItsSetting) {
    click("Logo on Pictures");
    EXPECT_TRUE(platform::UserDefaults::standard().boolForKey("logoOnPictures"));
    // "Sync Start" is on at first while its stored flag is negative, so the click that turns it
    // off writes true.
    click("Sync Start");
    EXPECT_TRUE(platform::UserDefaults::standard().boolForKey("noVideoSyncStart")) << "off stores the opposite";
}

TEST_F(SettingsFormViewControllerTest, DeleteAllConfirmsThenSaysHowItWent) {
    // The temporary stream closes at the end of this statement, so the file is on disk before the
    // delete is asked for.
    std::ofstream(platform::Directories::documents() / "000000001.jpg") << "x";
    click("Delete All Photos/Videos");
    settle();
    auto confirm = alert();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->title(), "Delete All Photos/Videos?");
    // The key counts as handled, yet the same alert must still be up after a full transition. Only
    // choosing action 0 deletes.
    EXPECT_TRUE(key(Key::Return)) << "Return never deletes";
    settle();
    ASSERT_EQ(alert(), confirm);
    confirm->chooseAction(0);
    // The first wait covers the confirmation leaving, the second the result alert arriving.
    settle();
    settle();
    auto result = alert();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->title(), "Success");
    EXPECT_EQ(result->message(), "All photos/videos deleted.");
    EXPECT_TRUE(key(Key::Escape));
    settle();
    EXPECT_EQ(settings->presentedViewController(), nullptr);
    // The form's own flag has to drop along with the alert, not just the alert on screen.
    EXPECT_FALSE(form->form()->showResultAlert());
    EXPECT_TRUE(fs::is_empty(platform::Directories::documents()));
}

TEST_F(SettingsFormViewControllerTest, CreditsInASheetAndDoneLeaves) {
    int dismissed = 0;
    auto token = platform::NotificationCenter::defaultCenter().observe(
        "settingsViewDismissed", [&](const platform::Notification&) { ++dismissed; });
    click("Credits");
    settle();
    ASSERT_TRUE(std::dynamic_pointer_cast<CreditsView>(settings->presentedViewController()));
    // One Escape closes only the sheet: the credits flag clears, and the count of 0 below shows
    // that the settings stayed open.
    EXPECT_TRUE(key(Key::Escape)) << "the sheet closes first";
    settle();
    EXPECT_EQ(settings->presentedViewController(), nullptr);
    EXPECT_FALSE(form->form()->isShowingCredits());
    EXPECT_EQ(dismissed, 0);

    auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(form->parentViewController());
    ASSERT_TRUE(navigation);
    auto done = navigation->rightBarButton();
    ASSERT_TRUE(done);
    EXPECT_EQ(done->currentTitle(), "Done");
    // Done sits in the navigation controller's bar, outside the table, so it is tapped directly at
    // its centre. The whole settings screen then leaves the root, and the notification is posted
    // exactly once.
    touches.tap(done->convertPointToView(done->bounds().mid(), nullptr));
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(dismissed, 1);
}

} // namespace
