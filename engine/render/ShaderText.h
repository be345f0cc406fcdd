#pragma once

#include <string>

// A float literal for GLSL text, written like "%f" but always with a decimal point:
// shader text must not follow the user's locale (a decimal comma does not compile).
std::string shaderFloat(double value);
