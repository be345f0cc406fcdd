#pragma once

// The effects and the camera frame that the scene benchmarks draw: always the same for a given
// code base.

#include <memory>
#include <vector>

namespace platform {
class SampleBuffer;
}
class Effect;

// A BGRA frame of w x h whose red, green and blue run with x, y and x + y.
std::shared_ptr<platform::SampleBuffer> patternFrame(int w, int h);

// The first `count` registry entries that exist and show in the grid, built as the loader builds
// them (a group shows its first variant), set up for cells of a quarter of width x height.
std::vector<std::shared_ptr<Effect>> fixedEffects(int count, float width, float height);
