/*
 * Tests the settings form without a window, through the rows it builds and the callbacks stored in
 * them. A test makes a form over a FakeHost, finds a row by its text, calls its action, toggle or
 * wheel callback, and then reads the result from the form, the user defaults, SourceHandler or the
 * host's record of calls. Rows are looked up again after a change, because the lookup returns a
 * copy. The handler, the camera factory and the photo album are shared between tests and are reset
 * by the fixture.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "capture/writers/PhotoAlbum.h"
#include "library/settings/SettingsHost.h"
#include "library/settings/SettingsView.h"
#include "platform/foundation/Directories.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/URLOpening.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/RatingPrompt.h"
#include "tests/support/TempHome.h"

namespace fs = std::filesystem;

namespace {

// A source that reports video, which adds the fourth sound choice, Video, to the wheel.
class MovieSource : public Source {
public:
    bool isVideo() const override { return true; }
};

// The unnamed namespace keeps this type apart from the class of the same name in
// SettingsViewControllerWrapperTest.cpp.
class CameraSource : public Source {
public:
    bool isCamera() const override { return true; }
};

// Records what the form asks of its host instead of showing screens. Calls are kept in order as
// short strings, so a test can compare the whole list at once.
class FakeHost : public SettingsHost {
public:
    void presentAlert(const std::string& title, const std::string& message) override {
        alerts.push_back(title + " / " + message);
    }
    void presentMoreImages() override { calls.push_back("moreImages"); }
    void presentMusicPlayer() override { calls.push_back("musicPlayer"); }
    // The callback carries no result, so after it runs the form has to look at the main source to
    // learn whether something was picked. Storing it lets a test change the source before closing
    // the picker.
    void pickImage(std::function<void()> closed) override {
        calls.push_back("pickImage");
        pickerClosed = std::move(closed);
    }
    void pickMusic() override { calls.push_back("pickMusic"); }
    int aspectRatioSetting() const override { return aspect; }
    // Stores the setting as well as logging it, because the form reads the value back through
    // aspectRatioSetting() for its row text.
    void aspectRatioChosen(int setting) override {
        aspect = setting;
        calls.push_back("aspect " + std::to_string(setting));
    }

    std::vector<std::string> alerts;
    std::vector<std::string> calls;
    std::function<void()> pickerClosed;
    // Setting 2 is the one the row shows as Square; 7 shows as 8x10.
    int aspect = 2;
};

class SettingsViewTest : public TempHomeTest {
protected:
    SettingsViewTest() {
        SourceHandler::resetForTesting();
        // Clicking Live Camera has to produce a new camera source, and this factory supplies the
        // fake one.
        SourceHandler::setCameraSourceFactory([] { return std::make_shared<CameraSource>(); });
        useSource(std::make_shared<CameraSource>());
    }
    ~SettingsViewTest() override {
        // The factory is taken out again so that later tests do not get this file's fake camera.
        SourceHandler::setCameraSourceFactory(nullptr);
        SourceHandler::resetForTesting();
        PhotoAlbum::resetForTesting();
    }

    static void useSource(std::shared_ptr<Source> source) { SourceHandler::theHandler()->setMainSource(std::move(source)); }
    std::shared_ptr<SettingsView> makeForm() { return std::make_shared<SettingsView>(host); }

    // The row whose text is `text`, in the form as it stands.
    static std::optional<SettingsRow> row(SettingsView& form, const std::string& text, bool wheel = false) {
        // A title can belong to two rows: with its picker open, Aspect Ratio names both the value
        // row and the wheel below it, and the wheel flag says which one is meant. The row is
        // returned as a copy, so it does not follow later changes to the form.
        for (auto& section : form.sections())
            for (auto& row : section.rows)
                if (row.text == text && (row.kind == SettingsRow::Kind::Wheel) == wheel) return row;
        return std::nullopt;
    }
    static void click(SettingsView& form, const std::string& text) {
        auto found = row(form, text);
        // A failed ASSERT leaves this helper but not the test that called it. It also keeps an
        // empty action from being called, which would throw.
        ASSERT_TRUE(found && found->action) << text;
        found->action();
    }
    // The wheel's picker must be open already, normally by clicking the row above it; otherwise
    // there is no wheel row to find and the assertion fails.
    static void chooseOnWheel(SettingsView& form, const std::string& title, int index) {
        auto found = row(form, title, true);
        ASSERT_TRUE(found) << title;
        found->chosen(index);
    }

    std::shared_ptr<FakeHost> host = std::make_shared<FakeHost>();
};

TEST_F(SettingsViewTest, RowsInOrderWithTheirValues) {
    platform::UserDefaults::standard().setInteger("selfTimerDuration", 3);
    // The key is stored inverted, so true has to come out as "Sync Stop off" in the list, while
    // the untouched Sync Start shows on.
    platform::UserDefaults::standard().setBool("noVideoSyncStop", true);
    auto form = makeForm();
    std::vector<std::string> lines;
    for (const auto& section : form->sections()) {
        lines.push_back("[" + section.header + "]");
        // Value rows get " = value", toggles and choices get their on or off state, and other rows
        // stay plain text. Timer with 3 stored thus becomes "Timer = 3 Seconds".
        for (const auto& row : section.rows)
            lines.push_back(row.text + (row.kind == SettingsRow::Kind::Value ? " = " + row.value : "") +
                            (row.kind == SettingsRow::Kind::Toggle || row.kind == SettingsRow::Kind::Choice
                                 ? (row.on ? " on" : " off")
                                 : ""));
    }
    const std::vector<std::string> expected{
        "[Video Source]", "Live Camera on", "Image/Video From Library off",
        "[]", "Add More Images",
        "[]", "Timer = 3 Seconds", "Aspect Ratio = Square", "Soundtrack = Microphone",
        "[]", "Rate This App", "Vantor on Facebook",
        "[]", "Copy to Photo Library on", "Delete All Photos/Videos", "3x3 Effects Grid off", "Logo on Pictures off",
        "Logo on Videos off",
        "[Recording Options]", "Fast Switch Menu off",
        "[Recording From Videos]", "Sync Start on", "Sync Stop off",
        "[]", "Credits"};
    EXPECT_EQ(lines, expected);
}

TEST_F(SettingsViewTest, TimerTexts) {
    EXPECT_EQ(SettingsView::timerValueText(0), "Off");
    EXPECT_EQ(SettingsView::timerValueText(3), "3 Seconds");
    EXPECT_EQ(SettingsView::timerValueText(30), "30 Seconds");
}

TEST_F(SettingsViewTest, OneWheelAtATimeBelowItsRow) {
    auto form = makeForm();
    const struct {
        const char* clicked;
        PickerType open;
        // The steps run on one form, so each starts from the picker the step before left open.
        // Aspect Ratio is clicked while the timer wheel is open and must replace it; the second
        // click on it must close it.
        const char* wheelAfter; // the wheel's title under the clicked row, or nothing
    } steps[] = {
        {"Timer", PickerType::timer, "Timer Duration"},
        {"Aspect Ratio", PickerType::aspectRatio, "Aspect Ratio"},
        {"Aspect Ratio", PickerType::none, nullptr},
        {"Soundtrack", PickerType::audioSource, "Audio Source"},
        {"Soundtrack", PickerType::none, nullptr},
    };
    for (const auto& step : steps) {
        click(*form, step.clicked);
        EXPECT_EQ(form->activePicker(), step.open) << step.clicked;
        // Section 2 holds the timer, aspect and soundtrack rows. After the second step it reads
        // Timer, Aspect Ratio, the Aspect Ratio wheel, Soundtrack.
        auto rows = form->sections()[2].rows;
        int wheels = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if (rows[i].kind != SettingsRow::Kind::Wheel) continue;
            ++wheels;
            // The index is unsigned, so a wheel in row 0 would make i - 1 wrap round and read far
            // outside the list.
            ASSERT_GT(i, 0u);
            EXPECT_EQ(rows[i - 1].text, step.clicked) << "the wheel opens below its own row";
            EXPECT_EQ(rows[i].text, step.wheelAfter ? step.wheelAfter : "");
        }
        EXPECT_EQ(wheels, step.wheelAfter ? 1 : 0) << step.clicked;
    }
}

TEST_F(SettingsViewTest, WheelsWriteTheTimerAndTheAspectAtOnce) {
    auto form = makeForm();
    click(*form, "Timer");
    // The argument is a position on the wheel, not a number of seconds: position 2 stores 5.
    chooseOnWheel(*form, "Timer Duration", 2);
    EXPECT_EQ(platform::UserDefaults::standard().integerForKey("selfTimerDuration"), 5);
    EXPECT_EQ(row(*form, "Timer")->value, "5 Seconds");

    click(*form, "Aspect Ratio");
    chooseOnWheel(*form, "Aspect Ratio", 7);
    // One entry is expected although two wheels were used, because the timer goes straight to the
    // defaults and the aspect ratio goes through the host.
    EXPECT_EQ(host->calls, std::vector<std::string>{"aspect 7"});
    EXPECT_EQ(row(*form, "Aspect Ratio")->value, "8x10");
}

TEST_F(SettingsViewTest, SoundChoicesFollowTheSource) {
    const struct {
        std::shared_ptr<Source> source;
        std::vector<std::string> choices;
        // The expected video source row: 0 for a camera, 1 otherwise, even for the plain Source
        // that reports neither camera nor video.
        int checkedRow;
    } cases[] = {
        {std::make_shared<CameraSource>(), {"Microphone", "None", "Music"}, 0},
        {std::make_shared<Source>(), {"Microphone", "None", "Music"}, 1},
        {std::make_shared<MovieSource>(), {"Microphone", "None", "Music", "Video"}, 1},
    };
    for (const auto& c : cases) {
        useSource(c.source);
        auto form = makeForm();
        click(*form, "Soundtrack");
        EXPECT_EQ(row(*form, "Audio Source", true)->choices, c.choices);
        EXPECT_EQ(form->selectedVideoSource(), c.checkedRow);
    }
}

TEST_F(SettingsViewTest, InvertedTogglesWriteTheOpposite) {
    const struct {
        const char* text;
        const char* key;
        bool storedAfterSwitchingOff;
    } cases[] = {
        {"Copy to Photo Library", "dontCopyToCameraRoll", true},
        {"Sync Start", "noVideoSyncStart", true},
        {"Sync Stop", "noVideoSyncStop", true},
        {"Logo on Pictures", "logoOnPictures", false},
        {"Fast Switch Menu", "videoFastSwitch", false},
    };
    auto form = makeForm();
    for (const auto& c : cases) {
        auto toggle = row(*form, c.text);
        ASSERT_TRUE(toggle);
        toggle->toggled(false);
        EXPECT_EQ(platform::UserDefaults::standard().boolForKey(c.key), c.storedAfterSwitchingOff) << c.text;
        EXPECT_FALSE(row(*form, c.text)->on) << c.text;
        // Switching back on shows that the inversion works both ways and leaves the form ready for
        // the next row.
        row(*form, c.text)->toggled(true);
        EXPECT_TRUE(row(*form, c.text)->on) << c.text;
    }
}

TEST_F(SettingsViewTest, SoundSourceThroughTheHandler) {
    // chosen is the wheel position and shown is the sound source that must result. They differ in
    // the first case: the microphone, 0, is refused and the source ends at 1, None.
    const struct {
        const char* name;
        bool microphoneAllowed;
        std::string song;
        int chosen;
        int shown;
        bool alert;
        bool picksMusic;
        bool musicButtons;
    } cases[] = {
        {"microphone refused", false, "", 0, 1, true, false, false},
        {"microphone allowed", true, "", 0, 0, false, false, false},
        {"music without a song", true, "", 2, 2, false, true, true},
        {"music with a song", true, "/music/tone.wav", 2, 2, false, false, true},
        {"none", true, "", 1, 1, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The reset starts the round with a clean handler, so the camera is set again and the
        // handler is fetched afterwards.
        SourceHandler::resetForTesting();
        useSource(std::make_shared<CameraSource>());
        auto handler = SourceHandler::theHandler();
        // Begins at a source other than the chosen one, so that the choice is a real change:
        // choosing 1 starts from 0, choosing 0 or 2 starts from 1.
        handler->setAudioSource(c.chosen == 1 ? 0 : 1);
        handler->setCanCaptureAudio(c.microphoneAllowed);
        handler->setMusicURL(c.song);
        // A nonzero filter must be back at 0 after the choice, even in the round where the
        // microphone is refused.
        handler->setAudioFilter(6);
        // The host is shared by the rounds, so its records are emptied before the form can add to
        // them.
        host->alerts.clear();
        host->calls.clear();

        auto form = makeForm();
        click(*form, "Soundtrack");
        chooseOnWheel(*form, "Audio Source", c.chosen);
        EXPECT_EQ(handler->audioSource(), c.shown);
        EXPECT_EQ(handler->audioFilter(), 0) << "a new sound source ends the voice filter";
        EXPECT_EQ(form->audioSource(), c.shown);
        const char* names[] = {"Microphone", "None", "Music"};
        EXPECT_EQ(row(*form, "Soundtrack")->value, names[c.shown]);
        EXPECT_EQ(host->alerts.size(), c.alert ? 1u : 0u);
        if (c.alert) {
            EXPECT_EQ(host->alerts[0], "Unable to record audio. / This app has been denied access to your "
                                       "microphone.  Please check your privacy settings.");
        }
        EXPECT_EQ(host->calls == std::vector<std::string>{"pickMusic"}, c.picksMusic);
        // Both music rows depend on the source being music, not on a song being set: they also
        // appear in the round with an empty URL.
        EXPECT_EQ(row(*form, "Pick Music").has_value(), c.musicButtons);
        EXPECT_EQ(row(*form, "Music Position").has_value(), c.musicButtons);
    }
}

TEST_F(SettingsViewTest, MusicButtonsReachTheHost) {
    // Source 2 is set before the form is made, so that the two music rows exist when they are
    // clicked.
    SourceHandler::theHandler()->setAudioSource(2);
    auto form = makeForm();
    click(*form, "Pick Music");
    click(*form, "Music Position");
    click(*form, "Add More Images");
    EXPECT_EQ(host->calls, (std::vector<std::string>{"pickMusic", "musicPlayer", "moreImages"}));
}

TEST_F(SettingsViewTest, TheCheckMarkFollowsTheSource) {
    auto form = makeForm();
    auto handler = SourceHandler::theHandler();
    // Starts at None so that the change to 0, the microphone, is visible when Live Camera is
    // clicked later.
    handler->setAudioSource(1);

    click(*form, "Image/Video From Library");
    EXPECT_EQ(form->selectedVideoSource(), 1) << "the mark moves at once";
    ASSERT_TRUE(host->pickerClosed);
    host->pickerClosed(); // cancelled: the camera is still the source
    EXPECT_EQ(form->selectedVideoSource(), 0);
    EXPECT_TRUE(row(*form, "Live Camera")->on);

    click(*form, "Image/Video From Library");
    // Replacing the main source before the callback runs plays the part of a finished pick, and
    // the mark then stays at 1.
    useSource(std::make_shared<MovieSource>()); // picked
    host->pickerClosed();
    EXPECT_EQ(form->selectedVideoSource(), 1);

    click(*form, "Live Camera");
    EXPECT_TRUE(handler->mainSource()->isCamera());
    EXPECT_EQ(handler->audioSource(), 0);
    EXPECT_EQ(form->audioSource(), 0) << "read again from the handler";

    host->pickerClosed = nullptr;
    click(*form, "Image/Video From Library");
    // The copy outlives the form, as a picker still on screen would keep its callback. Calling it
    // after form.reset() must not reach into the destroyed form.
    auto closed = host->pickerClosed;
    form.reset();
    closed(); // the form has gone meanwhile
}

TEST_F(SettingsViewTest, DeleteAllReportsItsResult) {
    const fs::path album = platform::Directories::documents();
    const fs::path library = platform::Directories::photoLibrary();
    fs::create_directories(library);
    // Bears the same name as the first album file, so a delete that reached into the photo library
    // would be noticed.
    std::ofstream(library / "000000001.jpg") << "kept";
    const struct {
        const char* name;
        int files;
        bool blocked;
        const char* title;
        const char* message;
    } cases[] = {
        {"full", 3, false, "Success", "All photos/videos deleted."},
        {"empty", 0, false, "Success", "All photos/videos deleted."},
        {"unlistable", 0, true, "Failed", "Error when deleting all photos/videos."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(album);
        // The blocked round puts an obstacle where the album folder would be, so that clearing it
        // fails and the Failed texts appear.
        if (c.blocked) blockFolder(platform::Directories::home(), album.filename().string());
        else fs::create_directories(album);
        for (int i = 1; i <= c.files; ++i) std::ofstream(album / ("00000000" + std::to_string(i) + ".jpg")) << "x";
        // Reset after the folder has been prepared, so that the album carries nothing over from
        // the round before.
        PhotoAlbum::resetForTesting();

        auto form = makeForm();
        // The click asks for confirmation; confirmDeleteAll() does the work, closes the question
        // and shows the result. An album that was already empty counts as a success.
        click(*form, "Delete All Photos/Videos");
        EXPECT_TRUE(form->showDeleteConfirmation());
        form->confirmDeleteAll();
        EXPECT_FALSE(form->showDeleteConfirmation());
        EXPECT_TRUE(form->showResultAlert());
        EXPECT_EQ(form->alertTitle(), c.title);
        EXPECT_EQ(form->alertMessage(), c.message);
        // In the blocked round there is no ordinary folder to examine, so the emptiness check is
        // skipped.
        if (!c.blocked) {
            EXPECT_TRUE(fs::is_empty(album));
        }
        EXPECT_TRUE(fs::exists(library / "000000001.jpg")) << "the user's copies stay";
        fs::remove_all(album);
    }
}

TEST_F(SettingsViewTest, CancelledDeleteLeavesTheAlbum) {
    const fs::path album = platform::Directories::documents();
    fs::create_directories(album);
    std::ofstream(album / "000000001.jpg") << "x";
    auto form = makeForm();
    click(*form, "Delete All Photos/Videos");
    // Cancelling closes the question without a result alert, as nothing was attempted.
    form->cancelDeleteAll();
    EXPECT_FALSE(form->showDeleteConfirmation());
    EXPECT_FALSE(form->showResultAlert());
    EXPECT_TRUE(fs::exists(album / "000000001.jpg"));
}

TEST_F(SettingsViewTest, PagesOpenOnlyWhenConfigured) {
    std::vector<std::string> opened;
    // The opener is replaced for the whole process and the lambda refers to locals of this test,
    // so the previous one is kept and put back at the end.
    auto previous = platform::setURLOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    int prompts = 0;
    platform::RatingPrompt::shared().setShowHook([&] { ++prompts; });
    auto form = makeForm();
    // Clicked three times: with no address stored, with an http address and with an https address.
    // The last one alone reaches the opener, so one entry is expected.
    click(*form, "Vantor on Facebook");
    platform::UserDefaults::standard().setString("socialPageURL", "http://example.com/vantor");
    click(*form, "Vantor on Facebook");
    platform::UserDefaults::standard().setString("socialPageURL", "https://example.com/vantor");
    click(*form, "Vantor on Facebook");
    click(*form, "Rate This App");
    EXPECT_EQ(opened, std::vector<std::string>{"https://example.com/vantor"});
    EXPECT_EQ(prompts, 1);
    platform::setURLOpener(previous);
}

TEST_F(SettingsViewTest, CreditsAndDismissal) {
    auto form = makeForm();
    click(*form, "Credits");
    EXPECT_TRUE(form->isShowingCredits());
    form->closeCredits();
    EXPECT_FALSE(form->isShowingCredits());

    int dismissed = 0;
    auto token = platform::NotificationCenter::defaultCenter().observe(
        "settingsViewDismissed", [&](const platform::Notification&) { ++dismissed; });
    // Called directly because this form is not in a window that could report its disappearance.
    form->disappeared();
    EXPECT_EQ(dismissed, 1);
}

} // namespace
