#pragma once

#include <string>

// The iteration formulas of the fractal warps, as GLSL statements on the running value (xx, yy),
// the plane point (x, y) and a scratch float tmp; spliced into the map program in place of every
// "FUNCTION" of its template. Each formula is one of A to I.
namespace fractal {

const std::string& formula(char name);
// The map program's fragment text with every "FUNCTION" replaced by the statements.
std::string mapFragmentText(const std::string& statements);
const std::string& mapVertexText();

} // namespace fractal
