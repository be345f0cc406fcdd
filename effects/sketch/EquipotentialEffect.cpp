/*
 * Draws contour lines by comparing each pixel's brightness level with two neighbours in a single
 * fragment program. The group's controls are effects of the same class that carry the next
 * setting, while one separate shared effect is the picture shown. A tap passes through
 * selectSketchControl, and the settings reach the program as uniforms when the attributes are
 * loaded.
 */
#include "effects/sketch/EquipotentialEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <string>

#include "effects/sketch/DrawableSize.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(EquipotentialEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return EquipotentialEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation([](const std::string&, MultiEffect& parent) {
                        EquipotentialEffect::multiEffectSetupWithParent(parent);
                    }))
    .classOperation(multiEffectSelectedOperationName,
                    MultiEffectSelectedOperation([](const std::string&, Effect& child, int index, MultiEffect& parent) {
                        return EquipotentialEffect::multiEffectSelected(child, index, parent);
                    }));

namespace {

constexpr const char* contourFragment = R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform highp vec2 downPixel;
uniform highp vec2 rightPixel;
uniform float mult;
uniform float shift;
uniform vec4 foregroundColor;
uniform vec4 backgroundColor;
varying highp vec2 tcoordVarying;

// A brightness exactly on a level counts as that level: the three channels' sum in floats can
// fall a filtering rounding short of it (half a step of one channel covers that).
float level(highp vec2 p) {
    vec4 c = texture2D(s_texture, p);
    return floor(shift + (c.r + c.g + c.b) * mult + 0.002);
}

void main() {
    float here = level(tcoordVarying);
    bool line = here != level(tcoordVarying + rightPixel) || here != level(tcoordVarying + downPixel);
    gl_FragColor = line ? backgroundColor : foregroundColor;
}
)glsl";

} // namespace

std::shared_ptr<EquipotentialEffect> EquipotentialEffect::controlChild(SketchControl control, SketchSettings settings) {
    auto effect = std::make_shared<EquipotentialEffect>();
    effect->setControl(control);
    effect->settings() = settings;
    return effect;
}

// Each control starts one step away from the default in just the setting it governs, so its first
// tap has a change to hand over.
EffectList EquipotentialEffect::multiEffectList() {
    return {controlChild(SketchControl::paperStepper, {.background = 1}),
            controlChild(SketchControl::lineStepper, {.foreground = 1}),
            controlChild(SketchControl::swapToggle, {.swap = 1}),
            controlChild(SketchControl::levelStepper, {.multIndex = 1})};
}

// One object serves as both current and main effect, so a change to its settings shows in both
// roles.
void EquipotentialEffect::multiEffectSetupWithParent(MultiEffect& parent) {
    auto shown = std::make_shared<EquipotentialEffect>();
    parent.setCurrentEffect(shown);
    parent.setMainEffect(shown);
}

bool EquipotentialEffect::multiEffectSelected(Effect& child, int, MultiEffect& parent) {
    return selectSketchControl(child, parent);
}

// Time 2.25 gives 0.25, and a whole second gives 0. A negative time keeps its sign, and an
// infinite or undefined one gives 0, so the shader's floor gets a finite shift.
float EquipotentialEffect::shiftAt(float t) {
    const float shift = std::fmod(t, 1.0f);
    return std::isfinite(shift) ? shift : 0.0f;
}

void EquipotentialEffect::createShader() {
    setShader(Shader::shaderWithVertexName("SimpleTexture", std::nullopt, std::nullopt, std::string(contourFragment)));
}

void EquipotentialEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    loadDownAndRightPixel();
    // The index counts from 0, so index 0 gives one level a unit and index 3 gives four. With
    // index 1 a mid grey sums to 1.5, times 2 is 3, and lands on level 3 at shift 0.
    glUniform1f(program->uniformWithNameQuiet("mult"), static_cast<float>(settings().multIndex + 1));
    glUniform1f(program->uniformWithNameQuiet("shift"), shiftAt(t()));
    loadSketchColors(*program, settings());
}

void EquipotentialEffect::draw() {
    if (hasDrawableSize(*this)) StandardEffect::draw();
}
