/*
 * Draws the picture's edges as lines on flat paper in a single pass. A pick supplies the line
 * strength and the inherited settings supply the colours; loadAttribs sends both to the shader
 * just before the quad is drawn. In a group, tapping a pick passes its strength on to the control
 * children, while tapping a control goes through selectSketchControl. The first effect to create
 * its shader is also kept as the shared sketch, behind a lock.
 */
#include "effects/sketch/SketchEffect.h"

#include <GLES2/gl2.h>

#include <array>
#include <mutex>

#include "effects/sketch/DrawableSize.h"
#include "effects/sketch/SobelShaderText.h"
#include "effects/sketch/TexelSampling.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(SketchEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return SketchEffect::multiEffectList(); }))
    .classOperation(multiEffectSelectedOperationName,
                    MultiEffectSelectedOperation([](const std::string&, Effect& child, int index, MultiEffect& parent) {
                        return SketchEffect::multiEffectSelected(child, index, parent);
                    }));

namespace {

// The shader takes 1 - mult * edge strength and turns results above threshold into plain paper. So
// {0.7, 0.95} drops only edges weaker than about 0.07, while {0.7, 0.25} drops those up to about
// 1.07.
constexpr std::array<SketchEffect::Pick, SketchEffect::pickCount> picks = {{
    {0.7f, 0.5f},
    {0.7f, 0.95f},
    {0.7f, 0.25f},
    {0.4f, 0.95f},
    {0.2f, 0.75f},
    {0.4f, 0.5f},
}};

// The sketch program's picture on its paper colour: the pixel itself is never the paper here.
constexpr const char* sketchMain = R"glsl(
void main() {
    gl_FragColor = sketchColour(backgroundColor);
}
)glsl";

std::mutex sharedLock;
// A strong reference: the effect lives on after its group is gone, until the reset. Touch it only
// under sharedLock.
std::shared_ptr<SketchEffect> sharedSketch;

// The settings passed in are one step ahead of the picks' zeros, so each control previews from the
// start what its first tap will apply.
std::shared_ptr<SketchEffect> controlChild(SketchControl kind, SketchSettings settings) {
    auto effect = SketchEffect::withPick(0);
    effect->setControl(kind);
    effect->settings() = settings;
    return effect;
}

} // namespace

// The pick is stored as given; pickValues wraps it when it is used.
std::shared_ptr<SketchEffect> SketchEffect::withPick(int pick) {
    auto effect = std::make_shared<SketchEffect>();
    effect->pick_ = pick;
    return effect;
}

SketchEffect::Pick SketchEffect::pickValues(int pick) {
    // The remainder of a negative pick is negative, so pickCount is added before the second
    // modulo: -1 gives 5.
    return picks[static_cast<std::size_t>(((pick % pickCount) + pickCount) % pickCount)];
}

EffectList SketchEffect::multiEffectList() {
    EffectList list;
    for (int pick = 0; pick < pickCount; ++pick) list.push_back(withPick(pick));
    list.push_back(controlChild(SketchControl::paperStepper, {.background = 1}));
    list.push_back(controlChild(SketchControl::lineStepper, {.foreground = 1}));
    list.push_back(controlChild(SketchControl::swapToggle, {.swap = 1}));
    return list;
}

bool SketchEffect::multiEffectSelected(Effect& child, int, MultiEffect& parent) {
    auto* tapped = dynamic_cast<SketchEffect*>(&child);
    // A child that is no SketchEffect goes this way too, and the cast must be checked before
    // control() is read.
    if (!tapped || tapped->control() != SketchControl::none) return selectSketchControl(child, parent);
    // The controls go on previewing their setting with the line strength now shown.
    for (const std::shared_ptr<Effect>& other : parent.effects())
        if (auto* sketch = dynamic_cast<SketchEffect*>(other.get()); sketch && sketch->control() != SketchControl::none)
            sketch->pick_ = tapped->pick_;
    return true;
}

std::shared_ptr<SketchEffect> SketchEffect::sharedSketchEffect() {
    std::lock_guard guard(sharedLock);
    return sharedSketch;
}

void SketchEffect::resetSharedSketchEffectForTesting() {
    std::lock_guard guard(sharedLock);
    sharedSketch.reset();
}

void SketchEffect::createShader() {
    setShader(Shader::shaderWithVertexName("Sketch", std::nullopt, std::nullopt, sketchFragment(sketchMain)));
    std::lock_guard guard(sharedLock);
    // An effect not owned by a shared_ptr gives a null pointer here, which leaves the place open
    // for a later one.
    if (!sharedSketch) sharedSketch = std::static_pointer_cast<SketchEffect>(weak_from_this().lock());
}

void SketchEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    loadDownAndRightPixel();
    const Pick values = pickValues(pick_);
    glUniform1f(program->uniformWithNameQuiet("mult"), values.mult);
    glUniform1f(program->uniformWithNameQuiet("threshold"), values.threshold);
    // With base 1 a flat area, whose gradient is 0, comes out as 1, above each pick's threshold,
    // and is painted wholly in "foregroundColor".
    glUniform1f(program->uniformWithNameQuiet("base"), 1.0f);
    glUniform1i(program->uniformWithNameQuiet("useTexture"), 0);
    loadSketchColors(*program, settings());
}

void SketchEffect::draw() {
    if (!shader() || !hasDrawableSize(*this)) return;
    loadAttribs();
    // Reads the uniforms back from the program, so loadAttribs has to come first; as a named local
    // it keeps its filters until the quad is drawn.
    TexelSampling texels(*this);
    standardDraw();
}
