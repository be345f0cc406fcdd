#pragma once

#include <functional>

namespace art {

// Calls row(y) for every y in [0, height) on all cores; rows must not share state.
void parallelRows(int height, const std::function<void(int)>& row);

} // namespace art
