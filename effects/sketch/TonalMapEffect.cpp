/*
 * Shades the picture with hatching: the darker a pixel, the later the atlas cell it is drawn from,
 * with neighbouring cells blended. The colour flag selects one of two shader endings when the
 * shader is created, hatching either the brightness or each channel. For each draw, loadAttribs
 * binds the atlas to unit 1 beside the picture and builds the matrix that places the pattern from
 * the last tap and the scale factor.
 */
#include "effects/sketch/TonalMapEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/sketch/DrawableSize.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(TonalMapEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return TonalMapEffect::multiEffectList(); }));

namespace {

// The eight cells of the hatch atlas side by side, lightest first; cell k is read at
// (k / 8 + p.x / 8, p.y), kept off the cell's edges so that neighbours never bleed in.
constexpr const char* hatchCommon = R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_ditherTexture;
uniform highp mat3 ditherMatrix;
varying highp vec2 tcoordVarying;
varying highp vec2 positionVarying;

highp vec2 cellPoint() {
    highp vec2 p = fract((ditherMatrix * vec3(positionVarying, 1.0)).xy);
    return vec2(0.02 + 0.94 * p.x, p.y);
}

vec4 cell(float index, highp vec2 p) { return texture2D(s_ditherTexture, vec2(index / 8.0 + p.x / 8.0, p.y)); }

// The hatching of a darkness o (0 to 6.99): cell floor(o) blended into the next one.
vec4 hatch(float o, highp vec2 p) {
    float k = floor(o);
    return mix(cell(k, p), cell(k + 1.0, p), o - k);
}
)glsl";

// White gives an index near 0 and black about 6.99, so cell k + 1 is at most 7, the last in the
// atlas.
constexpr const char* greyMain = R"glsl(
void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    float g = 0.333 * (c.r + c.g + c.b);
    float v = hatch((1.0 - g) * 6.99, cellPoint()).r;
    gl_FragColor = vec4(v, v, v, 1.0);
}
)glsl";

// One cell point serves all three channels, so their hatch lines fall in the same place. A channel
// at 0.5 gives 3.495, about half each of cells 3 and 4.
constexpr const char* colorMain = R"glsl(
void main() {
    vec4 c = texture2D(s_texture, tcoordVarying);
    highp vec2 p = cellPoint();
    gl_FragColor = vec4(hatch((1.0 - c.r) * 6.99, p).r, hatch((1.0 - c.g) * 6.99, p).g,
                        hatch((1.0 - c.b) * 6.99, p).b, 1.0);
}
)glsl";

// Blank paper while the atlas loads.
constexpr std::uint8_t blankPaper = 255;

} // namespace

// The flag has to be set before createShader runs, which reads it to choose the fragment text.
std::shared_ptr<TonalMapEffect> TonalMapEffect::withColorFlag(bool color) {
    auto effect = std::make_shared<TonalMapEffect>();
    effect->color_ = color;
    return effect;
}

EffectList TonalMapEffect::multiEffectList() { return {withColorFlag(false), withColorFlag(true)}; }

// Maps origin to (0, 0), a corner of the pattern, and repeats the pattern every 1 / s. At scale
// factor 1, s is 2 and an origin x of 0.5 gives 2 * 0.5 - 1 = 0; factors above 2 count as 2, so s
// stops at 4.
Mat3 TonalMapEffect::ditherMatrix(platform::Point origin, float scaleFactor) {
    const float s = 2 * std::min(scaleFactor, 2.0f);
    return {s, 0, 0, 0, s, 0, -s * origin.x, -s * origin.y, 1};
}

void TonalMapEffect::setup() {
    StandardEffect::setup();
    ditherTexture_ = PatternTexture("tonalmap1.png", blankPaper);
}

void TonalMapEffect::createShader() {
    const std::string fragment = std::string(hatchCommon) + (color_ ? colorMain : greyMain);
    setShader(Shader::shaderWithVertexName("SimpleTextureWithPosition", std::nullopt, std::nullopt, fragment));
}

void TonalMapEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    glUniform1i(program->uniformWithNameQuiet("s_ditherTexture"), 1);
    ditherTexture_.bind(1, GL_NEAREST, GL_CLAMP_TO_EDGE);
    // Leaves unit 0 selected, so that later texture calls do not land on the atlas's unit.
    glActiveTexture(GL_TEXTURE0);
    // A zero factor would shrink the whole pattern to one point and a NaN would spoil the matrix,
    // so both fall back to 1.
    const float factor = scaleFactor() > 0 && std::isfinite(scaleFactor()) ? scaleFactor() : 1.0f;
    const Mat3 matrix = ditherMatrix(tapPoint_, factor);
    glUniformMatrix3fv(program->uniformWithNameQuiet("ditherMatrix"), 1, GL_FALSE, matrix.data());
}

void TonalMapEffect::draw() {
    if (hasDrawableSize(*this)) StandardEffect::draw();
}

void TonalMapEffect::tapAtPoint(platform::Point point) {
    // The point is kept for all later frames, so one that is not finite is ignored and the pattern
    // stays where it was.
    if (std::isfinite(point.x) && std::isfinite(point.y)) tapPoint_ = point;
}
