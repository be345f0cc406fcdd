/*
 * Holds shader sources as pairs of file name and GLSL ES text and hands them out as one read-only
 * span. Vertex shaders end in .vsh and fragment shaders in .fsh, but they do not always pair by
 * name: ColorMapGray.fsh has no .vsh of its own name in this table. Two shaders link only if each
 * varying the fragment shader uses is declared with the same type in the vertex shader. Attributes
 * and uniforms are found by name at run time, so renaming one here means renaming it in the code
 * that sets it.
 */
#include "engine/render/shaders/ShaderSources.h"

namespace {

// Matrix order differs: Cubism.vsh applies textureBaseMatrix before textureEffectMatrix, the other
// vertex shaders with both apply the effect first. Dilate.fsh keeps the minimum of five samples,
// so dark areas grow; Erode.fsh keeps the maximum. ColorMap.fsh reads a map of sixteen 16 x 16
// tiles, one per green step: green 0.5 gives 7.5, so tiles 7 and 8 are mixed half and half.
// Displacement.fsh packs the high bits of x and y into blue: byte 6 adds 256 * 2 to x and 256 * 1
// to y. Each text opens with a line break, so compiler messages count an empty first line.
constexpr ShaderSource kSources[] = {
{"BlitSpin.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp mat3 textureBaseMatrix;
uniform highp vec2 grid;
uniform highp float moveMin;
uniform highp float moveMax;
uniform int moveType;
varying highp vec2 tcoordVarying;
varying highp vec2 tcoordFlipVarying;

bool inBand(highp float w) {
    return w >= moveMin && w <= moveMax;
}

void main() {
    highp vec2 f = fract(tcoordVarying * grid);
    bool moved = false;
    if (moveType == 0) {
        if (f.y < 0.5) {
            if (inBand(f.x)) { f.x -= moveMin; moved = true; }
        } else if (inBand(1.0 - f.x)) {
            f.x += moveMin; moved = true;
        }
        if (!moved) {
            if (f.x > 0.5) {
                if (inBand(f.y)) { f.y -= moveMin; moved = true; }
            } else if (inBand(1.0 - f.y)) {
                f.y += moveMin; moved = true;
            }
        }
    } else if (moveType == 1) {
        if (inBand(f.x)) { f.x -= moveMin; moved = true; }
        else if (inBand(1.0 - f.x)) { f.x += moveMin; moved = true; }
    } else {
        if (inBand(f.y)) { f.y -= moveMin; moved = true; }
        else if (inBand(1.0 - f.y)) { f.y += moveMin; moved = true; }
    }
    if (!moved) {
        gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);
        return;
    }
    highp vec2 p = (f + floor(tcoordFlipVarying * grid)) / grid;
    gl_FragColor = texture2D(s_texture, (textureBaseMatrix * vec3(p, 1.0)).xy);
}
)glsl"},
{"BlitSpin.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
uniform mat4 matrix;
uniform mat3 flipMatrix;
uniform mat3 plainMatrix;
varying vec2 tcoordVarying;
varying vec2 tcoordFlipVarying;

void main() {
    gl_Position = matrix * position;
    tcoordVarying = (plainMatrix * vec3(tcoord, 1.0)).xy;
    tcoordFlipVarying = (flipMatrix * vec3(tcoord, 1.0)).xy;
}
)glsl"},
{"BreakoutParticles.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform mat4 colorMatrix;
varying vec2 tcoordVarying;

void main() {
    if (length(gl_PointCoord - vec2(0.5)) > 0.5) discard;
    gl_FragColor = texture2D(s_texture, tcoordVarying) * colorMatrix;
}
)glsl"},
{"BreakoutParticles.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
uniform mat4 matrix;
uniform float dotSize;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
varying vec2 tcoordVarying;

void main() {
    gl_Position = matrix * position;
    tcoordVarying = (textureBaseMatrix * textureEffectMatrix * vec3(tcoord, 1.0)).xy;
    gl_PointSize = dotSize;
}
)glsl"},
{"ColorMap.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_mapTexture;
varying vec2 tcoordVarying;

void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    highp float row = c.r * 15.0 / 16.0 + 0.5 / 16.0;
    highp float column = 0.5 / 256.0 + c.b * 15.0 / 256.0;
    highp float green = c.g * 15.0;
    highp float lower = floor(green);
    highp float upper = ceil(green);
    vec4 low = texture2D(s_mapTexture, vec2(column + lower * 16.0 / 256.0, row));
    vec4 high = texture2D(s_mapTexture, vec2(column + upper * 16.0 / 256.0, row));
    gl_FragColor = vec4(mix(low.rgb, high.rgb, green - lower), c.a);
}
)glsl"},
{"ColorMapGray.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_mapTexture;
varying vec2 tcoordVarying;

void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    float x = (c.r + c.g + c.b) * 15.0 / 48.0 + 0.5 / 16.0;
    gl_FragColor = vec4(texture2D(s_mapTexture, vec2(x, 0.5)).rgb, c.a);
}
)glsl"},
{"ColorMap.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
uniform mat4 matrix;
varying vec2 tcoordVarying;

void main() {
    gl_Position = matrix * position;
    tcoordVarying = (textureBaseMatrix * textureEffectMatrix * vec3(tcoord, 1.0)).xy;
}
)glsl"},
{"ColorSeparation.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp vec2 rightPixel;
uniform float sep;
uniform int color;
varying highp vec2 tcoordVarying;

void main() {
    highp vec2 shift = sep * rightPixel;
    vec4 red = texture2D(s_texture, fract(tcoordVarying - shift));
    vec4 green = texture2D(s_texture, fract(tcoordVarying));
    vec4 blue = texture2D(s_texture, fract(tcoordVarying + shift));
    if (color == 1) {
        gl_FragColor = vec4(red.r, green.g, blue.b, 1.0);
    } else {
        gl_FragColor = vec4(0.333 * (red.r + red.g + red.b),
                            0.333 * (green.r + green.g + green.b),
                            0.333 * (blue.r + blue.g + blue.b), 1.0);
    }
}
)glsl"},
{"ColorSketch.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform float mult;
uniform float base;
varying vec2 tcoordVarying;
varying vec2 tcoordDVarying;
varying vec2 tcoordUVarying;
varying vec2 tcoordLVarying;
varying vec2 tcoordRVarying;
varying vec2 tcoordULVarying;
varying vec2 tcoordDLVarying;
varying vec2 tcoordURVarying;
varying vec2 tcoordDRVarying;

float brightness(vec2 p) {
    vec4 c = texture2D(s_texture, p);
    return c.r + c.g + c.b;
}

void main() {
    float ul = brightness(tcoordULVarying);
    float u = brightness(tcoordUVarying);
    float ur = brightness(tcoordURVarying);
    float l = brightness(tcoordLVarying);
    float r = brightness(tcoordRVarying);
    float dl = brightness(tcoordDLVarying);
    float d = brightness(tcoordDVarying);
    float dr = brightness(tcoordDRVarying);
    float gx = -ul - 2.0 * l - dl + ur + 2.0 * r + dr;
    float gy = -ul - 2.0 * u - ur + dl + 2.0 * d + dr;
    float val = base - mult * length(vec2(gx, gy));
    vec4 c = texture2D(s_texture, tcoordVarying);
    gl_FragColor = vec4(c.rgb * val, c.a);
}
)glsl"},
{"ColorSketch2.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp vec2 downPixel;
uniform highp vec2 rightPixel;
uniform sampler2D s_mapTexture;
varying vec2 tcoordVarying;
varying vec2 tcoordDVarying;
varying vec2 tcoordUVarying;
varying vec2 tcoordLVarying;
varying vec2 tcoordRVarying;
varying vec2 tcoordULVarying;
varying vec2 tcoordDLVarying;
varying vec2 tcoordURVarying;
varying vec2 tcoordDRVarying;

float brightness(vec2 p) {
    vec4 c = texture2D(s_texture, p);
    return c.r + c.g + c.b;
}

void main() {
    float ul = brightness(tcoordULVarying);
    float u = brightness(tcoordUVarying);
    float ur = brightness(tcoordURVarying);
    float l = brightness(tcoordLVarying);
    float r = brightness(tcoordRVarying);
    float dl = brightness(tcoordDLVarying);
    float d = brightness(tcoordDVarying);
    float dr = brightness(tcoordDRVarying);
    float gx = -ul - 2.0 * l - dl + ur + 2.0 * r + dr;
    float gy = -ul - 2.0 * u - ur + dl + 2.0 * d + dr;
    gl_FragColor = texture2D(s_mapTexture, vec2(length(vec2(gx, gy)) * 0.3, 0.5));
}
)glsl"},
{"Cubism.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform float alpha;
varying vec2 tcoordVarying;

void main() {
    gl_FragColor = vec4(texture2D(s_texture, tcoordVarying).rgb, alpha);
}
)glsl"},
{"Cubism.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
attribute float angle;
uniform mat4 matrix;
uniform float size;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
varying vec2 tcoordVarying;

void main() {
    vec4 moved = position;
    moved.xy += size * vec2(cos(angle), sin(angle));
    gl_Position = matrix * moved;
    tcoordVarying = (textureEffectMatrix * textureBaseMatrix * vec3(tcoord, 1.0)).xy;
}
)glsl"},
{"Dilate.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp vec2 downPixel;
uniform highp vec2 rightPixel;
varying highp vec2 tcoordVarying;

void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    c = min(c, texture2D(s_texture, tcoordVarying + downPixel));
    c = min(c, texture2D(s_texture, tcoordVarying - downPixel));
    c = min(c, texture2D(s_texture, tcoordVarying + rightPixel));
    c = min(c, texture2D(s_texture, tcoordVarying - rightPixel));
    gl_FragColor = c;
}
)glsl"},
{"Displacement.fsh", R"glsl(
// Still half precision: at full precision the fractal look's picture already moves on a pinch,
// before its map is built again.
precision mediump float;
uniform sampler2D s_texture;
uniform sampler2D s_displacementMap;
uniform mat3 textureBaseMatrix;
uniform vec2 translation;
varying vec2 tcoordVarying;

void main() {
    vec4 map = texture2D(s_displacementMap, tcoordVarying);
    // Rounded first: a byte read back as 3.9999 must still count as 4.
    float high = floor(map.b * 255.0 + 0.5);
    float x = map.r * 255.0 + 256.0 * mod(high, 4.0);
    float y = map.g * 255.0 + 256.0 * floor(high / 4.0 + 0.125);
    vec2 p = fract(vec2(x, y) / 1023.0 + translation);
    gl_FragColor = texture2D(s_texture, (textureBaseMatrix * vec3(p, 1.0)).xy);
}
)glsl"},
{"Displacement2.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_displacementMapX;
uniform sampler2D s_displacementMapY;
uniform mat3 textureBaseMatrix;
varying vec2 tcoordVarying;

float decode(vec4 map) {
    return (map.r * 255.0 + 256.0 * map.b * 255.0) / 1023.0;
}

void main() {
    float x = decode(texture2D(s_displacementMapX, vec2(tcoordVarying.x, 0.0)));
    float y = decode(texture2D(s_displacementMapY, vec2(tcoordVarying.y, 0.0)));
    gl_FragColor = texture2D(s_texture, (textureBaseMatrix * vec3(x, y, 1.0)).xy);
}
)glsl"},
{"Dither.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_ditherTexture;
uniform int color;
uniform highp mat3 ditherMatrix;
varying vec2 tcoordVarying;
varying highp vec2 positionVarying;

void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    highp vec2 ditherCoord = fract((ditherMatrix * vec3(positionVarying, 1.0)).xy);
    float threshold = texture2D(s_ditherTexture, ditherCoord).r - 0.004;
    if (color == 0) {
        float white = c.r + c.g + c.b > 3.0 * threshold ? 1.0 : 0.0;
        gl_FragColor = vec4(white, white, white, 1.0);
    } else {
        gl_FragColor = vec4(c.r > threshold ? 1.0 : 0.0,
                            c.g > threshold ? 1.0 : 0.0,
                            c.b > threshold ? 1.0 : 0.0, 1.0);
    }
}
)glsl"},
{"Emboss.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp vec2 downPixel;
uniform highp vec2 rightPixel;
varying highp vec2 tcoordVarying;

float grey(highp vec2 p) {
    vec4 c = texture2D(s_texture, p);
    return (c.r + c.g + c.b) * 0.3333;
}

void main() {
    highp vec2 p = tcoordVarying;
    float ul = grey(p - downPixel - rightPixel);
    float u = grey(p - downPixel);
    float ur = grey(p - downPixel + rightPixel);
    float l = grey(p - rightPixel);
    float r = grey(p + rightPixel);
    float dl = grey(p + downPixel - rightPixel);
    float d = grey(p + downPixel);
    float dr = grey(p + downPixel + rightPixel);
    float gu = -ul - l - dl + ur + r + dr;
    float gv = ul + u + ur - dl - d - dr;
    float shade = max(0.0, gu * 0.75 + gv * 0.433 + 1.0) / sqrt(gu * gu + gv * gv + 4.0);
    gl_FragColor = vec4(shade, shade, shade, 1.0);
}
)glsl"},
{"Engraving.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform float grid;
uniform float adjust;
uniform int color;
uniform mat3 screenToTextureMatrix;
varying vec2 positionVarying;

void main() {
    float y = positionVarying.y + adjust;
    float rowBase = floor(y / grid) * grid;
    float offset = (y - rowBase) / grid * 0.95;
    vec4 c = texture2D(s_texture, (screenToTextureMatrix * vec3(positionVarying.x, rowBase, 1.0)).xy);
    float darkness = 1.0 - (c.r + c.g + c.b) * 0.3333;
    if (offset <= darkness) {
        gl_FragColor = vec4(0.0);
    } else if (color == 1) {
        gl_FragColor = vec4(c.rgb / max(c.r, max(c.g, c.b)), 1.0);
    } else {
        gl_FragColor = vec4(1.0);
    }
}
)glsl"},
{"Erode.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp vec2 downPixel;
uniform highp vec2 rightPixel;
varying highp vec2 tcoordVarying;

void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    c = max(c, texture2D(s_texture, tcoordVarying + downPixel));
    c = max(c, texture2D(s_texture, tcoordVarying - downPixel));
    c = max(c, texture2D(s_texture, tcoordVarying + rightPixel));
    c = max(c, texture2D(s_texture, tcoordVarying - rightPixel));
    gl_FragColor = c;
}
)glsl"},
{"Torvik.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp mat3 textureBaseMatrix;
uniform highp float yScale;
varying highp vec2 positionVarying;

void main() {
    highp vec2 q = positionVarying;
    highp float r = length(q) + 0.0001;
    if (r < 2.0) {
        highp float x = r / 2.0;
        highp float newR = 0.4 * (2.0 * x * sqrt(1.0 - x * x)) / (1.0 - 2.0 * x * x);
        // Also what turns the infinity near 1 - 2x^2 = 0 into black.
        if (newR >= 0.0 && newR < 3.0) {
            q *= newR / r;
            q.y *= yScale;
            gl_FragColor = texture2D(s_texture, fract((textureBaseMatrix * vec3(q + 0.5, 1.0)).xy));
            return;
        }
    }
    gl_FragColor = vec4(0.0, 0.0, 0.0, 1.0);
}
)glsl"},
{"FruitParticles.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform float scale;
uniform mat4 colorMatrix;
varying vec2 tcoordVarying;

void main() {
    vec2 spot = gl_PointCoord - vec2(0.5);
    if (length(spot) > 0.5) discard;
    gl_FragColor = texture2D(s_texture, tcoordVarying + spot * scale) * colorMatrix;
}
)glsl"},
{"FruitParticles.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
attribute float dotSize;
uniform mat4 matrix;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
varying vec2 tcoordVarying;

void main() {
    gl_Position = matrix * position;
    tcoordVarying = (textureBaseMatrix * textureEffectMatrix * vec3(tcoord, 1.0)).xy;
    gl_PointSize = dotSize;
}
)glsl"},
{"GlassTile.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp vec2 grid;
uniform highp vec2 gridOffset;
uniform highp mat3 textureBaseMatrix;
varying highp vec2 tcoordVarying;

void main() {
    highp vec2 cell = (tcoordVarying + gridOffset) / grid;
    highp vec2 p = (fract(2.0 * cell) + floor(cell)) * grid - gridOffset;
    gl_FragColor = texture2D(s_texture, fract((textureBaseMatrix * vec3(p, 1.0)).xy));
}
)glsl"},
{"GlassTile.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
uniform mat4 matrix;
varying vec2 tcoordVarying;

void main() {
    gl_Position = matrix * position;
    tcoordVarying = tcoord;
}
)glsl"},
{"GlassesLensBall.fsh", R"glsl(
precision highp float;
uniform sampler2D s_lensMaskTexture;
uniform vec4 color;
uniform highp vec2 center;
varying vec2 maskTcoordVarying;
varying highp vec2 positionVarying;

void main() {
    float fade = 1.1 - 2.0 * distance(positionVarying, center);
    float alpha = fade * fade * fade * texture2D(s_lensMaskTexture, maskTcoordVarying).r;
    gl_FragColor = vec4(1.0, 0.0, 0.0, alpha);
}
)glsl"},
{"GlassesLensCircles.fsh", R"glsl(
precision highp float;
uniform sampler2D s_lensMaskTexture;
uniform vec4 color;
uniform highp vec2 center;
uniform highp float offset;
varying vec2 maskTcoordVarying;
varying highp vec2 positionVarying;

void main() {
    highp float ring = mod(distance(positionVarying, center) - offset, 0.1);
    float alpha = texture2D(s_lensMaskTexture, maskTcoordVarying).r;
    gl_FragColor = ring < 0.05 ? vec4(1.0, 0.0, 0.0, alpha) : vec4(1.0, 1.0, 1.0, alpha);
}
)glsl"},
{"GlassesLensPlainColor.fsh", R"glsl(
precision highp float;
uniform sampler2D s_lensMaskTexture;
uniform vec4 color;
varying vec2 maskTcoordVarying;

void main() {
    gl_FragColor = texture2D(s_lensMaskTexture, maskTcoordVarying).r > 0.5 ? color : vec4(0.0);
}
)glsl"},
{"GlassesLensPlainColor.vsh", R"glsl(
attribute vec4 position;
attribute vec2 maskTcoord;
uniform mat4 matrix;
varying vec2 maskTcoordVarying;
varying vec2 positionVarying;

void main() {
    gl_Position = matrix * position;
    maskTcoordVarying = maskTcoord;
    positionVarying = position.xy;
}
)glsl"},
{"GlassesLensSpiral.fsh", R"glsl(
precision highp float;
uniform sampler2D s_lensMaskTexture;
uniform vec4 color;
uniform highp vec2 center;
uniform highp float offset;
uniform highp float rmult;
varying vec2 maskTcoordVarying;
varying highp vec2 positionVarying;

void main() {
    highp vec2 d = positionVarying - center;
    highp float angle = atan(d.y, d.x) + length(d) * rmult + offset;
    float alpha = texture2D(s_lensMaskTexture, maskTcoordVarying).r;
    gl_FragColor = mod(angle, 2.0 * 3.14159) < 3.14159 ? vec4(0.0, 0.0, 0.0, alpha) : vec4(1.0, 1.0, 1.0, alpha);
}
)glsl"},
{"GlassesLensTexture.fsh", R"glsl(
precision highp float;
uniform sampler2D s_lensMaskTexture;
uniform sampler2D s_texture;
uniform vec4 color;
varying vec2 maskTcoordVarying;
varying vec2 tcoordVarying;

void main() {
    float alpha = texture2D(s_lensMaskTexture, maskTcoordVarying).r;
    gl_FragColor = vec4(texture2D(s_texture, fract(tcoordVarying)).rgb, alpha);
}
)glsl"},
{"GlassesLensTexture.vsh", R"glsl(
attribute vec4 position;
attribute vec2 maskTcoord;
attribute vec2 tcoord;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
uniform mat4 matrix;
varying vec2 maskTcoordVarying;
varying vec2 tcoordVarying;

void main() {
    gl_Position = matrix * position;
    maskTcoordVarying = maskTcoord;
    tcoordVarying = (textureBaseMatrix * textureEffectMatrix * vec3(tcoord, 1.0)).xy;
}
)glsl"},
};

} // namespace

// The table has static storage, so the span and the views in it stay valid for the whole run and
// nothing is copied. The span takes its length from the array, so a new entry needs no count
// changed. Entries are not sorted by key: ColorMapGray.fsh stands before ColorMap.vsh, and
// Torvik.fsh between Erode.fsh and FruitParticles.fsh, so a binary search over the keys would miss
// some. Position counts as well, since the groups follow each other in table order; moving an
// entry shifts the ones around it.
std::span<const ShaderSource> shaderSourcesGroup1() { return kSources; }
