/*
 * Keeps GLSL ES sources in a constant table of name and text, which shaderSourcesGroup4() hands
 * out as a span. A name ending in .vsh holds a vertex source and one ending in .fsh a fragment
 * source. The two stages of a program meet through varyings of the same name and type, so a
 * varying renamed in one source must be renamed in every source it is linked with: Sketch.vsh
 * works out nine texture coordinates, the pixel and its eight neighbours, and Sketch.fsh samples
 * them. Texture coordinates enter the matrices as vec3(tcoord, 1.0), so that a mat3 can shift as
 * well as turn and scale.
 */
#include "engine/render/shaders/ShaderSources.h"

namespace {

// A uniform used in both stages, such as downPixel in Sketch, must have the same precision in
// both: highp is the vertex default, so the fragment side states it. In colour * matrix each
// matrix column holds the weights of one output channel. Sphere.fsh discards r above 0.5 before
// asin(2.0 * r), whose argument may not pass 1, and its 0.0001 prevents a division by zero at the
// centre. Thermal.fsh's bands meet at their borders: a mean of 0.7 gives g 0.3 and heat (0.5, 1,
// 0). Tunnel.vsh fades with depth: z/w 0.95 gives 0.5.
constexpr ShaderSource kSources[] = {
{"SimpleTextureWithColor.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
attribute vec3 normal;
uniform mat4 matrix;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
varying vec3 normalVarying;
varying vec2 tcoordVarying;

void main() {
    gl_Position = matrix * position;
    tcoordVarying = (textureBaseMatrix * textureEffectMatrix * vec3(tcoord, 1.0)).xy;
    normalVarying = normalize((matrix * vec4(normal, 0.1)).xyz);
}
)glsl"},
{"SimpleTextureWithColor.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform vec4 color;
varying highp vec2 tcoordVarying;
varying vec3 normalVarying;

void main() {
    vec4 c = texture2D(s_texture, fract(tcoordVarying)) * color;
    c.rgb += vec3(dot(normalVarying, vec3(0.3, 0.3, -0.2) / 3.0));
    gl_FragColor = c;
}
)glsl"},
{"SimpleTexture.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
uniform mat4 matrix;
varying vec2 tcoordVarying;
varying vec2 baseTcoordVarying;
// Not written: declared for fragment sources that declare it without using it.
varying vec2 positionVarying;

void main() {
    gl_Position = matrix * position;
    tcoordVarying = (textureBaseMatrix * textureEffectMatrix * vec3(tcoord, 1.0)).xy;
    baseTcoordVarying = tcoord;
}
)glsl"},
{"SimpleTextureWithPosition.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
uniform mat4 matrix;
varying vec2 positionVarying;
varying vec2 tcoordVarying;

void main() {
    gl_Position = matrix * position;
    tcoordVarying = (textureEffectMatrix * textureBaseMatrix * vec3(tcoord, 1.0)).xy;
    positionVarying = position.xy;
}
)glsl"},
{"SingleColor.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform vec3 color1;
uniform vec3 color2;
varying vec2 tcoordVarying;

void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    gl_FragColor = vec4(mix(color1, color2, (c.r + c.g + c.b) / 3.0), 1.0);
}
)glsl"},
{"Sketch.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp vec2 downPixel;
uniform highp vec2 rightPixel;
uniform float mult;
uniform float threshold;
uniform float base;
uniform vec4 foregroundColor;
uniform vec4 backgroundColor;
uniform int useTexture;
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
    if (val > threshold) val = 1.0;
    // Strong edges take the line colour itself rather than running past it.
    val = clamp(val, 0.0, 1.0);
    vec4 paper = useTexture != 0 ? texture2D(s_texture, tcoordVarying) : backgroundColor;
    gl_FragColor = mix(paper, foregroundColor, val);
}
)glsl"},
{"Sketch.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
uniform mat4 matrix;
uniform vec2 downPixel;
uniform vec2 rightPixel;
varying vec2 tcoordVarying;
varying vec2 tcoordDVarying;
varying vec2 tcoordUVarying;
varying vec2 tcoordLVarying;
varying vec2 tcoordRVarying;
varying vec2 tcoordULVarying;
varying vec2 tcoordDLVarying;
varying vec2 tcoordURVarying;
varying vec2 tcoordDRVarying;

void main() {
    gl_Position = matrix * position;
    vec2 p = (textureBaseMatrix * textureEffectMatrix * vec3(tcoord, 1.0)).xy;
    tcoordVarying = p;
    tcoordDVarying = p + downPixel;
    tcoordUVarying = p - downPixel;
    tcoordLVarying = p - rightPixel;
    tcoordRVarying = p + rightPixel;
    tcoordULVarying = p - downPixel - rightPixel;
    tcoordDLVarying = p + downPixel - rightPixel;
    tcoordURVarying = p - downPixel + rightPixel;
    tcoordDRVarying = p + downPixel + rightPixel;
}
)glsl"},
{"SpaceInvadersShields.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_shield;
varying vec2 tcoordCameraVarying;
varying vec2 tcoordShieldVarying;

void main() {
    float shield = texture2D(s_shield, tcoordShieldVarying).r;
    float green = shield * (0.2 + 0.8 * texture2D(s_texture, fract(tcoordCameraVarying)).g);
    gl_FragColor = vec4(0.0, green, 0.0, 1.0);
}
)glsl"},
{"SpaceInvadersShields.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
attribute vec2 shieldTcoord;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
uniform mat4 matrix;
varying vec2 tcoordCameraVarying;
varying vec2 tcoordShieldVarying;

void main() {
    gl_Position = matrix * position;
    tcoordCameraVarying = (textureBaseMatrix * textureEffectMatrix * vec3(tcoord, 1.0)).xy;
    tcoordShieldVarying = shieldTcoord;
}
)glsl"},
{"Sphere.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp mat3 textureBaseMatrix;
uniform highp float phase;
uniform highp float xScale;
uniform highp float yScale;
varying highp vec2 tcoordVarying;

void main() {
    highp vec2 q = tcoordVarying - 0.5;
    highp float r = length(q) + 0.0001;
    if (r > 0.5) discard;
    q *= asin(2.0 * r) / r;
    highp vec2 p = vec2(fract(q.x * xScale + 0.5 + phase), fract(q.y * yScale + 0.5));
    gl_FragColor = texture2D(s_texture, (textureBaseMatrix * vec3(p, 1.0)).xy);
}
)glsl"},
{"Star.fsh", R"glsl(
precision highp float;

void main() {
    if (length(gl_PointCoord - vec2(0.5)) > 0.5) discard;
    gl_FragColor = vec4(1.0);
}
)glsl"},
{"Star.vsh", R"glsl(
attribute vec4 position;
uniform float pointSize;

void main() {
    gl_Position = position;
    gl_PointSize = pointSize;
}
)glsl"},
{"Star2.vsh", R"glsl(
attribute vec4 position;
uniform mat4 matrix;
uniform float pointSize;

void main() {
    gl_Position = matrix * position;
    gl_PointSize = pointSize;
}
)glsl"},
{"SwapColors.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform mat4 colorMatrix;
varying highp vec2 tcoordVarying;

void main() {
    gl_FragColor = vec4(texture2D(s_texture, fract(tcoordVarying)).rgb, 1.0) * colorMatrix;
}
)glsl"},
{"SwapColorsArray.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
varying vec2 tcoordVarying;
varying mat4 colorMatrixVarying;

void main() {
    gl_FragColor = texture2D(s_texture, tcoordVarying) * colorMatrixVarying;
}
)glsl"},
{"SwapColorsArray.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
attribute float colorIndex;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
uniform mat4 matrix;
uniform mat4 colorMatrices[8];
varying vec2 tcoordVarying;
varying float colorIndexVarying;
varying mat4 colorMatrixVarying;

void main() {
    gl_Position = matrix * position;
    tcoordVarying = (textureBaseMatrix * textureEffectMatrix * vec3(tcoord, 1.0)).xy;
    colorIndexVarying = colorIndex;
    colorMatrixVarying = colorMatrices[int(clamp(colorIndex, 0.0, 7.0))];
}
)glsl"},
{"Swirl.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp vec2 center;
uniform highp float radius;
uniform highp float spin;
uniform highp mat3 screenToTextureMatrix;
varying highp vec2 tcoordVarying;
varying highp vec2 positionVarying;

void main() {
    highp vec2 d = positionVarying - center;
    highp float r = length(d);
    if (r < radius) {
        highp float turn = (radius - r) * spin;
        highp vec2 p = center + vec2(d.x * cos(turn) - d.y * sin(turn), d.x * sin(turn) + d.y * cos(turn));
        gl_FragColor = texture2D(s_texture, (screenToTextureMatrix * vec3(p, 1.0)).xy);
    } else {
        gl_FragColor = texture2D(s_texture, tcoordVarying);
    }
}
)glsl"},
{"TV.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_static;
uniform highp mat3 staticMatrix;
uniform vec3 weights;
varying highp vec2 tcoordVarying;
varying highp vec2 positionVarying;

void main() {
    vec4 c = texture2D(s_texture, fract(tcoordVarying));
    float grey = 0.3333 * (c.r + c.g + c.b);
    vec4 noise = texture2D(s_static, fract((staticMatrix * vec3(positionVarying, 1.0)).xy));
    gl_FragColor = weights.x * c + weights.y * vec4(grey, grey, grey, 0.0) + weights.z * noise;
}
)glsl"},
{"TapColor.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_hueMap;
varying vec2 tcoordVarying;

// Hue in sixths of the circle, 0 to 6; 0 for a grey. Selects rather than branches: the largest
// channel picks the formula, and one division serves every case.
float hueOf(vec3 c) {
    vec4 p = c.g < c.b ? vec4(c.bg, -1.0, 2.0 / 3.0) : vec4(c.gb, 0.0, -1.0 / 3.0);
    vec4 q = c.r < p.x ? vec4(p.xyw, c.r) : vec4(c.r, p.yzx);
    float chroma = q.x - min(q.w, q.y);
    return 6.0 * abs(q.z + (q.w - q.y) / max(6.0 * chroma, 0.0001));
}

vec3 hsvToRgb(float h, float s, float v) {
    vec3 full = clamp(abs(mod(h + vec3(0.0, 4.0, 2.0), 6.0) - 3.0) - 1.0, 0.0, 1.0);
    return v * mix(vec3(1.0), full, s);
}

void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    float v = max(c.r, max(c.g, c.b));
    float chroma = v - min(c.r, min(c.g, c.b));
    float s = clamp(chroma * 1.5 / max(v, 0.0001), 0.0, 1.0);
    float h = 6.0 * texture2D(s_hueMap, vec2(fract(hueOf(c.rgb) / 6.0), 0.5)).r;
    gl_FragColor = vec4(hsvToRgb(mod(h, 6.0), s, v), v);
}
)glsl"},
{"Thermal.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
varying vec2 tcoordVarying;

void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    float g = 1.0 - (c.r + c.g + c.b) / 3.0;
    vec3 heat;
    if (g < 0.2) heat = vec3(1.0, 5.0 * g, 0.0);
    else if (g < 0.4) heat = vec3(2.0 - 5.0 * g, 1.0, 0.0);
    else if (g < 0.6) heat = vec3(0.0, 1.0, 5.0 * g - 2.0);
    else if (g < 0.8) heat = vec3(0.0, 4.0 - 5.0 * g, 1.0);
    else {
        float v = 5.0 - 5.0 * g;
        heat = vec3(v * (5.0 * g - 4.0), 0.0, v);
    }
    gl_FragColor = vec4(heat, 1.0);
}
)glsl"},
{"Threshold.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform vec3 threshold;
varying vec2 tcoordVarying;

void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    gl_FragColor = vec4(c.r > threshold.r ? 1.0 : 0.0,
                        c.g > threshold.g ? 1.0 : 0.0,
                        c.b > threshold.b ? 1.0 : 0.0, c.a);
}
)glsl"},
{"Tunnel.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp mat3 textureBaseMatrix;
varying highp vec2 tcoordVarying;
varying float multVarying;

void main() {
    gl_FragColor = texture2D(s_texture, (textureBaseMatrix * vec3(fract(tcoordVarying), 1.0)).xy) * multVarying;
}
)glsl"},
{"Tunnel.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
uniform mat4 matrix;
varying vec2 tcoordVarying;
varying float multVarying;

void main() {
    vec4 p = matrix * position;
    gl_Position = p;
    tcoordVarying = (textureEffectMatrix * vec3(tcoord, 1.0)).xy;
    multVarying = p.z < 0.0 ? 1.0 : 1.0 - clamp((p.z / p.w - 0.9) / 0.1, 0.0, 1.0);
}
)glsl"},
{"Wavy.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp float phase;
uniform highp float waveMult;
uniform highp float waveMult2;
uniform highp vec2 waveDir1;
uniform highp vec2 waveDir2;
uniform highp mat3 textureBaseMatrix;
varying highp vec2 tcoordVarying;

void main() {
    highp vec2 p = tcoordVarying;
    highp float wave = sin(dot(p, waveDir1) * waveMult2 + phase) * waveMult;
    gl_FragColor = texture2D(s_texture, fract((textureBaseMatrix * vec3(p + wave * waveDir2, 1.0)).xy));
}
)glsl"},
{"MultiplyTextures.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
attribute vec2 tcoordFrame;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
uniform mat4 matrix;
varying vec2 tcoordCameraVarying;
varying vec2 tcoordFrameVarying;

void main() {
    gl_Position = matrix * position;
    tcoordCameraVarying = (textureBaseMatrix * textureEffectMatrix * vec3(tcoord, 1.0)).xy;
    tcoordFrameVarying = tcoordFrame;
}
)glsl"},
{"MultiplyTextures.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_frameTexture;
uniform mat4 colorMatrix;
uniform vec3 color;
varying vec2 tcoordCameraVarying;
varying vec2 tcoordFrameVarying;

void main() {
    vec4 c = texture2D(s_texture, tcoordCameraVarying);
    float alpha = 2.0 * texture2D(s_frameTexture, tcoordFrameVarying).r;
    gl_FragColor = vec4(c.rgb, alpha) * colorMatrix;
}
)glsl"},
{"TiledMatrix.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_displacementMap;
uniform highp mat3 textureBaseMatrix;
uniform highp mat3 displacementMatrix;
uniform highp mat3 tcoordMatrix;
uniform highp vec2 grid;
varying highp vec2 tcoordVarying;

void main() {
    highp vec2 cells = tcoordVarying * grid;
    highp vec2 inCell = (displacementMatrix * vec3(fract(cells), 1.0)).xy;
    highp vec2 p = (floor(cells) + inCell) / grid;
    gl_FragColor = texture2D(s_texture, (textureBaseMatrix * vec3(p, 1.0)).xy);
}
)glsl"},
};

} // namespace

// The span points straight at kSources, with no copy made. The table has static storage and is
// constant, so the span stays valid for the whole run and can be read from several threads without
// a lock.
std::span<const ShaderSource> shaderSourcesGroup4() { return kSources; }
