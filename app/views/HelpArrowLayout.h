#pragma once

#include <string>

#include "platform/foundation/Geometry.h"
#include "platform/ui/Label.h"

// Where the help overlay puts one arrow and its caption for a button of the bars. Steps 1 to 10
// are buttons of the bottom bars (the main bar and the footer), 11 to 19 the header's.
struct HelpArrowPlacement {
    std::string image;
    platform::Rect arrowFrame;
    // How the arrow (and its caption with it) follows the overlay's size.
    unsigned autoresizing = 0;
    platform::Rect captionFrame;
    platform::TextAlignment alignment = platform::TextAlignment::Center;
};

struct HelpArrowRequest {
    int step = 0;
    // The button in the overlay's coordinates.
    platform::Rect button;
    platform::Size screen;
    float statusBarHeight = 0;
    platform::Size caption;
    bool landscape = false;
    // Landscape only: the caption's text keeps to its left edge.
    bool leftAlignedCaption = false;
};

class HelpArrowLayout {
public:
    static constexpr float arrowLength = 75;
    static constexpr float arrowThickness = 15;
    static constexpr float captionMargin = 10;
    static constexpr float captionFontSize = 25;
    // Room a landscape caption leaves for the arrows and the bars beside it.
    static constexpr float landscapeReserve = 150 + 30;

    static bool pointsAtHeader(int step) { return step > 10; }
    static HelpArrowPlacement place(const HelpArrowRequest& request);
    // Half of what the bars and arrows leave of the width; never below 0 (no caption then), as a
    // small window would otherwise ask for a caption in a box of negative width.
    static float landscapeCaptionWidth(float screenWidth, float buttonWidth);

private:
    static HelpArrowPlacement portrait(const HelpArrowRequest& request);
    static HelpArrowPlacement landscape(const HelpArrowRequest& request);
};
