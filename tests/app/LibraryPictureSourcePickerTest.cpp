/*
 * Drives LibraryPictureSourcePicker through its screens as a user would, with two picture files in
 * a temporary home. A test presents the picker, opens an album, taps items and calls push, after
 * which the pictures are read and arrive in finished. Time has to be run between these steps with
 * settle or runFor, because screens and results come later than the calls that ask for them.
 * Cancelling, finishing twice and presenting over an open picker are covered too.
 */
#include "app/LibraryPictureSourcePicker.h"

#include "library/stores/KZAssetsViewController.h"
#include "library/stores/KZAssetsViewWrapperViewController.h"
#include "platform/media/ImageCodec.h"
#include "platform/ui/ImagePickerAlbumsViewController.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressHUD.h"
#include "tests/library/PickerFixture.h"
#include "tests/platform/media/TestPictures.h"

namespace fs = std::filesystem;

namespace {

// The effect screen's picker of backgrounds and stickers: several pictures, in the order picked.
class LibraryPictureSourcePickerTest : public PickerFixture {
protected:
    void SetUp() override {
        fs::create_directories(home.path() / "Pictures");
        // The two files differ in format, so a test can tell the items apart by type whatever
        // order the library lists them in.
        testpictures::write(home.path() / "Pictures" / "a.png", *platform::ImageCodec::encodePng(testpictures::quadrants(8, 8)));
        testpictures::write(home.path() / "Pictures" / "b.gif",
                            testpictures::encodeGif(2, 2, {0, 0, 0, 255, 255, 255}, {{0, 0, 2, 2, 0.1, 0, -1, {0, 1, 1, 0}}}));
        showRoot();
    }

    bool present() {
        return picker->present([this] { ++presented; },
                               [this](const std::vector<PickedPicture>& pictures) { finished.push_back(pictures); });
    }

    // Opens the first album and answers the screen on top afterwards. The result is null if that
    // is some other kind of controller, so callers check it before use.
    std::shared_ptr<KZAssetsViewWrapperViewController> openAll() {
        settle();
        auto navigation = picker->picker()->albumsNavigationController();
        std::dynamic_pointer_cast<platform::ImagePickerAlbumsViewController>(navigation->viewControllers().front())->openAlbum(0);
        // Gives the change of screen time to end before the top controller is asked for.
        runFor(0.5);
        return std::dynamic_pointer_cast<KZAssetsViewWrapperViewController>(navigation->topViewController());
    }

    std::shared_ptr<LibraryPictureSourcePicker> picker = std::make_shared<LibraryPictureSourcePicker>(root, library);
    int presented = 0;
    // One entry for each call of the finish callback, holding the pictures it brought. The outer
    // size thus shows a finish that came twice.
    std::vector<std::vector<PickedPicture>> finished;
};

TEST_F(LibraryPictureSourcePickerTest, TwoPicturesComeWithTheirBytesInTheOrderPicked) {
    ASSERT_TRUE(present());
    auto wrapper = openAll();
    ASSERT_TRUE(wrapper);
    EXPECT_EQ(presented, 1);
    const auto& items = wrapper->assetsViewController()->fetchResult();
    ASSERT_EQ(items.size(), 2u);
    // The order of the fetched items is not assumed: the index of the GIF is looked up, and 1 -
    // gif is the other of the two. Tapping the GIF first makes it the first result.
    const int gif = items[0]->isGif() ? 0 : 1;
    wrapper->assetsViewController()->itemTapped(gif);
    wrapper->assetsViewController()->itemTapped(1 - gif);
    EXPECT_EQ(wrapper->title(), "2 Items Selected");
    wrapper->push();
    settle();
    ASSERT_EQ(finished.size(), 1u);
    ASSERT_EQ(finished[0].size(), 2u);
    EXPECT_EQ(finished[0][0].typeIdentifier, "com.compuserve.gif");
    EXPECT_EQ(finished[0][1].typeIdentifier, "public.png");
    ASSERT_TRUE(finished[0][0].data);
    // The bytes must equal the file, so a picture that was decoded and encoded again would fail
    // here.
    EXPECT_EQ(*finished[0][0].data, *platform::ImageCodec::readFile(home.path() / "Pictures" / "b.gif"));
    picker->dismiss();
    runFor(0.5);
    EXPECT_FALSE(root->presentedViewController());
}

// While the pictures are read an overlay covers the picker; a second swipe or Done then hands over
// nothing more, and the overlay leaves with the picker.
TEST_F(LibraryPictureSourcePickerTest, TheReadingTakesNoSecondFinishAndItsOverlayLeavesWithThePicker) {
    ASSERT_TRUE(present());
    auto wrapper = openAll();
    ASSERT_TRUE(wrapper);
    wrapper->assetsViewController()->itemTapped(0);
    wrapper->push();
    // Searched for right after push, without running any time, as the reading has not ended yet.
    // The pointer kept here also lets the test ask the overlay about its state after the picker
    // has been dismissed.
    std::shared_ptr<platform::ProgressHUD> overlay;
    for (const auto& view : picker->picker()->view()->subviews())
        if (auto hud = std::dynamic_pointer_cast<platform::ProgressHUD>(view)) overlay = hud;
    ASSERT_TRUE(overlay);
    // Both calls come while the first reading is still under way; after settling there must be one
    // finish only.
    wrapper->push();
    wrapper->didDonePressed();
    settle();
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].size(), 1u);
    picker->dismiss();
    runFor(0.5);
    EXPECT_FALSE(overlay->isShown());
    EXPECT_EQ(finished.size(), 1u);
}

TEST_F(LibraryPictureSourcePickerTest, CancelHandsOverNothingAndASecondPresentationIsRefused) {
    ASSERT_TRUE(present());
    runFor(0.5);
    // The first picker is still presented on the same root, so present has to answer false for the
    // second.
    EXPECT_FALSE(std::make_shared<LibraryPictureSourcePicker>(root, library)->present({}, {}));
    picker->picker()->cancelPicking();
    runFor(0.5);
    // Cancelling does call the finish callback, once and with an empty list, so the caller learns
    // that picking has ended. The root is free afterwards without a call to dismiss.
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_TRUE(finished[0].empty());
    EXPECT_FALSE(root->presentedViewController());
}

} // namespace
