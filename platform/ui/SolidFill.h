#pragma once

#include <optional>

#include "platform/foundation/Geometry.h"
#include "platform/ui/UISnapshot.h"

namespace platform {

// An opaque, upright rectangle fill hides whatever is under it, so it can be drawn as a clear of
// the framebuffer pixels its quad would cover: the same pixels, without shading or blending them
// (the difference between a cheap and a costly full-window backdrop on a software rasteriser).
struct SolidFill {
    // GL window coordinates: columns from the left, rows from the bottom.
    int x = 0, y = 0, width = 0, height = 0;
    float rgba[4] = {0, 0, 0, 1};  // as the quad's 8-bit vertex colour would give it

    bool isEmpty() const { return width <= 0 || height <= 0; }

    // The fill `command` makes, drawn `pixelsPerPoint` over a display of `displayPoints` whose
    // framebuffer is `framebufferHeight` rows tall: the pixels whose centres its quad covers, cut
    // to its clip the way the scissor cuts it. Nothing for a command that is no such fill (a
    // colour that lets the picture under it show, a turn, a mirror).
    static std::optional<SolidFill> of(const DrawCommand& command, Size pixelsPerPoint, Size displayPoints,
                                       int framebufferHeight);
};

} // namespace platform
