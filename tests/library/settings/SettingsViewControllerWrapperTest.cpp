/*
 * Drives the settings screen as a presented view controller and checks what reaches SourceHandler,
 * which alerts come up and when settingsViewDismissed is posted. The fixture presents the wrapper
 * over a plain root controller in a key window, with a fake camera as the main source. A test then
 * starts a picker, player or alert, lets the run loop finish the transition with settle(), and
 * reads presentedViewController() to see what is on top. SourceHandler and SettingsScreens keep
 * state beyond a single test, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "library/choosers/MusicPlayerViewController.h"
#include "library/settings/SettingsScreens.h"
#include "library/settings/SettingsView.h"
#include "library/settings/SettingsViewControllerWrapper.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/AlertController.h"
#include "tests/platform/ui/UITestFixture.h"
#include "tests/support/TempHome.h"

using platform::MediaItem;

namespace {

// Answers isCamera() with true, so the form counts row 0 as the selected video source; the library
// test expects to fall back to that row after a cancel.
class CameraSource : public Source {
public:
    bool isCamera() const override { return true; }
};

class SettingsViewControllerWrapperTest : public UITestFixture {
protected:
    SettingsViewControllerWrapperTest() {
        SourceHandler::resetForTesting();
        SourceHandler::theHandler()->setMainSource(std::make_shared<CameraSource>());
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Presented without animation, so a test can begin at once without calling settle() first.
        root->presentViewController(settings, false);
    }
    ~SettingsViewControllerWrapperTest() override {
        // The library test installs a lambda that refers to its own locals. They are gone by now,
        // so an empty set takes its place, and work still queued on the main loop is dropped
        // before it can run in a later test.
        SettingsScreens::install({});
        platform::RunLoop::main().discardPending();
        SourceHandler::resetForTesting();
    }
    // Runs the loop a tenth of a second past the transition time. One call covers one transition,
    // so a close followed by a new presentation needs two.
    void settle() { runFor(platform::ViewController::transitionDuration + 0.1); }
    // Null both when nothing is presented and when the presented controller is no alert, so tests
    // assert on the result before reading its title.
    std::shared_ptr<platform::AlertController> alertShown() const {
        return std::dynamic_pointer_cast<platform::AlertController>(settings->presentedViewController());
    }
    // Checks with EXPECT because a fatal ASSERT cannot be used in a function that returns a value;
    // after a mismatch the list is still returned.
    std::shared_ptr<platform::MediaPickerController> openSongList() {
        settings->pickMusic();
        settle();
        auto list = settings->mediaPicker();
        EXPECT_EQ(settings->presentedViewController(), list);
        return list;
    }

    // Declared first so that the temporary home exists before the controllers are made and
    // outlasts them, as members are destroyed in reverse order.
    TempHome home;
    std::shared_ptr<platform::ViewController> root = std::make_shared<platform::ViewController>();
    std::shared_ptr<SettingsViewControllerWrapper> settings = std::make_shared<SettingsViewControllerWrapper>();
};

TEST_F(SettingsViewControllerWrapperTest, APickedSongPlaysFromItsStart) {
    auto handler = SourceHandler::theHandler();
    // Starting at 90 seconds makes the return to 0 visible; from a position already at 0 the later
    // check could not tell a reset from no change.
    handler->setMusicPosition(platform::MediaTime::make(90, 1));
    auto list = openSongList();
    EXPECT_EQ(list->prompt(), "Add songs to play");
    // Two usable songs are handed over and the second one, Tone, must end up in the handler.
    settings->mediaPickerDidPickMediaItems(*list, {MediaItem{"First", "", "/m/first.wav", "/m/first.wav"},
                                                   MediaItem{"Tone", "Band", "/m/tone.wav", "/m/tone.wav"}});
    settle();
    EXPECT_EQ(handler->musicURL(), "/m/tone.wav");
    EXPECT_EQ(handler->musicName(), "Tone");
    EXPECT_EQ(handler->musicPosition(), platform::MediaTime::make(0, 1));
    EXPECT_EQ(settings->presentedViewController(), nullptr) << "the song list closes";
}

TEST_F(SettingsViewControllerWrapperTest, ASongWithoutSoundOrNoSongKeepsTheOldOne) {
    auto handler = SourceHandler::theHandler();
    handler->setMusicURL("/m/old.wav");
    handler->setMusicName("Old");
    // One list holds an item with nullopt in place of its sound file, the other holds no item.
    // Both must lead to the same alert and leave old.wav in the handler.
    for (const auto& items : {std::vector<MediaItem>{MediaItem{"Silent", "", "/m/silent.mov", std::nullopt}},
                              std::vector<MediaItem>{}}) {
        auto list = openSongList();
        settings->mediaPickerDidPickMediaItems(*list, items);
        settle();
        settle(); // the list goes, then the alert comes
        auto alert = alertShown();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "Can't use this song");
        EXPECT_EQ(alert->message(), "This song cannot be used as a soundtrack.");
        alert->chooseAction(0);
        settle();
        // Fatal on failure, because the next round presents the song list from the same
        // controller.
        ASSERT_EQ(settings->presentedViewController(), nullptr) << "OK closes the alert";
        EXPECT_EQ(handler->musicURL(), "/m/old.wav");
        EXPECT_EQ(handler->musicName(), "Old");
    }
}

TEST_F(SettingsViewControllerWrapperTest, CancellingTheSongListChangesNothing) {
    auto handler = SourceHandler::theHandler();
    // The wheel row is there while its picker is open, so the picker is toggled before the rows of
    // the third section are searched for it.
    settings->form()->togglePicker(PickerType::audioSource);
    for (auto& row : settings->form()->sections()[2].rows)
        if (row.kind == SettingsRow::Kind::Wheel) row.chosen(2); // music without a song: the list opens
    settle();
    auto list = settings->mediaPicker();
    ASSERT_TRUE(list);
    EXPECT_EQ(settings->presentedViewController(), list);
    EXPECT_TRUE(list->keyPressed({platform::Key::Escape}));
    settle();
    EXPECT_EQ(settings->presentedViewController(), nullptr);
    EXPECT_TRUE(handler->musicURL().empty());
    // The choice stays at 2, music, although the song URL is empty: closing the list does not roll
    // the wheel back.
    EXPECT_EQ(settings->form()->audioSource(), 2);
}

TEST_F(SettingsViewControllerWrapperTest, ALibraryPickClosesTheSettingsAndACancelDoesNot) {
    std::function<void(bool)> closePicker;
    SettingsScreens screens;
    // Keeps the callback instead of showing a screen, so the test decides when the picker closes
    // and with which result.
    screens.pickImage = [&](const std::shared_ptr<platform::ViewController>& presenter, std::function<void(bool)> closed) {
        EXPECT_EQ(presenter, settings);
        closePicker = std::move(closed);
    };
    SettingsScreens::install(screens);
    int dismissed = 0;
    auto token = platform::NotificationCenter::defaultCenter().observe(
        "settingsViewDismissed", [&](const platform::Notification&) { ++dismissed; });

    settings->form()->selectVideoSource(1);
    // With false the settings stay up and the mark returns from 1 to 0. With true, further down,
    // the settings close and the notification is posted once.
    closePicker(false);
    settle();
    EXPECT_EQ(root->presentedViewController(), settings);
    EXPECT_EQ(settings->form()->selectedVideoSource(), 0) << "the camera is still the source";

    settings->form()->selectVideoSource(1);
    closePicker(true);
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(SettingsViewControllerWrapperTest, OnlyLeavingTheSettingsAnnouncesIt) {
    int dismissed = 0;
    auto token = platform::NotificationCenter::defaultCenter().observe(
        "settingsViewDismissed", [&](const platform::Notification&) { ++dismissed; });
    settings->presentMusicPlayer();
    settle();
    auto player = std::dynamic_pointer_cast<MusicPlayerViewController>(settings->presentedViewController());
    ASSERT_TRUE(player);
    player->actionCancel();
    settle();
    EXPECT_EQ(dismissed, 0) << "the player only covered the settings";
    // Escape on the settings themselves takes the count from 0 to 1, while closing the player
    // above left it at 0.
    EXPECT_TRUE(settings->keyPressed({platform::Key::Escape}));
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(dismissed, 1);
}

TEST_F(SettingsViewControllerWrapperTest, TheRefusedMicrophoneAlert) {
    SourceHandler::theHandler()->setCanCaptureAudio(false);
    SourceHandler::theHandler()->setAudioSource(1);
    // A second form with the wrapper as its host: the refusal has to travel through the host to
    // show up as an alert presented by the wrapper.
    auto form = std::make_shared<SettingsView>(settings);
    form->togglePicker(PickerType::audioSource);
    for (auto& row : form->sections()[2].rows)
        if (row.kind == SettingsRow::Kind::Wheel) row.chosen(0);
    settle();
    auto alert = alertShown();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Unable to record audio.");
    ASSERT_EQ(alert->actions().size(), 1u);
    EXPECT_EQ(alert->actions()[0].title, "OK");
}

} // namespace
