/*
 * Works out how much of the GL view an effect may cover, with the bounds' corner moved to 0, 0.
 * The three functions share one test for drawing under the tool bar; where it fails, the main
 * bar's space is given up, and safeRect can go on to cut away the shown bars one after another.
 * Nothing is kept between calls, so the answer depends on the layout and the flag alone.
 */
#include "app/FreeArea.h"

#include "app/SubtractRect.h"

namespace {

bool underToolbar(const FreeAreaLayout& layout, bool drawBehindToolbar) {
    return drawBehindToolbar && layout.allowDrawingUnderToolbar;
}

} // namespace

platform::Rect maxSafeRect(const FreeAreaLayout& layout, bool drawBehindToolbar) {
    const float w = layout.bounds.width(), h = layout.bounds.height();
    if (underToolbar(layout, drawBehindToolbar)) return platform::Rect::make(0, 0, w, h);
    // Landscape gives up the bar's width and portrait its height: 800 by 600 with a bar 80 wide
    // leaves 720 by 600. Square bounds count as portrait.
    if (w > h) return platform::Rect::make(0, 0, w - layout.mainBar.width(), h);
    return platform::Rect::make(0, 0, w, h - layout.mainBar.height());
}

float aspectRatioOfMaxSafeRect(const FreeAreaLayout& layout, bool drawBehindToolbar) {
    const platform::Rect bounds = platform::Rect::make(0, 0, layout.bounds.width(), layout.bounds.height());
    const platform::Rect free = underToolbar(layout, drawBehindToolbar) ? bounds : subtractRect(bounds, layout.mainBar);
    // A minimised window has no area: square rather than a division by zero.
    if (!(free.width() > 0 && free.height() > 0)) return 1.0f;
    return free.width() / free.height();
}

platform::Rect safeRect(const FreeAreaLayout& layout, bool drawBehindToolbar) {
    const bool under = underToolbar(layout, drawBehindToolbar);
    if (!layout.effectSceneShown) return maxSafeRect(layout, under);
    platform::Rect free = platform::Rect::make(0, 0, layout.bounds.width(), layout.bounds.height());
    if (!layout.headerShown && !layout.colorPickerShown) return under ? free : subtractRect(free, layout.mainBar);
    free = subtractRect(free, layout.header);
    free = subtractRect(free, layout.flashAndCamEmpty ? layout.header : layout.flashAndCam);
    // Only one of these is cut away, the first that shows in this order, so a colour picker shown
    // together with the footer leaves the footer's frame uncut.
    if (layout.colorPickerShown) free = subtractRect(free, layout.colorPicker);
    else if (layout.blurShown) free = subtractRect(free, layout.blur);
    else if (layout.adjustShown) free = subtractRect(free, layout.adjust);
    else if (layout.footerShown) free = subtractRect(free, layout.footer);
    else free = subtractRect(free, layout.mainBar);
    if (layout.sliderShown) free = subtractRect(free, layout.slider);
    else if (layout.vignetteSliderShown) free = subtractRect(free, layout.vignetteSlider);
    else if (layout.stickerMenu) free = subtractRect(free, *layout.stickerMenu);
    return free;
}
