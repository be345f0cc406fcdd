#pragma once

#include <vector>

#include "platform/foundation/Geometry.h"
#include "platform/ui/UISnapshot.h"

namespace platform {

// The commands of a snapshot that a later large solid fill covers entirely (a screen presented
// over another hides everything under its backdrop): drawing them would only be painted over.
// `pixelsPerPoint`, `displayPoints` and `framebufferHeight` as the renderer draws the snapshot.
// Text is never counted hidden, its extent being known only once it is rasterised.
std::vector<bool> hiddenCommands(const std::vector<DrawCommand>& commands, Size pixelsPerPoint, Size displayPoints,
                                 int framebufferHeight);

} // namespace platform
