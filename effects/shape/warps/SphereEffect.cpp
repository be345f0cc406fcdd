/*
 * Draws a square quad with turned picture coordinates and leaves the globe itself to the shader,
 * which gets scale and phase. Touches only change phase_, phaseSpeed_, rotation_ and zoom_; draw
 * advances the phase by the speed and uses the rest.
 */
#include "effects/shape/warps/SphereEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/effect/EffectMods.h"
#include "engine/render/Shader.h"
#include "platform/foundation/Localization.h"

VANTOR_REGISTER_CLASS(SphereEffect, DirectionsEffect);

void SphereEffect::createShader() {
    setShader(Shader::shaderWithVertexName("GlassTile", "Sphere"));
    phaseSpeed_ = 1;
    zoom_ = 2;
}

float SphereEffect::globeRadius() {
    const std::shared_ptr<EffectMods>& mods = effectMods();
    if (!mods) return 1;
    // An adjustment of 0.5 gives radius 1, 0 gives 0.25 and 1 gives 1.75.
    return (mods->zoom() - 0.5f) * 1.5f + 1;
}

void SphereEffect::quadCorners(float radius, float rotation, float positions[8], float tcoords[8]) {
    constexpr float pi = std::numbers::pi_v<float>;
    const float g = radius;
    const float corners[8] = {-g, -g, -g, g, g, -g, g, g};
    const int quarter[4] = {0, 1, -1, 2};
    for (int k = 0; k < 4; ++k) {
        // Each corner lies √2 / 2 from the picture's middle, a quarter turn from the next.
        // Unturned, corner 0 has a = -π/4 and gets (0, 0), and corner 3 has a = 3π/4 and gets (1,
        // 1).
        const float a = -pi / 4 - rotation + static_cast<float>(quarter[k]) * pi / 2;
        positions[2 * k] = corners[2 * k];
        positions[2 * k + 1] = corners[2 * k + 1];
        tcoords[2 * k] = 0.5f - std::numbers::sqrt2_v<float> / 2 * std::cos(a);
        tcoords[2 * k + 1] = 0.5f + std::numbers::sqrt2_v<float> / 2 * std::sin(a);
    }
}

void SphereEffect::draw() {
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    loadAttribs();
    glUniform1f(program->uniformWithNameQuiet("xScale"), zoom_ / maxX());
    glUniform1f(program->uniformWithNameQuiet("yScale"), zoom_ / maxY());
    // The picture repeats at whole phases, so dropping them causes no jump. fmod keeps the sign,
    // so a globe spinning backwards has a phase between -1 and 0.
    phase_ = std::fmod(phase_ + dt() * phaseSpeed_, 1.0f);
    glUniform1f(program->uniformWithNameQuiet("phase"), phase_);
    Effect& parent = parentEffect();
    parent.setFlags(parent.Effect::flags() | flagShowsZoomAdjustment);
    float positions[8], tcoords[8];
    quadCorners(globeRadius(), rotation_, positions, tcoords);
    drawArrays(GL_TRIANGLE_STRIP, positions, tcoords, 4);
}

std::string SphereEffect::directions() {
    return platform::localized("Swipe to turn globe.  You can also use two-finger pinch or rotate.");
}

void SphereEffect::tapAtPoint(platform::Point point) {
    dismissDirections();
    tapPoint_ = point;
    // The globe stands still under the finger until dragDoneWithDx gives it a new speed.
    phaseSpeed_ = 0;
}

void SphereEffect::dragToPoint(platform::Point point) {
    // Only movement across the turned axis counts: at rotation 0 a drag of 0.3 to the right lowers
    // the phase by 0.3, at π/2 only the vertical part acts.
    phase_ += -std::cos(rotation_) * (point.x - tapPoint_.x) + std::sin(rotation_) * (point.y - tapPoint_.y);
    tapPoint_ = point;
}

void SphereEffect::dragDoneWithDx(float dx, float dy) {
    // A flick measured over no time has no speed to spin at.
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    phaseSpeed_ = -std::cos(rotation_) * dx + std::sin(rotation_) * dy;
}

void SphereEffect::rotateBy(float rotation, float zoom) {
    rotation_ += rotation;
    // The scale is exponential, so equal pinches change the zoom by equal ratios.
    zoom_ = std::clamp(zoom_ * std::exp(-zoom), minZoom, maxZoom);
}
