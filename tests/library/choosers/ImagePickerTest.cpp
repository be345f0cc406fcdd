/*
 * Checks the chooser that brings a picture or movie from the library, or the camera, in as the
 * main source. The library is a pair of real folders in a temporary home, and a pick runs through
 * the real picker screens and, for a still photo, the crop editor. Its results are read from the
 * shared source handler, the aspect setting and a fake main screen. Two counters tell the endings
 * apart: the delegate's counts picks that brought something, the main screen's counts picks that
 * have ended, cancelled ones included. The later tests cover unreadable items, cropping again,
 * slow folders and having nothing to pick from.
 */
#include "library/choosers/ImagePicker.h"

#include <chrono>

#include "capture/sources/CameraAlertPresenter.h"
#include "capture/sources/ImageSource.h"
#include "capture/sources/SourceHandler.h"
#include "capture/sources/VideoSource.h"
#include "engine/render/MainViewControllerInterface.h"
#include "library/MainScreenCalls.h"
#include "library/stores/KZMultipleImagePickerController.h"
#include "platform/media/ExifWriter.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/foundation/URLOpening.h"
#include "platform/media/capture/CaptureBackend.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/CropViewController.h"
#include "platform/ui/ImagePickerAlbumsViewController.h"
#include "platform/ui/ImagePickerAssetsViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tests/capture/writers/RecordingTestSupport.h"
#include "tests/platform/media/LibraryQueueHold.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/platform/media/av/MovieSamples.h"
#include "tests/library/PickerFixture.h"

namespace fs = std::filesystem;

namespace {

// The main screen as the chooser sees it: the mode it is put in and the ends of picks.
class FakeMainScreen : public NoMainScreen {
public:
    void setVideoMode(bool videoMode) override { this->videoMode = videoMode; }
    void imagePickerFinished() override { ++finished; }
    // Empty until the mode is set, so a test can tell being put in picture mode from never being
    // asked.
    std::optional<bool> videoMode;
    int finished = 0;
};

class ImagePickerTest : public PickerFixture, public ImagePickerDelegate {
protected:
    // Fills the library with one item of each kind, since each takes a different way through the
    // chooser: a still photo, a GIF of two alternating frames and a movie. The shared settings
    // then get values that a successful pick changes, so that the change can be seen.
    void SetUp() override {
        const fs::path pictures = home.path() / "Pictures", videos = home.path() / "Videos";
        fs::create_directories(pictures);
        fs::create_directories(videos);
        // 64 x 48 in four coloured quarters, which lets the crop test tell from one pixel which
        // part was cut out.
        ASSERT_TRUE(platform::writeJpegWithProperties(testpictures::quadrants(64, 48), {}, 0.95f, pictures / "photo.jpg"));
        testpictures::write(pictures / "moving.gif",
                            testpictures::encodeGif(2, 2, {0, 0, 0, 255, 255, 255},
                                                    {{0, 0, 2, 2, 0.1, 0, -1, {0, 1, 1, 0}},
                                                     {0, 0, 2, 2, 0.1, 0, -1, {1, 0, 0, 1}}}));
        platform::AssetWriter writer(videos / "clip.mov", {32, 24, 32 * 11.4 * 24, platform::VideoFrame::Format::BGRA, 30},
                                     std::nullopt);
        ASSERT_TRUE(moviesamples::writeMovie(writer, {2, 30, 48000, 2}));
        CameraAlertPresenter::install(alerts);
        MainScreenCalls::install(mainScreen);
        auto handler = SourceHandler::theHandler();
        handler->setCanCaptureAudio(true);
        handler->setAudioSource(1);
        handler->setAudioFilter(5);
        handler->setMainSource(nullptr);
        MainViewControllerInterface::current()->setAspectRatioSetting(0);
        showRoot();
        // The chooser presents its screens and alerts from this root, so the root must already be
        // shown.
        picker->setViewController(root);
        picker->setDelegate(asDelegate);
    }

    void TearDown() override {
        // These are process-wide, and some still point at objects of the finished test: the URL
        // opener refers to a local variable of its body. They are cleared before the fixture below
        // takes down the screens.
        platform::CaptureBackend::setCurrent(nullptr);
        platform::setURLOpener(nullptr);
        SourceHandler::theHandler()->setMainSource(nullptr);
        MainScreenCalls::install(nullptr);
        CameraAlertPresenter::install(nullptr);
        PickerFixture::TearDown();
    }

    void doneWithImagePicker(ImagePicker&) override { ++done; }

    // Opens the picker and taps the file in the album that holds everything. The ASSERT ends only
    // this helper, so a test still has to check what the pick led to.
    void pick(const std::string& fileName) {
        picker->pickImage();
        ASSERT_TRUE(tapInAll(*picker->libraryPicker(), fileName));
    }

    static int aspect() { return MainViewControllerInterface::current()->aspectRatioSetting(); }

    // The alert above everything the root presents.
    std::shared_ptr<platform::AlertController> shownAlert() const {
        auto top = root->presentedViewController();
        while (top && top->presentedViewController()) top = top->presentedViewController();
        return std::dynamic_pointer_cast<platform::AlertController>(top);
    }
    // The album list is the first controller of the picker's inner navigation. Gives null while
    // there is no picker or no such navigation, so callers check it before use.
    static std::shared_ptr<platform::ImagePickerAlbumsViewController> albumsOf(const ImagePicker& shown) {
        const auto& library = shown.libraryPicker();
        if (!library || !library->albumsNavigationController()) return nullptr;
        return std::dynamic_pointer_cast<platform::ImagePickerAlbumsViewController>(
            library->albumsNavigationController()->viewControllers().front());
    }

    std::shared_ptr<recordingtest::CaughtAlerts> alerts = std::make_shared<recordingtest::CaughtAlerts>();
    std::shared_ptr<FakeMainScreen> mainScreen = std::make_shared<FakeMainScreen>();
    std::shared_ptr<ImagePicker> picker = std::make_shared<ImagePicker>(library);
    // The test framework owns the fixture, so this shared pointer has a deleter that does nothing.
    // With the usual one the fixture would be deleted twice.
    std::shared_ptr<ImagePickerDelegate> asDelegate{this, [](auto*) {}};
    int done = 0;
};

TEST_F(ImagePickerTest, AGifBecomesAnAnimatedPictureWithoutTheCropEditor) {
    pick("moving.gif");
    auto source = std::dynamic_pointer_cast<ImageSource>(SourceHandler::theHandler()->mainSource());
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->hasMotion());
    // The identifier is the path within the library, folder included, and not the full path on
    // disk.
    EXPECT_EQ(source->originalAsset(), "Pictures/moving.gif");
    EXPECT_FALSE(cropEditor());
    EXPECT_EQ(SourceHandler::theHandler()->audioSource(), 0);
    EXPECT_EQ(SourceHandler::theHandler()->audioFilter(), 0);
    // Compared with the optional itself: a mode that was never set would not equal false and would
    // fail here.
    EXPECT_EQ(mainScreen->videoMode, false);
    EXPECT_EQ(aspect(), 1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(mainScreen->finished, 1);
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(ImagePickerTest, APhotoGoesThroughTheCropEditorIntoAStillPicture) {
    pick("photo.jpg");
    auto editor = cropEditor();
    ASSERT_TRUE(editor);
    // Nothing may reach the handler while the editor is open, as the user can still cancel.
    EXPECT_FALSE(SourceHandler::theHandler()->mainSource());
    // The rectangle is in picture points: of 64 x 48 it takes the quarter that starts in the
    // middle and runs to the far corner.
    editor->cropFrame().setRect(platform::Rect::make(32, 24, 32, 24));
    editor->done();
    runFor(0.5);
    auto source = std::dynamic_pointer_cast<ImageSource>(SourceHandler::theHandler()->mainSource());
    ASSERT_TRUE(source);
    EXPECT_FALSE(source->hasMotion());
    EXPECT_EQ(source->originalAsset(), "Pictures/photo.jpg");
    // The cut is the white quarter, and it is what the source keeps for the next start.
    const auto kept = platform::ImageCodec::decodeFile(ImageSource::directory() / ImageSource::fileName);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->width, 32);
    // The sample is the centre of the 32 x 24 cut, well away from the other colours. The limit is
    // 230 and not 255 because the photo was stored as JPEG, which does not keep exact values.
    EXPECT_TRUE(testpictures::at(*kept, 16, 12).r > 230 && testpictures::at(*kept, 16, 12).b > 230);
    EXPECT_EQ(aspect(), 1);
    EXPECT_EQ(mainScreen->videoMode, false);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(ImagePickerTest, CancellingTheCropStoresNothingAndClosesEverything) {
    pick("photo.jpg");
    ASSERT_TRUE(cropEditor());
    cropEditor()->cancel();
    runFor(0.5);
    EXPECT_FALSE(SourceHandler::theHandler()->mainSource());
    EXPECT_FALSE(fs::exists(ImageSource::directory() / ImageSource::fileName));
    // A cancelled pick has brought nothing, so the delegate hears nothing, but the main screen
    // must still be told that it is over.
    EXPECT_EQ(done, 0);
    EXPECT_EQ(mainScreen->finished, 1);
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(ImagePickerTest, AMovieSwitchesToVideoModeWithItsOwnSound) {
    pick("clip.mov");
    auto source = std::dynamic_pointer_cast<VideoSource>(SourceHandler::theHandler()->mainSource());
    ASSERT_TRUE(source);
    // A movie is kept by its library identifier, in the same folder-and-name form as a picture.
    EXPECT_EQ(source->localIdentifier(), "Videos/clip.mov");
    EXPECT_EQ(SourceHandler::theHandler()->audioSource(), 3);
    EXPECT_EQ(SourceHandler::theHandler()->audioFilter(), 0);
    EXPECT_EQ(mainScreen->videoMode, true);
    EXPECT_EQ(aspect(), 1);
    EXPECT_EQ(done, 1);
    // Lets the start of the new source finish here, before the clean-up replaces it.
    SourceHandler::theHandler()->startStopQueue().drain();
}

// A request that brings nothing must not leave the user under the overlay with nothing to do.
TEST_F(ImagePickerTest, AnItemThatCannotBeReadLeavesThePickerUsableAndSaysSo) {
    fs::resize_file(home.path() / "Pictures" / "moving.gif", 0);
    // Leaves just the six-byte signature, so the file still looks like a GIF by its name and first
    // bytes but has no frame to decode. The temporary stream closes at the end of the statement,
    // which puts the bytes on disk before the pick.
    std::ofstream(home.path() / "Pictures" / "moving.gif") << "GIF89a";
    pick("moving.gif");
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Failed");
    EXPECT_EQ(alert->message(), "This item could not be read.");
    EXPECT_EQ(alert->presentingViewController(), picker->libraryPicker()) << "over the picker";
    // Escape closes only the alert on top. The picker below stays open with nothing selected, so
    // the same or another item can be tapped.
    alert->keyPressed({platform::Key::Escape});
    settle();
    EXPECT_FALSE(SourceHandler::theHandler()->mainSource());
    ASSERT_EQ(root->presentedViewController(), picker->libraryPicker());
    EXPECT_TRUE(picker->libraryPicker()->selectedAssets().empty());
    auto kz = std::dynamic_pointer_cast<KZMultipleImagePickerController>(picker->libraryPicker());
    ASSERT_TRUE(kz);
    // The picker's callback must still be in place, otherwise the next tap would have no effect.
    EXPECT_TRUE(kz->originalDelegate().didFinishPickingAssets) << "the chooser still answers a pick";
    EXPECT_EQ(done, 0);
    EXPECT_EQ(mainScreen->finished, 0) << "the pick goes on";
}

// Goes through the sources in turn, each replacing the one before. The refused ones return false,
// and only the last opens the editor.
TEST_F(ImagePickerTest, CroppingAgainOnlyForALibraryPictureInsideTheLibrary) {
    EXPECT_FALSE(picker->recropImage()) << "no source";
    SourceHandler::theHandler()->setMainSource(VideoSource::withAsset("Videos/clip.mov"));
    EXPECT_FALSE(picker->recropImage()) << "a movie";
    auto outside = std::make_shared<ImageSource>();
    // The identifier is an absolute path, while library identifiers start at one of its folders,
    // so it must be refused even where such a file exists.
    outside->setOriginalAsset("/etc/passwd");
    SourceHandler::theHandler()->setMainSource(outside);
    EXPECT_FALSE(picker->recropImage()) << "a restored identifier outside the library";
    auto picture = std::make_shared<ImageSource>();
    picture->setOriginalAsset("Pictures/photo.jpg");
    SourceHandler::theHandler()->setMainSource(picture);
    ASSERT_TRUE(picker->recropImage());
    settle();
    ASSERT_TRUE(cropEditor());
    // The source was given nothing but an identifier, so the 64 x 48 picture in the editor can
    // only come from the library. Cropping again thus starts from the whole photo and not from an
    // earlier cut.
    EXPECT_EQ(cropEditor()->cropFrame().pictureSize(), (platform::Size{64, 48}));
}

// The folders are read off the main thread: the picker is up at once and says so until they are.
TEST_F(ImagePickerTest, ThePickerOpensAtOnceAndListsTheAlbumsOnceTheFoldersHaveBeenRead) {
    {
        // Holds the library's queue until the end of this block, as a slow disk would. The time
        // and the loop turns that follow give the picker every chance to appear while no folder
        // can be read yet.
        LibraryQueueHold slowFolders(*library);
        picker->pickImage();
        runFor(0.5);
        for (int turn = 0; turn < 3; ++turn) platform::RunLoop::main().runOnce();
        EXPECT_EQ(root->presentedViewController(), picker->libraryPicker());
        auto albums = albumsOf(*picker);
        ASSERT_TRUE(albums);
        EXPECT_TRUE(albums->isLoading());
        EXPECT_TRUE(albums->rows().empty());
        ASSERT_TRUE(albums->loadingLabel());
        EXPECT_FALSE(albums->loadingLabel()->isHidden());
        EXPECT_EQ(albums->loadingLabel()->text(), "Loading…");
    }
    settle();
    auto albums = albumsOf(*picker);
    EXPECT_FALSE(albums->isLoading());
    EXPECT_TRUE(albums->loadingLabel()->isHidden());
    ASSERT_EQ(albums->rows().size(), 3u) << "All, Pictures, Videos";
    // The first album gathers every folder: photo, GIF and movie.
    EXPECT_EQ(albums->albums()[0].assets.size(), 3u);

    // The next open reads the folders again.
    picker->libraryPicker()->cancelPicking();
    settle();
    // Added only after the first picker has closed. The new picker shares the same library object,
    // so finding 4 items and not 3 shows that the folders were read again and not remembered.
    testpictures::write(home.path() / "Pictures" / "later.png", *platform::ImageCodec::encodePng(testpictures::quadrants(8, 8)));
    auto again = std::make_shared<ImagePicker>(library);
    again->setViewController(root);
    again->pickImage();
    settle();
    ASSERT_TRUE(albumsOf(*again));
    ASSERT_FALSE(albumsOf(*again)->albums().empty());
    EXPECT_EQ(albumsOf(*again)->albums()[0].assets.size(), 4u);
    again->libraryPicker()->cancelPicking();
    settle();
}

// No devices at all.
class NoCameras : public platform::CaptureBackend {
public:
    std::string name() const override { return "none"; }
    std::vector<std::shared_ptr<platform::CaptureDevice>> devices() override { return {}; }
};

// With nothing to pick from the alert says why; however it is closed, the pick then ends as a
// cancel ends it: the main screen takes over once, nothing is left on screen.
TEST_F(ImagePickerTest, NothingToPickFromEndsThePickOnceItsAlertHasGone) {
    fs::remove_all(home.path() / "Pictures");
    fs::remove_all(home.path() / "Videos");
    // An ordinary file now stands where the Pictures folder belongs, so the library has a name
    // there that it cannot list. This is what leads to the message about denied access.
    std::ofstream(home.path() / "Pictures") << "";
    platform::CaptureBackend::setCurrent(std::make_shared<NoCameras>());
    std::vector<std::string> opened;
    // Takes the place of the system's opener, so the Help button is recorded and no page really
    // opens.
    platform::setURLOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    const std::string denied = "This app has been denied access to your photos.  Please check your privacy settings.";
    enum class Close { Click, Escape, Help };
    // Source type 0 asks for the library and 1 for the camera. The extra buttons follow the cancel
    // button, which makes Help action 1 in the cases that have it.
    const struct {
        const char* name;
        int sourceType;
        std::string message, cancel;
        std::vector<std::string> others;
        Close close;
    } cases[] = {
        {"denied, OK", 0, denied, "OK", {"Help"}, Close::Click},
        {"denied, Escape", 0, denied, "OK", {"Help"}, Close::Escape},
        {"denied, Help", 0, denied, "OK", {"Help"}, Close::Help},
        {"no camera, Dismiss", 1, "Camera is not available.", "Dismiss", {}, Close::Click},
        {"no camera, Escape", 1, "Camera is not available.", "Dismiss", {}, Close::Escape},
    };
    for (const auto& c : cases) {
        // Adds the case's name to any failure below, as all the cases share the same checks.
        SCOPED_TRACE(c.name);
        // The fake screen and the opener's list serve all the cases, so both are reset for each,
        // while the chooser is a new one every time.
        mainScreen->finished = 0;
        opened.clear();
        auto shown = std::make_shared<ImagePicker>(library);
        shown->setViewController(root);
        shown->doImagePickerWithSourceType(c.sourceType);
        settle();
        auto alert = shownAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), "Failed");
        EXPECT_EQ(alert->message(), c.message);
        std::vector<std::string> buttons;
        for (const auto& action : alert->actions()) buttons.push_back(action.title);
        std::vector<std::string> expected{c.cancel};
        expected.insert(expected.end(), c.others.begin(), c.others.end());
        EXPECT_EQ(buttons, expected);
        EXPECT_FALSE(shown->libraryPicker()) << "no picker";
        // The main screen must not take over while the alert still covers it.
        EXPECT_EQ(mainScreen->finished, 0) << "not before the alert has gone";
        if (c.close == Close::Escape) alert->keyPressed({platform::Key::Escape});
        else alert->chooseAction(c.close == Close::Help ? 1 : 0);
        settle();
        // Answers the alert a second time after it has gone. The count below must stay at 1, so a
        // late second answer may not end the pick again.
        alert->chooseAction(0);
        settle();
        EXPECT_EQ(mainScreen->finished, 1);
        EXPECT_FALSE(root->presentedViewController());
        // Help opens exactly one page and ends the pick like the other buttons, and closing in
        // another way opens none.
        EXPECT_EQ(opened, c.close == Close::Help ? std::vector<std::string>{photosHelpPageURL()} : std::vector<std::string>{});
    }
}

} // namespace
