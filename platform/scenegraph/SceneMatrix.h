#pragma once

#include <array>

#include "platform/foundation/Geometry.h"

namespace platform {

// A 4 x 4 column-major float matrix, as GL uploads it.
using SceneMatrix = std::array<float, 16>;

SceneMatrix sceneMatrixIdentity();
// a × b: b applies first.
SceneMatrix sceneMatrixMultiply(const SceneMatrix& a, const SceneMatrix& b);
// The 2D transform in the x-y plane (z passes through).
SceneMatrix sceneMatrixFromAffine(const AffineTransform& transform);
Point sceneMatrixApply(const SceneMatrix& m, Point p);

} // namespace platform
