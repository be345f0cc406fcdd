/*
 * Runs a ZizivEzereViewController on a headless GL context and checks how its buttons, bars,
 * scenes, popovers, saved state and frame loop answer to calls, notifications, touches and window
 * sizes. The base fixture installs factories for the camera and the grid, so a test reads what the
 * controller did from a shared ScenesRecord and a list of cameras. launch brings up controller,
 * window and delegate in application order, effectsLoaded then ends the loading phase, and
 * openEffect goes one step further into an effect. Much of the state is process-wide (the
 * published controller, the source handler, the settings variables), so it is reset before and
 * after a test. A helper that skips returns from itself alone, which is why tests ask IsSkipped
 * after launching.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <GLES2/gl2.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "app/GLHostView.h"
#include "app/HelpViewInterface.h"
#include "app/MainScenes.h"
#include "app/MainScreenStateLines.h"
#include "app/ZizivEzereAppDelegate.h"
#include "app/ZizivEzereView.h"
#include "app/ZizivEzereViewController.h"
#include "app/ZizivEzereViewControllerSettings.h"
#include "app/scenes/LoadEffectsScene.h"
#include "app/views/AdjustView.h"
#include "app/views/AttachedView.h"
#include "app/views/HelpView.h"
#include "capture/sources/CameraAlertPresenter.h"
#include "capture/sources/SourceHandler.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/Favorite.h"
#include "engine/render/GLViewInterface.h"
#include "engine/render/TextureCache.h"
#include "library/MainScreenCalls.h"
#include "library/choosers/ImagePicker.h"
#include "library/settings/SettingsFormViewController.h"
#include "library/settings/SettingsScreens.h"
#include "library/settings/SettingsView.h"
#include "library/settings/SettingsViewControllerWrapper.h"
#include "library/stores/PhotoPickerViewController.h"
#include "platform/foundation/Directories.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/URLOpening.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/gl/DrawableLayer.h"
#include "platform/gl/GLContext.h"
#include "platform/gl/GLLock.h"
#include "platform/media/Image.h"
#include "platform/media/capture/CaptureBackend.h"
#include "platform/runloop/KeyInput.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"
#include "platform/services/CrashReporter.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Slider.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/ViewAnimator.h"
#include "platform/ui/ViewTreeDump.h"
#include "tests/app/FrameLoopFakes.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ManualClockScope.h"
#include "tests/support/TempHome.h"

namespace {

// What the controller did with the grid and the effect scene.
struct ScenesRecord {
    // Set when the controller hands the grid its scroll view, which is expected to happen once the
    // effects have loaded and not before.
    bool initUI = false;
    int restores = 0;
    bool restoredWithState = false;
    // Stays -1 until a state holding a page is restored. FakeScenes saves page 2, so reading 2
    // here shows that the saved value made the whole round trip.
    int restoredPage = -1;
    // An input and not a result: tests set this, colourChoices and effectFlags, and FakeScenes
    // passes them to the controller as the grid's answers.
    bool backgroundEnabled = true;
    int colourChoices = 0;
    bool effectSceneShownWhenSaved = false;
    std::int32_t effectFlags = 0;
    // Shared with the controller through effectMods, so a value that a slider writes there can be
    // read back from the record.
    std::shared_ptr<EffectMods> mods = std::make_shared<EffectMods>();
    // The two scenes exist before the controller does and keep their identity, so a test can
    // compare the view's current scene with them by pointer.
    std::shared_ptr<RecordingScene> menu = std::make_shared<RecordingScene>();
    std::shared_ptr<RecordingScene> effect = std::make_shared<RecordingScene>();
};

// A grid that draws nothing: it answers from the record and writes into it. The controller side
// owns the FakeScenes object, while the record is shared, so the test can still read it whatever
// becomes of the grid.
class FakeScenes : public MainScenes {
public:
    explicit FakeScenes(std::shared_ptr<ScenesRecord> record) : record_(std::move(record)) {}
    std::shared_ptr<Scene> menuScene() const override { return record_->menu; }
    std::shared_ptr<Scene> effectScene() const override { return record_->effect; }
    int pageCount() const override { return 3; }
    std::shared_ptr<platform::ScrollViewDelegate> scrollViewDelegate() const override { return nullptr; }
    void initUIWithScrollView(const std::shared_ptr<platform::ScrollView>&) override { record_->initUI = true; }
    void setEffectSceneButtons(const std::shared_ptr<platform::Button>&, const std::shared_ptr<platform::Button>&) override {}
    bool backgroundButtonEnabled() const override { return record_->backgroundEnabled; }
    int colorChoicesAvailable() const override { return record_->colourChoices; }
    void setColor(platform::Color, int) override {}
    std::int32_t effectFlags() const override { return record_->effectFlags; }
    std::shared_ptr<EffectMods> effectMods() const override { return record_->mods; }
    // Saves a fixed page, 2, and notes whether the controller said that an effect was open. The
    // method is const, but the record is reached through a pointer and so can still be written.
    void encodeRestorableState(platform::KeyedArchiver& state, bool effectSceneShown) const override {
        state.encodeInt32(2, "menuPage");
        record_->effectSceneShownWhenSaved = effectSceneShown;
    }
    // A null state counts as a restore too: a fresh launch is expected to call this once with
    // null. restoredWithState tells the two kinds apart, and the page is read just when there is a
    // state.
    void restoreState(const platform::KeyedUnarchiver* state) override {
        ++record_->restores;
        record_->restoredWithState = state != nullptr;
        if (state) record_->restoredPage = state->decodeInt32("menuPage");
    }

private:
    std::shared_ptr<ScenesRecord> record_;
};

// Differs from TestSource in calling itself a picture, which is what turns the timer button into
// the live-camera button and takes the self-timer away in the tests below.
class ImageTestSource : public TestSource {
public:
    bool isImage() const override { return true; }
};

// Looks for the text anywhere in a line and through the whole trail, so a true answer says that
// the text was left at some time, not when or how often.
bool hasBreadcrumb(std::string_view text) {
    auto crumbs = platform::CrashReporter::shared().breadcrumbs();
    return std::any_of(crumbs.begin(), crumbs.end(),
                       [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

// The breadcrumbs among `names`, in the order they were left.
std::vector<std::string> breadcrumbsAmong(const std::vector<std::string>& names) {
    std::vector<std::string> found;
    // A line matches when it ends in the name, so whatever stands before the name is ignored. The
    // length is compared first because the subtraction is unsigned and would wrap for a line
    // shorter than the name. A name left twice is listed twice, so comparing the result with a
    // list checks the count as well as the order.
    for (const auto& line : platform::CrashReporter::shared().breadcrumbs())
        for (const auto& name : names)
            if (line.size() >= name.size() && line.compare(line.size() - name.size(), name.size(), name) == 0)
                found.push_back(name);
    return found;
}

// A button without an image gives an empty string, so a wrong state shows up as a failed
// comparison instead of a null dereference.
std::string imageName(const std::shared_ptr<platform::Button>& button) {
    auto image = button->image();
    return image ? image->name() : std::string();
}

// Holds one application run: the controller, its window and delegate, and what the fakes recorded.
// SetUp installs the process-wide hooks and TearDown takes them out again, because a hook left
// behind would reach into a fixture that no longer exists.
class ZizivEzereViewControllerTest : public TempHomeTest {
protected:
    void SetUp() override {
        // A landscape screen, whatever an earlier test left: the main bar then stands at the right.
        platform::Screen::main().setSize({1280, 800});
        // Runs before the factories are installed, so the test starts from cleared globals even if
        // something outside this fixture changed them.
        resetProcessWide();
        ZizivEzereViewController::useContextForTesting(HeadlessGLTest::sharedContext());
        // Every camera made is also kept in `cameras`, so tests can count them and look at the one
        // in use. The lambda holds `this`, so TearDown must remove the factory before the fixture
        // goes.
        SourceHandler::setCameraSourceFactory([this] {
            auto camera = std::make_shared<CameraTestSource>();
            cameras.push_back(camera);
            return camera;
        });
        // The lambda copies the shared pointer, not the record. A FakeScenes made for a second
        // launch therefore writes into the same record as the first. The factory's two arguments
        // are not needed and stay unnamed.
        MainScenes::setFactory([record = scenes](auto, auto) { return std::make_unique<FakeScenes>(record); });
    }

    void TearDown() override {
        // The running source is stopped first, so that it does not go on feeding a view whose
        // framebuffer is about to be deleted.
        if (auto source = SourceHandler::currentMainSource()) source->stop();
        // The controller is null in a test that never made one, and it has no context in a skipped
        // test; in both cases there is no framebuffer to delete. The deletion needs the GL
        // context, so it is done under the context's lock and before the context is given up
        // below.
        if (controller && controller->pbview() && controller->context()) {
            platform::GLLock lock(*controller->context());
            controller->pbview()->deleteFramebuffer();
        }
        // Animations and run-loop blocks still waiting may refer to this test's controller. They
        // are discarded, not run, so that none of them fires during the next test.
        platform::ViewAnimator::shared().discardAll();
        platform::RunLoop::main().discardPending();
        MainScenes::setFactory(nullptr);
        SourceHandler::setCameraSourceFactory(nullptr);
        resetProcessWide();
        ZizivEzereViewController::useContextForTesting(nullptr);
    }

    // Gives up the state that outlives a single controller. It is static and can be called more
    // than once: SetUp and TearDown use it, and one test calls it midway to see the library's
    // calls go back to NoMainScreen.
    static void resetProcessWide() {
        ZizivEzereViewController::resetForTesting();
        ZizivEzereAppDelegate::resetForTesting();
        SourceHandler::resetForTesting();
        ::stateRestored = false;
        // A GL view that outlives its test would stay the "screen" whose shape later tests see.
        GLViewInterface::publish({});
    }

    // awakeFromNib is called by hand because no nib loads the controller here. It is the step that
    // sets the controller up and publishes it; a second controller made while the first is
    // published gets no context.
    std::shared_ptr<ZizivEzereViewController> makeController() {
        auto made = std::make_shared<ZizivEzereViewController>();
        made->awakeFromNib();
        return made;
    }

    // Launch as the application loop runs it: window, restoration, delegate, shown, active.
    void launch(const platform::KeyedUnarchiver* savedState = nullptr) {
        controller = makeController();
        // GTEST_SKIP returns from launch and not from the test that called it. The caller must
        // check IsSkipped before it touches the view, the window or the cameras.
        if (!controller->hasContext()) GTEST_SKIP() << "no headless GL context";
        window = std::make_shared<platform::UIWindow>(platform::Screen::main().bounds());
        window->setRootViewController(controller);
        delegate->setWindow(window);
        // The saved state is decoded before the delegate finishes launching and before the window
        // shows, so start-up already runs with the restored settings.
        if (savedState) controller->decodeRestorableStateWithCoder(*savedState);
        ASSERT_TRUE(delegate->didFinishLaunchingWithOptions());
        window->makeKeyAndVisible();
        // Frames need this call: a controller that has not been told that the application is
        // active refuses to start them, even when forced.
        delegate->applicationDidBecomeActive();
    }

    // Passes an empty argument, since FakeScenes supplies the grid itself. The call moves the view
    // from the loading scene to the menu scene and hands over any scene state that is waiting.
    void effectsLoaded() { controller->effectsLoaded({}); }

    // Time stands still unless a test advances this clock, so delays such as the tutorial's first
    // step pass exactly when the test says. Being declared first, it is destroyed after the
    // members below it.
    ManualClockScope clock;
    // Makes view animations finish at once, so frames and alphas can be checked straight after a
    // call. The one test that needs an animation in progress switches this off for a while and on
    // again.
    platform::ViewAnimator::InstantScope instant;
    // Made with the fixture and not in SetUp, so it keeps its counts when a test calls TearDown
    // and SetUp itself to play a second run.
    std::shared_ptr<ScenesRecord> scenes = std::make_shared<ScenesRecord>();
    std::vector<std::shared_ptr<CameraTestSource>> cameras;
    // Also made with the fixture: a second launch in the same test gives this same delegate a new
    // window and controller.
    std::shared_ptr<ZizivEzereAppDelegate> delegate = std::make_shared<ZizivEzereAppDelegate>();
    std::shared_ptr<platform::UIWindow> window;
    std::shared_ptr<ZizivEzereViewController> controller;
};

} // namespace

// The three settings are given other values first, so finding 0, true and true afterwards proves
// that set-up wrote them.
TEST_F(ZizivEzereViewControllerTest, SetUpRunsOnceAndPublishesTheController) {
    ::aspectRatioSetting = 5;
    ::scaleToFillView = false;
    ::allow1080Recording = false;
    controller = makeController();
    if (!controller->hasContext()) GTEST_SKIP() << "no headless GL context";
    EXPECT_EQ(ZizivEzereViewController::theViewController(), controller);
    EXPECT_EQ(MainViewControllerInterface::current(), controller);
    ASSERT_TRUE(TextureCache::theCache());
    EXPECT_EQ(TextureCache::theCache()->context(), controller->context());
    EXPECT_EQ(::aspectRatioSetting, 0);
    EXPECT_TRUE(::scaleToFillView);
    EXPECT_TRUE(::allow1080Recording);
    EXPECT_EQ(controller->restorationIdentifier(), "ZizivEzereViewController");
    // Help steps are counted from 1, so step n has its caption at index n - 1: step 1 is the
    // front, step 11 is index 10, and step 19 is the back.
    ASSERT_EQ(controller->tutorialText().size(), 19u);
    EXPECT_EQ(controller->tutorialText().front(), "Back To Effects");
    EXPECT_EQ(controller->tutorialText()[10], "Layered Effects");
    EXPECT_EQ(controller->tutorialText().back(), "Make Favorite");

    const auto context = controller->context();
    const auto cache = TextureCache::theCache();
    // Taken after the first set-up and compared at the end. If awakeFromNib registered its
    // observers again, the count would grow and each notification would be handled twice.
    const auto observations = platform::NotificationCenter::defaultCenter().observationCount();
    // Two different repeats are tried: the same controller awakened again, and a second controller
    // awakened while the first is published. Neither may replace the context, the texture cache or
    // the published controller.
    controller->awakeFromNib();
    auto second = makeController();
    EXPECT_EQ(controller->context(), context);
    EXPECT_EQ(TextureCache::theCache(), cache);
    EXPECT_EQ(platform::NotificationCenter::defaultCenter().observationCount(), observations);
    EXPECT_FALSE(second->hasContext());
    EXPECT_EQ(ZizivEzereViewController::theViewController(), controller);
}

// A missing boolean key reads as false. The keys named "dont..." and "no..." are stored in the
// negative, so a missing one must come out as true in the variable, while the plain keys come out
// as false.
TEST_F(ZizivEzereViewControllerTest, SettingsReadMissingKeysAsTheirDefaultsAndInvertTheNegativeKeys) {
    auto& defaults = platform::UserDefaults::standard();
    ZizivEzereViewController::loadFromDefaults();
    EXPECT_EQ(::selfTimerDuration, 0);
    EXPECT_TRUE(::copyToCameraRoll);
    EXPECT_TRUE(::videoSyncStart);
    EXPECT_TRUE(::videoSyncStop);
    EXPECT_FALSE(::logoOnPictures);
    EXPECT_FALSE(::logoOnVideos);
    EXPECT_FALSE(::videoFastSwitch);
    EXPECT_FALSE(::oldEffectsGrid);

    defaults.setInteger("selfTimerDuration", 10);
    // With all the keys stored as true, the plain settings turn true and the three negative ones
    // turn their variables false, so one pass shows which keys are inverted.
    for (const char* key : {"dontCopyToCameraRoll", "noVideoSyncStart", "noVideoSyncStop", "logoOnPictures",
                            "logoOnVideos", "videoFastSwitch", "oldEffectsGrid", "videoShowButtons"})
        defaults.setBool(key, true);
    ::videoShowButtons = true;
    // The stored key and the variable both say that the buttons are shown, so a false afterwards
    // can come from nowhere but loadFromDefaults.
    ZizivEzereViewController::loadFromDefaults();
    EXPECT_EQ(::selfTimerDuration, 10);
    EXPECT_FALSE(::copyToCameraRoll);
    EXPECT_FALSE(::videoSyncStart);
    EXPECT_FALSE(::videoSyncStop);
    EXPECT_TRUE(::logoOnPictures);
    EXPECT_TRUE(::logoOnVideos);
    EXPECT_TRUE(::videoFastSwitch);
    EXPECT_TRUE(::oldEffectsGrid);
    EXPECT_FALSE(::videoShowButtons) << "no setting shows the controls while recording";

    // A negative duration is read as 0, which means no timer; -7 does not survive as a length of
    // time.
    defaults.setInteger("selfTimerDuration", -7);
    ZizivEzereViewController::loadFromDefaults();
    EXPECT_EQ(::selfTimerDuration, 0);
}

// Checks both halves of start-up: the loading scene running over the camera until the effects
// arrive, then the change to the grid. The second half begins at effectsLoaded.
TEST_F(ZizivEzereViewControllerTest, StartUpLoadsEffectsOverTheCameraThenHandsThemToTheGrid) {
    launch();
    if (IsSkipped()) return;
    auto view = controller->pbview();
    ASSERT_TRUE(view);
    EXPECT_TRUE(std::dynamic_pointer_cast<LoadEffectsScene>(view->scene()));
    EXPECT_EQ(view->context(), controller->context());
    EXPECT_GT(view->framebufferWidth(), 0);

    // Over the GL view: the colour-choice button, the menu scroll view, then the help overlay.
    const auto& over = controller->outlets().glHost->subviews();
    ASSERT_EQ(over.size(), 3u);
    EXPECT_EQ(over[0], controller->outlets().colorChoiceButton);
    EXPECT_EQ(over[0]->alpha(), 0) << "hidden, it waits transparent beyond the right edge";
    EXPECT_GE(over[0]->frame().minX(), controller->outlets().glHost->bounds().width());
    EXPECT_EQ(over[1], controller->menuScrollView());
    EXPECT_TRUE(controller->menuScrollView()->isPagingEnabled());
    EXPECT_EQ(over[2], controller->helpView()->view());

    // Shown and active: the handler got the camera, the view, and runs.
    EXPECT_TRUE(controller->isAnimating());
    // Showing the window and becoming active both lead towards starting frames, yet exactly one
    // camera may be made, and it must be the source in use.
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ(SourceHandler::currentMainSource(), cameras[0]);
    EXPECT_EQ(cameras[0]->view(), view);
    EXPECT_TRUE(cameras[0]->animating());
    EXPECT_FALSE(controller->shouldSaveApplicationState()) << "nothing to save before the grid exists";

    effectsLoaded();
    EXPECT_EQ(view->scene(), scenes->menu);
    EXPECT_TRUE(scenes->initUI);
    // A launch without saved state still restores once, with a null state, so the grid has a
    // single place where it takes up its start values.
    EXPECT_EQ(scenes->restores, 1);
    EXPECT_FALSE(scenes->restoredWithState);
    EXPECT_EQ(controller->outlets().loadingLabel->superview(), nullptr);
    EXPECT_TRUE(controller->outlets().galleryButton->isHidden()) << "an empty album has no last photo";
    EXPECT_TRUE(controller->shouldSaveApplicationState());

    // The same list serves as the filter and as the expected result, so a missing, repeated or
    // misplaced step fails. viewWillAppear comes first because launch shows the window before it
    // reports the application active.
    const std::vector<std::string> order = {"viewWillAppear", "didBecomeActive", "becameActive",
                                            "ZizivEzereViewController startAnimation", "effectsLoaded"};
    EXPECT_EQ(breadcrumbsAmong(order), order);
}

// The frame loop depends on two things, an active application and no presented screen. The test
// takes away one, then the other, and checks the source along with the controller.
TEST_F(ZizivEzereViewControllerTest, ResigningStopsFramesAndBecomingActiveStartsThemUnlessAScreenIsPresented) {
    launch();
    if (IsSkipped()) return;
    ASSERT_TRUE(controller->isAnimating());
    // Kept because stopping the controller must stop its source too; a camera that went on running
    // would show here.
    auto source = cameras.at(0);

    delegate->applicationWillResignActive();
    EXPECT_FALSE(controller->isAnimating());
    EXPECT_FALSE(source->animating());
    delegate->applicationWillEnterForeground();
    delegate->applicationDidBecomeActive();
    EXPECT_TRUE(controller->isAnimating());
    EXPECT_TRUE(source->animating());

    auto settings = std::make_shared<platform::ViewController>();
    controller->presentViewController(settings, false);
    ASSERT_EQ(controller->presentedViewController(), settings);
    // Becoming active is not enough by itself while a screen is presented. With nothing presented,
    // the same pair of calls brought the frames back above.
    delegate->applicationWillResignActive();
    delegate->applicationDidBecomeActive();
    EXPECT_FALSE(controller->isAnimating()) << "frames wait for the presented screen to go";
    // With nothing presented this notification does start frames, as the notification test shows.
    // Here the presented screen must hold it back.
    platform::NotificationCenter::defaultCenter().post("albumEmpty");
    EXPECT_FALSE(controller->isAnimating()) << "an album emptied from the settings waits for them to close";

    // The screen is dismissed before the notification goes out, so when the controller hears that
    // the settings are gone it finds nothing presented and can start frames.
    settings->dismissViewController(false);
    platform::NotificationCenter::defaultCenter().post("settingsViewDismissed");
    EXPECT_TRUE(controller->isAnimating());
}

TEST_F(ZizivEzereViewControllerTest, AWindowResizeResizesTheGLViewAndTurnsTheOrientation) {
    launch();
    if (IsSkipped()) return;
    struct Case {
        float width, height;
        int orientation;
    };
    // 600 by 900 is taller than wide and gives orientation 1; 1000 by 500 gives 3. With
    // orientation 3 the free width is 1000 less the main bar's height, while upright all 600 stay
    // free. The ratios asked for further down are 600/900 and 1000/500.
    for (const auto& c : {Case{600, 900, 1}, Case{1000, 500, 3}}) {
        window->setFrame(platform::Rect::make(0, 0, c.width, c.height));
        // Runs the layout at once, so the GL view and the orientation have followed the new frame
        // before they are checked.
        window->layoutIfNeeded();
        EXPECT_EQ(controller->pbview()->bounds(), platform::Rect::make(0, 0, c.width, c.height));
        EXPECT_EQ(controller->statusBarOrientation(), c.orientation);
        // Over the camera a portrait effect may draw under the main bar; a landscape one never.
        const float freeWidth = c.orientation == 3 ? c.width - controller->mainBarHeight() : c.width;
        EXPECT_EQ(controller->safeRectWithToolbar(true), platform::Rect::make(0, 0, freeWidth, c.height));
        // At the grid the main bar lies hidden beyond the edge, so nothing is taken away.
        EXPECT_FLOAT_EQ(controller->aspectRatioOfMaxSafeRectWithToolbar(true), c.width / c.height);
    }
}

// The controller is made without launch, so no delegate has reported the application active. Even
// a forced start must do nothing but leave its breadcrumb, and no camera may be created.
TEST_F(ZizivEzereViewControllerTest, FramesDoNotStartWhileTheApplicationIsInactive) {
    controller = makeController();
    if (!controller->hasContext()) GTEST_SKIP() << "no headless GL context";
    controller->startAnimationForce(true);
    EXPECT_FALSE(controller->isAnimating());
    EXPECT_TRUE(hasBreadcrumb("ZizivEzereViewController startAnimation when inactive!"));
    EXPECT_TRUE(cameras.empty());
}

TEST_F(ZizivEzereViewControllerTest, SavedStateCarriesTheControllerKeysIntoTheNextLaunch) {
    launch();
    if (IsSkipped()) return;
    effectsLoaded();
    ::aspectRatioSetting = 3;
    ::scaleToFillView = false;
    SourceHandler::theHandler()->setAudioSource(2);
    // The state goes out through its text form and is read back from that, so the values must
    // survive being written as text as well as being encoded.
    platform::KeyedArchiver saved;
    controller->encodeRestorableStateWithCoder(saved);
    auto coder = platform::KeyedUnarchiver::fromString(saved.toString());
    ASSERT_TRUE(coder);
    // The first three keys belong to the controller itself, "SourceHandler" carries the handler's
    // settings, and "stateDictionary" carries what the grid saved.
    for (const char* key : {"aspectRatioSetting", "scaleToFillView", "MenuScrollViewX", "SourceHandler", "stateDictionary"})
        EXPECT_TRUE(coder->containsValueForKey(key)) << key;
    EXPECT_FALSE(scenes->effectSceneShownWhenSaved);

    // The next run.
    TearDown();
    // Running both hooks by hand plays the end of one process and the start of the next: the
    // globals are cleared and the hooks installed again. The decoded state is a local and so is
    // carried across. The test framework still runs TearDown once more at the end.
    SetUp();
    // The record is shared by both runs and the first effectsLoaded has already counted one
    // restore, so the count is cleared to watch the second run alone.
    scenes->restores = 0;
    launch(coder.get());
    if (IsSkipped()) return;
    EXPECT_EQ(::aspectRatioSetting, 3);
    EXPECT_FALSE(::scaleToFillView);
    EXPECT_TRUE(::stateRestored);
    EXPECT_EQ(SourceHandler::theHandler()->audioSource(), 2);
    // The controller's own settings are applied during launch, but the grid does not exist yet.
    // Its part of the state is kept until effectsLoaded and then passed to restoreState.
    EXPECT_TRUE(controller->hasStateDictionary());
    EXPECT_EQ(scenes->restores, 0) << "scene state waits for the effects";
    effectsLoaded();
    EXPECT_TRUE(scenes->restoredWithState);
    // Page 2 is the number FakeScenes wrote when the first run was saved.
    EXPECT_EQ(scenes->restoredPage, 2);
}

TEST_F(ZizivEzereViewControllerTest, OutOfRangeSavedValuesFallBackToTheStartValues) {
    controller = makeController();
    if (!controller->hasContext()) GTEST_SKIP() << "no headless GL context";
    struct Case {
        float scrollX;
        int setting;
        float expectedScrollX;
        int expectedSetting;
    };
    // The two values are checked independently. 7 is accepted and 8 is not; -1 and 1000000 also
    // give 0. A scroll position of 640 is kept, while negative, NaN and infinite ones become 0.
    // NaN needs its own care, because it fails every ordered comparison, so a test such as x < 0
    // alone would let it through.
    const Case cases[] = {
        {640, 7, 640, 7},
        {-50, 8, 0, 0},
        {std::numeric_limits<float>::quiet_NaN(), -1, 0, 0},
        {std::numeric_limits<float>::infinity(), 1000000, 0, 0},
    };
    for (const auto& c : cases) {
        // Holds just the two keys under test. With no grid state in it, the controller must not
        // claim to have a state dictionary afterwards.
        platform::KeyedArchiver saved;
        saved.encodeFloat(c.scrollX, "MenuScrollViewX");
        saved.encodeInt32(c.setting, "aspectRatioSetting");
        auto coder = platform::KeyedUnarchiver::fromString(saved.toString());
        ASSERT_TRUE(coder);
        // The same controller decodes each row in turn. The first row leaves 640 and 7 behind, so
        // the zeros after it must come from the decoding and not from untouched start values.
        controller->decodeRestorableStateWithCoder(*coder);
        EXPECT_EQ(controller->initialMenuScrollX(), c.expectedScrollX) << c.scrollX;
        EXPECT_EQ(::aspectRatioSetting, c.expectedSetting) << c.setting;
        EXPECT_FALSE(controller->hasStateDictionary());
    }
}

TEST_F(ZizivEzereViewControllerTest, NotificationsEnableAndDisableTheirButtons) {
    launch();
    if (IsSkipped()) return;
    effectsLoaded();
    using Outlets = ZizivEzereViewController::Outlets;
    struct Case {
        const char* notification;
        // Pointers to members of Outlets let one table name buttons without holding them;
        // `o.*button` later picks the real button out of the controller's outlets.
        std::vector<std::shared_ptr<platform::Button> Outlets::*> buttons;
        bool enabled;
    };
    // The rows are played in order. photoSaving appears a second time so that photoNotSaved, the
    // failing end of a save, is also met after a save has begun.
    const Case cases[] = {
        {"photoSaving", {&Outlets::videoSelectButton, &Outlets::galleryButton, &Outlets::shutterButton}, false},
        {"photoDoneSaving", {&Outlets::videoSelectButton, &Outlets::galleryButton, &Outlets::shutterButton}, true},
        {"timerStarted", {&Outlets::videoSelectButton, &Outlets::setupButton, &Outlets::galleryButton, &Outlets::menuButton}, false},
        {"timerStopped", {&Outlets::videoSelectButton, &Outlets::setupButton, &Outlets::galleryButton, &Outlets::menuButton}, true},
        {"recordingWillStart", {&Outlets::galleryButton, &Outlets::videoSelectButton}, false},
        {"recordingWillStop", {&Outlets::shutterButton}, false},
        {"recordingDidStop", {&Outlets::videoSelectButton, &Outlets::galleryButton, &Outlets::shutterButton}, true},
        {"audioCaptureStartedStopped", {&Outlets::videoSelectButton, &Outlets::shutterButton}, true},
        {"photoSaving", {&Outlets::videoSelectButton, &Outlets::galleryButton, &Outlets::shutterButton}, false},
        {"photoNotSaved", {&Outlets::videoSelectButton, &Outlets::galleryButton, &Outlets::shutterButton}, true},
    };
    const Outlets& o = controller->outlets();
    for (const auto& c : cases) {
        // Each button is first put in the opposite state, so a row cannot pass because the button
        // happened to be right already.
        for (auto button : c.buttons) (o.*button)->setEnabled(!c.enabled);
        platform::NotificationCenter::defaultCenter().post(c.notification);
        for (auto button : c.buttons) EXPECT_EQ((o.*button)->isEnabled(), c.enabled) << c.notification;
    }

    struct ImageCase {
        const char* notification;
        const char* image;
    };
    // While recording, the setup button serves as pause and resume: pause.png when recording
    // starts or goes on, resume.png while it is paused, and the gear again as soon as the
    // recording is about to stop.
    for (const auto& c : {ImageCase{"recordingWillStart", "pause.png"}, ImageCase{"recordingPaused", "resume.png"},
                          ImageCase{"recordingUnpaused", "pause.png"}, ImageCase{"recordingWillStop", "gear.png"}}) {
        platform::NotificationCenter::defaultCenter().post(c.notification);
        EXPECT_EQ(imageName(o.setupButton), c.image) << c.notification;
    }

    // The album is empty, so start-up has hidden this button. It is shown by hand, and the frames
    // are stopped by hand, so that both changes below must come from the albumEmpty notification.
    o.galleryButton->setHidden(false);
    controller->stopAnimation();
    platform::NotificationCenter::defaultCenter().post("albumEmpty");
    EXPECT_TRUE(o.galleryButton->isHidden());
    EXPECT_TRUE(controller->isAnimating());

    const void* warnedBy = nullptr;
    auto token = platform::NotificationCenter::defaultCenter().observe(
        "memoryWarning", [&](const platform::Notification& note) { warnedBy = note.sender; });
    // The controller passes the warning on as a notification with itself as the sender. The
    // observer keeps nothing but the sender's address, which is enough to compare.
    controller->didReceiveMemoryWarning();
    EXPECT_EQ(warnedBy, controller.get());
}

// A mode switch holds the shutter until the source has switched its sound; every kind of source
// (and none) gives that answer, so the shutter comes back.
TEST_F(ZizivEzereViewControllerTest, AModeSwitchGivesTheShutterBackWhateverTheSource) {
    launch();
    if (IsSkipped()) return;
    effectsLoaded();
    struct Case {
        const char* name;
        std::shared_ptr<Source> source;
    };
    // The null row matters because there is then no source to answer that its sound has switched,
    // and the shutter must come back all the same.
    const Case cases[] = {{"no source", nullptr},
                          {"a picture", std::make_shared<ImageTestSource>()},
                          {"a camera", std::make_shared<CameraTestSource>()}};
    const auto& o = controller->outlets();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SourceHandler::theHandler()->setMainSource(c.source);
        // Goes to video and back to photo for each source, so both directions of the switch have
        // to give the shutter back.
        for (bool video : {true, false}) {
            controller->setVideoMode(video);
            // Runs what the switch has left on the main run loop, so the answer about the sound
            // has arrived before the buttons are checked.
            platform::RunLoop::main().runOnce();
            EXPECT_TRUE(o.shutterButton->isEnabled());
            EXPECT_TRUE(o.videoSelectButton->isEnabled());
            EXPECT_EQ(imageName(o.shutterButton), video ? "videobutton" : "photobutton");
        }
    }
}

TEST_F(ZizivEzereViewControllerTest, ButtonsFollowTheSourceTheModeAndSuppressedUI) {
    launch();
    if (IsSkipped()) return;
    effectsLoaded();
    struct Case {
        const char* name;
        std::shared_ptr<Source> source;
        bool videoMode, suppressUI, recording;
        const char* timerImage;
        bool timerEnabled, cropEnabled, audioEnabled, frameEnabled, swapHidden;
    };
    // Read a row as source and flags, then the expected buttons. With a camera the timer button is
    // a timer and is disabled in video mode; with a picture it becomes the camera button and stays
    // enabled. Crop follows the picture. Audio needs video mode, so the first row has it off, and
    // the last row has it off although the mode is video, because the UI is suppressed there.
    const Case cases[] = {
        {"camera, photo", std::make_shared<CameraTestSource>(), false, false, false, "timer.png", true, false, false, true, true},
        {"camera, video", std::make_shared<CameraTestSource>(), true, false, false, "timer.png", false, false, true, true, true},
        {"picture, video", std::make_shared<ImageTestSource>(), true, false, false, "camera.png", true, true, true, true, true},
        {"picture, suppressed", std::make_shared<ImageTestSource>(), true, true, true, "camera.png", true, true, false, false, true},
    };
    const auto& o = controller->outlets();
    auto handler = SourceHandler::theHandler();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        handler->setMainSource(c.source);
        controller->setVideoMode(c.videoMode);
        handler->setSuppressUI(c.suppressUI);
        handler->setRecording(c.recording);
        // Held at true so that the background button, checked below, depends on suppressUI alone
        // in this table.
        scenes->backgroundEnabled = true;
        // Works out all the button states again from the source, the mode and the handler's flags,
        // so the checks do not rely on each setter above having done so.
        controller->enableDisableButtons();
        EXPECT_EQ(imageName(o.timerButton), c.timerImage);
        EXPECT_EQ(controller->timerIsCameraButton(), std::string(c.timerImage) == "camera.png");
        EXPECT_EQ(o.timerButton->isEnabled(), c.timerEnabled);
        EXPECT_EQ(o.cropButton->isEnabled(), c.cropEnabled);
        EXPECT_EQ(o.audioButton->isEnabled(), c.audioEnabled);
        EXPECT_EQ(o.frameButton->isEnabled(), c.frameEnabled);
        EXPECT_EQ(o.backgroundButton->isEnabled(), !c.suppressUI);
        EXPECT_EQ(o.cameraSwapButton->isHidden(), c.swapHidden);
        EXPECT_TRUE(o.flashButton->isHidden()) << "sources here have no flash";
        EXPECT_TRUE(o.favoriteButton->isEnabled());
    }
    // The handler is shared by the process, so both flags the last row set are cleared again
    // before the test ends.
    handler->setRecording(false);
    handler->setSuppressUI(false);
}

// The page control lies over the bottom of the GL view, where the effect's strips are: once the
// grid opens an effect, a click there reaches the effect's scene; back at the grid the page
// control is in its place again unless a recording runs.
TEST_F(ZizivEzereViewControllerTest, AnOpenEffectGetsTheBottomBandAndBackReturnsItToThePageControl) {
    launch();
    if (IsSkipped()) return;
    effectsLoaded();
    const auto& o = controller->outlets();
    const platform::Rect screen = window->bounds();
    // In a window of 1280 by 800 this is the point (320, 780), a quarter of the way across and 20
    // above the bottom edge, inside the band that the page control and the effect's strips both
    // want.
    const platform::Point stripItem{screen.width() / 4, screen.height() - 20};
    ASSERT_EQ(window->hitTest(stripItem), o.pageControl) << "the grid's page control lies there";

    // What the grid does as it opens an effect.
    controller->menuScrollView()->setHidden(true);
    controller->transitionToEffectAnimated(true);
    controller->pbview()->setScene(scenes->effect);
    EXPECT_TRUE(controller->pageControlViewHidden());
    EXPECT_TRUE(o.menuButton->isEnabled());
    // The touch goes in through the window, so hit testing decides who gets it. Calling the scene
    // directly would say nothing about a page control still lying on top.
    platform::Touch finger{1, platform::TouchPhase::Began, stripItem, stripItem, 1};
    window->sendTouchEvent({platform::TouchPhase::Began, {finger}});
    finger.phase = platform::TouchPhase::Ended;
    window->sendTouchEvent({platform::TouchPhase::Ended, {finger}});
    // The scene counts y from the bottom while the window counts from the top: 780 in a height of
    // 800 arrives as 20, which makes the expected text "tapUp 320,20".
    const std::string tapUp = "tapUp " + std::to_string(int(stripItem.x)) + ",20";
    EXPECT_THAT(scenes->effect->calls, testing::Contains(tapUp)) << "the page control took the click";

    for (const bool recording : {false, true}) {
        SCOPED_TRACE(recording ? "recording" : "not recording");
        SourceHandler::theHandler()->setRecording(recording);
        // The effect is put back for each pass, since pressing back in the pass before has left
        // it.
        controller->pbview()->setScene(scenes->effect);
        controller->menuButtonPressed();
        EXPECT_TRUE(hasBreadcrumb("ZizivEzereViewController back"));
        EXPECT_FALSE(o.menuButton->isEnabled());
        EXPECT_EQ(controller->pageControlViewHidden(), recording);
        // A visible page control ends at the bottom edge, at 800. A hidden one is moved down by
        // its own height, so its lower edge lies that much below the screen, and it is transparent
        // as well.
        EXPECT_EQ(o.pageControl->frame().maxY(), screen.height() + (recording ? o.pageControl->frame().height() : 0));
        EXPECT_EQ(o.pageControl->alpha(), recording ? 0 : 1);
    }
    SourceHandler::theHandler()->setRecording(false);
}

namespace {

// Starts where the bars and tools are in use, with an effect open instead of the grid. Tests call
// openEffect themselves rather than having it run in SetUp, and check IsSkipped afterwards.
class MainScreenTest : public ZizivEzereViewControllerTest {
protected:
    // The grid has opened an effect over a picture.
    void openEffect() {
        launch();
        if (IsSkipped()) return;
        effectsLoaded();
        // The same three steps the grid takes when an effect is tapped: hide the menu, move the
        // bars over, give the view the effect's scene. The fake grid does none of this itself, so
        // the test has to.
        controller->menuScrollView()->setHidden(true);
        controller->transitionToEffectAnimated(false);
        controller->pbview()->setScene(scenes->effect);
    }
};

} // namespace

// The colour button shows beside the main bar, wherever the window's shape puts the bar, and takes
// the clicks on it.
TEST_F(MainScreenTest, TheColourButtonStandsClearOfTheMainBar) {
    openEffect();
    if (IsSkipped()) return;
    const auto& o = controller->outlets();
    scenes->colourChoices = 1;
    // Changing the record tells the controller nothing. The notification makes it ask the grid
    // again how many colour choices there are.
    platform::NotificationCenter::defaultCenter().post("enableDisableColorChoice");
    for (const platform::Size size : {platform::Size{1280, 800}, platform::Size{800, 1280}}) {
        SCOPED_TRACE(size.width > size.height ? "landscape" : "upright");
        window->setFrame(platform::Rect::make(0, 0, size.width, size.height));
        window->layoutIfNeeded();
        // Needed for the comparison below to mean something: a bar hidden beyond the edge would be
        // clear of the button anyway.
        ASSERT_FALSE(controller->mainBarViewHidden());
        // Button and bar lie in different parent views. Converting both to a null view gives
        // window coordinates, in which the two rectangles can be compared.
        const platform::Rect button = o.colorChoiceButton->convertRectToView(o.colorChoiceButton->bounds(), nullptr);
        const platform::Rect bar = o.mainBarView->convertRectToView(o.mainBarView->bounds(), nullptr);
        EXPECT_EQ(o.colorChoiceButton->alpha(), 1);
        EXPECT_TRUE(window->bounds().contains(button)) << "on the screen";
        EXPECT_FALSE(button.intersects(bar)) << "beside the main bar, not under it";
        // Hit testing the middle of the button shows that no other view lies over it, which its
        // frame and alpha alone would not tell.
        EXPECT_EQ(window->hitTest({button.midX(), button.midY()}), o.colorChoiceButton);
    }
    scenes->colourChoices = 0;
    platform::NotificationCenter::defaultCenter().post("enableDisableColorChoice");
    EXPECT_EQ(o.colorChoiceButton->alpha(), 0);
}

// The colour picker takes the main bar's place along its edge, whichever shape the window had when
// the bars were measured, and leaves the rest of the screen to the picture.
TEST_F(MainScreenTest, TheColourPickerSlidesInAlongTheMainBarsEdge) {
    openEffect();
    if (IsSkipped()) return;
    const auto& o = controller->outlets();
    scenes->colourChoices = 1;
    for (const platform::Size size : {platform::Size{1280, 800}, platform::Size{800, 1280}}) {
        const bool landscape = size.width > size.height;
        SCOPED_TRACE(landscape ? "landscape" : "upright");
        window->setFrame(platform::Rect::make(0, 0, size.width, size.height));
        window->layoutIfNeeded();
        controller->colorChoiceButtonPressed();
        ASSERT_FALSE(controller->colorPickerViewHidden());
        const platform::Rect panel = o.colorPickerAttachedView->frame();
        // The panel lies along an edge, so its shorter side is its depth in either shape. Both
        // windows have a shorter side of 800, so the depth must stay under 400.
        const float thickness = std::min(panel.width(), panel.height());
        EXPECT_LT(thickness, std::min(size.width, size.height) / 2) << "a panel, not the screen";
        // In the wide window the edge is the right one: the panel ends at x = 1280 and is 800
        // high. In the upright one it is the bottom: the panel ends at y = 1280 and is 800 wide.
        EXPECT_EQ(landscape ? panel.maxX() : panel.maxY(), landscape ? size.width : size.height) << "on the edge";
        EXPECT_EQ(landscape ? panel.height() : panel.width(), landscape ? size.height : size.width) << "along it";
        // Closes the picker before the window changes shape, so each pass opens it afresh and has
        // to place it for the new shape.
        controller->dismissUI();
        EXPECT_TRUE(controller->colorPickerViewHidden());
    }
}

// At most one tool: the chosen one pressed again stays open; another closes it through its block;
// a tap on the picture (dismissUI) closes everything.
TEST_F(MainScreenTest, OneToolAtATimeAndTheSameToolAgainStaysOpen) {
    openEffect();
    if (IsSkipped()) return;
    const auto& o = controller->outlets();
    EXPECT_TRUE(controller->headerViewHidden());
    EXPECT_FALSE(controller->mainBarViewHidden());
    EXPECT_TRUE(controller->pageControlViewHidden()) << "the main bar and the page control never show together";
    controller->expandButtonPressed();
    EXPECT_FALSE(controller->headerViewHidden());
    EXPECT_FALSE(controller->footerViewHidden());

    // The second press must leave the same picture as the first. If it worked as a toggle, the
    // rows and the slider would be gone on the second pass.
    for (int press = 0; press < 2; ++press) {
        controller->adjustButtonPressed();
        EXPECT_EQ(controller->selectedButton(), o.adjustButton);
        EXPECT_FALSE(controller->adjustViewHidden());
        EXPECT_TRUE(controller->footerViewHidden()) << "the rows lie where the footer was";
        EXPECT_FALSE(controller->sliderViewHidden()) << "row 0 is chosen, and it has a value";
    }
    // Nothing closes the adjust tool explicitly here. Choosing another tool has to do that, and to
    // bring back the footer that the adjustment rows had replaced.
    controller->vignetteButtonPressed();
    EXPECT_EQ(controller->selectedButton(), o.vignetteButton);
    EXPECT_TRUE(controller->adjustViewHidden()) << "closed through the adjust tool's block";
    EXPECT_TRUE(controller->sliderViewHidden());
    EXPECT_FALSE(controller->footerViewHidden());
    EXPECT_FALSE(controller->vignetteSliderViewHidden());
    // The range reaches below zero, so the middle of this slider is the neutral 0 and the vignette
    // can go both ways from it.
    EXPECT_EQ(o.vignetteSlider->minimumValue(), -1);
    EXPECT_EQ(o.vignetteSlider->maximumValue(), 1);

    // Folds the header and footer as well as the open tool. The main bar stays, since with an
    // effect open it is the bar that remains.
    controller->dismissUI();
    EXPECT_EQ(controller->selectedButton(), nullptr);
    EXPECT_TRUE(controller->vignetteSliderViewHidden());
    EXPECT_TRUE(controller->headerViewHidden());
    EXPECT_TRUE(controller->footerViewHidden());
    EXPECT_FALSE(controller->mainBarViewHidden());
}

// The answer goes false, true, false, false as the bars are opened, tilt-shift is chosen and
// everything is closed. A view that asks tapsWillDismissUI learns from it whether a tap belongs to
// the controller or to the picture.
TEST_F(MainScreenTest, TapsOnThePictureDismissTheBarsExceptWhileTiltShiftIsEdited) {
    openEffect();
    if (IsSkipped()) return;
    EXPECT_FALSE(controller->tapsWillDismissUI()) << "nothing open: the effect takes the tap";
    controller->expandOrContract(true);
    EXPECT_TRUE(controller->tapsWillDismissUI());
    controller->blurButtonPressed();
    EXPECT_FALSE(controller->blurViewHidden());
    EXPECT_FALSE(controller->tapsWillDismissUI()) << "the tap places the tilt-shift band";
    controller->blurButtonPressed();
    EXPECT_FALSE(controller->blurViewHidden()) << "the same tool again stays";
    controller->dismissUI();
    EXPECT_TRUE(controller->blurViewHidden());
    EXPECT_FALSE(controller->tapsWillDismissUI());
}

TEST_F(MainScreenTest, AdjustmentRowsFollowTheEffectsFlagsAndWorkOnTheirTarget) {
    openEffect();
    if (IsSkipped()) return;
    struct Case {
        std::int32_t flags;
        std::vector<std::string> first;
        std::size_t count;
    };
    // Twelve rows are there for any effect. Each flag puts one more row in front of them: fade
    // makes 13, and fade, zoom and 0x10000 together make 15, in the order Fade, Zoom, Speed and
    // then the common rows.
    const Case cases[] = {
        {0, {"Brightness", "Contrast"}, 12},
        {ZizivEzereViewController::fadeFlag, {"Fade", "Brightness"}, 13},
        {ZizivEzereViewController::fadeFlag | ZizivEzereViewController::zoomFlag | 0x10000, {"Fade", "Zoom", "Speed"}, 15},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.flags);
        scenes->effectFlags = c.flags;
        // Builds the rows again from the flags just set, and the buttons with them; the counts of
        // both are compared so that no row lacks its button.
        controller->setupAdjustView();
        const auto& rows = controller->adjustables();
        ASSERT_EQ(rows.size(), c.count);
        for (std::size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(rows[i].name(), c.first[i]);
        EXPECT_EQ(controller->outlets().adjustView->sortedButtons().size(), c.count);
        for (const auto& row : rows) {
            // These four turn or mirror the picture as a whole and must work on the global values.
            // The other rows work on the open effect's own.
            const bool global = row.name() == "Rotation" || row.name() == "Flip Horizontal" ||
                                row.name() == "Flip Vertical" || row.name() == "Rotate 90°";
            EXPECT_EQ(row.worksOnGlobalMods(), global) << row.name();
        }
    }

    // The slider of the chosen row writes the effect's value.
    scenes->effectFlags = 0;
    controller->expandOrContract(true);
    controller->adjustButtonPressed();
    ASSERT_EQ(controller->currentAdjustable(), 0);
    // With no flags set, row 0 is Brightness. adjustSliderChanged then plays the slider's change
    // event, and 0.4 must arrive in the EffectMods object that the record shares with the
    // controller.
    controller->outlets().slider->setValue(0.4f);
    controller->adjustSliderChanged();
    EXPECT_FLOAT_EQ(scenes->mods->brightness(), 0.4f);
}

TEST_F(MainScreenTest, TheSelfTimerIsSavedAndNeedsACamera) {
    openEffect();
    if (IsSkipped()) return;
    // Chooses five seconds as the timer view would. The value must reach the stored defaults, so
    // that a later loadFromDefaults finds it.
    controller->timerViewDidSelectButtonWithNumber(5);
    EXPECT_EQ(platform::UserDefaults::standard().integerForKey("selfTimerDuration"), 5);
    struct Case {
        const char* name;
        std::shared_ptr<Source> source;
        bool timer;
        const char* shutter;
    };
    // The duration stays at 5 for both rows. The camera gets the timer shutter, while a still
    // picture, which gains nothing from waiting, gets the plain photo shutter.
    const Case cases[] = {{"a camera", std::make_shared<CameraTestSource>(), true, "timerbutton"},
                          {"a still picture: a picture at once", std::make_shared<ImageTestSource>(), false, "photobutton"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SourceHandler::theHandler()->setMainSource(c.source);
        controller->setShutterButton();
        EXPECT_EQ(controller->timerEnabled(), c.timer);
        EXPECT_EQ(imageName(controller->outlets().shutterButton), c.shutter);
    }
    // Puts the duration back to 0, in the variable as well as in the defaults, because the setting
    // is process-wide.
    controller->timerViewDidSelectButtonWithNumber(0);
}

// One popover at a time: a second asked for while one shows is not shown; a choice, a tap outside
// or Escape closes it, and then another may open.
TEST_F(MainScreenTest, OnePopoverAtATimeClosedByAChoiceATapOutsideOrEscape) {
    openEffect();
    if (IsSkipped()) return;
    controller->expandOrContract(true);
    controller->aspectButtonPressed();
    const auto aspect = controller->popover();
    ASSERT_TRUE(aspect);
    EXPECT_TRUE(aspect->isPopoverVisible());
    // Asks for a second popover while the first shows. The controller must still hold the first
    // object, which the comparison by pointer checks.
    controller->audioButtonPressed();
    EXPECT_EQ(controller->popover(), aspect);
    EXPECT_TRUE(aspect->isPopoverVisible());

    controller->aspectRatioChosen(2);
    EXPECT_EQ(::aspectRatioSetting, 2);
    EXPECT_FALSE(aspect->isPopoverVisible());
    EXPECT_EQ(controller->popover(), nullptr);

    controller->audioButtonPressed();
    const auto voice = controller->popover();
    ASSERT_TRUE(voice);
    // A point near the left edge at half height. The assertion that follows makes sure it lies
    // outside the popover, since a touch inside would go to the popover's content and not close
    // it.
    const platform::Point outside{5, window->bounds().height() / 2};
    ASSERT_FALSE(voice->popoverFrame().contains(outside));
    platform::Touch finger{7, platform::TouchPhase::Began, outside, outside, 1};
    window->sendTouchEvent({platform::TouchPhase::Began, {finger}});
    finger.phase = platform::TouchPhase::Ended;
    window->sendTouchEvent({platform::TouchPhase::Ended, {finger}});
    EXPECT_FALSE(voice->isPopoverVisible());
    EXPECT_EQ(controller->popover(), nullptr);
    // Closing from outside must also let go of the tool button that opened the popover, or that
    // tool would still count as chosen.
    EXPECT_EQ(controller->selectedButton(), nullptr);

    controller->aspectButtonPressed();
    ASSERT_TRUE(controller->popover());
    // A true result means that the controller has used the key, so Escape goes no further once it
    // has closed the popover.
    EXPECT_TRUE(controller->keyPressed({platform::Key::Escape, false}));
    EXPECT_EQ(controller->popover(), nullptr);
    ::aspectRatioSetting = 0;
}

// Files removed behind the application's back leave an empty album: the gallery button goes
// rather than opening the pager on nothing.
TEST_F(MainScreenTest, AnEmptyAlbumHidesTheGalleryInsteadOfOpeningIt) {
    openEffect();
    if (IsSkipped()) return;
    const auto& gallery = controller->outlets().galleryButton;
    // Shown by hand to play the moment when the button still promises photos that are no longer
    // there.
    gallery->setHidden(false);
    // The album has to be looked at when the button is pressed; the button's visibility alone
    // proves nothing about its contents.
    controller->showPictures();
    EXPECT_TRUE(gallery->isHidden());
    EXPECT_EQ(controller->presentedViewController(), nullptr);
    EXPECT_TRUE(controller->isAnimating()) << "frames go on: nothing was presented";
}

// A screen presented over the picture stops frames; the last picture is presented again on
// request, so that what is drawn over it can show.
TEST_F(MainScreenTest, StoppedFramesStillPresentTheLastPictureOnRequest) {
    openEffect();
    if (IsSkipped()) return;
    controller->stopAnimation();
    auto view = controller->pbview();
    const auto& layer = view->layer();
    auto& queue = SourceHandler::theHandler()->dispatchQueue();
    // Lets frames already queued finish first. One of them drawn later would replace the colour
    // that is about to be put into the framebuffer.
    queue.drain();
    {
        // The lock covers just this block. It must be released before the queue is drained below,
        // because the presenting done there needs the same context.
        platform::GLLock lock(*view->context());
        view->setFramebuffer();
        glClearColor(0.2f, 0.6f, 0.4f, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    view->presentStill();
    view->presentStill();  // waiting already: adds nothing
    queue.drain();
    // Taken again to read the layer's last image while nothing else can present a new one.
    platform::GLLock lock(*view->context());
    const auto& shown = layer.lastPresentedImage();
    ASSERT_FALSE(shown.isEmpty());
    const std::uint8_t* middle = shown.pixel(shown.width / 2, shown.height / 2);
    // The clear colour in bytes: green 0.6 * 255 = 153 and red 0.2 * 255 = 51. The margin of 2
    // allows for rounding on the way through the framebuffer.
    EXPECT_NEAR(middle[1], 153, 2);
    EXPECT_NEAR(middle[0], 51, 2);
}

// Library screens talk to the main screen through MainScreenCalls and not to the controller
// directly. Outside the controller's lifetime they get a NoMainScreen object, so current gives
// them something to call at either time.
TEST_F(ZizivEzereViewControllerTest, TheLibraryScreensCallsReachTheControllerWhileItIsInstalled) {
    EXPECT_TRUE(std::dynamic_pointer_cast<NoMainScreen>(MainScreenCalls::current())) << "before set-up: the stand-in";
    launch();
    effectsLoaded();
    auto calls = MainScreenCalls::current();
    EXPECT_EQ(calls->presenter(), controller);
    EXPECT_FALSE(calls->isPresenting());
    // Set through the interface and read back through both the controller and the interface, so
    // neither side can be keeping a copy of its own.
    calls->aspectRatioChosen(3);
    EXPECT_EQ(controller->aspectRatioSetting(), 3);
    EXPECT_EQ(calls->aspectRatioSetting(), 3);
    calls->setVideoMode(true);
    EXPECT_TRUE(controller->inVideoMode());
    EXPECT_TRUE(calls->inVideoMode());
    // The content does not matter, so a blank 8 by 8 picture will do: having a last photo shows
    // the gallery button, and null hides it.
    auto picture = std::make_shared<platform::Image>(platform::Image::blank(8, 8));
    calls->setLastPhoto(picture);
    EXPECT_FALSE(controller->outlets().galleryButton->isHidden());
    calls->setLastPhoto(nullptr);
    EXPECT_TRUE(controller->outlets().galleryButton->isHidden());
    // Takes the controller out in the middle of the test, though the fixture still holds it. The
    // library's calls must go back to NoMainScreen at this point, not when the controller is
    // destroyed.
    resetProcessWide();
    EXPECT_TRUE(std::dynamic_pointer_cast<NoMainScreen>(MainScreenCalls::current()));
}

TEST_F(ZizivEzereViewControllerTest, TheSettingsOpenMoreImagesWithADoneButtonAndPickFromTheLibrary) {
    launch();
    effectsLoaded();
    // The settings open other screens through these functions, which launching has installed. The
    // test calls moreImages just as the settings would.
    const SettingsScreens screens = SettingsScreens::installed();
    ASSERT_TRUE(screens.moreImages);
    ASSERT_TRUE(screens.pickImage);
    // The picker comes wrapped in a navigation controller, whose bar is what shows the title and
    // the Done button checked below.
    auto navigation = std::dynamic_pointer_cast<platform::NavigationController>(screens.moreImages());
    ASSERT_TRUE(navigation);
    ASSERT_TRUE(std::dynamic_pointer_cast<PhotoPickerViewController>(navigation->topViewController()));
    const auto& item = navigation->topViewController()->navigationItem();
    EXPECT_EQ(item.title, "More Images");
    ASSERT_TRUE(item.rightBarButtonItem);
    EXPECT_EQ(item.rightBarButtonItem->title(), "Done");
}

TEST_F(ZizivEzereViewControllerTest, TheViewDumpTellsTheMainScreensSourceSoundAspectModeAndMusic) {
    launch();
    effectsLoaded();
    addMainScreenStateLines(controller);
    auto handler = SourceHandler::theHandler();
    controller->aspectRatioChosen(2);
    controller->setVideoMode(true);
    handler->setAudioFilter(4);
    // Makes and parses a new dump on every call, so each check sees the values of that moment.
    // `shown` keeps one such dump for the group of checks that follows.
    auto state = [&] { return nlohmann::json::parse(platform::ViewTreeDump::json(*window, 1))["state"]; };
    auto shown = state();
    EXPECT_EQ(shown["source class"], handler->mainSource()->className());
    EXPECT_EQ(shown["sound"], std::to_string(handler->audioSource()));
    EXPECT_EQ(shown["filter"], "4");
    // The number is the chosen aspect setting, and "fill" comes from scaleToFillView, which set-up
    // leaves true.
    EXPECT_EQ(shown["aspect"], "2 fill");
    EXPECT_EQ(shown["mode"], "video");
    EXPECT_EQ(shown["music"], "");
    handler->setMusicURL("/music/tone.wav");
    // 3 * 44100 + 22050 samples at 44100 per second make 3.5 seconds, which the dump writes after
    // the path with three decimals.
    handler->setMusicPosition(platform::MediaTime::make(3 * 44100 + 22050, 44100));
    EXPECT_EQ(state()["music"], "/music/tone.wav 3.500");
    removeMainScreenStateLines();
    EXPECT_FALSE(state().contains("mode"));
}

// --- the help overlay's captions, button places and tutorial

namespace {

class HelpTutorialTest : public MainScreenTest {
protected:
    void TearDown() override {
        // The list of favourites belongs to the process. One left over from a test would keep the
        // tutorial from starting in the tests after it.
        Favorite::resetListForTesting();
        MainScreenTest::TearDown();
    }

    // True from the moment the tutorial is waiting for its first step, before anything is visible.
    // Having no HelpView counts as not running.
    bool tutorialRunning() const {
        auto help = std::dynamic_pointer_cast<HelpView>(controller->helpView());
        return help && help->isRunning();
    }

    // Resizes the window and lays it out at once, so an orientation change and whatever follows
    // from it have happened when this returns.
    void turnTo(float width, float height) {
        window->setFrame(platform::Rect::make(0, 0, width, height));
        window->layoutIfNeeded();
    }
};

} // namespace

TEST_F(HelpTutorialTest, CaptionsFollowTheModeAndTheSource) {
    openEffect();
    if (IsSkipped()) return;
    EXPECT_EQ(controller->getHelpText(1), "Back To Effects");
    EXPECT_EQ(controller->getHelpText(3), "Take Photo");
    EXPECT_EQ(controller->getHelpText(6), "Timer");
    EXPECT_EQ(controller->getHelpText(9), "Take Videos");
    EXPECT_EQ(controller->getHelpText(19), "Make Favorite");
    // Steps run from 1 to 19. The numbers just outside give an empty caption instead of reading
    // past the list.
    EXPECT_EQ(controller->getHelpText(0), "");
    EXPECT_EQ(controller->getHelpText(20), "");
    controller->setVideoMode(true);
    // Step 3 names what the shutter does in the current mode, while step 9 names the mode that its
    // button would switch to, so the two captions change in opposite directions.
    EXPECT_EQ(controller->getHelpText(3), "Take Video");
    EXPECT_EQ(controller->getHelpText(9), "Take Photos");
    SourceHandler::theHandler()->setMainSource(std::make_shared<ImageTestSource>());
    // Over a picture, the button of step 6 no longer sets a timer but leads back to the camera,
    // and its caption has to follow.
    EXPECT_EQ(controller->getHelpText(6), "Live Camera");
}

// A step's rectangle is its button's in the overlay; a bottom bar's button reaches to the bar's
// inner edge (its top in portrait, its left side in landscape), where the arrow ends.
TEST_F(HelpTutorialTest, ButtonRectsOfEachBarInBothOrientations) {
    openEffect();
    if (IsSkipped()) return;
    const auto& o = controller->outlets();
    struct Step {
        int step;
        std::shared_ptr<platform::Button> button;
        std::shared_ptr<AttachedView> bar;
    };
    // One step from each bar: 2 in the main bar, 8 in the footer, 13 in the header. Steps above 10
    // are header buttons, which keep their own rectangle without being stretched to a bar's edge.
    const Step steps[] = {{2, o.setupButton, o.mainBarView}, {8, o.imageSourceButton, o.footerView},
                          {13, o.adjustButton, o.headerView}};
    for (const platform::Size size : {platform::Size{1280, 800}, platform::Size{600, 900}}) {
        const bool landscape = size.width > size.height;
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        turnTo(size.width, size.height);
        controller->expandOrContract(true);
        window->layoutIfNeeded();
        const auto overlay = controller->helpView()->view();
        for (const Step& s : steps) {
            SCOPED_TRACE(s.step);
            // Both rectangles are brought into the overlay's coordinates, because that is where
            // the arrow is drawn. The button is converted from its own bounds, the bar from its
            // frame in the main view.
            const platform::Rect button = s.button->convertRectToView(s.button->bounds(), overlay.get());
            const platform::Rect bar = o.mainView->convertRectToView(s.bar->frame(), overlay.get());
            const platform::Rect rect = controller->getButtonRect(s.step);
            // The size stays that of the button whichever bar it is in; just the origin moves
            // towards the bar's edge.
            EXPECT_EQ(rect.size, button.size);
            if (s.step > 10) {
                EXPECT_EQ(rect.origin, button.origin);
            } else if (landscape) {
                // The wide window has its bars at the side, so x comes from the bar and y from the
                // button. Upright it is the other way round.
                EXPECT_EQ(rect.minX(), bar.minX());
                EXPECT_EQ(rect.minY(), button.minY());
            } else {
                EXPECT_EQ(rect.minX(), button.minX());
                EXPECT_EQ(rect.minY(), bar.minY());
            }
        }
        // Folds the bars again, so that the next shape expands them from the same starting point.
        controller->expandOrContract(false);
    }
    EXPECT_TRUE(controller->getButtonRect(0).isEmpty());
    EXPECT_TRUE(controller->getButtonRect(20).isEmpty());
}

// The nearest offset that shows the rectangle whole: nothing moves for a visible one.
TEST_F(HelpTutorialTest, ScrollingTheHeaderBringsTheButtonIntoSight) {
    openEffect();
    if (IsSkipped()) return;
    struct Case {
        float offset;
        platform::Rect rect;
        float scrolledTo;
    };
    // A view 300 wide over content 900 wide, separate from the controller's own header, so the
    // arithmetic does not depend on the real layout.
    auto bar = std::make_shared<platform::ScrollView>(platform::Rect::make(0, 0, 300, 50));
    bar->setContentSize({900, 50});
    using platform::Rect;
    // At offset 0 the view shows 0 to 300, so 100 to 150 needs no move, while 400 to 450 needs 450
    // - 300 = 150. At offset 200 it shows 200 to 500: a rectangle starting at 50 is brought to the
    // left edge with offset 50, and 250 to 300 is already in sight.
    for (const Case& c : {Case{0, Rect::make(100, 0, 50, 50), 0}, Case{0, Rect::make(400, 0, 50, 50), 150},
                          Case{200, Rect::make(50, 0, 50, 50), 50}, Case{200, Rect::make(250, 0, 50, 50), 200}}) {
        bar->setContentOffset({c.offset, 0});
        controller->scrollRectToVisibleAndChangeContentOffsetImmediately(c.rect, *bar);
        EXPECT_EQ(bar->contentOffset().x, c.scrolledTo) << c.rect.minX();
    }
    // On a desktop the header holds all nine buttons: the last needs no scroll.
    controller->expandOrContract(true);
    window->layoutIfNeeded();
    controller->scrollTopBar(19);
    EXPECT_EQ(controller->outlets().headerView->contentOffset().x, 0);
}

// While the header scrolls, a header step's rectangle is already where the scroll will leave
// its button, so the arrow placed then points at it once the scroll is over.
TEST_F(HelpTutorialTest, AHeaderButtonsRectIsWhereTheScrollTakesIt) {
    openEffect();
    if (IsSkipped()) return;
    controller->expandOrContract(true);
    window->layoutIfNeeded();
    const auto& header = controller->outlets().headerView;
    const platform::Size size = header->bounds().size;
    // Twice the visible width gives the header something to scroll; on a window this wide its own
    // buttons would all fit.
    header->setContentSize({size.width * 2, size.height});
    // Lets the animation run on the test's clock instead of finishing at once, so the state
    // halfway through can be looked at.
    platform::ViewAnimator::shared().setInstant(false);
    // The rectangle ends at width + 10 + 50, so the nearest offset that shows all of it is 60, the
    // value expected after the scroll.
    controller->scrollRectToVisibleAndChangeContentOffsetImmediately(
        platform::Rect::make(size.width + 10, 0, 50, size.height), *header);
    EXPECT_EQ(header->contentOffset().x, 0) << "the scroll takes 0.3 s";
    const platform::Rect during = controller->getButtonRect(11);
    // The clock alone moves nothing: update applies the time that has passed, and 0.3 seconds
    // completes the scroll.
    clock.advance(0.3);
    platform::ViewAnimator::shared().update();
    platform::ViewAnimator::shared().setInstant(true);
    EXPECT_EQ(header->contentOffset().x, 60);
    // The rectangle given during the scroll must equal the one after it. Computed from the offset
    // of that moment, it would have been 60 too far to the right.
    EXPECT_EQ(controller->getButtonRect(11), during);
}

// The contracted bars' tutorial follows a tap on an effect only for a new user (nothing
// restored, expand never pressed) without favourites who is not recording; the expanded one
// follows expanding, for a user without favourites who is not recording.
TEST_F(HelpTutorialTest, TheTutorialStartsOnlyForAUserWithoutFavouritesWhoIsNotRecording) {
    openEffect();
    if (IsSkipped()) return;
    // Nobody has started it explicitly: the transition inside openEffect did, since nothing is
    // restored, recorded or a favourite at that point.
    EXPECT_TRUE(tutorialRunning());
    // The overlay stays hidden until this delay is over. The run loop then delivers the timer that
    // shows the first step.
    clock.advance(HelpView::firstStepDelay);
    platform::RunLoop::main().runOnce();
    EXPECT_FALSE(controller->helpView()->view()->isHidden());
    controller->stopTutorial();
    EXPECT_FALSE(tutorialRunning());

    ::stateRestored = true;
    // Restored state marks a user who has been here before and holds back the contracted tutorial
    // alone; expanding the bars just below still starts the expanded one.
    controller->transitionToEffectAnimated(false);
    EXPECT_FALSE(tutorialRunning()) << "restored state";
    controller->expandOrContract(true);
    EXPECT_TRUE(tutorialRunning()) << "expanding after restored state";
    controller->expandOrContract(false);
    controller->stopTutorial();

    ::stateRestored = false;
    SourceHandler::theHandler()->setRecording(true);
    // Both ways to start are tried in a row, so a single check covers the contracted and the
    // expanded tutorial. The same is done for the favourite below.
    controller->transitionToEffectAnimated(false);
    controller->expandOrContract(true);
    EXPECT_FALSE(tutorialRunning()) << "recording";
    controller->expandOrContract(false);
    SourceHandler::theHandler()->setRecording(false);

    // One favourite is enough, even an empty one. The fixture's TearDown clears the list again.
    Favorite::addFavorite(std::make_shared<Favorite>());
    controller->transitionToEffectAnimated(false);
    controller->expandOrContract(true);
    EXPECT_FALSE(tutorialRunning()) << "a favourite";
}

// Buttons, the picture and a turn of the window stop it; a resize that does not turn does not.
TEST_F(HelpTutorialTest, TheButtonsAndATurnOfTheWindowStopIt) {
    openEffect();
    if (IsSkipped()) return;
    using Stop = std::function<void()>;
    // The turn comes last because it leaves the window upright at 700 by 1000, which the resize
    // after the loop depends on.
    const std::pair<const char*, Stop> stops[] = {
        {"shutter", [this] { controller->shutterButtonPressed(); }},
        {"tool", [this] { controller->adjustButtonPressed(); }},
        {"back", [this] { controller->menuButtonPressed(); }},
        {"camera swap", [this] { controller->cameraSwapButtonPressed(); }},
        {"video", [this] { controller->videoButtonPressed(); }},
        {"turn", [this] { turnTo(700, 1000); }},
    };
    for (const auto& [name, stop] : stops) {
        SCOPED_TRACE(name);
        controller->expandOrContract(false);
        // Each pass needs a tutorial that is running and visibly so, since the stop in the pass
        // before has ended it.
        controller->helpView()->setTimerForContractedTutorial();
        clock.advance(HelpView::firstStepDelay);
        platform::RunLoop::main().runOnce();
        ASSERT_TRUE(tutorialRunning());
        stop();
        EXPECT_FALSE(tutorialRunning());
    }
    controller->helpView()->setTimerForContractedTutorial();
    // From 700 by 1000 to 750 by 1000 the window stays taller than wide, so the orientation does
    // not change and the tutorial has no reason to stop.
    turnTo(750, 1000);
    EXPECT_TRUE(tutorialRunning()) << "still tall";

    // Expanding ends the shown step and waits for the expanded bars' first.
    clock.advance(HelpView::firstStepDelay);
    platform::RunLoop::main().runOnce();
    controller->expandButtonPressed();
    // The overlay is hidden although the tutorial still counts as running: it is waiting out the
    // delay before the first step for the expanded bars.
    EXPECT_TRUE(controller->helpView()->view()->isHidden());
    EXPECT_TRUE(tutorialRunning());
}

// --- a library pick with nothing to pick from

namespace {

// A Pictures folder that cannot be listed (a file in its place) and no Videos folder.
void denyTheLibrary() {
    namespace fs = std::filesystem;
    // Deletes both folders with all they contain, so it must run under the temporary home that
    // TempHomeTest provides. The folder has to go before the file is written, because a file
    // cannot be created at a path that a directory holds.
    fs::remove_all(platform::Directories::userPictures());
    fs::remove_all(platform::Directories::userVideos());
    std::ofstream(platform::Directories::userPictures()) << "";
}

// A capture backend that works but lists no devices, so a pick from the camera fails on any
// machine, whatever is plugged in.
class NoCameras : public platform::CaptureBackend {
public:
    std::string name() const override { return "none"; }
    std::vector<std::shared_ptr<platform::CaptureDevice>> devices() override { return {}; }
};

// Gives null when the screen presents nothing or something other than an alert, so callers assert
// the result before using it. Pass the screen that does the presenting: the controller in one
// test, the settings in the other.
std::shared_ptr<platform::AlertController> alertOver(const std::shared_ptr<platform::ViewController>& screen) {
    return std::dynamic_pointer_cast<platform::AlertController>(screen->presentedViewController());
}

// Compared as a whole, including the two spaces between the sentences, so any change to the
// wording in the application must be made here too.
const char* const deniedMessage =
    "This app has been denied access to your photos.  Please check your privacy settings.";

} // namespace

// The image-source button stops the frames; when the picker cannot open, they start again once
// its alert has gone, and the picker is let go.
TEST_F(ZizivEzereViewControllerTest, APickThatCannotStartGivesTheFramesBackWhenItsAlertGoes) {
    launch();
    if (IsSkipped()) return;
    effectsLoaded();
    denyTheLibrary();
    platform::CaptureBackend::setCurrent(std::make_shared<NoCameras>());
    // Keeps the second case's picker alive until the weak pointer below has been taken, as the
    // controller may not be holding that one itself.
    std::shared_ptr<ImagePicker> fromTheCamera;
    const struct {
        const char* name;
        std::function<void()> open;
        const char* message;
    } cases[] = {
        {"the image-source button, the library denied", [&] { controller->imageSourceButtonPressed(); }, deniedMessage},
        {"the controller's picker from the camera, none there",
         [&] {
             // The image-source button stops the frames as part of its work. Opening the picker
             // directly skips that, so it is done here to give the alert something to restore.
             controller->stopAnimation();
             fromTheCamera = controller->makeImagePicker();
             fromTheCamera->doImagePickerWithSourceType(1);
         },
         "Camera is not available."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.open();
        // Takes the controller's own picker when it has one and the test's otherwise. The weak
        // pointer can tell later whether the picker is gone without keeping it alive.
        std::weak_ptr<ImagePicker> picker = controller->imagePicker() ? controller->imagePicker() : fromTheCamera;
        // Drops the test's strong reference, so from here on just the application's own references
        // can keep the picker.
        fromTheCamera.reset();
        auto alert = alertOver(controller);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message(), c.message);
        EXPECT_FALSE(controller->isAnimating());
        // Escape goes through the window, as a real key would, and reaches the alert that is on
        // top. The run loop then carries out what waits for the alert to go.
        EXPECT_TRUE(window->sendKey({platform::Key::Escape}));
        platform::RunLoop::main().runOnce();
        EXPECT_FALSE(controller->presentedViewController());
        EXPECT_TRUE(controller->isAnimating());
        EXPECT_FALSE(controller->imagePicker());
        // The alert is let go before the last check, because whatever it holds on to could still
        // include the picker.
        alert.reset();
        EXPECT_TRUE(picker.expired()) << "nothing keeps the picker";
    }
    // The backend is process-wide, so the one without devices is taken out again for the tests
    // that follow.
    platform::CaptureBackend::setCurrent(nullptr);
}

// The settings' library row marks itself at once; when the library cannot open, the mark goes back
// to the camera once the alert has gone, and the settings stay.
TEST_F(ZizivEzereViewControllerTest, TheSettingsSourceMarkGoesBackWhenTheLibraryCannotOpen) {
    launch();
    if (IsSkipped()) return;
    effectsLoaded();
    denyTheLibrary();
    std::vector<std::string> opened;
    // Records addresses instead of opening a browser and reports success. It refers to the local
    // `opened`, so the previous opener has to be put back before the test returns.
    auto previous = platform::setURLOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    auto settings = std::make_shared<SettingsViewControllerWrapper>();
    controller->presentViewController(settings, false);
    auto form = settings->formScreen();
    ASSERT_TRUE(form);
    const auto library = form->indexPathOfRow("Image/Video From Library"), camera = form->indexPathOfRow("Live Camera");
    ASSERT_TRUE(library && camera);
    // The mark is the cell's accessory view. The cell is looked up on each call, so a table that
    // has reloaded its rows is read correctly; a row without a cell counts as unmarked.
    auto marked = [&](platform::IndexPath path) {
        auto cell = form->tableView()->cellForRow(path);
        return cell && cell->accessoryView();
    };
    // Both ways out of the alert are tried, action 0 for OK and action 1 for Help. OK goes first,
    // so the number of opened pages is still 0 after it and becomes 1 after Help.
    for (const bool help : {false, true}) {
        SCOPED_TRACE(help ? "Help" : "OK");
        form->tableView()->selectRow(*library);
        auto alert = alertOver(settings);
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->message(), deniedMessage);
        EXPECT_TRUE(marked(*library)) << "the mark moves at once";
        alert->chooseAction(help ? 1 : 0);
        // The mark moves back after the alert has gone and not within the choice itself, so the
        // run loop gets one turn before the settings are checked.
        platform::RunLoop::main().runOnce();
        EXPECT_FALSE(settings->presentedViewController());
        EXPECT_EQ(controller->presentedViewController(), settings) << "the settings stay";
        // 0 stands for the camera row here: the form's value must go back together with the
        // visible marks checked next.
        EXPECT_EQ(settings->form()->selectedVideoSource(), 0);
        EXPECT_FALSE(marked(*library));
        EXPECT_TRUE(marked(*camera));
        EXPECT_EQ(opened.size(), help ? 1u : 0u);
    }
    // Compared as a whole list, so Help must have opened the photos page once and nothing else may
    // have been opened.
    EXPECT_EQ(opened, std::vector<std::string>{photosHelpPageURL()});
    platform::setURLOpener(previous);
}

