#pragma once

#include "platform/foundation/Geometry.h"

namespace platform {

// The rectangle a crop editor cuts, in the picture's pixels: moved by a drag inside it, resized by
// its corners and edges, nudged by keys, and always kept inside the picture and at least
// kMinimumSide pixels wide and high (or the picture's size, when that is smaller).
class CropFrame {
public:
    enum class Handle { None, Move, Left, Right, Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };
    static constexpr float kMinimumSide = 16;

    explicit CropFrame(Size picture);

    Size pictureSize() const { return picture_; }
    const Rect& rect() const { return rect_; }
    void setRect(Rect rect);
    // The whole picture again.
    void reset() { rect_ = Rect{{0, 0}, picture_}; }

    // The handle under `point`, both in the same units as `shown` (the crop rectangle as shown);
    // corners and edges take a band of `grab` around them.
    static Handle handleAt(Rect shown, Point point, float grab);
    // Moves what `handle` holds by (dx, dy) picture pixels; the opposite sides stay.
    void drag(Handle handle, float dx, float dy);
    // The rectangle moved whole, as far as the picture allows.
    void nudge(float dx, float dy) { drag(Handle::Move, dx, dy); }

private:
    float minimumWidth() const;
    float minimumHeight() const;

    Size picture_;
    Rect rect_;
};

} // namespace platform
