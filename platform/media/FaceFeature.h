#pragma once

#include "platform/foundation/Geometry.h"

namespace platform {

// A face and the centres of its two eyes. The left eye is the one nearer the picture's left edge.
struct FaceFeature {
    Rect bounds;
    Point leftEye;
    Point rightEye;
};

} // namespace platform
