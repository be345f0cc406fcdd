#pragma once

#include <optional>

#include "capture/sources/CameraTextureMatrix.h"
#include "platform/foundation/Geometry.h"

// Where the camera should focus for a tap on the picture: `point` is the tap in fractions of the
// unzoomed picture (x right, y up). A phone-style sensor lies a quarter turn from the portrait
// screen, so the point turns with the interface orientation (1 or 0 portrait, 2 upside down,
// 3 and 4 landscape; other values focus nowhere). An upright webcam's frames are shown mirrored
// and the right way up in every orientation, so its point only mirrors and flips y to the frame's
// top-down rows. Answers a point of interest in the frame's fractions (y down).
std::optional<platform::Point> focusPointOfInterest(platform::Point point, int orientation, CameraMounting mounting);
