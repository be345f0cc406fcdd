/*
 * Holds one compile-time table of GLSL ES 1.00 shader texts, pairing a name with its source, and
 * hands it out as a read-only span. The suffix of a name tells the stage: vertex texts write
 * gl_Position, fragment texts write gl_FragColor. Data reaches the fragment stage through varyings
 * such as tcoordVarying for texture lookups and positionVarying for geometry. Effects that bend
 * the picture do their arithmetic in position space, then turn the moved point into a texture
 * coordinate with screenToTextureMatrix. Nothing here compiles or links; a mistake inside a text
 * shows up when the driver receives it, not when the C++ is built.
 */
#include "engine/render/shaders/ShaderSources.h"

namespace {

constexpr ShaderSource kSources[] = {
{"Halftone.fsh", R"glsl(
precision highp float;
uniform vec3 color;

void main() {
    if (length(gl_PointCoord - vec2(0.5)) > 0.5) discard;
    gl_FragColor = vec4(color, 1.0);
}
)glsl"},
{"Halftone.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
uniform mat4 matrix;
uniform vec3 brightnessMult;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
uniform sampler2D s_texture;
uniform float msize;

void main() {
    gl_Position = matrix * position;
    vec2 p = (textureBaseMatrix * textureEffectMatrix * vec3(tcoord, 1.0)).xy;
    float brightness = dot(brightnessMult, texture2D(s_texture, p).rgb);
    gl_PointSize = clamp(msize * sqrt(max(0.0, 1.0 - brightness)), 1.0, msize);
}
)glsl"},
{"Hide.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp vec2 center;
uniform highp float radius;
uniform float spin;
uniform float pinch;
uniform highp mat3 screenToTextureMatrix;
uniform vec3 fillColor;
varying highp vec2 tcoordVarying;
varying highp vec2 positionVarying;

void main() {
    highp vec2 d = positionVarying - center;
    highp float r = length(d);
    if (r < radius) {
        highp float pushed = (r + radius) / 2.0;
        highp vec2 p = center + d * (pushed / max(r, 0.0001));
        vec4 c = texture2D(s_texture, (screenToTextureMatrix * vec3(p, 1.0)).xy);
        gl_FragColor = vec4(mix(fillColor, c.rgb, r / radius), c.a);
    } else {
        gl_FragColor = texture2D(s_texture, tcoordVarying);
    }
}
)glsl"},
{"Hide.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
uniform mat4 matrix;
uniform sampler2D s_texture;
uniform vec2 center;
uniform vec2 tcenter;
uniform float radius;
varying vec2 positionVarying;
varying vec2 tcoordVarying;

void main() {
    gl_Position = matrix * position;
    tcoordVarying = (textureEffectMatrix * textureBaseMatrix * vec3(tcoord, 1.0)).xy;
    positionVarying = position.xy;
}
)glsl"},
{"HueSelect.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform float hue;
varying vec2 tcoordVarying;

// Hue in sixths of the circle, 0 to 6; 0 for a grey. Selects rather than branches: the largest
// channel picks the formula, and one division serves every case.
float hueOf(vec3 c) {
    vec4 p = c.g < c.b ? vec4(c.bg, -1.0, 2.0 / 3.0) : vec4(c.gb, 0.0, -1.0 / 3.0);
    vec4 q = c.r < p.x ? vec4(p.xyw, c.r) : vec4(c.r, p.yzx);
    float chroma = q.x - min(q.w, q.y);
    return 6.0 * abs(q.z + (q.w - q.y) / max(6.0 * chroma, 0.0001));
}

void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    if (mod(hueOf(c.rgb) - hue + 60.0, 6.0) < 2.0) {
        gl_FragColor = c;
    } else {
        gl_FragColor = vec4((c.r + c.g + c.b) * 0.2);
    }
}
)glsl"},
{"HueShift.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform float hue;
uniform vec2 hueVector;
uniform float saturation;
varying vec2 tcoordVarying;
varying vec2 positionVarying;
varying vec2 baseTcoordVarying;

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
    float s = clamp(chroma * saturation / max(v, 0.0001), 0.0, 1.0);
    float h = mod(hueOf(c.rgb) + hue + dot(hueVector, baseTcoordVarying) + 60.0, 6.0);
    gl_FragColor = vec4(hsvToRgb(h, s, v), v);
}
)glsl"},
{"Illusion.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp float rotation;
uniform highp vec2 center;
uniform highp mat3 screenToTextureMatrix;
varying highp vec2 tcoordVarying;
varying highp vec2 positionVarying;

void main() {
    highp vec2 d = positionVarying - center;
    highp float sector = 6.2831853 / 20.0;
    highp float angle = (floor((atan(d.y, d.x) + rotation) / sector) + 0.5) * sector;
    highp vec2 back = positionVarying - vec2(cos(angle), sin(angle));
    vec4 c = texture2D(s_texture, tcoordVarying);
    vec4 smear = texture2D(s_texture, (screenToTextureMatrix * vec3(back, 1.0)).xy);
    gl_FragColor = mix(c, smear, clamp(length(d) / 2.0, 0.0, 1.0));
}
)glsl"},
{"LightTunnel.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp vec2 tunnelCenter;
uniform highp float tunnelRadius;
uniform highp float tunnelSpin;
uniform highp mat3 screenToTextureMatrix;
varying highp vec2 tcoordVarying;
varying highp vec2 positionVarying;

void main() {
    highp vec2 d = positionVarying - tunnelCenter;
    highp float r = length(d);
    if (r > tunnelRadius) {
        highp float angle = atan(d.y, d.x) + (r - tunnelRadius) * tunnelSpin;
        highp vec2 rim = tunnelCenter + tunnelRadius * vec2(cos(angle), sin(angle));
        gl_FragColor = texture2D(s_texture, (screenToTextureMatrix * vec3(rim, 1.0)).xy);
    } else {
        gl_FragColor = texture2D(s_texture, tcoordVarying);
    }
}
)glsl"},
{"LitEmboss.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp vec2 downPixel;
uniform highp vec2 rightPixel;
uniform highp vec2 light;
varying highp vec2 tcoordVarying;
varying highp vec2 positionVarying;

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
    vec3 toLight = normalize(vec3(light - positionVarying, 0.5));
    float ndotl = gu * toLight.x + gv * toLight.y + 2.0 * toLight.z;
    float shade = max(0.0, ndotl) / sqrt(gu * gu + gv * gv + 4.0);
    gl_FragColor = vec4(shade, shade, shade, 1.0);
}
)glsl"},
{"LumSelect.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform float minThreshold;
uniform float maxThreshold;
uniform vec3 highlightColor;
uniform int invert;
varying vec2 tcoordVarying;

void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    float val = 0.333 * (c.r + c.g + c.b);
    bool inside = val > minThreshold && val < maxThreshold;
    gl_FragColor = inside != (invert != 0) ? vec4(highlightColor, 1.0) : c;
}
)glsl"},
{"MaxRGB.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
varying vec2 tcoordVarying;

void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    gl_FragColor = vec4(c.r < c.g || c.r < c.b ? 0.0 : c.r,
                        c.g < c.r || c.g < c.b ? 0.0 : c.g,
                        c.b < c.r || c.b < c.g ? 0.0 : c.b, c.a);
}
)glsl"},
{"MaxValue.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
varying vec2 tcoordVarying;

void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    float top = max(c.r, max(c.g, c.b));
    gl_FragColor = top > 0.0 ? c / top : c;
}
)glsl"},
{"MinRGB.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
varying vec2 tcoordVarying;

void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    gl_FragColor = vec4(c.r > c.g || c.r > c.b ? 0.0 : c.r,
                        c.g > c.r || c.g > c.b ? 0.0 : c.g,
                        c.b > c.r || c.b > c.g ? 0.0 : c.b, c.a);
}
)glsl"},
{"Mode.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp float amplitude;
uniform highp mat3 textureBaseMatrix;
varying highp vec2 tcoordVarying;

void main() {
    highp vec2 p = tcoordVarying;
    p.y += sin(3.14159265 * p.x) * sin(3.14159265 * p.y) * amplitude;
    gl_FragColor = texture2D(s_texture, fract((textureBaseMatrix * vec3(p, 1.0)).xy));
}
)glsl"},
{"Mode.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
uniform mat4 matrix;
uniform vec2 offset1;
uniform vec2 offset2;
uniform vec2 mode1;
uniform vec2 mode2;
varying vec2 tcoordVarying;

void main() {
    gl_Position = matrix * position;
    vec2 p = tcoord
        + offset1 * sin(mode1.x * tcoord.x) * sin(mode1.y * tcoord.y)
        + offset2 * sin(mode2.x * tcoord.x) * sin(mode2.y * tcoord.y);
    tcoordVarying = (textureBaseMatrix * vec3(p, 1.0)).xy;
}
)glsl"},
{"Mosaic.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform float brightAdjust;
uniform highp float grid;
varying highp vec2 tcoordVarying;

void main() {
    highp vec2 cells = tcoordVarying * grid;
    vec4 tint = texture2D(s_texture, floor(cells) / grid);
    vec4 small = texture2D(s_texture, fract(cells));
    float brightness = (small.r + small.g + small.b) / 3.0;
    gl_FragColor = vec4(brightAdjust * brightness * tint.rgb, 1.0);
}
)glsl"},
{"MosaicZoom.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_mtexture;
uniform highp mat3 textureMatrix1;
uniform highp mat3 textureMatrix2;
uniform float brightMult;
varying highp vec2 tcoordVarying;

void main() {
    highp vec2 tileCoord = (textureMatrix1 * vec3(fract(tcoordVarying / 320.0), 1.0)).xy;
    highp vec2 smallCoord = (textureMatrix2 * vec3(fract(tcoordVarying), 1.0)).xy;
    vec4 tile = texture2D(s_texture, tileCoord);
    vec4 small = texture2D(s_mtexture, smallCoord);
    float brightness = (small.r + small.g + small.b) / 3.0;
    gl_FragColor = vec4(brightMult * brightness * tile.rgb, 1.0);
}
)glsl"},
{"MosaicZoomPlain.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
attribute float alpha;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
uniform mat4 matrix;
varying vec2 tcoordVarying;
varying vec2 baseTcoordVarying;
varying float alphaVarying;

void main() {
    gl_Position = matrix * position;
    tcoordVarying = (textureBaseMatrix * textureEffectMatrix * vec3(tcoord, 1.0)).xy;
    baseTcoordVarying = tcoord;
    alphaVarying = alpha;
}
)glsl"},
{"MosaicZoomPlain.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
varying vec2 tcoordVarying;
varying float alphaVarying;

void main() {
    gl_FragColor = vec4(texture2D(s_texture, tcoordVarying).rgb, alphaVarying);
}
)glsl"},
{"MotionBlur.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_blurTexture;
uniform float weight1;
uniform float weight2;
varying vec2 tcoordVarying;
varying vec2 blurTcoordVarying;

void main() {
    gl_FragColor = weight1 * texture2D(s_blurTexture, blurTcoordVarying)
                 + weight2 * texture2D(s_texture, tcoordVarying);
}
)glsl"},
{"MotionBlur.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
uniform mat4 matrix;
varying vec2 tcoordVarying;
varying vec2 positionVarying;
varying vec2 blurTcoordVarying;

void main() {
    gl_Position = matrix * position;
    tcoordVarying = (textureBaseMatrix * textureEffectMatrix * vec3(tcoord, 1.0)).xy;
    positionVarying = position.xy;
    blurTcoordVarying = tcoord;
}
)glsl"},
{"MotionDetector.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_blurTexture;
uniform int blue;
varying vec2 tcoordVarying;
varying vec2 blurTcoordVarying;

void main() {
    vec4 live = texture2D(s_texture, tcoordVarying);
    vec4 earlier = texture2D(s_blurTexture, blurTcoordVarying);
    if (blue == 0) {
        gl_FragColor = vec4(vec3(0.5) + live.rgb - earlier.rgb, 1.0);
    } else {
        vec3 change = abs(live.rgb - earlier.rgb);
        gl_FragColor = mix(live, vec4(0.0, 0.0, 1.0, 1.0), (change.r + change.g + change.b) / 2.0);
    }
}
)glsl"},
{"MovingDots.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
varying vec2 tcoordVarying;

void main() {
    if (length(gl_PointCoord - vec2(0.5)) > 0.5) discard;
    gl_FragColor = texture2D(s_texture, tcoordVarying);
}
)glsl"},
{"MovingDots.vsh", R"glsl(
attribute vec4 position;
uniform mat3 screenToTextureMatrix;
uniform mat4 matrix;
uniform float dotSize;
varying vec2 tcoordVarying;

void main() {
    gl_Position = matrix * position;
    tcoordVarying = (screenToTextureMatrix * vec3(position.xy, 1.0)).xy;
    gl_PointSize = dotSize;
}
)glsl"},
{"NoisePick.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_noiseTexture;
uniform highp mat3 noiseMatrix;
varying highp vec2 tcoordVarying;
varying highp vec2 noiseTcoordVarying;

void main() {
    highp float n = texture2D(s_noiseTexture, fract(noiseTcoordVarying)).r;
    highp vec2 jump = vec2(floor(3.0 * n - 1.0) / 640.0, floor(fract(3.0 * n) * 3.0 - 1.0) / 960.0);
    gl_FragColor = texture2D(s_texture, fract(tcoordVarying + jump));
}
)glsl"},
{"NoisePick.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
uniform mat4 matrix;
uniform mat3 noiseMatrix;
varying vec2 tcoordVarying;
varying vec2 noiseTcoordVarying;

void main() {
    gl_Position = matrix * position;
    tcoordVarying = tcoord;
    noiseTcoordVarying = (noiseMatrix * vec3(tcoord, 1.0)).xy;
}
)glsl"},
};

} // namespace

// The span looks straight into the static table, so nothing is copied and it stays valid for the
// whole run. The table is initialised at compile time, which lets this be called even while other
// globals are still being constructed. The length comes from the array, so a new entry needs no
// count changed.
std::span<const ShaderSource> shaderSourcesGroup2() { return kSources; }
