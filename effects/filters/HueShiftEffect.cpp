/*
 * Turns the picture's hues by a phase that advanceTime moves and loadAttribs hands to the shader.
 * A tap sets the phase and stops it; the end of a drag gives it a new speed. Both go through
 * phaseForX, so the hue vector scales position and velocity alike.
 */
#include "effects/filters/HueShiftEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <utility>

#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"
#include "platform/foundation/Localization.h"

VANTOR_REGISTER_CLASS(HueShiftEffect, DirectionsEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return HueShiftEffect::multiEffectList(); }))
    .classOperation(onePassLookOperationName, true);

std::shared_ptr<HueShiftEffect> HueShiftEffect::withVector(float x, float y) {
    auto effect = std::make_shared<HueShiftEffect>();
    effect->hueVector_ = {x, y};
    return effect;
}

EffectList HueShiftEffect::multiEffectList() {
    // {4, -4} must stay right after {4, 4}, since countEffects gives it the number of the entry
    // before it.
    static constexpr std::pair<float, float> vectors[] = {{4, 0}, {0, 4}, {4, 4}, {4, -4}, {0, 0}};
    EffectList list;
    for (const auto& [x, y] : vectors) list.push_back(withVector(x, y));
    return list;
}

void HueShiftEffect::createShader() { setShader(Shader::shaderWithVertexName("SimpleTexture", "HueShift")); }

void HueShiftEffect::setup() {
    DirectionsEffect::setup();
    phaseVel_ = 2;
}

void HueShiftEffect::advanceTime(float dt, std::int64_t frame) {
    // Compared before the base call, after which timeFrame() may already equal frame. Repeated
    // calls for one frame then move the phase once.
    const bool newFrame = frame != timeFrame();
    DirectionsEffect::advanceTime(dt, frame);
    if (!newFrame) return;
    // fmod keeps the sign, so a negative phase is lifted by 6: 0.1 - 0.3 = -0.2 becomes 5.8.
    phase_ = std::fmod(phase_ + phaseVel_ * this->dt(), 6.0f);
    if (phase_ < 0) phase_ += 6;
}

void HueShiftEffect::loadAttribs() {
    DirectionsEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    glUniform1f(program->uniformWithNameQuiet("hue"), phase_);
    glUniform2f(program->uniformWithNameQuiet("hueVector"), hueVector_.x, hueVector_.y);
    glUniform1f(program->uniformWithNameQuiet("saturation"), 1.5f);
}

std::string HueShiftEffect::directions() { return platform::localized("Tap or swipe to adjust rainbow effect."); }

float HueShiftEffect::phaseForX(float x, float y) const {
    // Vector (4, 0) with x = 0.5 gives -1. A zero vector would ignore the finger, so x alone is
    // used then, also giving -1.
    if (std::hypot(hueVector_.x, hueVector_.y) > 0) return -0.5f * (hueVector_.x * x + hueVector_.y * y);
    return -2 * x;
}

void HueShiftEffect::tapAtPoint(platform::Point p) {
    dismissDirections();
    // This may be negative; the next new frame wraps it into range.
    phase_ = phaseForX(p.x, p.y);
    phaseVel_ = 0;
    dragging_ = true;
}

void HueShiftEffect::dragDoneWithDx(float dx, float dy) {
    // A flick measured over no time has no speed to turn at.
    if (dragging_ && std::isfinite(dx) && std::isfinite(dy)) phaseVel_ = phaseForX(dx, dy);
    dragging_ = false;
}

void HueShiftEffect::countEffects() {
    if (hueVector_.y >= 0) {
        DirectionsEffect::countEffects();
        return;
    }
    // Takes the counter as it stands and skips the base class's counting.
    setEffectNumber(effectCounter());
    setEffectLetter('a');
}
