/*
 * Checks the pure geometry of the help arrows: a request with the step, the button's rect and the
 * screen goes in, and the image, frames, alignment and resizing rule come out. No view is created,
 * so each row of the table can be worked out by hand. The last two tests cover the edge an arrow
 * keeps to and the lower limit of the caption width.
 */
#include <gtest/gtest.h>

#include "app/views/HelpArrowLayout.h"
#include "platform/ui/View.h"

namespace {

using platform::Rect;
using platform::TextAlignment;

struct Case {
    const char* name;
    HelpArrowRequest request;
    const char* image;
    // The arrow is 75 long and 15 thick, touches the button and is centred on it. In the first row
    // the button's middle is 150 + 30 = 180, so x is 180 - 7.5 = 172.5 and y is 640 - 75 = 565.
    Rect arrow;
    // In portrait the caption is centred on the button but stays 10 points inside the screen. A
    // middle of 30 would put a 100-point caption at -20, so it starts at 10; a middle of 370 would
    // end it at 420, so it starts at 400 - 10 - 100 = 290.
    Rect caption;
    TextAlignment alignment;
};

// A portrait 400 × 700 screen and a landscape 1000 × 600 one; captions 100 × 30. A landscape
// caption is (1000 - 3 · 100 - 180) / 2 = 260 wide beside 100-point buttons.
const Case cases[] = {
    {"portrait main bar: down onto the button, caption centred above",
     {3, Rect::make(150, 640, 60, 60), {400, 700}, 0, {100, 30}, false, false},
     "arrow_down.png", Rect::make(172.5f, 565, 15, 75), Rect::make(130, 535, 100, 30), TextAlignment::Center},
    {"portrait header: up from under the button, caption below the arrow",
     {12, Rect::make(150, 0, 40, 40), {400, 700}, 0, {100, 30}, false, false},
     "arrow_up.png", Rect::make(162.5f, 40, 15, 75), Rect::make(120, 115, 100, 30), TextAlignment::Center},
    {"portrait, the status bar pushes a header arrow down",
     {11, Rect::make(150, 0, 40, 40), {400, 700}, 20, {100, 30}, false, false},
     "arrow_up.png", Rect::make(162.5f, 60, 15, 75), Rect::make(120, 135, 100, 30), TextAlignment::Center},
    {"portrait, a caption that would leave on the left starts at 10, left-aligned",
     {1, Rect::make(0, 640, 60, 60), {400, 700}, 0, {100, 30}, false, false},
     "arrow_down.png", Rect::make(22.5f, 565, 15, 75), Rect::make(10, 535, 100, 30), TextAlignment::Left},
    {"portrait, a caption that would leave on the right ends 10 before the edge, right-aligned",
     {5, Rect::make(340, 640, 60, 60), {400, 700}, 0, {100, 30}, false, false},
     "arrow_down.png", Rect::make(362.5f, 565, 15, 75), Rect::make(290, 535, 100, 30), TextAlignment::Right},
    {"landscape bottom bar: right onto the button, caption ending at the arrow",
     {2, Rect::make(900, 100, 100, 100), {1000, 600}, 0, {100, 30}, true, false},
     "arrow_right.png", Rect::make(825, 142.5f, 75, 15), Rect::make(565, 135, 260, 30), TextAlignment::Right},
    {"landscape header: left onto the button, caption beyond the arrow",
     {15, Rect::make(0, 300, 100, 100), {1000, 600}, 0, {100, 30}, true, true},
     "arrow_left.png", Rect::make(100, 342.5f, 75, 15), Rect::make(175, 335, 260, 30), TextAlignment::Left},
    {"landscape, a window too small for any caption leaves it 0 wide",
     {4, Rect::make(300, 100, 100, 100), {400, 300}, 0, {100, 30}, true, false},
     "arrow_right.png", Rect::make(225, 142.5f, 75, 15), Rect::make(225, 135, 0, 30), TextAlignment::Right},
};

TEST(HelpArrowLayout, ArrowAndCaptionFramesForAButton) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HelpArrowPlacement placed = HelpArrowLayout::place(c.request);
        EXPECT_EQ(placed.image, c.image);
        EXPECT_EQ(placed.arrowFrame, c.arrow);
        EXPECT_EQ(placed.captionFrame, c.caption);
        EXPECT_EQ(placed.alignment, c.alignment);
    }
}

// The bottom bars' arrows stay with the bottom edge, the header's with the top one.
TEST(HelpArrowLayout, PortraitArrowsKeepToTheirBarsEdge) {
    HelpArrowRequest request{2, Rect::make(150, 640, 60, 60), {400, 700}, 0, {100, 30}, false, false};
    EXPECT_EQ(HelpArrowLayout::place(request).autoresizing, platform::Autoresizing::FlexibleTopMargin);
    // Only the step changes and the rect stays at the bottom, so the resizing rule follows the
    // step, not the button's position.
    request.step = 19;
    EXPECT_EQ(HelpArrowLayout::place(request).autoresizing, platform::Autoresizing::FlexibleBottomMargin);
}

TEST(HelpArrowLayout, TheLandscapeCaptionWidthNeverGoesBelowZero) {
    EXPECT_FLOAT_EQ(HelpArrowLayout::landscapeCaptionWidth(1280, 80), (1280 - 240 - 180) / 2.0f);
    // This is the exact limit, 420 - 3 · 80 - 180 = 0; the narrower window below would give -60
    // without the clamp.
    EXPECT_FLOAT_EQ(HelpArrowLayout::landscapeCaptionWidth(420, 80), 0);
    EXPECT_FLOAT_EQ(HelpArrowLayout::landscapeCaptionWidth(300, 80), 0);
}

} // namespace
