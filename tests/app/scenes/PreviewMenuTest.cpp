/*
 * Checks the strip of preview items: where it places them, which taps it takes, what it draws and
 * when a transition ends. The fixture creates the strip's UI in the GL view, and each test lays
 * out numbered items before it taps or draws. What the strip does comes back through a recording
 * delegate, whose lists of events and drawn indices are compared with the expected ones. Time
 * moves only when a test calls setT, so slide-in and transition are checked at chosen moments.
 */
#include <gtest/gtest.h>

#include "app/scenes/MenuScrollView.h"
#include "app/scenes/PreviewMenu.h"
#include "engine/effect/PreviewItem.h"
#include "engine/effect/PreviewMenuDelegate.h"
#include "platform/ui/View.h"
#include "tests/app/GLViewTestFixture.h"

#include <string>
#include <thread>
#include <vector>

namespace {

// Writes down what the strip asks of its owner.
class RecordingDelegate : public PreviewMenuDelegate {
public:
    void drawItem(PreviewItem& item, platform::Size, PreviewMenuInterface&) override { drawn.push_back(item.index()); }
    void itemSelected(PreviewItem& item, PreviewMenuInterface&) override {
        events.push_back("selected " + std::to_string(item.index()));
    }
    void itemsHiddenForMenu(PreviewMenuInterface&) override {}
    void completedTransitionTo(PreviewItem& item) override {
        events.push_back("completed " + std::to_string(item.index()));
        completedUnderGLLock.push_back(HeadlessGLTest::sharedContext()->isLockedByCurrentThread());
    }
    void itemClosed(PreviewItem& item, PreviewMenuInterface&) override {
        events.push_back("closed " + std::to_string(item.index()));
    }

    // Indices in drawing order, added to by each pass, so a test that looks at a single pass
    // clears the list first.
    std::vector<int> drawn;
    std::vector<std::string> events;
    std::vector<bool> completedUnderGLLock;
};

// The index given here stays with the item, so it still tells items apart after a removal has
// changed their positions.
std::vector<std::shared_ptr<PreviewItem>> makeItems(int count) {
    std::vector<std::shared_ptr<PreviewItem>> items;
    for (int i = 0; i < count; ++i) items.push_back(std::make_shared<PreviewItem>(i));
    return items;
}

// A strip over a 400 × 300 landscape view (60 × 40 items, 5 points from the bottom).
class PreviewMenuTest : public GLViewTest {
protected:
    void SetUp() override {
        GLViewTest::SetUp();
        view->setBounds(platform::Rect::make(0, 0, 400, 300));
        controller->safeRect = platform::Rect::make(0, 0, 400, 300);
        menu->createUIInView(view, host);
        menu->setDelegate(delegate);
    }

    // The default of 1000 exceeds the item counts used here, so the whole strip runs from the
    // left. Positions are computed by the last call, once items and side count are known.
    void layOut(int count, int leftSideCount = 1000) {
        menu->setItems(makeItems(count));
        menu->setLeftSideCount(leftSideCount);
        menu->positionUIInRect(platform::Rect::make(0, 0, 400, 300), false);
    }

    std::shared_ptr<platform::View> host = std::make_shared<platform::View>(platform::Rect::make(0, 0, 400, 300));
    std::shared_ptr<PreviewMenu> menu = std::make_shared<PreviewMenu>();
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

TEST_F(PreviewMenuTest, LaysItemsOutFromTheLeftOrTurnsAtLeftSideCount) {
    struct Case {
        int count, leftSideCount;
        std::vector<float> xs;
        float grayWidth;
    };
    // Slots are 76 points apart, 60 for the item and 16 for the gap, and the first starts 8 from
    // its edge: 8, 84, 160, 236. From the right, the first lies at 400 - 8 - 60 = 332 and the next
    // at 332 - 76 = 256. The gray band of four items is 4 · 76 = 304 wide and lengthens the
    // content by as much, to 704.
    const Case cases[] = {
        {4, 1000, {8, 84, 160, 236}, 304},
        {4, 1, {8, 332, 256, 180}, 0},  // the rest runs leftwards from the right edge
        {2, 1000, {8, 84}, 0},          // one or two items: no band
    };
    for (const auto& c : cases) {
        layOut(c.count, c.leftSideCount);
        const auto items = menu->items();
        ASSERT_EQ(items.size(), c.xs.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            EXPECT_FLOAT_EQ(items[i]->rect().origin.x, c.xs[i]) << c.leftSideCount << " item " << i;
            EXPECT_EQ(items[i]->rect().origin.y, 5);
            EXPECT_EQ(items[i]->rect().size, (platform::Size{60, 40}));
        }
        EXPECT_FLOAT_EQ(menu->grayWidth(), c.grayWidth);
        EXPECT_FLOAT_EQ(menu->scrollView()->contentSize().width, 400 + c.grayWidth);
    }
    // The scroll view's frame counts y from the top: 300 - 5 - 40 = 255. The two rects below count
    // from the bottom, like the items: the strip reaches up to 5 + 40 = 45, and touches are taken
    // for 10 points more.
    EXPECT_EQ(menu->scrollView()->frame(), platform::Rect::make(0, 255, 400, 40));
    EXPECT_EQ(menu->scrollRect(), platform::Rect::make(0, 0, 400, 45));
    EXPECT_EQ(menu->scrollViewTouchRect(), platform::Rect::make(0, 0, 400, 55));
}

TEST_F(PreviewMenuTest, PortraitItemsAreTallerAndHigher) {
    view->setBounds(platform::Rect::make(0, 0, 300, 400));
    menu->setItems(makeItems(3));
    menu->positionUIInRect(platform::Rect::make(0, 0, 300, 400), false);
    const auto first = menu->items()[0]->rect();
    EXPECT_EQ(first.origin.y, 75);
    EXPECT_EQ(first.width(), 49);
    // The portrait slot is the narrower item and the same gap: 49 + 16 = 65.
    EXPECT_FLOAT_EQ(menu->items()[1]->rect().origin.x, 8 + 65);
}

TEST_F(PreviewMenuTest, TapsBelongToTheStripOnlyInItsBand) {
    layOut(4);
    menu->setUIHidden(false);
    EXPECT_TRUE(menu->tapAtPoint({390, 50}));   // inside the touch band, no item there
    EXPECT_FALSE(menu->tapAtPoint({100, 60}));  // above it
    menu->setUIHidden(true);
    EXPECT_FALSE(menu->tapAtPoint({10, 10}));
}

TEST_F(PreviewMenuTest, TapUpSelectsTheItemUnderTheFingerAfterScrolling) {
    layOut(8);
    menu->setUIHidden(false);
    EXPECT_TRUE(menu->tapUpAtPoint({90, 20}));
    // Item rects stay in content coordinates, so the offset is added to the finger's x. At first
    // 90 lies in item 1, which spans 84 to 144; scrolled, 90 + 76 = 166 lies in item 2, which
    // spans 160 to 220.
    menu->setOffset({76, 0});  // one slot scrolled to the left
    EXPECT_TRUE(menu->tapUpAtPoint({90, 20}));
    EXPECT_TRUE(menu->tapUpAtPoint({380, 50}));  // in the band: taken, nothing selected
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"selected 1", "selected 2"}));
}

TEST_F(PreviewMenuTest, CloseBoxReportsOnlyTheCloseAndHiddenItemsAreNotTappable) {
    layOut(4);
    menu->setUIHidden(false);
    auto items = menu->items();
    items[1]->setHasCloseBox(true);
    items[2]->setHidden(true);
    // Item 1 spans 84 to 144 across and 5 to 45 upwards, so this point is 2 points in from its
    // left and top edges. The next tap lies within hidden item 2: the strip still takes it but
    // reports nothing.
    EXPECT_TRUE(menu->tapUpAtPoint({86, 43}));  // the top-left corner of item 1
    EXPECT_TRUE(menu->tapUpAtPoint({170, 20}));
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"closed 1"}));
}

TEST_F(PreviewMenuTest, RemovingAnItemMovesTheLaterOnesIntoItsSlot) {
    layOut(4);
    auto items = menu->items();
    menu->removeItem(items[1]);
    const auto left = menu->items();
    ASSERT_EQ(left.size(), 3u);
    // The item now second keeps its own index, 2, but takes the x of the removed one.
    EXPECT_EQ(left[1]->index(), 2);
    EXPECT_FLOAT_EQ(left[1]->rect().origin.x, 84);
    EXPECT_FLOAT_EQ(left[2]->rect().origin.x, 160);
}

TEST_F(PreviewMenuTest, DrawsVisibleItemsWithSizeAndSkipsTheRest) {
    layOut(8);
    auto items = menu->items();
    items[0]->setRect(platform::Rect::make(8, 5, 0, 40));  // no width
    items[3]->setHidden(true);
    menu->setUIHidden(false);
    menu->setT(100);  // long after the slide-in
    view->setFramebuffer();
    menu->draw();
    menu->draw();
    // Only the pass after this counts. Item 5 starts at 8 + 5 · 76 = 388 and runs past the right
    // edge at 400, yet it is drawn because part of it shows.
    delegate->drawn.clear();
    menu->draw();
    // Items 6 and 7 start at 464 and 540, right of the 400-point view.
    EXPECT_EQ(delegate->drawn, (std::vector<int>{1, 2, 4, 5}));
    menu->setUIHidden(true);
    delegate->drawn.clear();
    menu->draw();
    EXPECT_TRUE(delegate->drawn.empty());
}

TEST_F(PreviewMenuTest, TransitionEndsAfterTwoSeventhsOrWhenHidden) {
    layOut(4);
    menu->setUIHidden(false);
    view->setFramebuffer();
    auto items = menu->items();
    menu->setT(10);
    menu->animateTransitionFromItem(items[0], items[2]);
    // A tenth of a second is within the two sevenths, about 0.286 s, so this pass still draws the
    // transition and reports no end.
    menu->setT(10.1f);
    menu->draw();
    EXPECT_TRUE(menu->drewTransition());
    EXPECT_TRUE(delegate->events.empty());
    // At 0.3 s the time is over. The end is noticed by the pass itself and reported once, with the
    // item moved to; the pass after it draws no transition.
    menu->setT(10.3f);
    menu->draw();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"completed 2"}));
    menu->draw();
    EXPECT_FALSE(menu->drewTransition());

    // Hidden on the main thread while this thread holds the GL lock as a pass does: the
    // transition ends once the pass lets go, under the GL lock like the end in a pass.
    delegate->events.clear();
    menu->animateTransitionFromItem(items[2], items[1]);
    std::thread mainThread([&] { menu->setUIHidden(true); });
    // The lock can be held several levels deep, and another thread gets it only when all of them
    // are released. Joining before that would wait forever. The second loop takes back the same
    // number of levels, so the test goes on holding the lock as before.
    const int depth = context().lockDepth();
    for (int i = 0; i < depth; ++i) context().unlock();
    mainThread.join();
    for (int i = 0; i < depth; ++i) context().lock();
    EXPECT_EQ(delegate->events, (std::vector<std::string>{"completed 1"}));
    // This list was not cleared along with the events, so its first entry belongs to the
    // transition that ended in a pass and its second to the one ended by hiding.
    EXPECT_EQ(delegate->completedUnderGLLock, (std::vector<bool>{true, true}));
    EXPECT_FALSE(menu->transitionRunning());
}

} // namespace
