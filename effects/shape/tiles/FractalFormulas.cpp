/*
 * Builds the GLSL text of the map program. The formulas are assembled once into a table, and
 * mapFragmentText splices one of them into a template that seeds (xx, yy) with the plane point,
 * runs the statements and packs the wrapped result into bytes. Every formula must leave its result
 * in xx and yy.
 */
#include "effects/shape/tiles/FractalFormulas.h"

#include <map>

namespace fractal {

namespace {

// (xx, yy) := (xx² − yy² + x, sign × 2·xx·yy + y), from the values before the step.
std::string squarePlusPoint(const char* sign) {
    // tmp holds the new xx until yy has been computed, because yy still needs the old one.
    return std::string("tmp = xx * xx - yy * yy + x; yy = ") + sign + "2.0 * xx * yy + y; xx = tmp;\n";
}

std::string threeTimes(const std::string& step) { return step + step + step; }

// Where the formulas divide by a square sum, the sum is zero at single plane points (the start
// centre for D, (±0.5, 0) for I); a tiny epsilon keeps those texels finite.
const char* const epsilon = "1.0e-7";

std::map<char, std::string> makeFormulas() {
    std::map<char, std::string> f;
    f['A'] = threeTimes(squarePlusPoint(""));
    f['B'] = threeTimes(squarePlusPoint("-"));
    // Turns the point into radius and scaled angle, then mixes the two. A full turn of the angle
    // adds about 7.92, close to four whole pictures after the doneMult scaling, so fract hides the
    // seam where atan jumps.
    f['C'] = "tmp = sqrt(xx * xx + yy * yy); yy = atan(yy, xx) * 2.64 / 0.6666 / 3.1415926535; xx = tmp;\n"
             "tmp = xx - yy; yy = yy + xx; xx = tmp;\n";
    // The complex reciprocal 1 / z.
    f['D'] = std::string("tmp = xx * xx + yy * yy + ") + epsilon + "; xx = xx / tmp; yy = -yy / tmp;\n";
    // Half the complex sine of 3z, with cosh and sinh written out as exponentials.
    f['E'] = "xx = 3.0 * xx; yy = 3.0 * yy;\n"
             "tmp = 0.25 * sin(xx) * (exp(yy) + exp(-yy)); yy = 0.25 * cos(xx) * (exp(yy) - exp(-yy)); xx = tmp;\n";
    // Squares once without adding the point, then once with it: z⁴ + z.
    f['F'] = "tmp = xx * xx - yy * yy; yy = 2.0 * xx * yy; xx = tmp;\n" + squarePlusPoint("");
    // Overwrites (x, y) with (1, 0), so each step adds the same constant and the plane point only
    // sets the start.
    f['G'] = "x = 1.0; y = 0.0; xx = 2.2 * xx; yy = 2.2 * yy;\n" + threeTimes(squarePlusPoint(""));
    f['H'] = "tmp = xx * (xx * xx - 3.0 * yy * yy) + x; yy = xx * xx * yy - yy * yy * yy + y; xx = tmp;\n";
    // The complex reciprocal of z² − 0.25. It declares its own variables, so it can be spliced
    // only once into a scope.
    f['I'] = std::string("float aa = xx * xx - yy * yy - 0.25;\n"
                         "float r = 4.0 * xx * xx * yy * yy + aa * aa + ") +
             epsilon + ";\ntmp = aa / r; yy = -2.0 * xx * yy / r; xx = tmp;\n";
    return f;
}

// fract also brings negative values into 0 to 1, so the picture repeats in all directions.
// Dividing by 255 makes the stored bytes exactly the low and high parts.
const char* const fragmentTemplate = R"glsl(
precision highp float;
uniform vec2 doneMult;
uniform vec2 doneVec;
varying vec2 tcoordVarying;

void main() {
    float x = tcoordVarying.x;
    float y = tcoordVarying.y;
    float xx = x;
    float yy = y;
    float tmp = 0.0;
    FUNCTION
    vec2 p = fract(doneMult * (doneVec + vec2(xx, yy)));
    // 10 bits an axis: low bytes in red and green, the high parts in blue.
    vec2 q = floor(p * 1023.0 + 0.5);
    vec2 high = floor(q / 256.0);
    gl_FragColor = vec4((q - 256.0 * high) / 255.0, (high.x + 4.0 * high.y) / 255.0, 1.0);
}
)glsl";

} // namespace

// A name outside the table yields a shared empty string. The references stay valid because both
// objects are static.
const std::string& formula(char name) {
    static const std::map<char, std::string> formulas = makeFormulas();
    static const std::string none;
    const auto found = formulas.find(name);
    return found == formulas.end() ? none : found->second;
}

std::string mapFragmentText(const std::string& statements) {
    std::string text = fragmentTemplate;
    const std::string placeholder = "FUNCTION";
    // The search resumes behind the inserted text, so the statements themselves are not searched
    // and the loop ends.
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + statements.size()))
        text.replace(at, placeholder.size(), statements);
    return text;
}

// tcoord carries plane points here, not picture coordinates, and may lie outside 0 to 1.
const std::string& mapVertexText() {
    static const std::string text = R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
uniform mat4 matrix;
varying highp vec2 tcoordVarying;

void main() {
    gl_Position = matrix * position;
    tcoordVarying = tcoord;
}
)glsl";
    return text;
}

} // namespace fractal
