#pragma once

#include <string_view>
#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/Color.h"
#include "platform/ui/UISnapshot.h"

namespace platform {

class UIImage;

// What a view's draw() draws with: coordinates are the view's own, alpha and clipping come from
// the tree.
class DrawContext {
public:
    DrawContext(std::vector<DrawCommand>& commands, const AffineTransform& transform, float alpha,
                const Rect* clip, Rect bounds);

    // The view's bounds as drawn now (their size moves during an animation).
    const Rect& bounds() const { return bounds_; }

    void fillRect(Rect rect, Color colour);
    void strokeRect(Rect rect, Color colour, float lineWidth);
    void fillEllipse(Rect rect, Color colour);
    void drawImage(Rect rect, const UIImage& image, Color tint = Color::white());
    // One line of text with the top left of its line box at `origin`.
    void drawText(Point origin, std::string_view text, std::string_view fontName, float fontSize, Color colour);

    const AffineTransform& transform() const { return transform_; }
    float alpha() const { return alpha_; }

private:
    DrawCommand& add(DrawCommand::Kind kind, Color colour);

    std::vector<DrawCommand>& commands_;
    AffineTransform transform_;
    float alpha_;
    const Rect* clip_;
    Rect bounds_;
};

} // namespace platform
