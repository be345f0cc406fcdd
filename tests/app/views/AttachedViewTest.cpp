/*
 * Checks where attached bars lie within their area and how a bar places its buttons. The first
 * group runs one test per table row: it puts a bar into a portrait or landscape area, sets its
 * distance and compares the frame computed for the shown or hidden state. The other tests lay real
 * buttons out in a bar and look at their frames, their order and the scroll offset.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "app/views/AttachedView.h"
#include "app/views/FlashAndCamView.h"
#include "platform/ui/Button.h"

using platform::Rect;

namespace {

// A bar 60 points thick in a 400 × 800 area (portrait) or 800 × 400 (landscape).
struct FrameCase {
    const char* name;
    bool flashAndCam;
    int orientation;
    // Zero or more is the distance from the top edge, or from the left one in landscape. A
    // negative value counts back from the far edge: -60 gives 800 - 60 = 740 in either
    // orientation.
    int defaultY;
    // A hidden bar lies 20 points beyond its edge: a 60-point header goes to -60 - 20 = -80, a
    // bottom bar to 800 + 20 = 820.
    bool hidden;
    Rect expected;
};

class AttachedViewFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(AttachedViewFrames, LieAtTheirDistanceFromTheirEdgeOrBeyondIt) {
    const FrameCase& c = GetParam();
    const bool portrait = c.orientation == 1 || c.orientation == 2;
    auto area = std::make_shared<platform::View>(portrait ? Rect::make(0, 0, 400, 800) : Rect::make(0, 0, 800, 400));
    std::shared_ptr<AttachedView> bar =
        c.flashAndCam ? std::make_shared<FlashAndCamView>(Rect::make(0, 0, 110, 60)) : std::make_shared<AttachedView>(Rect::make(0, 0, 400, 60));
    // The expected frames are measured from the edges of the area, so the bar has to be inside it
    // before its rect is asked for.
    area->addSubview(bar);
    bar->awakeFromNib();
    bar->setDefaultY(c.defaultY);
    EXPECT_EQ(bar->rectForOrientation(c.orientation, c.hidden), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, AttachedViewFrames,
    ::testing::Values(
        FrameCase{"header, portrait, shown", false, 1, 0, false, Rect::make(0, 0, 400, 60)},
        FrameCase{"header, portrait, hidden above the top", false, 1, 0, true, Rect::make(0, -80, 400, 60)},
        FrameCase{"main bar, portrait, from the bottom", false, 1, -60, false, Rect::make(0, 740, 400, 60)},
        FrameCase{"main bar, portrait, hidden below the bottom", false, 1, -60, true, Rect::make(0, 820, 400, 60)},
        FrameCase{"footer above the main bar", false, 1, -120, false, Rect::make(0, 680, 400, 60)},
        FrameCase{"main bar, landscape, from the right", false, 3, -60, false, Rect::make(740, 0, 60, 400)},
        FrameCase{"header, landscape, hidden beyond the left", false, 3, 0, true, Rect::make(-80, 0, 60, 400)},
        FrameCase{"flash group under the header, portrait", true, 1, 60, false, Rect::make(280, 60, 110, 60)},
        FrameCase{"flash group beside the header, landscape", true, 3, 60, false, Rect::make(60, 10, 60, 110)}),
    [](const auto& info) {
        // GoogleTest takes only letters, digits and underscores in a parameter name, and each name
        // must be unique within the suite. "header, portrait, shown" becomes
        // "header__portrait__shown".
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// The buttons share the bar's length in slots: left to right on a horizontal bar, bottom to top
// on a vertical one; a bar that closes the gaps of hidden buttons spreads the others.
TEST(BaseBarViewLayout, ButtonsTakeTheirSlotsInOrderAlongTheBar) {
    struct Case {
        const char* name;
        Rect bar;
        bool makeSpace;
        std::vector<Rect> expected;  // of the three buttons; the middle one hidden
    };
    // Three buttons share 300 points, so each slot is 100 long and a 60-point button sits (100 -
    // 60) / 2 = 20 into it. On the vertical bar the first slot is the lowest, hence 200 + 20 =
    // 220. With the gap closed two slots of 150 remain, which gives 45 and 150 + 45 = 195.
    const Case cases[] = {
        {"horizontal, gaps kept", Rect::make(0, 0, 300, 60), true,
         {Rect::make(20, 0, 60, 60), Rect::make(120, 0, 60, 60), Rect::make(220, 0, 60, 60)}},
        {"vertical, first at the bottom", Rect::make(0, 0, 60, 300), true,
         {Rect::make(0, 220, 60, 60), Rect::make(0, 120, 60, 60), Rect::make(0, 20, 60, 60)}},
        {"horizontal, gaps closed", Rect::make(0, 0, 300, 60), false,
         {Rect::make(45, 0, 60, 60), Rect{}, Rect::make(195, 0, 60, 60)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto bar = std::make_shared<BaseBarView>(c.bar);
        bar->setMakeSpaceForHiddenButtons(c.makeSpace);
        std::vector<std::shared_ptr<platform::Button>> buttons;
        for (int i = 0; i < 3; ++i) {
            // The 5 × 5 size does not last: layout makes the buttons as thick as the bar.
            buttons.push_back(std::make_shared<platform::Button>(platform::ButtonType::Custom, Rect::make(float(i) * 10, 0, 5, 5)));
            bar->addButton(buttons.back());
        }
        buttons[1]->setHidden(true);
        bar->layoutSubviews();
        for (int i = 0; i < 3; ++i) {
            // With gaps closed the hidden button has no slot, so its frame is left unchecked.
            if (!c.makeSpace && i == 1) continue;
            EXPECT_EQ(buttons[std::size_t(i)]->frame(), c.expected[std::size_t(i)]) << i;
        }
        // Hiding a button does not renumber the ones after it, even when its gap is closed.
        EXPECT_EQ(bar->indexOfButton(*buttons[2]), 2);
    }
}

// A vertical bar longer than it is high starts scrolled to its bottom, where its first button lies;
// once scrolled by hand it stays there until its buttons change.
TEST(BaseBarViewLayout, AVerticalBarShowsItsFirstButtons) {
    auto bar = std::make_shared<BaseBarView>(Rect::make(0, 0, 60, 300));
    std::vector<std::shared_ptr<platform::Button>> buttons;
    // Twelve buttons of the bar's 60-point thickness need 720 points, far more than the 300 that
    // show, so the first and the last cannot be visible together.
    for (int i = 0; i < 12; ++i)
        buttons.push_back(std::make_shared<platform::Button>(platform::ButtonType::Custom, Rect::make(float(i) * 10, 0, 5, 5)));
    bar->setSortedButtons(buttons);
    bar->layoutSubviews();
    const Rect shown = Rect::make(0, bar->contentOffset().y, 60, 300);
    EXPECT_TRUE(shown.contains(buttons.front()->frame().mid()));
    EXPECT_FALSE(shown.contains(buttons.back()->frame().mid()));

    bar->setContentOffset({0, 0});
    // A second layout with the same buttons must not jump back to the bottom.
    bar->layoutSubviews();
    EXPECT_EQ(bar->contentOffset().y, 0) << "the user's scroll stays";
}

} // namespace
