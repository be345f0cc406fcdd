/*
 * Runs the image picker over real picture files in a temporary home and checks selection, marks,
 * the grid's tiles, going back and the albums' contents. A test writes its pictures and sets the
 * picker's options, then show() presents it and waits for the library, and openAlbum() leads on to
 * the grid. Taps are given to the grid by item number, and the choice is read from the picker or
 * from what its delegate was handed. The delegate's answers gather in the fixture.
 */
#include "platform/ui/ImagePickerController.h"

#include <chrono>

#include "platform/media/ImageCodec.h"
#include "platform/media/PhotoLibrary.h"
#include "platform/runloop/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerAlbumsViewController.h"
#include "platform/ui/ImagePickerAssetsViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "tests/platform/media/TestPictures.h"
#include "tests/platform/ui/UITestFixture.h"
#include "tests/support/TempHome.h"

namespace fs = std::filesystem;
using platform::ImagePickerController;

namespace {

// `count` pictures in Pictures/Many, picture i made i minutes ago, so the grid lists them 0, 1, 2...
class ImagePickerControllerTest : public UITestFixture {
protected:
    void addPictures(int count) {
        fs::create_directories(home.path() / "Pictures" / "Many");
        // Encoded once and written to each file, as the tests tell pictures apart by file name and
        // not by content.
        const auto png = *platform::ImageCodec::encodePng(testpictures::quadrants(8, 8));
        for (int i = 0; i < count; ++i) {
            const fs::path file = home.path() / "Pictures" / "Many" / ("p" + std::to_string(i) + ".png");
            testpictures::write(file, png);
            // Set by hand, since files written in a quick loop could have times too close to give
            // a dependable order.
            fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::minutes(i));
        }
    }

    void show() {
        // The first two callbacks record a finished choice and a cancel; the others are left
        // empty.
        picker->setDelegate({[this](ImagePickerController&, const platform::PhotoAssets& assets) { finished.push_back(assets); },
                             [this](ImagePickerController&) { ++cancelled; }, nullptr, nullptr, nullptr});
        window->setRootViewController(root);
        window->layoutIfNeeded();
        root->presentViewController(picker, false);
        // The albums come once the library's queue has read the folders.
        library->waitForRequests();
        // The order matters: the wait lets the library's queue finish, then a turn of the main
        // loop lets its results arrive, and the last run gives the views time to settle.
        platform::RunLoop::main().runOnce();
        runFor(0.5);
    }

    // The album's grid, opened from its row.
    std::shared_ptr<platform::ImagePickerAssetsViewController> openAlbum(std::size_t row) {
        // The first controller on the stack is the list of albums, so a static cast will do. The
        // top one is cast dynamically, and the result is null if the grid did not open.
        auto albums = std::static_pointer_cast<platform::ImagePickerAlbumsViewController>(
            picker->albumsNavigationController()->viewControllers().front());
        albums->openAlbum(row);
        runFor(0.5);
        return std::dynamic_pointer_cast<platform::ImagePickerAssetsViewController>(
            picker->albumsNavigationController()->topViewController());
    }

    static std::string nameOf(const std::shared_ptr<const platform::PhotoAsset>& asset) {
        return asset->path.filename().string();
    }

    // Must stay above the library, whose root is built from this path: members are initialised in
    // the order they are declared. They are destroyed in reverse, so the folder also outlives the
    // library and the picker.
    TempHome home;
    std::shared_ptr<platform::PhotoLibrary> library = std::make_shared<platform::PhotoLibrary>(
        std::vector<platform::PhotoLibrary::Root>{{"Pictures", home.path() / "Pictures"}});
    std::shared_ptr<platform::ViewController> root = std::make_shared<platform::ViewController>();
    std::shared_ptr<ImagePickerController> picker = std::make_shared<ImagePickerController>(library);
    std::vector<platform::PhotoAssets> finished;
    int cancelled = 0;
};

TEST_F(ImagePickerControllerTest, SelectionKeepsTheOrderOfTapsAndHonoursTheMaximum) {
    addPictures(5);
    picker->setAllowsMultipleSelection(true);
    picker->setMaximumNumberOfSelection(2);
    show();
    auto grid = openAlbum(1);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->fetchResult().size(), 5u);
    EXPECT_EQ(nameOf(grid->fetchResult().front()), "p0.png");
    // The third tap is refused because two are already chosen, and it pushes neither of them out.
    for (int item : {3, 1, 4}) grid->itemTapped(item);
    ASSERT_EQ(picker->selectedAssets().size(), 2u);
    EXPECT_EQ(nameOf(picker->selectedAssets()[0]), "p3.png");
    EXPECT_EQ(nameOf(picker->selectedAssets()[1]), "p1.png");
    // Tapping a chosen item lets it go, which leaves p1 alone and makes room; p0 then joins behind
    // it, so the order is p1, p0.
    grid->itemTapped(3);
    grid->itemTapped(0);
    picker->keyPressed({platform::Key::Return});
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(nameOf(finished[0][0]), "p1.png");
    EXPECT_EQ(nameOf(finished[0][1]), "p0.png");
}

// Picked tiles carry their place in the selection when the picker shows the count, else a tick;
// a tile let go loses its mark and the later ones move up.
TEST_F(ImagePickerControllerTest, PickedTilesShowTheirPlaceOnlyWhenTheCountIsShown) {
    addPictures(4);
    for (const bool counted : {true, false}) {
        // A new picker for each pass, so no selection or option is carried over from the one
        // before.
        picker = std::make_shared<ImagePickerController>(library);
        picker->setAllowsMultipleSelection(true);
        picker->setShowsNumberOfSelectedAssets(counted);
        show();
        auto grid = openAlbum(1);
        ASSERT_TRUE(grid);
        for (int item : {2, 0, 3}) grid->itemTapped(item);
        // The places were 2, 0, 3. With item 2 gone, item 0 moves up to the first place and item 3
        // to the second.
        grid->itemTapped(2);
        const std::vector<std::string> expected =
            counted ? std::vector<std::string>{"1", "", "", "2"} : std::vector<std::string>{"tick", "", "", "tick"};
        for (int item = 0; item < 4; ++item) EXPECT_EQ(grid->selectionMark(item), expected[std::size_t(item)]) << item;
        // Closed before the next pass, in which the same root presents another picker.
        root->dismissViewController(false);
        runFor(0.5);
    }
}

TEST_F(ImagePickerControllerTest, OneAtATimeATapReplacesTheChoice) {
    addPictures(3);
    // Multiple selection is not switched on here, so the second tap takes the first one's place.
    show();
    auto grid = openAlbum(1);
    grid->itemTapped(0);
    grid->itemTapped(2);
    ASSERT_EQ(picker->selectedAssets().size(), 1u);
    EXPECT_EQ(nameOf(picker->selectedAssets()[0]), "p2.png");
}

// Only the rows in sight have tiles: an album of a thousand pictures costs a screenful of tiles.
TEST_F(ImagePickerControllerTest, TheGridMakesTilesOnlyForTheRowsInSight) {
    addPictures(1000);
    show();
    auto grid = openAlbum(1);
    const auto first = grid->visibleItems();
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first.front(), 0);
    EXPECT_LT(first.size(), 60u);
    // Scrolls until the row of item 600 is at the top. That item need not be the first of its row,
    // so the checks below ask only that the visible range includes it.
    grid->gridView()->setContentOffset({0, grid->frameForItem(600).minY()});
    const auto later = grid->visibleItems();
    ASSERT_FALSE(later.empty());
    EXPECT_LE(later.front(), 600);
    EXPECT_GE(later.back(), 600);
    // One row more than at the start is allowed, as a scrolled grid can show part of a row at both
    // ends.
    EXPECT_LE(later.size(), first.size() + std::size_t(grid->columnCount()));
}

TEST_F(ImagePickerControllerTest, EscapeGoesBackClearingTheSelectionThenCancels) {
    addPictures(2);
    picker->setAllowsMultipleSelection(true);
    show();
    openAlbum(1)->itemTapped(0);
    // The first Escape leaves the grid for the albums and drops the choice without cancelling.
    // With just the albums left on the stack, the second one cancels.
    picker->keyPressed({platform::Key::Escape});
    runFor(0.5);
    EXPECT_EQ(picker->albumsNavigationController()->viewControllers().size(), 1u);
    EXPECT_TRUE(picker->selectedAssets().empty());
    EXPECT_EQ(cancelled, 0);
    picker->keyPressed({platform::Key::Escape});
    EXPECT_EQ(cancelled, 1);
    EXPECT_TRUE(finished.empty());
}

TEST_F(ImagePickerControllerTest, AlbumRowsCountTheItemsOfTheMediaType) {
    addPictures(2);
    // The folder holds pictures only, so with videos asked for it gets no row; the \"All\" album
    // keeps its row though it is empty.
    picker->setMediaType(platform::PhotoMediaType::Video);
    show();
    auto albums = std::static_pointer_cast<platform::ImagePickerAlbumsViewController>(
        picker->albumsNavigationController()->viewControllers().front());
    ASSERT_EQ(albums->albums().size(), 1u);
    EXPECT_EQ(albums->albums()[0].localizedTitle, "All");
    EXPECT_TRUE(albums->albums()[0].assets.empty());
}

} // namespace
