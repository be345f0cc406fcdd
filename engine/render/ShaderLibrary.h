#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The built-in GLSL ES 1.00 sources, each under its key: the shader's name and
// ".vsh" or ".fsh". The table is made once, on first use, and never changes.
//
// Types the sources agree on, for literal sources that pair with them:
// "positionVarying" is vec2 (the raw position's x and y), every texture
// coordinate varying vec2, "normalVarying" and "reflectDirVarying" vec3,
// "alphaVarying" and "multVarying" float, "colorVarying" vec4. A fragment
// source declares highp every floating-point uniform that a vertex source also
// declares (vertex stages default to highp; GL refuses differing precisions).
class ShaderLibrary {
public:
    // The text for `key`, or nullptr when the library has no such source.
    static const std::string* textFor(std::string_view key);
    // Every (key, text) in table order.
    static const std::vector<std::pair<std::string, std::string>>& entries();
};
