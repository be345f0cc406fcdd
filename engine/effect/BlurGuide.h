#pragma once

#include <algorithm>

// How much of the white focus guide shows: full at the touch, gone one second of effect time later.
inline float blurGuideWhite(float touchTime, float t) { return std::max(touchTime - t + 1, 0.0f); }
