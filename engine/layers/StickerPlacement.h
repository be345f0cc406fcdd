#pragma once

#include <optional>

#include "engine/render/Matrix.h"
#include "platform/foundation/Geometry.h"

// Where a sticker's quad (centred on the origin, in sticker units) lands in clip coordinates of a
// drawn view: a corner (px, py) goes to (a px + b py + x, c px + d py + y), then y is scaled by
// the view's width over its height and by the source's yFlip. The editing view's transform maps
// y downwards and sticker units point up, so taking its 2 x 2 part transposed turns a sticker on
// screen the way its editing view turns; the transform's translation is not used, only x and y
// place the sticker. None for a view without area, which nothing can be placed on.
std::optional<Mat4> stickerPlacementMatrix(const platform::AffineTransform& transform, float x, float y,
                                           platform::Size viewSize, int yFlip);
