#pragma once

#include "engine/effect/StandardEffect.h"

// The picture twice, upright, in the lower-left and upper-right quarters; the other two show
// what lies behind.
class CheckerboardEffect : public StandardEffect {
public:
    void draw() override;
    // Draws the quadrilateral's lower-left and upper-right quarters, each showing the whole picture
    // at `tcoords` (lower left, upper left, lower right, upper right), through `matrix`.
    void drawWithTopLeft(platform::Point topLeft, platform::Point topRight, platform::Point bottomLeft,
                         platform::Point bottomRight, const float tcoords[8], const Mat4& matrix);
};
