/*
 * Drives the picker screen through its public methods and checks both the tiles it lays out and
 * the files its store keeps. The fixture supplies the root controller, the home folder and the
 * library. Pictures are put in place before a show(), because a visit reads the store when it
 * begins. From there pick() takes a user's path: add, tap a file name, then either a direct store
 * or the crop editor. The shared store and the alert presenter outlive a single test, so they are
 * set up afresh and cleared again around each one.
 */
#include "library/stores/PhotoPickerViewController.h"

#include "capture/sources/CameraAlertPresenter.h"
#include "library/PhotoPickerDB.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/media/ImageCodec.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerAlbumsViewController.h"
#include "platform/ui/ImagePickerAssetsViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "tests/capture/writers/RecordingTestSupport.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/library/PickerFixture.h"

namespace fs = std::filesystem;
using platform::Rect;

namespace {

// The factor is the box over the longer side, and the scaled sides are cut down to whole pixels.
// For 4000x3000 it is 130/4000 = 0.0325, which single precision holds slightly too small, so the
// width comes out just under 130 and becomes 129, and 97.5 becomes 97. Computing in double or
// rounding to nearest would change these results. 100x50 already fits and keeps its size.
TEST(PhotoPickerThumbnail, FitsTheBoxWithASinglePrecisionFactorAndNeverEnlarges) {
    const struct {
        platform::Size image, expected;
    } cases[] = {{{2600, 1300}, {130, 65}}, {{4000, 3000}, {129, 97}}, {{100, 50}, {100, 50}}, {{50, 400}, {16, 129}}};
    for (const auto& c : cases)
        EXPECT_EQ(PhotoPickerViewController::thumbnailSize(c.image, 130), c.expected) << c.image.width << "x" << c.image.height;
}

class PhotoPickerViewControllerTest : public PickerFixture {
protected:
    // The reset comes before thePhotoDB() so that the test gets a new store instead of one an
    // earlier test left behind.
    void SetUp() override {
        PhotoPickerDB::resetSharedStoresForTesting();
        store = PhotoPickerDB::thePhotoDB();
        screen = std::make_shared<PhotoPickerViewController>(nullptr, library);
        fs::create_directories(home.path() / "Pictures");
        CameraAlertPresenter::install(alerts);
    }
    // The presenter and the shared stores are released before the base class tears down the
    // fixture they were used with.
    void TearDown() override {
        CameraAlertPresenter::install(nullptr);
        PhotoPickerDB::resetSharedStoresForTesting();
        PickerFixture::TearDown();
    }

    // The ASSERT leaves only this helper when it fails; the calling test carries on with fewer
    // pictures.
    void storePictures(int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(store->saveImage(testpictures::quadrants(20, 20), testpictures::quadrants(10, 10)));
    }

    // Presents without animation, then runs the loop for half a second so that pending work is
    // done before a test looks at tiles or frames.
    void show() {
        showRoot();
        root->presentViewController(screen, false);
        runFor(0.5);
    }

    // Needs a screen that is already showing, since addPhoto() opens the library picker whose
    // views are then searched for the file name.
    void pick(const std::string& fileName) {
        screen->addPhoto();
        ASSERT_TRUE(tapInAll(*screen->libraryPicker(), fileName));
    }

    std::vector<std::string> storedFiles() const { return store->files(); }

    std::shared_ptr<PhotoPickerDB> store;
    std::shared_ptr<recordingtest::CaughtAlerts> alerts = std::make_shared<recordingtest::CaughtAlerts>();
    std::shared_ptr<PhotoPickerViewController> screen;
};

// Upright on a desktop (a tablet): five columns of 135-point tiles, at most five rows.
TEST_F(PhotoPickerViewControllerTest, TilesForNoneTwentyFourAndTwentyFivePictures) {
    // With 24 pictures the add tile takes index 24, which is row 4, column 4, so its origin is 4 *
    // 135 = 540 both ways. The 25th picture fills that last place, the add tile goes away, and the
    // height stays at 5 * 135 = 675.
    const struct {
        int pictures;
        bool addTile;
        Rect addFrame;
        float cellHeight;
    } cases[] = {{0, true, Rect::make(0, 0, 135, 135), 135},
                 {24, true, Rect::make(4 * 135, 4 * 135, 135, 135), 5 * 135},
                 {25, false, {}, 5 * 135}};
    show();
    EXPECT_EQ(screen->getMaxColumnCount(), 5);
    int stored = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pictures);
        // Only the difference is added, 0, then 24, then 1, because the store keeps its pictures
        // between the rounds.
        storePictures(c.pictures - stored);
        stored = c.pictures;
        screen->dismissAction(); // a fresh visit reads the store again
        runFor(0.5);
        screen = std::make_shared<PhotoPickerViewController>(nullptr, library);
        show();
        EXPECT_EQ(int(screen->tiles().size()), c.pictures);
        EXPECT_EQ(bool(screen->addButton()), c.addTile);
        if (c.addTile) {
            EXPECT_EQ(screen->addButton()->superview()->frame(), c.addFrame);
        }
        EXPECT_EQ(screen->contentCell()->frame().height(), c.cellHeight);
    }
    // The last round left 25 tiles; index 5 is the first one that wraps, to column 0 of row 1.
    EXPECT_EQ(screen->tiles()[5]->frame(), Rect::make(0, 135, 135, 135));
}

TEST_F(PhotoPickerViewControllerTest, RemovingAPictureRemovesItsFilesAndClosesTheGap) {
    storePictures(3);
    show();
    // Taken as a copy, because the removal below changes the list it comes from.
    const std::string second = screen->photosThumbs()[1];
    screen->tiles()[1]->removePhoto();
    EXPECT_EQ(screen->photosThumbs().size(), 2u);
    EXPECT_EQ(std::count(screen->photosThumbs().begin(), screen->photosThumbs().end(), second), 0);
    EXPECT_EQ(storedFiles().size(), 2u);
    // The former third picture now has index 1 and has moved left from x = 270 to x = 135.
    EXPECT_EQ(screen->tiles()[1]->frame(), Rect::make(135, 0, 135, 135));
}

TEST_F(PhotoPickerViewControllerTest, TheSwitchIsTheStoresAlwaysUseCamera) {
    show();
    EXPECT_FALSE(screen->cameraSwitch()->isOn());
    screen->cameraSwitch()->setOn(true);
    // The test calls the action itself after setOn(), then looks for the new value both in the
    // store and in the user defaults.
    screen->switchAction();
    EXPECT_TRUE(store->alwaysUseCamera());
    EXPECT_TRUE(platform::UserDefaults::standard().boolForKey("alwaysUseCamera"));
}

TEST_F(PhotoPickerViewControllerTest, APickedGifIsStoredByteForByteWithoutACrop) {
    const auto gif = testpictures::encodeGif(2, 2, {0, 0, 0, 255, 255, 255}, {{0, 0, 2, 2, 0.1, 0, -1, {0, 1, 1, 0}}});
    testpictures::write(home.path() / "Pictures" / "moving.gif", gif);
    show();
    pick("moving.gif");
    EXPECT_FALSE(cropEditor());
    ASSERT_EQ(storedFiles().size(), 1u);
    EXPECT_EQ(fs::path(storedFiles()[0]).extension(), ".gif");
    // Comparing whole files shows that the GIF was copied and not decoded and encoded again, which
    // could lose its animation.
    EXPECT_EQ(*platform::ImageCodec::readFile(store->directory() / storedFiles()[0]), gif);
    EXPECT_EQ(screen->tiles().size(), 1u);
}

TEST_F(PhotoPickerViewControllerTest, APhotoGoesThroughTheCropEditorAndCancelStoresNothing) {
    testpictures::write(home.path() / "Pictures" / "photo.png", *platform::ImageCodec::encodePng(testpictures::quadrants(60, 40)));
    show();
    pick("photo.png");
    ASSERT_TRUE(cropEditor());
    cropEditor()->cancel();
    runFor(0.5);
    EXPECT_TRUE(storedFiles().empty());
    // Cancelling takes down the editor and the library picker together, so the picker screen is on
    // top again with nothing presented over it.
    EXPECT_EQ(root->presentedViewController(), screen);
    EXPECT_FALSE(screen->presentedViewController());

    pick("photo.png");
    ASSERT_TRUE(cropEditor());
    cropEditor()->cropFrame().setRect(Rect::make(0, 0, 30, 20));
    cropEditor()->done();
    runFor(0.5);
    ASSERT_EQ(storedFiles().size(), 1u);
    // The source was a PNG, but a cropped picture is stored as a JPEG.
    EXPECT_EQ(fs::path(storedFiles()[0]).extension(), ".jpg");
    EXPECT_FALSE(screen->presentedViewController());
    EXPECT_EQ(screen->tiles().size(), 1u);
}

TEST_F(PhotoPickerViewControllerTest, AnUnreadablePictureKeepsThePickerAndSaysSo) {
    // The file begins with the PNG signature and has no valid picture data after it, so its name
    // and first bytes look right and only decoding can fail.
    std::ofstream(home.path() / "Pictures" / "broken.png") << "\x89PNG\r\n\x1a\n broken";
    show();
    pick("broken.png");
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_EQ(alerts->alerts[0].message, "This item could not be read.");
    EXPECT_TRUE(screen->presentedViewController());
    EXPECT_TRUE(storedFiles().empty());
}

} // namespace
