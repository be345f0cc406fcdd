#pragma once

#include "platform/foundation/Geometry.h"

namespace platform {

// The display the window shows: its size in points and pixels per point. The application sets it
// from the window (and again on every resize); until then it is a 1280 × 800 screen at scale 1.
class Screen {
public:
    static Screen& main();

    Rect bounds() const { return Rect{{0, 0}, size_}; }
    Size size() const { return size_; }
    void setSize(Size size) { size_ = size; }
    float scale() const { return scale_; }
    void setScale(float scale) { scale_ = scale > 0 ? scale : 1; }

private:
    Size size_{1280, 800};
    float scale_ = 1;
};

} // namespace platform
