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
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/SerialQueue.h"
#include "platform/ui/CropViewController.h"
#include "platform/ui/ImagePickerAlbumsViewController.h"
#include "platform/ui/ImagePickerAssetsViewController.h"
#include "platform/ui/NavigationController.h"
#include "tests/capture/writers/RecordingTestSupport.h"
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
    std::optional<bool> videoMode;
    int finished = 0;
};

class ImagePickerTest : public PickerFixture, public ImagePickerDelegate {
protected:
    void SetUp() override {
        const fs::path pictures = home.path() / "Pictures", videos = home.path() / "Videos";
        fs::create_directories(pictures);
        fs::create_directories(videos);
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
        picker->setViewController(root);
        picker->setDelegate(asDelegate);
    }

    void TearDown() override {
        SourceHandler::theHandler()->setMainSource(nullptr);
        MainScreenCalls::install(nullptr);
        CameraAlertPresenter::install(nullptr);
        PickerFixture::TearDown();
    }

    void doneWithImagePicker(ImagePicker&) override { ++done; }

    void pick(const std::string& fileName) {
        picker->pickImage();
        ASSERT_TRUE(tapInAll(*picker->libraryPicker(), fileName));
    }

    static int aspect() { return MainViewControllerInterface::current()->aspectRatioSetting(); }

    std::shared_ptr<recordingtest::CaughtAlerts> alerts = std::make_shared<recordingtest::CaughtAlerts>();
    std::shared_ptr<FakeMainScreen> mainScreen = std::make_shared<FakeMainScreen>();
    std::shared_ptr<ImagePicker> picker = std::make_shared<ImagePicker>(library);
    std::shared_ptr<ImagePickerDelegate> asDelegate{this, [](auto*) {}};
    int done = 0;
};

TEST_F(ImagePickerTest, AGifBecomesAnAnimatedPictureWithoutTheCropEditor) {
    pick("moving.gif");
    auto source = std::dynamic_pointer_cast<ImageSource>(SourceHandler::theHandler()->mainSource());
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->hasMotion());
    EXPECT_EQ(source->originalAsset(), "Pictures/moving.gif");
    EXPECT_FALSE(cropEditor());
    EXPECT_EQ(SourceHandler::theHandler()->audioSource(), 0);
    EXPECT_EQ(SourceHandler::theHandler()->audioFilter(), 0);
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
    EXPECT_FALSE(SourceHandler::theHandler()->mainSource());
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
    EXPECT_EQ(done, 0);
    EXPECT_EQ(mainScreen->finished, 1);
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(ImagePickerTest, AMovieSwitchesToVideoModeWithItsOwnSound) {
    pick("clip.mov");
    auto source = std::dynamic_pointer_cast<VideoSource>(SourceHandler::theHandler()->mainSource());
    ASSERT_TRUE(source);
    EXPECT_EQ(source->localIdentifier(), "Videos/clip.mov");
    EXPECT_EQ(SourceHandler::theHandler()->audioSource(), 3);
    EXPECT_EQ(SourceHandler::theHandler()->audioFilter(), 0);
    EXPECT_EQ(mainScreen->videoMode, true);
    EXPECT_EQ(aspect(), 1);
    EXPECT_EQ(done, 1);
    SourceHandler::theHandler()->startStopQueue().drain();
}

// A request that brings nothing must not leave the user under the overlay with nothing to do.
TEST_F(ImagePickerTest, AnItemThatCannotBeReadLeavesThePickerUsableAndSaysSo) {
    fs::resize_file(home.path() / "Pictures" / "moving.gif", 0);
    std::ofstream(home.path() / "Pictures" / "moving.gif") << "GIF89a";
    pick("moving.gif");
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_EQ(alerts->alerts[0].title, "Failed");
    EXPECT_EQ(alerts->alerts[0].message, "This item could not be read.");
    EXPECT_FALSE(SourceHandler::theHandler()->mainSource());
    ASSERT_TRUE(root->presentedViewController());
    EXPECT_TRUE(picker->libraryPicker()->selectedAssets().empty());
    auto kz = std::dynamic_pointer_cast<KZMultipleImagePickerController>(picker->libraryPicker());
    ASSERT_TRUE(kz);
    EXPECT_TRUE(kz->originalDelegate().didFinishPickingAssets) << "the chooser still answers a pick";
    EXPECT_EQ(done, 0);
}

TEST_F(ImagePickerTest, CroppingAgainOnlyForALibraryPictureInsideTheLibrary) {
    EXPECT_FALSE(picker->recropImage()) << "no source";
    SourceHandler::theHandler()->setMainSource(VideoSource::withAsset("Videos/clip.mov"));
    EXPECT_FALSE(picker->recropImage()) << "a movie";
    auto outside = std::make_shared<ImageSource>();
    outside->setOriginalAsset("/etc/passwd");
    SourceHandler::theHandler()->setMainSource(outside);
    EXPECT_FALSE(picker->recropImage()) << "a restored identifier outside the library";
    auto picture = std::make_shared<ImageSource>();
    picture->setOriginalAsset("Pictures/photo.jpg");
    SourceHandler::theHandler()->setMainSource(picture);
    ASSERT_TRUE(picker->recropImage());
    settle();
    ASSERT_TRUE(cropEditor());
    EXPECT_EQ(cropEditor()->cropFrame().pictureSize(), (platform::Size{64, 48}));
}

TEST_F(ImagePickerTest, DeniedFoldersShowTheAlertWithHelp) {
    fs::remove_all(home.path() / "Pictures");
    fs::remove_all(home.path() / "Videos");
    std::ofstream(home.path() / "Pictures") << "";
    picker->pickImage();
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_EQ(alerts->alerts[0].title, "Failed");
    EXPECT_EQ(alerts->alerts[0].message,
              "This app has been denied access to your photos.  Please check your privacy settings.");
    EXPECT_EQ(alerts->alerts[0].cancelButton, "OK");
    EXPECT_EQ(alerts->alerts[0].otherButtons, (std::vector<std::string>{"Help"}));
    EXPECT_FALSE(root->presentedViewController());
}

} // namespace
