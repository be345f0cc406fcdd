/*
 * Provides a second compile-time table of named GLSL ES 1.00 texts, in the same form as group 2,
 * through one accessor. Its fragment texts either recolour the pixel they land on or move the
 * lookup point first, and the moving ones differ in the space they work in. Those reading
 * positionVarying convert with screenToTextureMatrix at the end, while Ripple.fsh and
 * RepeatedTexture.fsh work on texture coordinates and apply textureBaseMatrix last. The kSources
 * name is local to this file through the unnamed namespace, so it does not clash with the other
 * table.
 */
#include "engine/render/shaders/ShaderSources.h"

namespace {

// Brelvo.fsh cuts the scaled channel sum into bands of 0.2, so an adjust of 1/3 makes grey the
// plain average. The band from 0.6 to 0.8 is hatched in screen rows: with lineScale 0.25 the
// colours swap every 4 pixels. Picture.fsh flips the mask vertically and makes dark mask areas
// opaque; above 0.98 alpha is forced to 0, so a nearly white mask of 0.99 leaves no faint film.
// That alpha shows only when blending is on.
constexpr ShaderSource kSources[] = {
{"Brelvo.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform float adjust;
uniform highp float lineScale;
varying vec2 tcoordVarying;

void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    float grey = adjust * (c.r + c.g + c.b);
    vec3 darkBlue = vec3(0.0, 50.0, 77.0) / 255.0;
    vec3 red = vec3(215.0, 26.0, 33.0) / 255.0;
    vec3 lightBlue = vec3(124.0, 164.0, 174.0) / 255.0;
    vec3 cream = vec3(252.0, 228.0, 168.0) / 255.0;
    vec3 tone;
    if (grey < 0.2) tone = darkBlue;
    else if (grey < 0.4) tone = red;
    else if (grey < 0.6) tone = lightBlue;
    else if (grey < 0.8) tone = mod(gl_FragCoord.y * lineScale, 2.0) < 1.0 ? lightBlue : cream;
    else tone = cream;
    gl_FragColor = vec4(tone, 1.0);
}
)glsl"},
{"OuterSwirl.fsh", R"glsl(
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
    if (r > radius) {
        highp float turn = (radius - r) * spin;
        highp vec2 p = center + vec2(d.x * cos(turn) - d.y * sin(turn), d.x * sin(turn) + d.y * cos(turn));
        gl_FragColor = texture2D(s_texture, (screenToTextureMatrix * vec3(p, 1.0)).xy);
    } else {
        gl_FragColor = texture2D(s_texture, tcoordVarying);
    }
}
)glsl"},
{"Picture.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_picture;
uniform vec3 color;
varying vec2 tcoordCameraVarying;
varying vec2 tcoordPictureVarying;

void main() {
    float mask = texture2D(s_picture, vec2(tcoordPictureVarying.x, 1.0 - tcoordPictureVarying.y)).r;
    vec4 c = texture2D(s_texture, tcoordCameraVarying);
    float alpha = mask > 0.98 ? 0.0 : 1.0 - mask;
    gl_FragColor = vec4(color * (c.r + c.g + c.b), alpha);
}
)glsl"},
{"Picture.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
uniform mat4 matrix;
varying vec2 tcoordCameraVarying;
varying vec2 tcoordPictureVarying;

void main() {
    gl_Position = matrix * position;
    tcoordCameraVarying = (textureBaseMatrix * textureEffectMatrix * vec3(tcoord, 1.0)).xy;
    tcoordPictureVarying = tcoord;
}
)glsl"},
{"Pinch.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp vec2 center;
uniform highp float radius;
uniform highp float pinch;
uniform highp mat3 screenToTextureMatrix;
varying highp vec2 tcoordVarying;
varying highp vec2 positionVarying;

void main() {
    highp vec2 d = positionVarying - center;
    highp float r = length(d);
    if (r < radius) {
        // Kept off zero: the power is negative for a positive pinch.
        highp float s = max(sin(1.5707963 * r / radius), 0.0001);
        highp vec2 p = center + d * pow(s, -pinch);
        gl_FragColor = texture2D(s_texture, (screenToTextureMatrix * vec3(p, 1.0)).xy);
    } else {
        gl_FragColor = texture2D(s_texture, tcoordVarying);
    }
}
)glsl"},
{"Pixelate.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp float gridX;
uniform highp float gridY;
varying highp vec2 tcoordVarying;

void main() {
    highp vec2 corner = vec2(floor(tcoordVarying.x * gridX) / gridX, floor(tcoordVarying.y * gridY) / gridY);
    gl_FragColor = texture2D(s_texture, corner);
}
)glsl"},
{"PlainColor.fsh", R"glsl(
precision highp float;
varying vec4 colorVarying;

void main() {
    gl_FragColor = colorVarying;
}
)glsl"},
{"PlainColor.vsh", R"glsl(
attribute vec4 position;
attribute vec4 color;
uniform mat4 matrix;
varying vec4 colorVarying;

void main() {
    gl_Position = matrix * position;
    colorVarying = color;
}
)glsl"},
{"PolarPixelate.fsh", R"glsl(
precision highp float;
uniform highp mat3 screenToTextureMatrix;
uniform sampler2D s_texture;
uniform highp float grid;
uniform highp float offset;
uniform highp vec2 center;
varying highp vec2 positionVarying;

void main() {
    highp vec2 d = positionVarying - center;
    highp float r = max(length(d), 0.01);
    highp float ring = (ceil(r * grid + offset) - offset) / grid;
    highp vec2 p = center + d * (ring / r);
    gl_FragColor = texture2D(s_texture, (screenToTextureMatrix * vec3(p, 1.0)).xy);
}
)glsl"},
{"Predator.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
varying highp vec2 tcoordVarying;

vec3 heat(highp vec2 p) {
    return texture2D(s_texture, p).gbr;
}

void main() {
    highp vec2 p = floor(tcoordVarying * 80.0) / 80.0;
    highp vec2 dx = vec2(1.0 / 320.0, 0.0);
    highp vec2 dy = vec2(0.0, 1.0 / 480.0);
    vec3 ul = heat(p - dx - dy);
    vec3 u = heat(p - dy);
    vec3 ur = heat(p + dx - dy);
    vec3 l = heat(p - dx);
    vec3 r = heat(p + dx);
    vec3 dl = heat(p - dx + dy);
    vec3 d = heat(p + dy);
    vec3 dr = heat(p + dx + dy);
    vec3 gx = -ul - 2.0 * l - dl + ur + 2.0 * r + dr;
    vec3 gy = -ul - 2.0 * u - ur + dl + 2.0 * d + dr;
    gl_FragColor = vec4(sqrt(gx * gx + gy * gy), 1.0);
}
)glsl"},
{"QuantizeColors.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform float quant;
uniform int useColor;
varying vec2 tcoordVarying;

void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    if (useColor != 1) c = vec4((c.r + c.g + c.b) * 0.3333);
    gl_FragColor = floor(c * quant + 0.5) / quant;
}
)glsl"},
{"Rain.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp mat3 screenToTextureMatrix;
uniform highp float phase[5];
uniform highp vec2 center[5];
varying highp vec2 positionVarying;

void main() {
    highp vec2 q = positionVarying;
    highp vec2 offset = vec2(0.0);
    // Only the first four drops fall; the fifth entry is spare.
    for (int k = 0; k < 4; k++) {
        if (phase[k] < 50.0) {
            highp vec2 d = q - center[k];
            highp float r = max(length(d), 0.01);
            highp float wave = r * 12.5 - phase[k];
            if (wave >= 0.0 && wave <= 3.14159265) offset += d * (0.2 * sin(wave) / r);
        }
    }
    gl_FragColor = texture2D(s_texture, (screenToTextureMatrix * vec3(q + offset, 1.0)).xy);
}
)glsl"},
{"Rainbow.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_rainbow;
uniform highp float phase;
varying vec2 tcoordVarying;
varying highp vec2 positionVarying;

void main() {
    highp vec2 p = positionVarying;
    highp float offset = atan(p.y, p.x) / 3.14159265 + length(p);
    vec4 c = texture2D(s_texture, tcoordVarying);
    vec4 band = texture2D(s_rainbow, vec2(offset / 2.0 + phase, 0.0));
    gl_FragColor = vec4(band.rgb * 0.5 * (c.r + c.g + c.b), 1.0);
}
)glsl"},
{"Reflection.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp mat3 textureBaseMatrix;
uniform highp mat3 textureSquareMatrix;
uniform highp float textureScale;
uniform vec4 color;
varying highp vec3 reflectDirVarying;

void main() {
    highp vec3 R = reflectDirVarying;
    highp vec3 a = abs(R);
    highp vec3 face;
    if (a.x >= a.y && a.x >= a.z) face = vec3(R.z * sign(R.x), -R.y, a.x);
    else if (a.y >= a.z) face = vec3(R.x, R.z * sign(R.y), a.y);
    else face = vec3(R.x * sign(R.z), -R.y, a.z);
    highp vec2 p = fract(0.5 * (face.xy / (face.z * textureScale) + 1.0));
    gl_FragColor = texture2D(s_texture, (textureBaseMatrix * textureSquareMatrix * vec3(p, 1.0)).xy) * color;
}
)glsl"},
{"Reflection.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
attribute vec3 normal;
uniform mat4 matrix;
uniform mat4 modelMatrix;
uniform vec3 eyePosition;
uniform float reflectScale;
varying vec3 reflectDirVarying;

void main() {
    gl_Position = matrix * position;
    vec3 eyeDirection = normalize((modelMatrix * position).xyz - eyePosition);
    vec3 n = normalize((matrix * vec4(normal, 0.0)).xyz);
    reflectDirVarying = reflectScale * reflect(eyeDirection, n);
}
)glsl"},
{"ReflectionToroid.vsh", R"glsl(
precision highp float;
attribute vec4 position;
uniform mat4 matrix;
uniform mat4 modelMatrix;
uniform vec3 eyePosition;
uniform float reflectScale;
uniform vec3 baseMult;
uniform vec2 innerR;
uniform float epow;
uniform float npow;
uniform float urange;
uniform float invert;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
varying vec3 reflectDirVarying;
varying vec3 normalVarying;
varying vec2 tcoordVarying;

// A power that keeps the sign of its base; the base is kept off zero so that
// a negative exponent cannot turn the normal into NaN.
float signedPow(float w, float m) {
    return sign(w) * pow(max(abs(w), 0.000001), m);
}

void main() {
    float u = urange * 2.0 * (position.x - 0.5);
    float v = 6.2831853 * (position.y - 0.5);
    float cu = cos(u);
    float su = sin(u);
    float cv = cos(v);
    float sv = sin(v);
    float ring = signedPow(cu, npow) * invert;
    vec4 surface = vec4(baseMult.x * signedPow(cv, epow) * (ring + innerR.x),
                        baseMult.y * signedPow(sv, epow) * (ring + innerR.y),
                        baseMult.z * signedPow(su, npow), 1.0);
    vec3 surfaceNormal = vec3(signedPow(cu, 2.0 - npow) * signedPow(cv, 2.0 - epow) * invert / baseMult.x,
                              signedPow(cu, 2.0 - npow) * signedPow(sv, 2.0 - epow) * invert / baseMult.y,
                              signedPow(su, 2.0 - npow) / baseMult.z);
    gl_Position = matrix * surface;
    vec3 eyeDirection = normalize((modelMatrix * surface).xyz - eyePosition);
    vec3 n = normalize((matrix * vec4(surfaceNormal, 0.0)).xyz);
    reflectDirVarying = reflectScale * reflect(eyeDirection, n);
    normalVarying = n;
    tcoordVarying = (textureBaseMatrix * textureEffectMatrix * vec3(position.y, position.x, 1.0)).xy;
}
)glsl"},
{"RepeatedTexture.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp mat3 textureBaseMatrix;
varying highp vec2 tcoordVarying;

void main() {
    gl_FragColor = texture2D(s_texture, (textureBaseMatrix * vec3(fract(tcoordVarying), 1.0)).xy);
}
)glsl"},
{"RepeatedTexture.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
uniform mat3 textureBaseMatrix;
uniform mat3 textureEffectMatrix;
uniform mat4 matrix;
varying vec2 tcoordVarying;

void main() {
    gl_Position = matrix * position;
    tcoordVarying = (textureEffectMatrix * vec3(tcoord, 1.0)).xy;
}
)glsl"},
{"ResetDisplacement.fsh", R"glsl(
precision highp float;

// The 640 x 960 map's identity: each texel names its own middle. Scaled by 1023, not 1024, so the
// last column and row name 1023/1023 less half a texel instead of overflowing to 1.0, which the
// reading side's wrap turns into the opposite edge. gl_FragCoord is mediump: taken into highp
// before the product, which overflows half floats beyond column 64.
void main() {
    highp vec2 fragment = gl_FragCoord.xy;
    float x = fragment.x * 1023.0 / 640.0;
    float y = fragment.y * 1023.0 / 960.0;
    gl_FragColor = vec4(fract(x / 256.0) * 256.0 / 255.0,
                        fract(y / 256.0) * 256.0 / 255.0,
                        (floor(x / 256.0) + 4.0 * floor(y / 256.0)) / 255.0, 1.0);
}
)glsl"},
{"ResetDisplacement.vsh", R"glsl(
attribute vec4 position;
uniform mat4 matrix;
varying vec2 tcoordVarying;

void main() {
    gl_Position = matrix * position;
}
)glsl"},
{"Ripple.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp mat3 textureBaseMatrix;
uniform highp mat3 textureEffectMatrix;
uniform highp float phase;
uniform highp vec2 center;
varying highp vec2 tcoordVarying;

void main() {
    highp vec2 d = tcoordVarying - center;
    highp float r = max(length(d), 0.01);
    highp vec2 p = tcoordVarying + d * (0.015 * sin(50.0 * r - phase) / r);
    gl_FragColor = texture2D(s_texture, fract((textureBaseMatrix * vec3(p, 1.0)).xy));
}
)glsl"},
{"Halvric.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_mapTexture;
uniform float offset;
varying vec2 tcoordVarying;

void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    float grey = 0.332 * (c.r + c.g + c.b);
    gl_FragColor = texture2D(s_mapTexture, vec2(fract(grey + offset), 0.5));
}
)glsl"},
{"Saturate.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
varying vec2 tcoordVarying;

void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    float top = max(c.r, max(c.g, c.b));
    float bottom = min(c.r, min(c.g, c.b));
    gl_FragColor = top == bottom ? c : (c - bottom) * top / (top - bottom);
}
)glsl"},
{"Shader.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
varying vec2 tcoordVarying;

void main() {
    gl_FragColor = texture2D(s_texture, vec2(1.0 - tcoordVarying.y, tcoordVarying.x));
}
)glsl"},
{"Shader.vsh", R"glsl(
attribute vec4 position;
attribute vec2 tcoord;
uniform float translate;
varying vec2 tcoordVarying;

void main() {
    gl_Position = position;
    gl_Position.y += sin(translate) / 2.0;
    tcoordVarying = tcoord;
}
)glsl"},
{"SimplePosition.vsh", R"glsl(
attribute vec4 position;
uniform mat4 matrix;
varying vec2 positionVarying;

void main() {
    gl_Position = matrix * position;
    positionVarying = position.xy;
}
)glsl"},
{"SimpleTexture.fsh", R"glsl(
precision highp float;
uniform sampler2D s_texture;
varying highp vec2 tcoordVarying;

void main() {
    gl_FragColor = texture2D(s_texture, fract(tcoordVarying));
}
)glsl"},
};

} // namespace

// Returns a view of this file's own table, in the order written above. The caller owns nothing and
// must not free or change the entries.
std::span<const ShaderSource> shaderSourcesGroup3() { return kSources; }
