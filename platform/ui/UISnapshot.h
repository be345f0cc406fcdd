#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/media/Image.h"
#include "platform/ui/Color.h"

namespace platform {

class View;

// One primitive of the user interface, in its view's coordinates; `transform` carries them to
// window points. Colours already include the alpha of the view and its ancestors.
struct DrawCommand {
    enum class Kind { FillRect, StrokeRect, FillEllipse, Image, Text };

    Kind kind = Kind::FillRect;
    Rect rect;                   // FillRect, StrokeRect, FillEllipse, Image
    AffineTransform transform;
    Color color;                 // fill, stroke, text, or the image's tint (white = as it is)
    float lineWidth = 1;         // StrokeRect
    std::shared_ptr<const Image> image;
    Point origin;                // Text: top left of the line box
    std::string text;
    std::string fontName;        // "" = the system font
    float fontSize = 0;          // the font's size in points
    float lineHeight = 0;        // ascender to descender at that size
    bool clipped = false;
    Rect clip;                   // window points, when clipped

    friend bool operator==(const DrawCommand&, const DrawCommand&) = default;
};

// A flat, immutable picture of a view tree, built on the main thread and drawn by the renderer on
// the render thread.
struct UISnapshot {
    Size size;  // window points
    std::vector<DrawCommand> commands;

    // The visible part of the tree under `root` (its presented values), back to front.
    static std::shared_ptr<const UISnapshot> capture(const View& root);
    // Both draw the same: pictures count as the same when they are the same object.
    bool drawsLike(const UISnapshot& other) const { return size == other.size && commands == other.commands; }
};

} // namespace platform
