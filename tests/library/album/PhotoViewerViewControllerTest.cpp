/*
 * Drives the album grid as a user would, inside its navigation controller and over a seeded album
 * folder: scrolling, ticking tiles, deleting, sharing, opening the pager and closing. Tiles exist
 * only for the visible rows, so a test can tap only an item that is on screen. Thumbnails, shared
 * pictures and the pager's full pictures are prepared on three queues, and results are read after
 * those have been emptied. What reaches the main screen is checked through the posted
 * notifications and the picture handed to its album button.
 */
#include <gtest/gtest.h>

#include "AlbumFixture.h"
#include "library/album/AlbumViewController.h"
#include "library/album/PhotoViewerViewController.h"
#include "platform/runloop/SerialQueue.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/FolderChooserController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ShareSheetController.h"
#include "platform/ui/UIImage.h"

using platform::Key;
using platform::KeyPress;
namespace fs = std::filesystem;

namespace {

class AlbumGrid : public AlbumFixture {
protected:
    // The size is fixed before a grid is built because the layout depends on it: 768 points give 5
    // columns of 146, and 600 points of height decide which rows have tiles.
    AlbumGrid() {
        platform::Screen::main().setSize({768, 600});
        window->setFrame(platform::Rect::make(0, 0, 768, 600));
    }
    // Each queue feeds a different part of these tests: the tiles' thumbnails, the items of the
    // share sheet and the pictures of a pager opened from a tile.
    void drainQueues() override {
        PhotoView::queue()->drain();
        PhotoViewerViewController::shareQueue()->drain();
        AlbumViewController::decodingQueue()->drain();
    }
    std::shared_ptr<PhotoViewerViewController> open() {
        navigation = PhotoViewerViewController::allocPhotoViewerWithNavigation([this] { ++closed; });
        present(navigation);
        // The grid is the first controller of the navigation that the factory returns, which makes
        // the unchecked cast valid. The navigation is kept in the fixture because tests look at
        // its stack and at what it presents.
        return std::static_pointer_cast<PhotoViewerViewController>(navigation->viewControllers().front());
    }
    // Waits for the sheet to be shown before choosing its first action, the delete, and again for
    // the removal and any closing that follows.
    void confirm(const std::shared_ptr<platform::AlertController>& sheet) {
        ASSERT_TRUE(sheet);
        settle();
        sheet->chooseAction(0);
        settle();
    }
    std::vector<int> tileIndices(const PhotoViewerViewController& grid) {
        std::vector<int> indices;
        // The indices keep the order of the grid's own container. The tests compare them with
        // visibleItems, which lists them in ascending order.
        for (const auto& [index, tile] : grid.photoViews()) indices.push_back(index);
        return indices;
    }

    std::shared_ptr<platform::NavigationController> navigation;
    int closed = 0;
};

TEST_F(AlbumGrid, TilesOfTheVisibleRowsOnlyOpeningAtTheBottomWithTheirThumbnails) {
    seed(std::string(30, 'p') + "m");
    auto grid = open();
    const AlbumGridLayout layout = grid->layout();
    EXPECT_EQ(layout.columns(), 5) << "146-point tiles in 768 points";
    EXPECT_EQ(grid->scrollView().contentSize().height, 7 * 146 + 44);
    // 31 items in 5 columns make 7 rows and a content height of 1066, so the opening offset is
    // 466. That brings rows 2 to 6 into view, items 10 to 30.
    EXPECT_EQ(grid->scrollView().contentOffset().y, 7 * 146 + 44 - 600) << "opens on the newest row";
    EXPECT_EQ(tileIndices(*grid), layout.visibleItems(grid->scrollView().contentOffset().y, 600));
    const auto& newest = grid->photoViews().at(30);
    EXPECT_FALSE(newest->videoImageView()->isHidden()) << "the movie's badge";
    EXPECT_TRUE(grid->photoViews().at(29)->videoImageView()->isHidden());
    ASSERT_TRUE(newest->imageView()->image());
    EXPECT_EQ(newest->imageView()->image()->image()->width, 40) << "the thumbnail, read off the main thread";

    grid->scrollView().setContentOffset({0, 0});
    settle();
    // From the top the lower edge falls at (600 - 44) / 146, inside row 3, so items 0 to 19 have
    // tiles and the ones at the bottom are gone.
    EXPECT_EQ(tileIndices(*grid), layout.visibleItems(0, 600)) << "rows scrolled away lose their tiles";
}

TEST_F(AlbumGrid, AClickOutsideSelectionOpensThePagerThereWithoutATick) {
    seed("ppp");
    auto grid = open();
    auto tile = grid->photoViews().at(1);
    // The same tap ticks a tile in selection mode and opens the pager outside it, so the mode has
    // to be looked at before the tick changes.
    tile->onPhotoTap();
    settle();
    EXPECT_FALSE(tile->isChecked());
    ASSERT_EQ(navigation->viewControllers().size(), 2u);
    auto pager = std::dynamic_pointer_cast<AlbumViewController>(navigation->topViewController());
    ASSERT_TRUE(pager);
    EXPECT_EQ(pager->titleText(), "2 of 3");
    pager->back();
    settle();
    EXPECT_EQ(navigation->topViewController(), grid);
    EXPECT_TRUE(posted.empty()) << "the grid is still shown: the main screen stays stopped";
}

TEST_F(AlbumGrid, SelectionButtonsAreEnabledOnlyWithATickAndCancelClearsTheTicks) {
    seed("pppp");
    auto grid = open();
    grid->switchSelectionMode();
    EXPECT_TRUE(grid->isSelectionModeEnabled());
    EXPECT_EQ(navigation->rightBarButton()->currentTitle(), "Cancel");
    EXPECT_FALSE(grid->deleteButton()->isEnabled());
    EXPECT_FALSE(grid->shareButton()->isEnabled());
    auto tile = grid->photoViews().at(2);
    tile->onPhotoTap();
    EXPECT_TRUE(tile->isChecked());
    EXPECT_TRUE(grid->deleteButton()->isEnabled());
    EXPECT_TRUE(grid->shareButton()->isEnabled());
    tile->onPhotoTap();
    // The second tap removes the only tick, and both buttons must follow the number of ticks back
    // to zero.
    EXPECT_FALSE(grid->deleteButton()->isEnabled());
    EXPECT_FALSE(grid->shareButton()->isEnabled());
    tile->onPhotoTap();
    // In selection mode Escape is used up by leaving the mode. Without a selection the same key
    // closes the album.
    EXPECT_TRUE(grid->keyPressed(KeyPress{Key::Escape})) << "Escape is Cancel";
    EXPECT_FALSE(grid->isSelectionModeEnabled());
    EXPECT_FALSE(tile->isChecked());
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
}

TEST_F(AlbumGrid, DeletingTheSelectionAsksFirstAndAnEmptiedAlbumCloses) {
    seed("pppm");
    auto grid = open();
    grid->switchSelectionMode();
    grid->photoViews().at(0)->onPhotoTap();
    grid->photoViews().at(2)->onPhotoTap();
    EXPECT_TRUE(grid->keyPressed(KeyPress{Key::Delete}));
    ASSERT_TRUE(grid->deleteSheet());
    EXPECT_EQ(grid->deleteSheet()->title(), "Delete selected photos?");
    confirm(grid->deleteSheet());
    // Ticks 0 and 2 stand for the first and third files. Both have to be taken from the list as it
    // was when ticked: removing index 0 first would shift the third file to index 1.
    EXPECT_EQ(grid->photos(), (std::vector<std::string>{"000000002.jpg", "000000004.mov"}));
    EXPECT_FALSE(fs::exists(folder() / "000000003.jpg"));
    EXPECT_EQ(grid->photoViews().size(), 2u);
    EXPECT_FALSE(grid->isSelectionModeEnabled());

    grid->switchSelectionMode();
    // After the first deletion the tiles are numbered from zero again, so the two remaining items
    // are 0 and 1.
    grid->photoViews().at(0)->onPhotoTap();
    grid->photoViews().at(1)->onPhotoTap();
    grid->deleteSelectedPhotos();
    confirm(grid->deleteSheet());
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // One entry covers both deletions: the first left two items and posted nothing. Emptying the
    // album from the grid does not post the dismissal as well.
    EXPECT_EQ(posted, std::vector<std::string>{"albumEmpty"});
    // The list records the width of the picture handed over, so 0 means that there was none.
    EXPECT_EQ(mainScreen->lastPhotos, std::vector<int>{0}) << "the album button hides";
    EXPECT_EQ(closed, 1);
}

TEST_F(AlbumGrid, SharingTwoPicturesAndAMovieGivesTwoPicturesAndAFile) {
    seed("pmp");
    auto grid = open();
    grid->switchSelectionMode();
    // Ticked out of order, yet the sheet below lists the items in album order.
    for (int index : {2, 0, 1}) grid->photoViews().at(index)->onPhotoTap();
    grid->shareSelectedPhotos();
    // The pictures are read on the share queue, so the sheet exists only after that queue has run.
    settle();
    auto sheet = grid->shareSheet();
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->items().size(), 3u);
    EXPECT_EQ(sheet->items()[0].path, (folder() / "000000001.jpg").string());
    EXPECT_TRUE(sheet->items()[0].picture);
    EXPECT_EQ(sheet->items()[1].path, (folder() / "000000002.mov").string());
    // A movie is shared by its path alone.
    EXPECT_FALSE(sheet->items()[1].picture);
    EXPECT_TRUE(sheet->items()[2].picture);
    EXPECT_EQ(sheet->activityTitles().front(), "Open") << "the grid offers no application activity";
}

TEST_F(AlbumGrid, TwoTicksCopiedToAFolderAreTheAlbumsFilesByteForByte) {
    seed("ppp");
    const fs::path target = home.path() / "Shared";
    fs::create_directories(target);
    auto grid = open();
    grid->switchSelectionMode();
    for (int index : {0, 2}) grid->photoViews().at(index)->onPhotoTap();
    grid->shareSelectedPhotos();
    settle();
    ASSERT_TRUE(grid->shareSheet());
    const auto titles = grid->shareSheet()->activityTitles();
    // The activity is looked up by its title, so the test does not depend on its place in the
    // list.
    grid->shareSheet()->chooseActivity(std::size_t(std::find(titles.begin(), titles.end(), "Copy to Folder…") - titles.begin()));
    settle();
    // The folder chooser comes inside a navigation controller of its own, presented over the
    // album's, so it takes two steps to reach it.
    auto chooserNavigation = std::dynamic_pointer_cast<platform::NavigationController>(navigation->presentedViewController());
    ASSERT_TRUE(chooserNavigation);
    auto chooser = std::dynamic_pointer_cast<platform::FolderChooserController>(chooserNavigation->topViewController());
    ASSERT_TRUE(chooser);
    chooser->moveTo(target);
    chooser->choose();
    settle();
    for (const char* name : {"000000001.jpg", "000000003.jpg"}) {
        // Read in binary mode so that the comparison sees the bytes exactly as stored. A picture
        // that had been decoded and encoded again would not pass.
        std::ifstream copy(target / name, std::ios::binary), original(folder() / name, std::ios::binary);
        ASSERT_TRUE(copy) << name;
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(copy), {}), std::string(std::istreambuf_iterator<char>(original), {}));
    }
    EXPECT_FALSE(fs::exists(target / "000000002.jpg"));
}

TEST_F(AlbumGrid, BackGivesTheAlbumButtonTheNewestThumbnailAndRestartsTheMainScreen) {
    seed("pp");
    auto grid = open();
    EXPECT_TRUE(grid->keyPressed(KeyPress{Key::Escape}));
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // The width of 40 shows that the button gets the stored thumbnail and not the full picture,
    // which is 160 wide.
    EXPECT_EQ(mainScreen->lastPhotos, std::vector<int>{40});
    EXPECT_EQ(posted, std::vector<std::string>{"albumViewDismissed"});
}

TEST_F(AlbumGrid, AnAlbumEmptiedWhileThePagerShowsClosesTheGridOnTheWayBack) {
    seed("pp");
    auto grid = open();
    grid->photoViews().at(0)->onPhotoTap();
    settle();
    // The files vanish behind the grid's back, so its list is out of date until the pager returns.
    // Coming back, the grid has to read the folder again and close instead of showing tiles for
    // missing files.
    for (const char* name : {"000000001.jpg", "000000002.jpg"}) fs::remove(folder() / name);
    std::static_pointer_cast<AlbumViewController>(navigation->topViewController())->back();
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(posted, std::vector<std::string>{"albumEmpty"});
}

} // namespace
