/*
 * Compares draw commands as boxes of framebuffer pixels to find those that need no drawing and the
 * fill that can become a clear. Both public functions walk from the last command to the first,
 * gathering solid fills on the way, so the fills at hand are painted after the command under test.
 * solidFillBox() gives what a fill covers, while reach() gives a generous bound of what a command
 * touches, so doubt leaves a command drawn.
 */
#include "platform/ui/HiddenCommands.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/ui/SolidFill.h"

namespace platform {

namespace {

// Only fills of a sixteenth of the framebuffer or more hide others, and only the frontmost few of
// them are looked at, so that a snapshot of thousands of commands costs a few comparisons each.
constexpr int kMostOccluders = 8;

// Fills of a sixty-fourth of the framebuffer or more (a bar across the window) may complete a
// backdrop's cover.
constexpr int kMostCovers = 8;

struct Box {
    int left = 0, bottom = 0, right = 0, top = 0;  // GL pixels, right and top excluded
    bool inside(const Box& other) const {
        return left >= other.left && right <= other.right && bottom >= other.bottom && top <= other.top;
    }
    // Boxes that only share an edge, such as 0 to 10 and 10 to 20, do not overlap.
    bool overlaps(const Box& other) const {
        return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
    }
    long area() const { return long(right - left) * long(top - bottom); }
};

// The parts of `area` that no box of `cover` reaches.
std::vector<Box> uncovered(std::vector<Box> area, const std::vector<Box>& cover) {
    // Cuts one cover box at a time out of the pieces still left; a piece it overlaps is replaced
    // by up to four smaller ones.
    for (const Box& c : cover) {
        std::vector<Box> left;
        for (const Box& a : area) {
            if (!a.overlaps(c)) {
                left.push_back(a);
                continue;
            }
            // Strips below and above take the full width, and the side pieces only the shared
            // rows, so no pixel is in two pieces. A 10 x 10 area with a cover from (2, 2) to (8,
            // 8) leaves 20 + 20 + 12 + 12 = 64 pixels, which is 100 less the 36 covered.
            if (a.bottom < c.bottom) left.push_back({a.left, a.bottom, a.right, c.bottom});
            if (c.top < a.top) left.push_back({a.left, c.top, a.right, a.top});
            const int bottom = std::max(a.bottom, c.bottom), top = std::min(a.top, c.top);
            if (a.left < c.left) left.push_back({a.left, bottom, c.left, top});
            if (c.right < a.right) left.push_back({c.right, bottom, a.right, top});
        }
        area = std::move(left);
        if (area.empty()) break;
    }
    return area;
}

std::optional<Box> solidFillBox(const DrawCommand& command, Size pixelsPerPoint, Size displayPoints,
                                int framebufferHeight) {
    const auto fill = SolidFill::of(command, pixelsPerPoint, displayPoints, framebufferHeight);
    if (!fill || fill->isEmpty()) return std::nullopt;
    return Box{fill->x, fill->y, fill->x + fill->width, fill->y + fill->height};
}

// Every framebuffer pixel the command may touch, with a pixel to spare for edges and line widths.
std::optional<Box> reach(const DrawCommand& command, Size pixelsPerPoint, int framebufferWidth, int framebufferHeight) {
    if (command.kind == DrawCommand::Kind::Text) return std::nullopt;
    Rect r = command.rect;
    if (command.kind == DrawCommand::Kind::StrokeRect) r = r.insetBy(-command.lineWidth, -command.lineWidth);
    const Rect reached = command.transform.applyToRect(r);
    float minX = reached.minX(), minY = reached.minY(), maxX = reached.maxX(), maxY = reached.maxY();
    if (command.clipped) {
        // The clip is applied after the transform, so it is in the display's points and not in the
        // command's own.
        minX = std::max(minX, command.clip.minX()), maxX = std::min(maxX, command.clip.maxX());
        minY = std::max(minY, command.clip.minY()), maxY = std::min(maxY, command.clip.maxY());
    }
    // Converting NaN or an infinity to int is undefined; without a box the command is simply kept.
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY)) return std::nullopt;
    const float sx = pixelsPerPoint.width, sy = pixelsPerPoint.height, height = float(framebufferHeight);
    // Points run downwards and GL pixels upwards, so maxY gives the bottom edge. At 2 pixels per
    // point and a height of 960, y from 10 to 30 becomes 900 to 940, widened to 899 to 941.
    return Box{std::max(0, int(std::floor(minX * sx)) - 1), std::max(0, int(std::floor(height - maxY * sy)) - 1),
               std::min(framebufferWidth, int(std::ceil(maxX * sx)) + 1),
               std::min(framebufferHeight, int(std::ceil(height - minY * sy)) + 1)};
}

} // namespace

std::vector<bool> hiddenCommands(const std::vector<DrawCommand>& commands, Size pixelsPerPoint, Size displayPoints,
                                 int framebufferHeight) {
    std::vector<bool> hidden(commands.size(), false);
    const int framebufferWidth = int(std::lround(displayPoints.width * pixelsPerPoint.width));
    const long framebufferArea = long(framebufferWidth) * long(framebufferHeight);
    std::vector<Box> occluders;
    // The index is tested before it is lowered, so the unsigned counter ends at 0 without wrapping
    // inside the loop.
    for (std::size_t i = commands.size(); i-- > 0;) {
        const DrawCommand& command = commands[i];
        if (const auto box = reach(command, pixelsPerPoint, framebufferWidth, framebufferHeight)) {
            // A single occluder has to hold the whole box; two that cover it only together do not
            // count.
            hidden[i] = std::any_of(occluders.begin(), occluders.end(), [&](const Box& o) { return box->inside(o); });
        }
        // A hidden fill is no use as an occluder, since the one that hides it also covers what
        // lies behind.
        if (hidden[i] || int(occluders.size()) >= kMostOccluders) continue;
        const auto fill = solidFillBox(command, pixelsPerPoint, displayPoints, framebufferHeight);
        // Multiplying avoids a rounded division: at 1920 x 1080 a fill needs 129600 pixels.
        if (fill && fill->area() * 16 >= framebufferArea) occluders.push_back(*fill);
    }
    return hidden;
}

std::optional<std::size_t> backdropFill(const std::vector<DrawCommand>& commands, Size pixelsPerPoint,
                                        Size displayPoints, int framebufferHeight) {
    const Box framebuffer{0, 0, int(std::lround(displayPoints.width * pixelsPerPoint.width)), framebufferHeight};
    std::vector<Box> covers;  // later fills
    for (std::size_t i = commands.size(); i-- > 0;) {
        const auto fill = solidFillBox(commands[i], pixelsPerPoint, displayPoints, framebufferHeight);
        if (!fill) continue;
        // What this fill leaves bare has to be covered by later ones: if it fills rows 0 to 872 of
        // 960, they must cover rows 872 to 960. The first success on this backward walk is the
        // last such fill in drawing order.
        if (uncovered(uncovered({framebuffer}, {*fill}), covers).empty()) return i;
        // Leaving out small or surplus fills can make a candidate fail, but cannot make one pass
        // wrongly.
        if (int(covers.size()) < kMostCovers && fill->area() * 64 >= framebuffer.area()) covers.push_back(*fill);
    }
    return std::nullopt;
}

} // namespace platform
