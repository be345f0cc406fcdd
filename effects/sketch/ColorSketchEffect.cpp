/*
 * Recolours the picture by a matrix and lays sketch lines over it in one program. Two attributes,
 * the colour scheme and the pick, index fixed tables and are wrapped so that any ordinary number
 * finds an entry. The list offers one child per scheme and one that steps through the picks, and
 * the parent starts both attributes at 0. draw() loads the plain recolouring shader first, then
 * draws with the sketch program if there is one and otherwise with the recolouring alone.
 */
#include "effects/sketch/ColorSketchEffect.h"

#include <GLES2/gl2.h>

#include <array>
#include <cmath>

#include "effects/sketch/DrawableSize.h"
#include "effects/sketch/SobelShaderText.h"
#include "effects/sketch/TexelSampling.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(ColorSketchEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return ColorSketchEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation([](const std::string&, MultiEffect& parent) {
                        ColorSketchEffect::multiEffectSetupWithParent(parent);
                    }));

namespace {

// Three times 0.33 is 0.99, so white comes out a trace darker than white.
constexpr float third = 0.33f;

// Grey (a third of each channel) into the output channels marked, alpha kept.
ColorMatrix greyInto(bool red, bool green, bool blue) {
    ColorMatrix m{};
    const bool into[3] = {red, green, blue};
    // Each output channel owns four entries in a row: source 1 of channel 2 sits at 4 × 2 + 1 = 9.
    // An unmarked channel keeps its zeros and comes out black.
    for (int channel = 0; channel < 3; ++channel)
        if (into[channel])
            for (int source = 0; source < 3; ++source) m[static_cast<std::size_t>(4 * channel + source)] = third;
    m[15] = 1;
    return m;
}

// The table is built once, on the first call. Each entry holds the base matrix, the line colour
// and whether the lines take the picture's colours instead.
const std::array<ColorSketchEffect::Scheme, ColorSketchEffect::schemeCount>& schemes() {
    static const std::array<ColorSketchEffect::Scheme, ColorSketchEffect::schemeCount> table = {{
        {identityColorMatrix(), {0, 0, 0}, false},
        {identityColorMatrix(), {1, 1, 1}, false},
        {greyInto(false, false, true), {0, 1, 1}, false},
        {greyInto(true, false, false), {1, 1, 0}, false},
        {greyInto(false, true, false), {0, 1, 0}, false},
        {ColorMatrix{}, {0, 0, 0}, true},  // black and transparent: only the coloured lines show
        {greyInto(true, true, true), {0, 0, 0}, true},
        {greyInto(true, true, true), {1, 0, 0}, false},
    }};
    return table;
}

constexpr std::array<ColorSketchEffect::Pick, ColorSketchEffect::pickCount> picks = {{
    {1.0f, 0.4f},
    {1.0f, 0.6f},
    {1.0f, 0.7f},
    {1.0f, 0.9f},
    {1.2f, 0.7f},
    {1.2f, 0.9f},
}};

// The picture through the scheme's colour matrix (as the colour-matrix program draws it, wrapped
// at its edges), with its sketch lines blended over it.
constexpr const char* colorSketchMain = R"glsl(
uniform mat4 colorMatrix;

void main() {
    vec2 wrapped = fract(tcoordVarying);
    vec4 c = texture2D(s_texture, wrapped);
    vec4 picture = useTexture != 0 && wrapped != tcoordVarying ? texture2D(s_texture, tcoordVarying) : c;
    gl_FragColor = sketchOver(vec4(c.rgb, 1.0) * colorMatrix, picture);
}
)glsl";

// The remainder in C++ keeps the sign of `value`, hence the added count: for -1 of 8 it is -1,
// then 7, and the second remainder leaves 7. A value of 8 gives 0. The count must be positive.
int wrapped(int value, int count) { return ((value % count) + count) % count; }

} // namespace

EffectList ColorSketchEffect::multiEffectList() {
    EffectList list;
    for (int scheme = 0; scheme < schemeCount; ++scheme) {
        auto child = std::make_shared<ColorSketchEffect>();
        child->attributeName_ = "colorScheme";
        child->attributes_ = {{"colorScheme", scheme}};
        list.push_back(child);
    }
    auto pickStepper = std::make_shared<ColorSketchEffect>();
    pickStepper->attributeName_ = "pick";
    // Each choice is an index into `picks`, so the two have to change together; a choice past the
    // end would wrap to an earlier pair.
    pickStepper->attributeChoices_ = AttributeChoices{0, 1, 2, 3, 4, 5};
    list.push_back(pickStepper);
    return list;
}

void ColorSketchEffect::multiEffectSetupWithParent(MultiEffect& parent) {
    parent.setAttributes({{"pick", 0}, {"colorScheme", 0}});
}

ColorSketchEffect::Scheme ColorSketchEffect::schemeFor(int scheme) {
    return schemes()[static_cast<std::size_t>(wrapped(scheme, schemeCount))];
}

ColorSketchEffect::Pick ColorSketchEffect::pickValues(int pick) {
    return picks[static_cast<std::size_t>(wrapped(pick, pickCount))];
}

int ColorSketchEffect::attribute(const char* name) const {
    const auto found = attributes_.find(name);
    // An absent attribute counts as 0, and so does an infinite or NaN one, whose conversion to int
    // would be undefined. Fractions are cut off, so 2.9 reads as 2.
    if (found == attributes_.end() || !std::isfinite(found->second.number())) return 0;
    return static_cast<int>(found->second.number());
}

void ColorSketchEffect::createShader() {
    setShader(Shader::swapColorsShader());
    // The base picture and its lines in one pass.
    sketchShader_ =
        Shader::shaderWithVertexName("Sketch", std::nullopt, std::nullopt, sketchFragment(colorSketchMain));
}

bool ColorSketchEffect::needsPreload() { return sketchShader_ && !sketchShader_->drawnWith(); }

void ColorSketchEffect::preload() {
    StandardEffect::preload();
    // The sketch program is a second one beside shader(), so it is preloaded separately.
    if (sketchShader_) preloadShader(*sketchShader_);
}

void ColorSketchEffect::loadAttribs() {
    // Kept in a field because drawWithEdges() reads it later in the same draw.
    scheme_ = wrapped(attribute("colorScheme"), schemeCount);
    StandardEffect::loadAttribs();
    if (const std::shared_ptr<Shader>& program = shader()) uploadColorMatrix(*program, schemeFor(scheme_).base);
}

void ColorSketchEffect::draw() {
    if (!shader() || !hasDrawableSize(*this)) return;
    // Needed on both paths: it sets scheme_ for the sketch program and fills the recolouring
    // shader for the fallback.
    loadAttribs();
    if (sketchShader_ && sketchShader_->program())
        drawWithEdges();
    else
        standardDraw();
}

void ColorSketchEffect::drawWithEdges() {
    Shader& program = *sketchShader_;
    loadAttribsForShader(program);
    loadDownAndRightPixelForShader(program);
    const Pick pick = pickValues(attribute("pick"));
    const Scheme scheme = schemeFor(scheme_);
    // Uniforms belong to one program, so the matrix that loadAttribs() gave to shader() does not
    // reach this one and is uploaded again.
    uploadColorMatrix(program, scheme.base);
    glUniform1f(program.uniformWithNameQuiet("base"), pick.base);
    glUniform1f(program.uniformWithNameQuiet("mult"), pick.mult);
    // Never reached: flat areas leave the picture below.
    glUniform1f(program.uniformWithNameQuiet("threshold"), 10.0f);
    glUniform4f(program.uniformWithNameQuiet("foregroundColor"), 0, 0, 0, 0);
    glUniform4f(program.uniformWithNameQuiet("backgroundColor"), scheme.line[0], scheme.line[1], scheme.line[2], 1);
    glUniform1i(program.uniformWithNameQuiet("useTexture"), scheme.linesTakeThePicture ? 1 : 0);
    // The pass is the whole picture, its lines blended over its base inside the program.
    glDisable(GL_BLEND);
    // Held in a variable so that it lasts through standardDraw().
    TexelSampling texels(*this, program);
    standardDraw();
}
