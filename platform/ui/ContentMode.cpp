/*
 * Works out where a picture goes in a box by finding one scale for both sides and centring the
 * result.
 */
#include "platform/ui/ContentMode.h"

#include <algorithm>

namespace platform {

Rect placeContent(ContentMode mode, Size content, Rect box) {
    // A picture without a size would mean dividing by zero, so it gets the whole box.
    if (content.width <= 0 || content.height <= 0) return box;
    float scale = 1;
    switch (mode) {
    case ContentMode::ScaleToFill: return box;
    case ContentMode::AspectFit: scale = std::min(box.width() / content.width, box.height() / content.height); break;
    case ContentMode::AspectFill: scale = std::max(box.width() / content.width, box.height() / content.height); break;
    case ContentMode::Center:
        // The 1 keeps small pictures from growing: 200 by 100 in a box of 100 by 100 becomes 100
        // by 50, while 50 by 50 stays.
        scale = std::min({1.0f, box.width() / content.width, box.height() / content.height});
        break;
    }
    Size placed{content.width * scale, content.height * scale};
    return Rect::make(box.midX() - placed.width * 0.5f, box.midY() - placed.height * 0.5f, placed.width, placed.height);
}

} // namespace platform
