#include "platform/ui/SolidFill.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

struct Span {
    int begin = 0, end = 0;  // end excluded
};

// The pixels whose centres lie in [from, to): in GL's window coordinates a quad's left and bottom
// edges take the pixel whose centre they meet, its right and top edges do not.
Span coveredPixels(float from, float to) {
    return {int(std::ceil(from - 0.5f)), int(std::ceil(to - 0.5f))};
}

Span intersect(Span a, Span b) { return {std::max(a.begin, b.begin), std::min(a.end, b.end)}; }

int channel(float value) { return int(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

} // namespace

std::optional<SolidFill> SolidFill::of(const DrawCommand& command, Size pixelsPerPoint, Size displayPoints,
                                       int framebufferHeight) {
    const AffineTransform& t = command.transform;
    if (command.kind != DrawCommand::Kind::FillRect || channel(command.color.a) != 255) return std::nullopt;
    if (t.b != 0 || t.c != 0 || !(t.a > 0) || !(t.d > 0)) return std::nullopt;
    const Point topLeft = t.apply({command.rect.minX(), command.rect.minY()});
    const Point bottomRight = t.apply({command.rect.maxX(), command.rect.maxY()});
    const float sx = pixelsPerPoint.width, sy = pixelsPerPoint.height;
    const float height = float(framebufferHeight);
    Span columns = coveredPixels(topLeft.x * sx, bottomRight.x * sx);
    Span rows = coveredPixels(height - bottomRight.y * sy, height - topLeft.y * sy);  // from the bottom

    // The scissor box: the clip within the display, its pixel edges truncated as the draw lists'
    // renderer truncates them.
    Rect clip = Rect{{0, 0}, displayPoints};
    if (command.clipped) clip = clip.intersection(command.clip);
    const float clipLeft = clip.minX() * sx, clipRight = std::max(clip.minX(), clip.maxX()) * sx;
    const float clipTop = clip.minY() * sy, clipBottom = std::max(clip.minY(), clip.maxY()) * sy;
    const int scissorX = int(clipLeft), scissorY = int(height - clipBottom);
    const int scissorWidth = int(clipRight - clipLeft), scissorHeight = int(clipBottom - clipTop);
    columns = intersect(columns, {scissorX, scissorX + scissorWidth});
    rows = intersect(rows, {scissorY, scissorY + scissorHeight});

    SolidFill fill;
    fill.x = columns.begin;
    fill.width = std::max(0, columns.end - columns.begin);
    fill.y = rows.begin;
    fill.height = std::max(0, rows.end - rows.begin);
    const Color& c = command.color;
    const float components[4] = {c.r, c.g, c.b, 1.0f};
    for (int i = 0; i < 4; ++i) fill.rgba[i] = float(channel(components[i])) / 255.0f;
    return fill;
}

} // namespace platform
