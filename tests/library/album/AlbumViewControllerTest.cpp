/*
 * Drives the full-screen pager through a real navigation controller and window, over an album
 * folder seeded with one letter per item. Tests open it at an index, act on it by key, scroll or
 * method call, let the queued work and animations settle, and then read the title, the page views,
 * the folder and the posted notifications. Whether the pager is the navigation's first screen or
 * was pushed over another decides what going back does, so the opening helper offers both.
 */
#include <gtest/gtest.h>

#include "AlbumFixture.h"
#include "library/album/AlbumViewController.h"
#include "platform/runloop/SerialQueue.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/MoviePlayerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ShareSheetController.h"
#include "platform/ui/UIImage.h"

using platform::Key;
using platform::KeyPress;
using platform::NavigationController;
namespace fs = std::filesystem;

namespace {

class AlbumPager : public AlbumFixture {
protected:
    // Full pictures are decoded off the main thread, so this queue has to be empty before a test
    // can rely on what a page shows.
    void drainQueues() override { AlbumViewController::decodingQueue()->drain(); }

    // The index counts from zero, so open(5) shows "6 of 12". With pushedOverAnother an empty
    // controller takes the grid's place below the pager, which gives Back something to return to.
    // The closed handler only counts, so a test can tell one call from two.
    std::shared_ptr<AlbumViewController> open(int firstPhoto, bool pushedOverAnother = false) {
        auto pager = std::make_shared<AlbumViewController>();
        pager->setFirstPhoto(firstPhoto);
        pager->setClosedHandler([this] { ++closed; });
        navigation = std::make_shared<NavigationController>();
        if (pushedOverAnother) navigation->setViewControllers({std::make_shared<platform::ViewController>(), pager});
        else navigation->setViewControllers({pager});
        present(navigation);
        return pager;
    }
    // The sheet must be fully shown before it is answered, and its first action is the delete. A
    // failed ASSERT leaves only this helper, so the calling test goes on with its own checks.
    void confirmDelete(AlbumViewController& pager) {
        settle();
        auto sheet = pager.deleteSheet();
        ASSERT_TRUE(sheet);
        sheet->chooseAction(0);
        settle();
    }

    std::shared_ptr<NavigationController> navigation;
    int closed = 0;
};

TEST_F(AlbumPager, OpensAtItsFirstPhotoWithTwoPagesAtMostAndTheFullPictureOfTheCurrentOne) {
    seed("pppppmpppppp");
    auto pager = open(5, true);
    EXPECT_EQ(pager->titleText(), "6 of 12");
    EXPECT_EQ(pager->pagesWithViews(), (std::vector<int>{5, 6}));
    EXPECT_TRUE(pager->pageHasPlayButton(5)) << "item 6 is a movie";
    EXPECT_EQ(pager->navigationItem().leftBarButtonItem, nullptr) << "pushed: the navigation's own back button";
    // Picture widths tell the two sizes apart throughout these tests: a seeded thumbnail is 40
    // wide and a full picture 160.
    EXPECT_EQ(pager->pageImage(5)->image()->width, 40) << "a movie keeps its thumbnail";

    // Position 3.6 lies between pages, so pages 3 and 4 are both held. Only page 4, the nearest,
    // becomes current and gets its full picture, while page 3 keeps its thumbnail.
    pager->scrollView().setContentOffset({pager->scrollView().bounds().width() * 3.6f, 0});
    settle();
    EXPECT_EQ(pager->pagesWithViews(), (std::vector<int>{3, 4}));
    EXPECT_EQ(pager->titleText(), "5 of 12") << "3.6 pages rounds to page 4";
    EXPECT_EQ(pager->pageImage(4)->image()->width, 160) << "the current picture's full picture replaced its thumbnail";
    EXPECT_EQ(pager->pageImage(3)->image()->width, 40);
    EXPECT_TRUE(pager->barsHidden()) << "a scroll hides the bars";
}

TEST_F(AlbumPager, AsTheAlbumsFirstScreenItHasBackAndClosingTellsTheMainScreen) {
    seed("p");
    auto pager = open(0);
    EXPECT_EQ(pager->titleText(), "1 of 1");
    ASSERT_TRUE(pager->navigationItem().leftBarButtonItem);
    EXPECT_EQ(pager->navigationItem().leftBarButtonItem->title(), "Back");
    EXPECT_EQ(pager->pageImage(0)->image()->width, 160);
    // With nothing below the pager in the navigation, Escape does what Back does and closes the
    // whole album, not just this page.
    EXPECT_TRUE(pager->keyPressed(KeyPress{Key::Escape}));
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(posted, std::vector<std::string>{"albumViewDismissed"});
    EXPECT_EQ(closed, 1);
}

// Popping back to the controller below must not post the dismissal, which belongs to closing the
// whole album.
TEST_F(AlbumPager, GoingBackToTheGridDoesNotRestartTheMainScreen) {
    seed("pp");
    auto pager = open(1, true);
    pager->back();
    settle();
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(root->presentedViewController(), navigation) << "the grid is still shown";
    EXPECT_TRUE(posted.empty());
}

TEST_F(AlbumPager, DeletingTakesTheConfirmedItemAndTheNextOneTakesItsPlace) {
    seed("ppmpp");
    auto pager = open(2);
    EXPECT_TRUE(pager->keyPressed(KeyPress{Key::Delete}));
    ASSERT_TRUE(pager->deleteSheet());
    EXPECT_EQ(pager->deleteSheet()->actions()[0].title, "Delete Movie");
    EXPECT_FALSE(pager->idleTimer().isRunning()) << "no fading while the sheet shows";
    confirmDelete(*pager);
    // The movie's thumbnail has to go together with the movie, as it is a separate file in the
    // same folder.
    EXPECT_FALSE(fs::exists(folder() / "000000003.mov"));
    EXPECT_FALSE(fs::exists(folder() / "thumb000000003.jpg"));
    EXPECT_EQ(pager->titleText(), "3 of 4");
    // The page index stays 2 while the list closes up, so the former fourth file is now the third.
    EXPECT_EQ(pager->files()[2], "000000004.jpg");
    EXPECT_EQ(pager->pageImage(2)->image()->width, 160) << "the new current page gets its picture";
    for (const auto& view : pager->scrollView().subviews())
        EXPECT_NE(view->accessibilityLabel(), "Play Movie") << "the deleted movie's play button goes with it";

    // Moves to the last page, index 3 of 4, where no next item can take the place of the deleted
    // one and the pager has to step back to index 2.
    pager->pageBy(1);
    settle();
    EXPECT_EQ(pager->titleText(), "4 of 4");
    pager->doDelete();
    confirmDelete(*pager);
    EXPECT_EQ(pager->titleText(), "3 of 3") << "the last page moves to the new last page";
}

TEST_F(AlbumPager, AStaleConfirmationOrAFileThatStaysDeletesNothing) {
    seed("ppp");
    auto pager = open(0);
    pager->doDelete();
    // The sheet was opened for page 0 and the scroll makes page 1 current, so confirming must
    // delete neither of them.
    pager->scrollView().setContentOffset({pager->scrollView().bounds().width(), 0});
    confirmDelete(*pager);
    EXPECT_EQ(pager->files().size(), 3u) << "the page changed before the confirmation";

    // A folder with something in it under the album name cannot be removed.
    fs::remove(folder() / "000000002.jpg");
    // The pager still shows page 1 after the scroll above, so the second file is the one to
    // replace. The alert then has to appear and the list must keep its name, since the entry is
    // still in the folder.
    fs::create_directories(folder() / "000000002.jpg" / "inside");
    pager->doDelete();
    confirmDelete(*pager);
    EXPECT_EQ(pager->files().size(), 3u) << "the name stays";
    auto alert = std::dynamic_pointer_cast<platform::AlertController>(navigation->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Delete Failed");
}

TEST_F(AlbumPager, DeletingTheOnlyItemEmptiesAndClosesTheAlbum) {
    seed("p");
    auto pager = open(0);
    pager->doDelete();
    confirmDelete(*pager);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    // The order matters: the empty album is announced first, then the dismissal.
    EXPECT_EQ(posted, (std::vector<std::string>{"albumEmpty", "albumViewDismissed"}));
}

TEST_F(AlbumPager, TheBarsFadeAfterSevenIdleSecondsAndAClickBringsThemBack) {
    seed("pp");
    auto pager = open(0);
    EXPECT_FALSE(pager->barsHidden());
    settle(6.0);
    EXPECT_FALSE(pager->barsHidden());
    // Together with the 6 s before, this passes the 7 s limit without any input in between.
    settle(1.5);
    EXPECT_TRUE(pager->barsHidden());
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    pager->tapPicture();
    settle();
    EXPECT_FALSE(pager->barsHidden());
    // Bringing the bars back also starts a new idle period, otherwise they would stay up for good.
    EXPECT_TRUE(pager->idleTimer().isRunning());
}

TEST_F(AlbumPager, AMovieThatCannotBePlayedSaysSoInsteadOfOpeningThePlayer) {
    // An "x" seeds an item that counts as a movie, and so gets a play button, but cannot be
    // played.
    seed("x");
    auto pager = open(0);
    EXPECT_TRUE(pager->pageHasPlayButton(0));
    pager->playMovie();
    settle();
    EXPECT_FALSE(pager->isPlayingMovie());
    auto alert = std::dynamic_pointer_cast<platform::AlertController>(navigation->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "This movie can't be played.");
}

TEST_F(AlbumPager, AMoviePlaysInTheWindowAndItsKeysGoToThePlayerUntilDone) {
    seed("pm");
    auto pager = open(1);
    pager->playMovie();
    EXPECT_TRUE(pager->isPlayingMovie());
    // While the movie plays, the same key that would close the album ends only the movie. The last
    // check shows that the album is still presented.
    EXPECT_TRUE(pager->keyPressed(KeyPress{Key::Escape})) << "Escape is the player's Done";
    settle();
    EXPECT_FALSE(pager->isPlayingMovie());
    EXPECT_FALSE(pager->player().hasMovie());
    EXPECT_EQ(pager->titleText(), "2 of 2") << "back on its page";
    EXPECT_EQ(root->presentedViewController(), navigation);
}

TEST_F(AlbumPager, SharingAPictureOffersTheDesktopsActivitiesWithItsFileAndPicture) {
    seed("pm");
    auto pager = open(0);
    pager->doShare();
    ASSERT_TRUE(pager->shareSheet());
    EXPECT_EQ(pager->shareSheet()->activityTitles(),
              (std::vector<std::string>{"Open", "Show in Files", "Copy to Folder…"}));
    ASSERT_EQ(pager->shareSheet()->items().size(), 1u);
    // The item carries both the path, for activities that work on the file, and the decoded full
    // picture.
    EXPECT_EQ(pager->shareSheet()->items()[0].path, (folder() / "000000001.jpg").string());
    ASSERT_TRUE(pager->shareSheet()->items()[0].picture);
    EXPECT_EQ(pager->shareSheet()->items()[0].picture->width, 160);
}

TEST_F(AlbumPager, AWindowResizeKeepsThePageAndFitsItsPictureAgain) {
    seed("pppp");
    auto pager = open(2);
    navigation->view()->setFrame(platform::Rect::make(0, 0, 480, 320));
    root->view()->setFrame(platform::Rect::make(0, 0, 480, 320));
    window->setFrame(platform::Rect::make(0, 0, 480, 320));
    settle();
    EXPECT_EQ(pager->titleText(), "3 of 4");
    // The offset is measured in points, so it has to be recomputed from the new page width. Left
    // at its old value it would no longer be where page 2 starts.
    EXPECT_EQ(pager->scrollView().contentOffset().x, 2 * pager->scrollView().bounds().width());
}

} // namespace
