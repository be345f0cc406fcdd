/*
 * Checks which part of the screen safeRect leaves free for different sets of shown bars and
 * panels, and the aspect ratio of what the main bar leaves. Each table row starts from a fresh
 * portrait layout and alters it through its own function, so no row depends on another. The layout
 * holds frames for hidden panels too, and a row switches the panels it needs on by their flags.
 */
#include <gtest/gtest.h>

#include "app/FreeArea.h"

using platform::Rect;

namespace {

// A 400 × 800 portrait screen: header 60 high at the top, the flash group below it at the right,
// footer 60 high above the main bar (80 high) at the bottom, a floating slider above the footer.
FreeAreaLayout portrait() {
    FreeAreaLayout layout;
    layout.bounds = Rect::make(0, 0, 400, 800);
    layout.effectSceneShown = true;
    layout.allowDrawingUnderToolbar = true;
    layout.header = Rect::make(0, 0, 400, 60);
    layout.flashAndCam = Rect::make(280, 60, 110, 60);
    layout.footer = Rect::make(0, 660, 400, 60);
    layout.mainBar = Rect::make(0, 720, 400, 80);
    // Shares the footer's frame, so what sets the adjust case apart is the slider above it.
    layout.adjust = Rect::make(0, 660, 400, 60);
    layout.slider = Rect::make(40, 600, 320, 50);
    layout.colorPicker = Rect::make(0, 640, 400, 160);
    return layout;
}

TEST(FreeArea, TheSafeRectIsWhatTheShownBarsLeaveOneAfterTheOther) {
    struct Case {
        const char* name;
        // A plain function pointer is enough, as the lambdas below capture nothing.
        void (*change)(FreeAreaLayout&);
        bool drawBehindToolbar;
        Rect expected;
    };
    // Expanded, the flash group ends at 60 + 60 = 120 and the footer begins at 660, which leaves a
    // height of 540. The slider at 600 cuts that to 480. The colour picker begins at 640 and so
    // gives 520, although the footer is marked as shown as well; the top is 120 there even without
    // the header flag.
    const Case cases[] = {
        {"the grid: the whole screen under the bar", [](FreeAreaLayout& l) { l.effectSceneShown = false; }, true,
         Rect::make(0, 0, 400, 800)},
        {"the grid, an effect that keeps off the bar", [](FreeAreaLayout& l) { l.effectSceneShown = false; }, false,
         Rect::make(0, 0, 400, 720)},
        {"contracted: only the main bar counts", [](FreeAreaLayout&) {}, false, Rect::make(0, 0, 400, 720)},
        {"contracted, drawn under the bar", [](FreeAreaLayout&) {}, true, Rect::make(0, 0, 400, 800)},
        {"expanded: below the header and flash group, above the footer",
         [](FreeAreaLayout& l) { l.headerShown = l.footerShown = true; }, true, Rect::make(0, 120, 400, 540)},
        {"no flash group: the header alone at the top",
         [](FreeAreaLayout& l) { l.headerShown = l.footerShown = l.flashAndCamEmpty = true; }, true,
         Rect::make(0, 60, 400, 600)},
        {"the adjust panel and its slider",
         [](FreeAreaLayout& l) { l.headerShown = l.adjustShown = l.sliderShown = true; }, true,
         Rect::make(0, 120, 400, 480)},
        {"the colour picker comes first", [](FreeAreaLayout& l) { l.colorPickerShown = l.footerShown = true; }, true,
         Rect::make(0, 120, 400, 520)},
        {"the sticker strip when no slider shows",
         [](FreeAreaLayout& l) {
             l.headerShown = l.footerShown = true;
             // This is the one row that sets a sticker frame. Its top at 560 becomes the lower
             // edge: 560 - 120 = 440.
             l.stickerMenu = Rect::make(0, 560, 400, 100);
         },
         true, Rect::make(0, 120, 400, 440)},
        {"a landscape screen never draws under the bar",
         [](FreeAreaLayout& l) {
             // The bar now stands at the right, from 720 to 800, so it takes width instead of
             // height. The row asks to draw behind it, but the layout's own flag forbids that.
             l.bounds = Rect::make(0, 0, 800, 400);
             l.mainBar = Rect::make(720, 0, 80, 400);
             l.allowDrawingUnderToolbar = false;
         },
         true, Rect::make(0, 0, 720, 400)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FreeAreaLayout layout = portrait();
        c.change(layout);
        EXPECT_EQ(safeRect(layout, c.drawBehindToolbar), c.expected);
    }
}

TEST(FreeArea, TheAspectRatioIsOfWhatTheMainBarLeavesAndNeverDividesByZero) {
    FreeAreaLayout layout = portrait();
    // Drawn under the bar the area is 400 x 800; without that the bar takes 80 and leaves 400 x
    // 720.
    EXPECT_FLOAT_EQ(aspectRatioOfMaxSafeRect(layout, true), 0.5f);
    EXPECT_FLOAT_EQ(aspectRatioOfMaxSafeRect(layout, false), 400.0f / 720);
    // The screen ends at 800, so a bar at 820 takes nothing away and the ratio is 400 / 800 again.
    layout.mainBar = Rect::make(0, 820, 400, 80);
    EXPECT_FLOAT_EQ(aspectRatioOfMaxSafeRect(layout, false), 0.5f) << "a hidden bar lies beyond the edge";
    layout.bounds = Rect::make(0, 0, 0, 0);
    EXPECT_FLOAT_EQ(aspectRatioOfMaxSafeRect(layout, false), 1.0f) << "a minimised window";
}

} // namespace
