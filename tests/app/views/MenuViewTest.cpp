/*
 * Checks where a menu puts its title, icons and texts, when its rows scroll and what its selection
 * block is told. The fixture adds each menu to one 400 by 400 superview and gives it a block that
 * appends to `chosen`, so a test reads the choices there in order. Frames and superviews are read
 * straight after the calls, under the instant animation scope that the fixture holds.
 */
#include <gtest/gtest.h>

#include "app/views/MenuView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/ViewAnimator.h"

namespace {

class MenuViewTest : public ::testing::Test {
protected:
    std::shared_ptr<MenuView> build(const std::vector<std::string>& items) {
        auto menu = std::make_shared<MenuView>();
        menu->setFrame(platform::Rect::make(0, 40, 400, 300));
        superview->addSubview(menu);
        std::vector<std::string> images(items.size(), "stickers-hats.png");
        menu->setSelectionBlock([this](int index) { chosen.push_back(index); });
        menu->buildMenuWithTitle("Stickers", items, images);
        return menu;
    }

    platform::ViewAnimator::InstantScope instant;
    std::shared_ptr<platform::View> superview = std::make_shared<platform::View>(platform::Rect::make(0, 0, 400, 400));
    std::vector<int> chosen;
};

// The title lands above the vertically centred rows; icons and texts form a block of the widest
// text and 50 points, centred.
TEST_F(MenuViewTest, RowsAndTitleSlideIntoACentredBlock) {
    auto menu = build({"Wigs", "Moustaches/Beards", "Hats"});
    // Three rows of 40 and 70 for the title use 190 of the 300 points, so B is 110 / 2 = 55 and
    // the rows start at 125.
    const float B = (300 - 40 * 3 - 70) / 2.0f;
    EXPECT_FLOAT_EQ(menu->titleLabel()->frame().minY(), B);
    EXPECT_FLOAT_EQ(menu->scrollView()->frame().minY(), B + 70);
    const float widest = platform::TextLayout::measure("Moustaches/Beards", "", 15).width;
    EXPECT_FLOAT_EQ(menu->blockWidth(), widest + 50);
    const float L = (400 - menu->blockWidth()) / 2;
    ASSERT_EQ(menu->ibuttons().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(menu->ibuttons()[i]->frame().minX(), L);
        // Row positions leave out B + 70: the icons sit at 5, 45 and 85.
        EXPECT_FLOAT_EQ(menu->ibuttons()[i]->frame().minY(), 40 * float(i) + 5);
        EXPECT_FLOAT_EQ(menu->tbuttons()[i]->frame().minX(), L + 50);
        EXPECT_EQ(menu->tbuttons()[i]->tag(), int(i));
    }
}

TEST_F(MenuViewTest, AnEmptyListHasOnlyTheTitleAndALongOneScrolls) {
    // With no text to measure, just the 50 points beside the texts remain.
    EXPECT_FLOAT_EQ(build({})->blockWidth(), 50);
    std::vector<std::string> many(20, "Row");
    auto menu = build(many);
    // Twenty rows of 40 make 800, more than the menu's own height of 300.
    EXPECT_FLOAT_EQ(menu->scrollView()->contentSize().height, 800);
    EXPECT_TRUE(menu->scrollView()->canScrollVertically());
}

// The block hears of one choice only; the menu then slides out and goes.
TEST_F(MenuViewTest, TheBlockIsCalledOnceWithTheRowOrMinusOne) {
    auto menu = build({"Colors", "Gradients"});
    menu->buttonPressed(*menu->tbuttons()[1]);
    menu->touchOutsideRows();
    EXPECT_EQ(chosen, std::vector<int>{1});
    EXPECT_EQ(menu->superview(), nullptr);

    auto other = build({"Colors"});
    other->touchesBegan({}, {});
    other->dismiss();
    // Of these three calls just one may report, and with -1: the press on row 0 comes too late.
    // The 1 in front is the first menu's choice, as both menus write to the same list.
    other->buttonPressed(*other->ibuttons()[0]);
    EXPECT_EQ(chosen, (std::vector<int>{1, -1}));
    EXPECT_EQ(other->superview(), nullptr);
}

} // namespace
