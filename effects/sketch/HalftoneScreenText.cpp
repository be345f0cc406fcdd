/*
 * Builds the GLSL for a two-pass halftone. The program from halftoneSizesFragment works out each
 * dot's width from the picture and writes it to a table; the one from halftoneScreenText reads the
 * table and decides for each fragment whether a dot covers it. Both include gridText, so a dot is
 * measured and drawn at the same place, provided both programs get the same grid uniforms.
 */
#include "effects/sketch/HalftoneScreenText.h"

namespace {

// The dot grid as the points had it: dot k of row i of a screen offset by `offset`.
constexpr const char* gridText = R"glsl(
uniform vec4 pitch;
uniform vec2 gridCount;
uniform float oddShift;
uniform vec2 offsets[3];

float rowOffset(float row, vec2 offset) { return offset.x + (mod(row, 2.0) == 1.0 ? oddShift : 0.0); }

vec2 dotTcoord(float k, float row, vec2 offset) {
    return vec2((k - 1.0) * pitch.x / pitch.z + rowOffset(row, offset), (row - 1.0) * pitch.y / pitch.w + offset.y);
}
)glsl";

// Each texel of the size table, dot k of row i of screen s at (k, s ny + i), holds that dot's
// point width in 1/256 pixel less 256, over its red and green bytes.
constexpr const char* sizesText = R"glsl(
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
uniform float msize;
uniform vec3 brightnessMult[3];

float pointWidth(vec2 tcoord, vec3 weights) {
    vec2 p = (textureBaseMatrix * textureEffectMatrix * vec3(tcoord, 1.0)).xy;
    float brightness = dot(weights, texture2D(s_texture, p).rgb);
    float size = clamp(msize * sqrt(max(0.0, 1.0 - brightness)), 1.0, msize);
    return max(256.0, floor(256.0 * size + 0.5));
}

void main() {
    vec2 texel = floor(gl_FragCoord.xy);
    float screen = floor((texel.y + 0.5) / gridCount.y);
    float row = texel.y - screen * gridCount.y;
    vec2 offset = screen < 0.5 ? offsets[0] : screen < 1.5 ? offsets[1] : offsets[2];
    vec3 weights = screen < 0.5 ? brightnessMult[0] : screen < 1.5 ? brightnessMult[1] : brightnessMult[2];
    float stored = pointWidth(dotTcoord(texel.x, row, offset), weights) - 256.0;
    float high = floor(stored / 256.0);
    gl_FragColor = vec4((stored - high * 256.0) / 255.0, high / 255.0, 0.0, 1.0);
}
)glsl";

// pointWidth undoes the table's byte split: a width of 700 is stored as 444, red 188 and green 1,
// and comes back as 256 + 188 + 256. In pointCovers, with no slack, a point 512 wide centred on
// 10.5 spans 9 to 11, so pixels 9 and 10 pass the square test and 11 fails. covered inverts
// dotTcoord: a fragment at row 5.3 with reach 0.9 starts at ceil(4.4) = 5. Rows outside the grid
// are skipped, or they would read another screen's widths.
constexpr const char* screenText = R"glsl(
uniform sampler2D s_sizes;
uniform vec2 sizesStep;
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

float pointWidth(float k, float tableRow) {
    vec2 stored = texture2D(s_sizes, (vec2(k, tableRow) + 0.5) * sizesStep).rg;
    return 256.0 + floor(stored.r * 255.0 + 0.5) + 256.0 * floor(stored.g * 255.0 + 0.5);
}

// Whether the point of width `width` at tcoord covers the fragment whose centre, less half a
// pixel, is `pixel`. Positions on the 1/256 grid are whole numbers over 256, so they stay exact.
bool pointCovers(vec2 tcoord, float width, vec2 pixel) {
    vec2 centre = pointCentre(tcoord);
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

// Whether a dot of the screen (its rows from tableRow on in the size table) covers the fragment:
// the dots of the rows and along each row the dots that lie within reach of it (as many as can).
bool covered(vec2 offset, float tableRow, vec2 place, vec2 pixel) {
    float firstRow = ceil((place.y - offset.y) * pitch.w / pitch.y + 1.0 - reach.y);
    bool hit = false;
    for (int i = 0; i < rowsLooked; ++i) {
        float row = firstRow + float(i);
        float first = ceil((place.x - rowOffset(row, offset)) * pitch.z / pitch.x + 1.0 - reach.x);
        bool rowExists = row >= 0.0 && row < gridCount.y;
        for (int j = 0; j < dotsLooked; ++j) {
            float k = first + float(j);
            bool exists = rowExists && k >= 0.0 && k < gridCount.x;
            if (!hit && exists) hit = pointCovers(dotTcoord(k, row, offset), pointWidth(k, tableRow + row), pixel);
        }
    }
    return hit;
}
)glsl";

// The three screens' rows follow one another in the table, hence the starts at 0, gridCount.y and
// twice that. Each hit zeroes one channel: on white paper, dots of the first and third screens
// together leave green.
constexpr const char* colourScreens = R"glsl(
vec4 halftone() {
    vec2 place = screenPlace();
    vec2 pixel = gl_FragCoord.xy - 0.5;
    vec3 kept = vec3(covered(offsets[0], 0.0, place, pixel) ? 0.0 : 1.0,
                     covered(offsets[1], gridCount.y, place, pixel) ? 0.0 : 1.0,
                     covered(offsets[2], 2.0 * gridCount.y, place, pixel) ? 0.0 : 1.0);
    return vec4(paper.rgb * kept, paper.a);
}
)glsl";

// Reads only the first screen's offset and table rows; dots are opaque, bare paper keeps its own
// alpha.
constexpr const char* oneScreen = R"glsl(
vec4 halftone() {
    vec2 pixel = gl_FragCoord.xy - 0.5;
    return covered(offsets[0], 0.0, screenPlace(), pixel) ? vec4(dotColor, 1.0) : paper;
}
)glsl";

} // namespace

// The loop counts are written into the text because GLSL ES 1.00 loops need constant bounds, so
// each different shape makes a different program. The text has no precision line and no main; both
// must be added around it.
std::string halftoneScreenText(const HalftoneScreenShape& shape) {
    const std::string constants = "const float edgeSlack = " + std::to_string(shape.edgeSlack) +
                                  ".0 / 256.0;\nconst int rowsLooked = " + std::to_string(shape.rowsLooked) +
                                  ";\nconst int dotsLooked = " + std::to_string(shape.dotsLooked) + ";\n";
    // GLSL needs names declared before use: screenText relies on the constants and gridText, and
    // either halftone() calls covered.
    return constants + gridText + screenText + (shape.colour ? colourScreens : oneScreen);
}

// highp because splitting a width into bytes needs exact whole numbers up to 65535, more than
// mediump guarantees. At msize 8, a brightness of 0.75 gives size 4, width 1024, stored 768: red
// 0, green 3.
std::string halftoneSizesFragment() {
    return std::string("precision highp float;\nuniform sampler2D s_texture;\n") + gridText + sizesText;
}
