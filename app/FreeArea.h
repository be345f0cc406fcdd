#pragma once

#include <optional>

#include "platform/foundation/Geometry.h"

// What decides where an effect may draw on the main screen: the GL view's bounds and the bars and
// panels over it, as frames in the GL view's points (a hidden bar's frame lies beyond its edge),
// with which of them show.
struct FreeAreaLayout {
    platform::Rect bounds;
    bool effectSceneShown = false;
    // Not in landscape; otherwise while the main source is a camera.
    bool allowDrawingUnderToolbar = false;
    platform::Rect mainBar, header, flashAndCam, colorPicker, blur, adjust, footer, slider, vignetteSlider;
    bool headerShown = false, colorPickerShown = false, blurShown = false, adjustShown = false, footerShown = false,
         sliderShown = false, vignetteSliderShown = false;
    // Both the flash and the camera-swap buttons are hidden.
    bool flashAndCamEmpty = false;
    // The effect scene's sticker strip while it shows.
    std::optional<platform::Rect> stickerMenu;
};

// `drawBehindToolbar` is whether the effect may draw under the tool bar. The bounds, or without
// the main bar's side when it may not or the interface forbids it.
platform::Rect maxSafeRect(const FreeAreaLayout& layout, bool drawBehindToolbar);
// Width over height of the bounds, or of what the main bar leaves of them; 1 without area.
float aspectRatioOfMaxSafeRect(const FreeAreaLayout& layout, bool drawBehindToolbar);
// Off the effect scene as maxSafeRect; with the bars contracted the bounds (or what the main bar
// leaves); else what the header, the flash group, the lowest shown bar and a floating slider (or
// the sticker strip) leave, each taken away in turn.
platform::Rect safeRect(const FreeAreaLayout& layout, bool drawBehindToolbar);
