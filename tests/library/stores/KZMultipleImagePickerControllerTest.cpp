/*
 * Exercises the multiple image picker over a temporary Pictures folder, from the albums list
 * through the grid to the delegate's report of finished picking. show() presents the picker and
 * waits for the albums, openAll() opens the first album, and tests then tap grid items by index.
 * The picks live in the picker, while the wrapper around the grid shows their count in the title
 * and offers a bar to slide for finishing. Most checks compare file names, so the order of files
 * in the grid matters throughout.
 */
#include "library/stores/KZMultipleImagePickerController.h"

#include <chrono>

#include "library/stores/KZAssetsViewController.h"
#include "library/stores/KZAssetsViewWrapperViewController.h"
#include "platform/media/ImageCodec.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerAlbumsViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/platform/media/av/MovieSamples.h"
#include "tests/platform/ui/UITestFixture.h"
#include "tests/support/TempHome.h"

namespace fs = std::filesystem;

namespace {

// Three pictures (a.png newest, c.png oldest) and a movie older than all of them, in Pictures.
class KZMultipleImagePickerTest : public UITestFixture {
protected:
    void SetUp() override {
        const fs::path pictures = home.path() / "Pictures";
        fs::create_directories(pictures);
        const auto png = *platform::ImageCodec::encodePng(testpictures::quadrants(8, 8));
        // The pictures are set back by 1, 2 and 3 hours, which gives them distinct times and a
        // fixed order however quickly they are written.
        int age = 1;
        for (const char* name : {"a.png", "b.png", "c.png"}) {
            testpictures::write(pictures / name, png);
            fs::last_write_time(pictures / name, fs::file_time_type::clock::now() - std::chrono::hours(age++));
        }
        // The movie's file time is not set back, so it sorts before a.png, which is an hour old.
        // The grid indexes are therefore 0 for d.mov and 1 to 3 for a.png, b.png and c.png.
        platform::AssetWriter writer(pictures / "d.mov", {32, 24, 32 * 11.4 * 24, platform::VideoFrame::Format::BGRA, 30},
                                     std::nullopt);
        ASSERT_TRUE(moviesamples::writeMovie(writer, {2, 30, 48000, 2}));
    }

    // The delegate is set before the picker is presented, and options such as multiple selection
    // are set by the tests before they call this.
    void show(platform::ImagePickerControllerDelegate calls) {
        picker->setDelegate(std::move(calls));
        window->setRootViewController(root);
        window->layoutIfNeeded();
        root->presentViewController(picker, false);
        // The albums come once the library's queue has read the folders.
        picker->photoLibrary().waitForRequests();
        // Once the library's queue is done, the main loop gets a turn to take up the results, and
        // the timed run after it lets the views settle.
        platform::RunLoop::main().runOnce();
        runFor(0.5);
    }

    // Needs show() first, so that the albums are loaded. The result is null if the top controller
    // is not the wrapper, for example when the push did not happen.
    std::shared_ptr<KZAssetsViewWrapperViewController> openAll() {
        std::static_pointer_cast<platform::ImagePickerAlbumsViewController>(
            picker->albumsNavigationController()->viewControllers().front())
            ->openAlbum(0);
        runFor(0.5);
        return std::dynamic_pointer_cast<KZAssetsViewWrapperViewController>(
            picker->albumsNavigationController()->topViewController());
    }

    // What the albums' navigation bar shows as its title.
    std::string barTitle() const {
        // Takes the first label directly inside the bar and gives an empty string when there is
        // none.
        for (const auto& view : picker->albumsNavigationController()->navigationBar().subviews())
            if (auto label = std::dynamic_pointer_cast<platform::Label>(view)) return label->text();
        return {};
    }

    // Keeps the order of the assets, which lets the tests check tap order as well as content.
    static std::vector<std::string> names(const platform::PhotoAssets& assets) {
        std::vector<std::string> out;
        for (const auto& asset : assets) out.push_back(asset->path.filename().string());
        return out;
    }

    // The caller's delegate answers only finished picking, as the system's callers do.
    platform::ImagePickerControllerDelegate finishing() {
        // The four remaining callbacks stay null, so the picker has to manage without an answer to
        // them, cancelling included. Every report is added to finished, so a second one would show
        // up too.
        return {[this](platform::ImagePickerController&, const platform::PhotoAssets& assets) { finished.push_back(names(assets)); },
                nullptr, nullptr, nullptr, nullptr};
    }

    TempHome home;
    std::shared_ptr<platform::ViewController> root = std::make_shared<platform::ViewController>();
    // Uses home in its initializer, so it has to be declared after it.
    std::shared_ptr<KZMultipleImagePickerController> picker = std::make_shared<KZMultipleImagePickerController>(
        std::make_shared<platform::PhotoLibrary>(
            std::vector<platform::PhotoLibrary::Root>{{"Pictures", home.path() / "Pictures"}}));
    std::vector<std::vector<std::string>> finished;
};

TEST_F(KZMultipleImagePickerTest, ThePickerTalksToItselfAndPassesOnWhatTheCallerAnswers) {
    int selects = 0;
    auto calls = finishing();
    calls.shouldSelectAsset = [](platform::ImagePickerController&, const platform::PhotoAsset& asset) {
        return asset.path.filename() != "b.png";
    };
    calls.didSelectAsset = [&](platform::ImagePickerController&, const platform::PhotoAsset&) { ++selects; };
    picker->setAllowsMultipleSelection(true);
    show(calls);
    // The picker acts as its own delegate and keeps the caller's callbacks here to consult them.
    EXPECT_TRUE(picker->originalDelegate().didSelectAsset);
    auto grid = openAll()->assetsViewController();
    // The grid: d.mov, a.png, b.png, c.png.
    grid->itemTapped(2); // b.png: the caller says no
    grid->itemTapped(1);
    EXPECT_EQ(names(picker->selectedAssets()), (std::vector<std::string>{"a.png"}));
    // Two taps but one selection: the refused b.png must not be reported as selected.
    EXPECT_EQ(selects, 1);
}

TEST_F(KZMultipleImagePickerTest, WithAMaximumOfOneTheFirstTapFinishes) {
    picker->setMaximumNumberOfSelection(1);
    show(finishing());
    auto wrapper = openAll();
    // Index 3 is c.png. With a maximum of one the tap itself reports the pick, with no bar to
    // slide.
    wrapper->assetsViewController()->itemTapped(3);
    EXPECT_EQ(finished, (std::vector<std::vector<std::string>>{{"c.png"}}));
}

TEST_F(KZMultipleImagePickerTest, TwoPicksTitleTheGridAndShowTheBarWhichFinishesInTapOrder) {
    picker->setAllowsMultipleSelection(true);
    show(finishing());
    auto wrapper = openAll();
    EXPECT_EQ(barTitle(), "All");
    EXPECT_FALSE(wrapper->isSlideToPushVisible());
    auto grid = wrapper->assetsViewController();
    // Tapped against the grid's order, c.png before a.png, so the final list shows whether tap
    // order or grid order is used.
    grid->itemTapped(3);
    grid->itemTapped(1);
    runFor(KZAssetsViewWrapperViewController::kSlideDuration + 0.05);
    EXPECT_EQ(barTitle(), "2 Items Selected");
    EXPECT_TRUE(wrapper->isSlideToPushVisible());
    // A null target view gives window coordinates, which both the check against the bottom edge at
    // 480 and the simulated touches need.
    const platform::Rect bar = wrapper->slideToPushContainer()->convertRectToView(
        wrapper->slideToPushContainer()->bounds(), nullptr);
    EXPECT_NEAR(bar.maxY(), 480, 1);
    // Slides 130 points to the right along the middle of the bar, which must be far enough to
    // finish.
    touches.drag({bar.minX() + 20, bar.midY()}, {bar.minX() + 150, bar.midY()});
    EXPECT_EQ(finished, (std::vector<std::vector<std::string>>{{"c.png", "a.png"}}));

    // The delegate merely records the result, so the grid is still open with both items picked.
    // Tapping them again removes them, which brings back the album title and hides the bar.
    grid->itemTapped(3);
    grid->itemTapped(1);
    runFor(KZAssetsViewWrapperViewController::kSlideDuration + 0.05);
    EXPECT_EQ(barTitle(), "All");
    EXPECT_FALSE(wrapper->isSlideToPushVisible());
}

TEST_F(KZMultipleImagePickerTest, SwipingWithNothingPickedDoesNothingAndBackClearsThePick) {
    picker->setAllowsMultipleSelection(true);
    show(finishing());
    auto wrapper = openAll();
    // The gesture is refused with no picks and allowed from the first one on, so an empty
    // selection cannot be finished by swiping.
    EXPECT_FALSE(wrapper->gestureRecognizerShouldBegin());
    wrapper->assetsViewController()->itemTapped(1);
    EXPECT_TRUE(wrapper->gestureRecognizerShouldBegin());
    wrapper->back();
    runFor(0.5);
    EXPECT_TRUE(picker->selectedAssets().empty());
    // One controller left on the stack means the grid was popped and the albums list is on top
    // again.
    EXPECT_EQ(picker->albumsNavigationController()->viewControllers().size(), 1u);
}

TEST_F(KZMultipleImagePickerTest, TheGridListsNewestFirstAndOnlyTheMediaTypeAskedFor) {
    const struct {
        // Unknown works as no filter: it lists the movie together with the pictures.
        platform::PhotoMediaType type;
        std::vector<std::string> items;
    } cases[] = {
        {platform::PhotoMediaType::Unknown, {"d.mov", "a.png", "b.png", "c.png"}},
        {platform::PhotoMediaType::Image, {"a.png", "b.png", "c.png"}},
        {platform::PhotoMediaType::Video, {"d.mov"}},
    };
    auto collection = picker->photoLibrary().albums().front();
    for (const auto& c : cases) {
        picker->setMediaType(c.type);
        // A fresh grid for each type, used without a window. It needs the picker, which holds the
        // media type, and the collection before updateFetchRequest() can fill fetchResult().
        KZAssetsViewController grid;
        grid.setImagePickerController(picker);
        grid.setAssetCollection(collection);
        grid.updateFetchRequest();
        EXPECT_EQ(names(grid.fetchResult()), c.items);
    }
}

TEST_F(KZMultipleImagePickerTest, CancelClosesThePickerEvenForACallerThatDoesNotAnswerIt) {
    show(finishing());
    // The delegate from finishing() has no cancel callback, so the picker must dismiss itself, and
    // it must not report a finished pick.
    picker->cancelPicking();
    runFor(0.5);
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_TRUE(finished.empty());
}

} // namespace
