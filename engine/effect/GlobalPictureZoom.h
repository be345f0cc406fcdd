#pragma once

#include "platform/foundation/Geometry.h"

// The process-wide zoom and pan of the picture that every zoomable effect shows alike. Touches
// write it on the main thread; render passes read it at their next draw, so each value is atomic.
class GlobalPictureZoom {
public:
    static constexpr float minimumZoom = 0.01f;

    // 1 = no zoom, at least minimumZoom.
    static float zoom();
    static void setZoom(float zoom);
    // In effect units, each coordinate within the extents of the effect that set it.
    static platform::Point pan();
    static void setPan(platform::Point pan);
    static platform::Point lastTouch();
    static void setLastTouch(platform::Point point);
    // Pan (0, 0) and zoom 1.
    static void reset();
};
