#include "app/views/HelpArrowLayout.h"

#include <algorithm>

#include "platform/ui/View.h"

using platform::Rect;

HelpArrowPlacement HelpArrowLayout::place(const HelpArrowRequest& request) {
    return request.landscape ? landscape(request) : portrait(request);
}

float HelpArrowLayout::landscapeCaptionWidth(float screenWidth, float buttonWidth) {
    return std::max(0.0f, (screenWidth - 3 * buttonWidth - landscapeReserve) / 2);
}

// Down onto the bottom bars from above, up to the header from below; the caption beyond the
// arrow's tail, centred on the button as far as the screen's margins allow.
HelpArrowPlacement HelpArrowLayout::portrait(const HelpArrowRequest& request) {
    const Rect& b = request.button;
    const float textWidth = request.caption.width, textHeight = request.caption.height;
    const float arrowX = b.minX() + b.width() / 2 - arrowThickness / 2;
    HelpArrowPlacement placed;
    float captionY = 0;
    if (pointsAtHeader(request.step)) {
        placed.image = "arrow_up.png";
        placed.autoresizing = platform::Autoresizing::FlexibleBottomMargin;
        const float top = request.statusBarHeight + b.minY() + b.height();
        placed.arrowFrame = Rect::make(arrowX, top, arrowThickness, arrowLength);
        captionY = top + arrowLength;
    } else {
        placed.image = "arrow_down.png";
        placed.autoresizing = platform::Autoresizing::FlexibleTopMargin;
        placed.arrowFrame = Rect::make(arrowX, b.minY() - arrowLength, arrowThickness, arrowLength);
        captionY = placed.arrowFrame.minY() - textHeight;
    }
    float captionX = b.minX() + b.width() / 2 - textWidth / 2;
    if (captionX < captionMargin) {
        captionX = captionMargin;
        placed.alignment = platform::TextAlignment::Left;
    }
    if (captionX + textWidth > request.screen.width - captionMargin) {
        captionX = request.screen.width - textWidth - captionMargin;
        placed.alignment = platform::TextAlignment::Right;
    }
    placed.captionFrame = Rect::make(captionX, captionY, textWidth, textHeight);
    return placed;
}

// Left onto the bars at the right from the middle of the screen, or right to the header at the
// left; the caption beyond the arrow's tail, as wide as the screen's middle allows.
HelpArrowPlacement HelpArrowLayout::landscape(const HelpArrowRequest& request) {
    const Rect& b = request.button;
    const float textHeight = request.caption.height;
    const float width = landscapeCaptionWidth(request.screen.width, b.width());
    const float arrowY = b.minY() + b.height() / 2 - arrowThickness / 2;
    const float captionY = b.minY() + b.height() / 2 - textHeight / 2;
    HelpArrowPlacement placed;
    placed.alignment = request.leftAlignedCaption ? platform::TextAlignment::Left : platform::TextAlignment::Right;
    if (pointsAtHeader(request.step)) {
        placed.image = "arrow_left.png";
        placed.arrowFrame = Rect::make(b.minX() + b.width(), arrowY, arrowLength, arrowThickness);
        placed.captionFrame = Rect::make(placed.arrowFrame.minX() + arrowLength, captionY, width, textHeight);
    } else {
        placed.image = "arrow_right.png";
        placed.arrowFrame = Rect::make(b.minX() - arrowLength, arrowY, arrowLength, arrowThickness);
        placed.captionFrame = Rect::make(placed.arrowFrame.minX() - width, captionY, width, textHeight);
    }
    return placed;
}
