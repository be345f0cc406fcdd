/*
 * Keeps a crop rectangle inside a picture while it is set, moved or resized. handleAt turns a
 * point on the shown rectangle into a handle, and drag applies a movement to the sides which that
 * handle holds. The two use different units: handleAt those of the view, drag the picture's
 * pixels, so the caller converts between them.
 */
#include "platform/ui/CropFrame.h"

#include <algorithm>
#include <cmath>

namespace platform {

CropFrame::CropFrame(Size picture) : picture_(picture), rect_{{0, 0}, picture} {}

// Capped by the picture, so that the lower limits of the clamps in setRect do not exceed the upper
// ones for a picture under 16 pixels.
float CropFrame::minimumWidth() const { return std::min(kMinimumSide, picture_.width); }
float CropFrame::minimumHeight() const { return std::min(kMinimumSide, picture_.height); }

// Settles the size before the origin, whose range depends on it. A rectangle that overhangs is
// pushed back, not cut: in a picture 100 wide, x = 95 with width 40 becomes x = 60.
void CropFrame::setRect(Rect rect) {
    rect = rect.standardized();
    const float width = std::clamp(rect.size.width, minimumWidth(), picture_.width);
    const float height = std::clamp(rect.size.height, minimumHeight(), picture_.height);
    rect_ = Rect::make(std::clamp(rect.origin.x, 0.0f, picture_.width - width),
                       std::clamp(rect.origin.y, 0.0f, picture_.height - height), width, height);
}

// Corners are tested before edges, because a point near a corner is near both its edges. When the
// rectangle is so small that bands overlap, top wins over bottom and left over right.
CropFrame::Handle CropFrame::handleAt(Rect shown, Point point, float grab) {
    const bool nearLeft = std::abs(point.x - shown.minX()) <= grab;
    const bool nearRight = std::abs(point.x - shown.maxX()) <= grab;
    const bool nearTop = std::abs(point.y - shown.minY()) <= grab;
    const bool nearBottom = std::abs(point.y - shown.maxY()) <= grab;
    // The near tests measure against endless lines; this keeps the bands to the rectangle's own
    // extent plus the grab.
    const bool acrossX = point.x >= shown.minX() - grab && point.x <= shown.maxX() + grab;
    const bool acrossY = point.y >= shown.minY() - grab && point.y <= shown.maxY() + grab;
    if (!acrossX || !acrossY) return Handle::None;
    if (nearTop && nearLeft) return Handle::TopLeft;
    if (nearTop && nearRight) return Handle::TopRight;
    if (nearBottom && nearLeft) return Handle::BottomLeft;
    if (nearBottom && nearRight) return Handle::BottomRight;
    if (nearLeft) return Handle::Left;
    if (nearRight) return Handle::Right;
    if (nearTop) return Handle::Top;
    if (nearBottom) return Handle::Bottom;
    const bool inside = point.x > shown.minX() && point.x < shown.maxX() && point.y > shown.minY() && point.y < shown.maxY();
    return inside ? Handle::Move : Handle::None;
}

void CropFrame::drag(Handle handle, float dx, float dy) {
    float left = rect_.minX(), right = rect_.maxX(), top = rect_.minY(), bottom = rect_.maxY();
    if (handle == Handle::Move) {
        // The movement is limited, not the sides, so the size stays the same at the picture's
        // border.
        dx = std::clamp(dx, -left, picture_.width - right);
        dy = std::clamp(dy, -top, picture_.height - bottom);
        rect_.origin = {left + dx, top + dy};
        return;
    }
    const bool movesLeft = handle == Handle::Left || handle == Handle::TopLeft || handle == Handle::BottomLeft;
    const bool movesRight = handle == Handle::Right || handle == Handle::TopRight || handle == Handle::BottomRight;
    const bool movesTop = handle == Handle::Top || handle == Handle::TopLeft || handle == Handle::TopRight;
    const bool movesBottom = handle == Handle::Bottom || handle == Handle::BottomLeft || handle == Handle::BottomRight;
    // A side stops at the picture's border or at the least size from its opposite: with left 20
    // and right 60, dragging left by 50 stops at 60 - 16 = 44. Handle::None moves no side and
    // leaves the rectangle as it was.
    if (movesLeft) left = std::clamp(left + dx, 0.0f, right - minimumWidth());
    if (movesRight) right = std::clamp(right + dx, left + minimumWidth(), picture_.width);
    if (movesTop) top = std::clamp(top + dy, 0.0f, bottom - minimumHeight());
    if (movesBottom) bottom = std::clamp(bottom + dy, top + minimumHeight(), picture_.height);
    rect_ = Rect::make(left, top, right - left, bottom - top);
}

} // namespace platform
