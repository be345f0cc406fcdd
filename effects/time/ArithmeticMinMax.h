#pragma once

#include <string_view>

// GLSL `larger` and `smaller` of two colours as half their sum plus (minus) half their distance:
// the same colours to far below a grey level, and the software rasteriser runs these adds several
// times faster than its compare-and-select max and min.
inline constexpr std::string_view largerAndSmallerText =
    "vec4 larger(vec4 a, vec4 b) { return (a + b + abs(a - b)) * 0.5; }\n"
    "vec4 smaller(vec4 a, vec4 b) { return (a + b - abs(a - b)) * 0.5; }\n";
