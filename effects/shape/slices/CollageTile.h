#pragma once

#include "platform/foundation/Geometry.h"

// One tile of the collage: its part of the picture and where it is drawn.
struct CollageTile {
    platform::Rect trect;  // picture coordinates
    platform::Rect prect;  // effect coordinates
    int slotIndex = 0;
};
