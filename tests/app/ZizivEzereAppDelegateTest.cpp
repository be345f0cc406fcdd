/*
 * Takes the application delegate through launch, activation, resigning, termination and the saving
 * of its state, with a fake controller that logs the calls it gets. Order is checked by having the
 * fake and an observer note the delegate's state at the moment they are called. Launch must come
 * first in the lifecycle tests, as it publishes the delegate that theAppDelegate() returns. The
 * delegate, source handler, user defaults, usage log and crash reporter are reached through shared
 * instances, so the fixture resets the first two around each test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/ZizivEzereAppDelegate.h"
#include "app/ZizivEzereViewController.h"
#include "capture/sources/Source.h"
#include "capture/sources/SourceHandler.h"
#include "platform/foundation/Directories.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/services/CrashReporter.h"
#include "platform/services/RatingPrompt.h"
#include "platform/services/UsageLog.h"
#include "tests/support/TempHome.h"

namespace fs = std::filesystem;

namespace {

// Writes down what the delegate asks of it, in order.
class FakeLaunchController : public ZizivEzereAppDelegate::Controller {
public:
    void awakeFromNib() override {
        // The entry tells whether the delegate was already published when this ran, which is how
        // the launch test checks the order.
        log.push_back(ZizivEzereAppDelegate::theAppDelegate() ? "awake (published)" : "awake");
        // Reads the settings during launch, so values that a test put into the user defaults
        // beforehand are in place by then.
        ZizivEzereViewController::loadFromDefaults();
    }
    bool hasContext() const override { return context; }
    void stopAnimation() override {
        // Notes whether the delegate still counted as active at this moment, so that a test can
        // tell if frames stop before or after the flag changes.
        auto delegate = ZizivEzereAppDelegate::theAppDelegate();
        log.push_back(delegate && delegate->active() ? "stopAnimation while active" : "stopAnimation");
    }
    void becameActive() override { log.push_back("becameActive"); }
    bool shouldSaveApplicationState() const override { return gridExists; }
    std::string controllerRestorationIdentifier() const override { return "ZizivEzereViewController"; }
    void encodeRestorableStateWithCoder(platform::KeyedArchiver& coder) const override {
        // The same key is read back in decodeRestorableStateWithCoder(), and the archives built by
        // hand in the tests use it too.
        coder.encodeFloat(scrollX, "MenuScrollViewX");
    }
    void decodeRestorableStateWithCoder(const platform::KeyedUnarchiver& coder) override {
        restoredScrollX = coder.decodeFloat("MenuScrollViewX");
        log.push_back("decode");
    }

    std::vector<std::string> log;
    bool context = true;
    // Answers shouldSaveApplicationState(); while it is false, saving must write nothing.
    bool gridExists = false;
    float scrollX = 0;
    // No test saves a negative position, so -1 means that nothing was decoded.
    float restoredScrollX = -1;
};

// Counts as a movie for the launch, which must then leave the temporary folder alone.
class MovieSource : public Source {
public:
    bool isVideo() const override { return true; }
};

class CameraSource : public Source {
public:
    bool isCamera() const override { return true; }
};

// Searches from the newest event back, because a test may launch several times and wants the last
// one. With no such event the map is empty, and reading a parameter from it gives an empty string
// that fails the comparison.
std::map<std::string, std::string> lastEventParams(std::string_view name) {
    auto events = platform::UsageLog::shared().recentEvents();
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->name == name) return it->params;
    return {};
}

// Looks for the text within a line, so whatever else the line holds doesn't matter.
bool hasBreadcrumb(std::string_view text) {
    auto crumbs = platform::CrashReporter::shared().breadcrumbs();
    return std::any_of(crumbs.begin(), crumbs.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

class ZizivEzereAppDelegateTest : public TempHomeTest {
protected:
    // Resetting here as well as in TearDown() gives a clean start even if a test elsewhere left a
    // delegate or source behind.
    void SetUp() override {
        ZizivEzereAppDelegate::resetForTesting();
        SourceHandler::resetForTesting();
        delegate->setViewController(controller);
    }
    void TearDown() override {
        ZizivEzereAppDelegate::resetForTesting();
        SourceHandler::resetForTesting();
    }

    std::shared_ptr<ZizivEzereAppDelegate> delegate = std::make_shared<ZizivEzereAppDelegate>();
    std::shared_ptr<FakeLaunchController> controller = std::make_shared<FakeLaunchController>();
};

} // namespace

TEST_F(ZizivEzereAppDelegateTest, LaunchRunsTheSetUpBeforePublishingAndStartsInactive) {
    EXPECT_EQ(ZizivEzereAppDelegate::theAppDelegate(), nullptr);
    EXPECT_TRUE(delegate->didFinishLaunchingWithOptions());
    // Plain "awake" shows that the controller was set up while theAppDelegate() was still null.
    EXPECT_EQ(controller->log, (std::vector<std::string>{"awake"}));
    EXPECT_EQ(ZizivEzereAppDelegate::theAppDelegate(), delegate);
    EXPECT_FALSE(delegate->active());
    EXPECT_TRUE(platform::CrashReporter::shared().isStarted());
    auto& prompt = platform::RatingPrompt::shared();
    EXPECT_EQ(prompt.usesUntilPrompt(), 8);
    EXPECT_EQ(prompt.daysUntilPrompt(), 4);
    // The launch itself counts as the first use towards the rating prompt.
    EXPECT_EQ(prompt.useCount(), 1);
}

TEST_F(ZizivEzereAppDelegateTest, StartEventNamesTheSettings) {
    struct Case {
        bool oldGrid, fastSwitch, showButtonsKey;
        const char *grid, *fast;
    };
    // The last two rows turn on the key for showing buttons, yet the event must report the same
    // value as in the first.
    const Case cases[] = {
        {false, false, false, "newGrid", "noVideoFastSwitch"},
        {true, false, true, "oldGrid", "noVideoFastSwitch"},
        {false, true, true, "newGrid", "videoFastSwitch"},
    };
    for (const auto& c : cases) {
        auto& defaults = platform::UserDefaults::standard();
        defaults.setBool("oldEffectsGrid", c.oldGrid);
        defaults.setBool("videoFastSwitch", c.fastSwitch);
        defaults.setBool("videoShowButtons", c.showButtonsKey);
        // Takes back the published delegate, so the same object can go through launch again with
        // the new settings.
        ZizivEzereAppDelegate::resetForTesting();
        ASSERT_TRUE(delegate->didFinishLaunchingWithOptions());
        auto params = lastEventParams("start");
        EXPECT_EQ(params["event_category"], "ui_action");
        EXPECT_EQ(params["grid_version"], c.grid);
        EXPECT_EQ(params["video_fast_switch"], c.fast);
        // No setting shows the controls while recording.
        EXPECT_EQ(params["video_show_buttons"], "noVideoShowButtons");
    }
}

// A launch that fails for want of a context must leave no trace: no published delegate and no
// start event in the usage log.
TEST_F(ZizivEzereAppDelegateTest, LaunchWithoutGLContextEndsBeforeGoingOn) {
    controller->context = false;
    EXPECT_FALSE(delegate->didFinishLaunchingWithOptions());
    EXPECT_EQ(ZizivEzereAppDelegate::theAppDelegate(), nullptr);
    EXPECT_TRUE(platform::UsageLog::shared().recentEvents().empty());
}

// Each case fills the temporary folder with a file, a nested folder and a link, then launches. A
// restored movie may still need its file there, so in that case everything stays; a camera needs
// nothing from it.
TEST_F(ZizivEzereAppDelegateTest, LaunchEmptiesOnlyThePrivateTemporaryFolderUnlessAMovieIsRestored) {
    struct Case {
        const char* name;
        std::shared_ptr<Source> mainSource;
        bool kept;
    };
    const Case cases[] = {
        {"nothing restored", nullptr, false},
        {"camera restored", std::make_shared<CameraSource>(), false},
        {"movie restored", std::make_shared<MovieSource>(), true},
    };
    const fs::path outside = homePath() / "outside.txt";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path temp = platform::Directories::temporary();
        std::ofstream(outside) << "not ours to delete";
        std::ofstream(temp / "movie.mov") << "half a movie";
        fs::create_directories(temp / "folder" / "inner");
        std::ofstream(temp / "folder" / "inner" / "frame.raw") << "x";
        // Emptying the folder has to remove the link itself and not follow it to the file outside.
        fs::create_symlink(outside, temp / "link-to-outside");
        // Drops the source of the case before, so that the first case really launches with none.
        SourceHandler::resetForTesting();
        if (c.mainSource) SourceHandler::theHandler()->setMainSource(c.mainSource);
        ZizivEzereAppDelegate::resetForTesting();

        ASSERT_TRUE(delegate->didFinishLaunchingWithOptions());
        EXPECT_EQ(fs::exists(temp / "movie.mov"), c.kept);
        EXPECT_EQ(fs::exists(temp / "folder"), c.kept);
        // is_symlink() looks at the link itself, where exists() would follow it and answer for the
        // target.
        EXPECT_EQ(fs::is_symlink(temp / "link-to-outside"), c.kept);
        EXPECT_TRUE(fs::exists(outside)) << "a link's target outside the folder must survive";
        EXPECT_TRUE(fs::is_directory(temp));
        // The next case makes the same link again, and create_symlink() throws if one is still
        // there.
        fs::remove_all(temp);
    }
}

TEST_F(ZizivEzereAppDelegateTest, ResigningStopsFramesBeforeTurningInactiveAndPosting) {
    ASSERT_TRUE(delegate->didFinishLaunchingWithOptions());
    delegate->applicationDidBecomeActive();
    EXPECT_TRUE(delegate->active());
    const void* postedBy = nullptr;
    // The observer adds to the controller's own log, so a single list shows the order of the two
    // events and the state of the flag at each.
    auto token = platform::NotificationCenter::defaultCenter().observe(
        "applicationWillResignActive", [&](const platform::Notification& note) {
            postedBy = note.sender;
            controller->log.push_back(delegate->active() ? "posted while active" : "posted");
        });
    controller->log.clear();

    delegate->applicationWillResignActive();
    // Frames stop while the delegate is still active, then the flag drops, then the notification
    // goes out. Observers can therefore rely on active() being false and on no more frames being
    // drawn.
    EXPECT_EQ(controller->log, (std::vector<std::string>{"stopAnimation while active", "posted"}));
    EXPECT_EQ(postedBy, delegate.get());
    EXPECT_FALSE(delegate->active());
    EXPECT_TRUE(hasBreadcrumb("willResignActive"));
}

TEST_F(ZizivEzereAppDelegateTest, LifecycleCallsLeaveBreadcrumbsAndReachTheController) {
    ASSERT_TRUE(delegate->didFinishLaunchingWithOptions());
    const int usesAtLaunch = platform::RatingPrompt::shared().useCount();
    controller->log.clear();

    delegate->applicationDidEnterBackground();
    EXPECT_TRUE(hasBreadcrumb("didEnterBackground"));
    delegate->applicationWillEnterForeground();
    EXPECT_TRUE(delegate->active());
    // Coming back to the foreground counts as another use, just as the launch did.
    EXPECT_EQ(platform::RatingPrompt::shared().useCount(), usesAtLaunch + 1);
    delegate->applicationDidBecomeActive();
    delegate->applicationWillTerminate();
    // Two calls announce activity, willEnterForeground and didBecomeActive, but the controller
    // hears of it once. Entering the background doesn't reach it at all.
    EXPECT_EQ(controller->log, (std::vector<std::string>{"becameActive", "stopAnimation while active"}));
    for (const char* crumb : {"willEnterForeground", "didBecomeActive", "willTerminate"})
        EXPECT_TRUE(hasBreadcrumb(crumb)) << crumb;

    // The number of breadcrumbs is compared, since a memory warning must add none, whatever its
    // text.
    const auto crumbs = platform::CrashReporter::shared().breadcrumbs().size();
    delegate->applicationDidReceiveMemoryWarning();
    EXPECT_EQ(platform::CrashReporter::shared().breadcrumbs().size(), crumbs);
    EXPECT_FALSE(delegate->openURL("file:///etc/passwd"));
}

// Builds the archive by hand in the layout the delegate reads: the version at the root, and beside
// it the controller's state as a nested archive under its restoration identifier. A version that
// is absent or of another type counts as a different one.
TEST_F(ZizivEzereAppDelegateTest, SavedStateIsRestoredOnlyForTheSameVersion) {
    struct Case {
        const char* name;
        std::function<void(platform::KeyedArchiver&)> version;
        bool restored;
    };
    const std::string current = ZizivEzereAppDelegate::shortVersionString();
    const Case cases[] = {
        {"same version", [&](platform::KeyedArchiver& a) { a.encodeString(current, "version"); }, true},
        {"other version", [&](platform::KeyedArchiver& a) { a.encodeString(current + ".1", "version"); }, false},
        {"no version", [](platform::KeyedArchiver&) {}, false},
        {"version not a string", [](platform::KeyedArchiver& a) { a.encodeInt32(1, "version"); }, false},
    };
    const fs::path file = homePath() / "state.archive";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        platform::KeyedArchiver root, state;
        c.version(root);
        state.encodeFloat(640, "MenuScrollViewX");
        root.encodeArchive(state, "ZizivEzereViewController");
        ASSERT_TRUE(root.writeToFile(file));
        controller->log.clear();
        // Put back to -1 so that 640 from the case before can't pass for a fresh restore.
        controller->restoredScrollX = -1;

        // Checks the decision alone and then the whole restore, which must agree. 640 is exact as
        // a float, so the position can be compared for equality.
        EXPECT_EQ(delegate->shouldRestoreApplicationState(*platform::KeyedUnarchiver::fromFile(file)), c.restored);
        EXPECT_EQ(delegate->restoreApplicationState(file), c.restored);
        EXPECT_EQ(controller->restoredScrollX, c.restored ? 640 : -1);
    }
}

TEST_F(ZizivEzereAppDelegateTest, StateIsSavedOnlyOnceTheGridExistsAndReadsBack) {
    const fs::path file = homePath() / "state.archive";
    controller->scrollX = 1280;
    // Before the grid exists there is no scroll position worth keeping, so the save reports false
    // and leaves no file that a later launch could read.
    EXPECT_FALSE(delegate->saveApplicationState(file));
    EXPECT_FALSE(fs::exists(file));

    controller->gridExists = true;
    ASSERT_TRUE(delegate->saveApplicationState(file));
    auto root = platform::KeyedUnarchiver::fromFile(file);
    ASSERT_TRUE(root);
    // The saved version is the one that restoring compares, so the restore below succeeds with the
    // same build.
    EXPECT_EQ(root->decodeString("version"), ZizivEzereAppDelegate::shortVersionString());
    EXPECT_TRUE(delegate->restoreApplicationState(file));
    EXPECT_EQ(controller->restoredScrollX, 1280);
}

TEST_F(ZizivEzereAppDelegateTest, BrokenOrMissingStateFilesRestoreNothing) {
    const fs::path file = homePath() / "state.archive";
    EXPECT_FALSE(delegate->restoreApplicationState(file));
    std::ofstream(file) << "{not an archive";
    EXPECT_FALSE(delegate->restoreApplicationState(file));
    // An empty log shows that the controller was asked to decode nothing, neither for the missing
    // file nor for the broken one.
    EXPECT_TRUE(controller->log.empty());
}
