#include "effects/sketch/HalftoneScreenText.h"

namespace {

constexpr const char* screenText = R"glsl(
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
uniform float msize;
uniform vec4 pitch;
uniform vec2 gridCount;
uniform float oddShift;
uniform vec2 offsets[3];
uniform vec3 brightnessMult[3];
uniform vec2 corner;
uniform vec4 screenMatrix;
uniform vec4 viewportMap;
uniform vec2 reach;
uniform vec4 paper;
uniform vec3 dotColor;

// llvmpipe's point coordinate comes out a shade long: its round dots keep the fragments up to
// about this far from the centre (in the dot's size), where the exact edge would be 0.5.
const float roundEdge = 0.50035;

vec2 pointCentre(vec2 tcoord) {
    vec2 position = (2.0 * tcoord - 1.0) * corner;
    vec2 device = screenMatrix.xy * position + screenMatrix.zw;
    return device * viewportMap.xy + viewportMap.zw;
}

float pointWidth(vec2 tcoord, vec3 weights) {
    vec2 p = (textureBaseMatrix * textureEffectMatrix * vec3(tcoord, 1.0)).xy;
    float brightness = dot(weights, texture2D(s_texture, p).rgb);
    float size = clamp(msize * sqrt(max(0.0, 1.0 - brightness)), 1.0, msize);
    return max(256.0, floor(256.0 * size + 0.5));
}

// Whether the point of the dot at tcoord covers the fragment whose centre, less half a pixel, is
// `pixel`. Positions on the 1/256 grid are whole numbers over 256, so they stay exact.
bool pointCovers(vec2 tcoord, vec3 weights, vec2 pixel) {
    vec2 centre = pointCentre(tcoord);
    float width = pointWidth(tcoord, weights);
    vec2 low = (floor(256.0 * (centre - 0.5) + 0.5) - floor(width / 2.0)) / 256.0;
    vec2 high = low + width / 256.0;
    if (any(lessThan(pixel, low - edgeSlack)) || any(greaterThanEqual(pixel, high + edgeSlack))) return false;
    // The point coordinate as the rasteriser sets it up: a plane through the pixel positions.
    float step = 256.0 / width;
    vec2 pointCoord = 0.5 - step * (centre - 0.5) + step * pixel;
    return length(pointCoord - 0.5) <= roundEdge + edgeSlack / 4.0;
}

// The fragment's place in the screen's texture units, near enough to find its dots.
vec2 screenPlace() {
    vec2 device = (gl_FragCoord.xy - viewportMap.zw) / viewportMap.xy;
    return ((device - screenMatrix.zw) / screenMatrix.xy / corner + 1.0) * 0.5;
}

// Whether a dot of the screen covers the fragment: the dots of the rows and along each row the
// dots that lie within reach of it (as many as can).
bool covered(vec2 offset, vec3 weights, vec2 place, vec2 pixel) {
    float firstRow = ceil((place.y - offset.y) * pitch.w / pitch.y + 1.0 - reach.y);
    bool hit = false;
    for (int i = 0; i < rowsLooked; ++i) {
        float row = firstRow + float(i);
        float v = (row - 1.0) * pitch.y / pitch.w + offset.y;
        float rowOffset = offset.x + (mod(row, 2.0) == 1.0 ? oddShift : 0.0);
        float first = ceil((place.x - rowOffset) * pitch.z / pitch.x + 1.0 - reach.x);
        bool rowExists = row >= 0.0 && row < gridCount.y;
        for (int j = 0; j < dotsLooked; ++j) {
            float k = first + float(j);
            float u = (k - 1.0) * pitch.x / pitch.z + rowOffset;
            bool exists = rowExists && k >= 0.0 && k < gridCount.x;
            if (!hit && exists) hit = pointCovers(vec2(u, v), weights, pixel);
        }
    }
    return hit;
}
)glsl";

constexpr const char* colourScreens = R"glsl(
vec4 halftone() {
    vec2 place = screenPlace();
    vec2 pixel = gl_FragCoord.xy - 0.5;
    vec3 kept = vec3(covered(offsets[0], brightnessMult[0], place, pixel) ? 0.0 : 1.0,
                     covered(offsets[1], brightnessMult[1], place, pixel) ? 0.0 : 1.0,
                     covered(offsets[2], brightnessMult[2], place, pixel) ? 0.0 : 1.0);
    return vec4(paper.rgb * kept, paper.a);
}
)glsl";

constexpr const char* oneScreen = R"glsl(
vec4 halftone() {
    vec2 pixel = gl_FragCoord.xy - 0.5;
    return covered(offsets[0], brightnessMult[0], screenPlace(), pixel) ? vec4(dotColor, 1.0) : paper;
}
)glsl";

} // namespace

std::string halftoneScreenText(const HalftoneScreenShape& shape) {
    const std::string constants = "const float edgeSlack = " + std::to_string(shape.edgeSlack) +
                                  ".0 / 256.0;\nconst int rowsLooked = " + std::to_string(shape.rowsLooked) +
                                  ";\nconst int dotsLooked = " + std::to_string(shape.dotsLooked) + ";\n";
    return constants + screenText + (shape.colour ? colourScreens : oneScreen);
}
