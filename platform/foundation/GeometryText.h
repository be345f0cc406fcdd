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

} // namespace platform
