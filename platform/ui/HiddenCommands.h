#pragma once

#include <cstddef>
#include <optional>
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

// The last solid fill outside which every pixel is painted over by later solid fills (a screen's
// backdrop under its bars): it may be drawn as a clear of the whole framebuffer, far cheaper on a
// software rasteriser than a clear cut to part of it, and nothing drawn before it shows. Nothing
// when there is no such fill. Arguments as for hiddenCommands.
std::optional<std::size_t> backdropFill(const std::vector<DrawCommand>& commands, Size pixelsPerPoint,
                                        Size displayPoints, int framebufferHeight);

} // namespace platform
