/*
 * Puts fragment shaders together from pieces of text: precision, varyings, one of two gradient
 * functions, then the caller's main. The order matters, because GLSL needs a name declared before
 * it is used. Both gradient functions have the same signature, so a main works with either.
 */
#include "effects/sketch/SobelShaderText.h"

const char* const sobelVaryings = R"glsl(
varying vec2 tcoordVarying;
varying vec2 tcoordDVarying;
varying vec2 tcoordUVarying;
varying vec2 tcoordLVarying;
varying vec2 tcoordRVarying;
varying vec2 tcoordULVarying;
varying vec2 tcoordDLVarying;
varying vec2 tcoordURVarying;
varying vec2 tcoordDRVarying;
)glsl";

namespace {

// Right minus left and down minus up, the middle taps counted twice. A step from 0 on the left to
// 1 on the right gives gx = 4 and gy = 0.
constexpr const char* sobel = R"glsl(
uniform sampler2D s_texture;

vec3 at(vec2 p) { return texture2D(s_texture, p).rgb; }

void sobel(out vec3 gx, out vec3 gy) {
    vec3 ul = at(tcoordULVarying);
    vec3 ur = at(tcoordURVarying);
    vec3 dl = at(tcoordDLVarying);
    vec3 dr = at(tcoordDRVarying);
    gx = -ul - 2.0 * at(tcoordLVarying) - dl + ur + 2.0 * at(tcoordRVarying) + dr;
    gy = -ul - 2.0 * at(tcoordUVarying) - ur + dl + 2.0 * at(tcoordDVarying) + dr;
}
)glsl";

// Read with linear filtering (LinearSampling), a tap halfway to a diagonal neighbour is the mean
// of the four pixels around that corner; four corners give the eight-neighbour sums exactly.
constexpr const char* sobelFromCorners = R"glsl(
uniform sampler2D s_texture;

vec3 at(vec2 p) { return texture2D(s_texture, p).rgb; }

void sobel(out vec3 gx, out vec3 gy) {
    vec3 ul = at(0.5 * (tcoordVarying + tcoordULVarying));
    vec3 ur = at(0.5 * (tcoordVarying + tcoordURVarying));
    vec3 dl = at(0.5 * (tcoordVarying + tcoordDLVarying));
    vec3 dr = at(0.5 * (tcoordVarying + tcoordDRVarying));
    gx = 4.0 * (ur + dr - ul - dl);
    gy = 4.0 * (dl + dr - ul - ur);
}
)glsl";

constexpr const char* sketchLines = R"glsl(
uniform float mult;
uniform float threshold;
uniform float base;
uniform vec4 foregroundColor;
uniform vec4 backgroundColor;
uniform int useTexture;

vec4 sketchColour(vec4 paper) {
    vec3 gx, gy;
    sobel(gx, gy);
    float val = base - mult * length(vec2(dot(gx, vec3(1.0)), dot(gy, vec3(1.0))));
    if (val > threshold) val = 1.0;
    val = clamp(val, 0.0, 1.0);
    return mix(paper, foregroundColor, val);
}

vec4 sketchOver(vec4 below, vec4 picture) {
    vec4 lines = sketchColour(useTexture != 0 ? picture : backgroundColor);
    return lines * lines.a + below * (1.0 - lines.a);
}
)glsl";

} // namespace

std::string sobelFragment(const char* main) {
    return std::string("precision highp float;\n") + sobelVaryings + sobel + main;
}

std::string linearSobelFragment(const char* main) {
    return std::string("precision highp float;\n") + sobelVaryings + sobelFromCorners + main;
}

// The joined text is a temporary that lasts until sobelFragment has copied it into its result.
std::string sketchFragment(const char* main) { return sobelFragment((std::string(sketchLines) + main).c_str()); }
