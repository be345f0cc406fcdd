#include "engine/render/ShaderText.h"

#include <charconv>
#include <cmath>

std::string shaderFloat(double value) {
    // GLSL has no literal for these; 0.0 keeps the text compiling.
    if (!std::isfinite(value)) value = 0.0;
    char buffer[512];  // fixed notation of the largest double needs 316
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
    if (result.ec != std::errc()) return "0.000000";
    return std::string(buffer, result.ptr);
}
