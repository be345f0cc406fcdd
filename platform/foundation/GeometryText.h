#pragma once

#include "platform/foundation/Geometry.h"

#include <string>
#include <string_view>

namespace platform {

// The textual form of a point, "{x, y}", written in the C locale with the shortest digits that
// read back to the same value.
std::string stringFromPoint(Point p);
// Reads "{x, y}" (spaces optional); anything else reads as (0, 0).
Point pointFromString(std::string_view text);

// The textual form of an affine transform, "[a, b, c, d, tx, ty]", in the C locale with the
// shortest digits that read back to the same values.
std::string stringFromAffineTransform(const AffineTransform& transform);
// Reads "[a, b, c, d, tx, ty]" (spaces optional); anything else, or a number that is not finite,
// reads as the identity.
AffineTransform affineTransformFromString(std::string_view text);

} // namespace platform
