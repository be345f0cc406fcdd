/*
 * Checks the parts of the full-screen pager that work without a screen: the page arithmetic, the
 * bookkeeping of full-picture decodes, the deletion of a confirmed page and the timer that hides
 * the bars. The first three are driven with plain values. The timer runs on a manual clock and the
 * main run loop, so a test has to move the time and then turn the loop before anything can fire.
 */
#include <gtest/gtest.h>

#include "library/album/AlbumPaging.h"
#include "library/album/BarsIdleTimer.h"
#include "library/album/PagerDeletion.h"
#include "platform/runloop/RunLoop.h"
#include "tests/support/ManualClockScope.h"

namespace paging = album_paging;
using platform::Rect;
using platform::Size;

namespace {

TEST(AlbumPaging, PagesHeldAndTheCurrentPageForAScrollPosition) {
    struct Case {
        double position;
        int count;
        std::vector<int> pages;
        int fileIndex;
    };
    // The pages held are the one at the rounded-down position and the one after it, less those
    // outside the album: 3.49 holds 3 and 4, 4.0 of 5 holds only 4, and -0.3 holds only 0. The
    // current page is the nearest one, so it can change while the held pages stay the same.
    const Case cases[] = {
        {0.0, 5, {0, 1}, 0},   {3.49, 5, {3, 4}, 3},  {3.5, 5, {3, 4}, 4}, // switches at half a page
        {3.51, 5, {3, 4}, 4},  {4.0, 5, {4}, 4},      {0.0, 1, {0}, 0},
        {-0.3, 5, {0}, 0},     // bounced past the first page
        {0.0, 0, {}, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(paging::pagesForPosition(c.position, c.count), c.pages) << c.position;
        EXPECT_EQ(paging::fileIndexForPosition(c.position), c.fileIndex) << c.position;
    }
}

TEST(AlbumPaging, TitleCountsFromOneOrSaysTheAlbumIsEmpty) {
    EXPECT_EQ(paging::title(0, 1), "1 of 1");
    EXPECT_EQ(paging::title(5, 12), "6 of 12");
    EXPECT_EQ(paging::title(0, 0), "No images");
}

TEST(AlbumPaging, PicturesFitTheirPageKeepingTheirAspectAndThePlayButtonIsCentred) {
    const Size page{400, 300};
    struct Case {
        int index;
        Size image;
        Rect frame;
    };
    // A picture is scaled by the smaller of the two page ratios, upwards too: 800 x 300 shrinks by
    // half to 400 x 150 and leaves (300 - 150) / 2 = 75 above it, while 40 x 30 grows tenfold. The
    // x origin includes index * 400, the start of its page.
    const Case cases[] = {
        {0, {200, 300}, Rect::make(100, 0, 200, 300)}, // taller than the page: full height, centred
        {2, {800, 300}, Rect::make(800, 75, 400, 150)}, // wider: full width, centred vertically
        {1, {40, 30}, Rect::make(400, 0, 400, 300)},    // same aspect: fills the page
    };
    for (const Case& c : cases) EXPECT_EQ(paging::imageFrame(c.index, page, c.image), c.frame) << c.index;
    // Page 3 starts at 1200, and a 72-point button is centred at (400 - 72) / 2 = 164 and (300 -
    // 72) / 2 = 114.
    EXPECT_EQ(paging::playButtonFrame(3, page), Rect::make(1200 + 164, 114, 72, 72));
}

// Follows a page through its states: showing a thumbnail it may queue one decode, a skipped decode
// returns it to that state, and a delivered one ends it. A page that shows its file never queues.
// The background index is the page whose decode is queued, or -1 when there is none.
TEST(FullPictureLoads, OneDecodePerPageAndASkippedDecodeCanBeQueuedAgain) {
    FullPictureLoads loads;
    loads.pageShowsThumbnail(2);
    loads.pageShowsThumbnail(3);
    loads.pageShowsFile(4);
    EXPECT_EQ(loads.decodeToQueue(2), 2);
    EXPECT_EQ(loads.decodeToQueue(2), std::nullopt) << "queued already";
    EXPECT_EQ(loads.decodeToQueue(4), std::nullopt) << "shows its file: nothing to decode";
    // The user paged on before the decode ran: it is skipped, and coming back queues it again.
    loads.skipped(2);
    EXPECT_EQ(loads.backgroundLoadIndex(), -1);
    EXPECT_EQ(loads.decodeToQueue(2), 2);
    loads.delivered(2);
    EXPECT_FALSE(loads.wantsFullPicture(2));
    EXPECT_EQ(loads.decodeToQueue(2), std::nullopt) << "has its picture";
    EXPECT_EQ(loads.decodeToQueue(3), 3);
    loads.delivered(2);  // a stale delivery leaves the queued page alone
    EXPECT_EQ(loads.backgroundLoadIndex(), 3);
}

std::vector<std::string> fiveNames() { return {"1.jpg", "2.jpg", "3.mov", "4.jpg", "5.jpg"}; }

TEST(PagerDeletion, TheConfirmedPageGoesAndTheNextOneTakesItsPlace) {
    struct Case {
        const char* what;
        int toDelete, current;
        bool removable;
        PagerDeletion::Outcome outcome;
        std::vector<std::string> left;
        double currentPage;
        std::optional<int> scrollTo;
    };
    using O = PagerDeletion::Outcome;
    // Deleting the last page is the one case that needs a scroll, since index 4 no longer exists
    // and page 3 takes over. In the middle the same index already shows the next item.
    const Case cases[] = {
        {"middle", 2, 2, true, O::Deleted, {"1.jpg", "2.jpg", "4.jpg", "5.jpg"}, 2, std::nullopt},
        {"last page", 4, 4, true, O::Deleted, {"1.jpg", "2.jpg", "3.mov", "4.jpg"}, 3, 3},
        {"stale confirmation", 2, 3, true, O::Stale, fiveNames(), 2, std::nullopt},
        {"file that stays", 2, 2, false, O::Failed, fiveNames(), 2, std::nullopt},
    };
    for (const Case& c : cases) {
        auto names = fiveNames();
        std::vector<std::string> removed;
        // The fourth argument is the scroll position, which comes back unchanged unless the last
        // page went. The callback stands for removing the file, and its result decides whether the
        // name may leave the list.
        auto result = PagerDeletion::run(names, c.toDelete, c.current, c.toDelete, [&](const std::string& name) {
            removed.push_back(name);
            return c.removable;
        });
        EXPECT_EQ(result.outcome, c.outcome) << c.what;
        EXPECT_EQ(names, c.left) << c.what;
        EXPECT_EQ(result.currentPage, c.currentPage) << c.what;
        EXPECT_EQ(result.scrollToPage, c.scrollTo) << c.what;
        // A stale confirmation must be noticed before the file is touched, so the callback is not
        // called at all. A failed removal has called it once.
        EXPECT_EQ(removed.size(), c.outcome == O::Stale ? 0u : 1u) << c.what;
        if (c.outcome == O::Deleted) {
            EXPECT_EQ(paging::title(int(result.currentPage), int(names.size())), c.what == std::string("middle") ? "3 of 4" : "4 of 4");
        }
    }
    std::vector<std::string> only{"1.jpg"};
    EXPECT_EQ(PagerDeletion::run(only, 0, 0, 0, [](const std::string&) { return true; }).outcome, O::Emptied);
    EXPECT_TRUE(only.empty());
}

class BarsIdleTimerTest : public ::testing::Test {
protected:
    void advance(double seconds) {
        clock.advance(seconds);
        platform::RunLoop::main().runOnce();
    }
    // The main run loop is shared by all tests, and the timer's callback points into this fixture,
    // so pending work is dropped before the members go.
    ~BarsIdleTimerTest() override { platform::RunLoop::main().discardPending(); }
    // Declared before the timer, so the manual clock is in place when the timer is built and
    // outlives it.
    ManualClockScope clock;
    int fired = 0;
    BarsIdleTimer timer{[this] { ++fired; }};
};

TEST_F(BarsIdleTimerTest, FiresAfterSevenIdleSecondsAndIsPushedBackOnlyWhenDueSoon) {
    timer.reset();
    const double first = timer.fireDate();
    EXPECT_DOUBLE_EQ(first, clock.now() + 7);
    advance(0.5);
    timer.reset();
    EXPECT_DOUBLE_EQ(timer.fireDate(), first) << "6.5 s left: not rescheduled";
    advance(1.0);
    timer.reset();
    EXPECT_DOUBLE_EQ(timer.fireDate(), clock.now() + 7) << "5.5 s left: pushed to 7 s from now";
    // The timer is now due 7 s after the reset at 1.5 s, at 8.5 s: 6.9 s more reaches 8.4 s and
    // must not fire it, and another 0.2 s passes the date.
    advance(6.9);
    EXPECT_EQ(fired, 0);
    advance(0.2);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(timer.isRunning());
    timer.reset();
    timer.stop();
    advance(10);
    EXPECT_EQ(fired, 1) << "a stopped timer never fires";
}

} // namespace
