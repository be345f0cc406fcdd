/*
 * Simulates a cloud of dots on the CPU and draws them as GL points in a single call. setup
 * scatters the dots, each draw copies out their positions and moves them one step, and touches add
 * to their velocities. Dots past the active count are neither drawn nor moved, though touches
 * still push them.
 */
#include "effects/filters/MovingDotsEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "engine/effect/EffectEnvironment.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"
#include "platform/foundation/Localization.h"

VANTOR_REGISTER_CLASS(MovingDotsEffect, DirectionsEffect);

namespace {

// Holds a coordinate within [-limit, limit], turning the velocity back when it got past.
void bounce(float& position, float& velocity, float limit) {
    if (position < -limit || position > limit) {
        position = std::clamp(position, -limit, limit);
        velocity = -velocity;
    }
}

} // namespace

void MovingDotsEffect::createShader() { setShader(Shader::shaderWithName("MovingDots")); }

void MovingDotsEffect::setup() {
    DirectionsEffect::setup();
    dots_.assign(EffectEnvironment::current()->isPhone() ? phoneDots : desktopDots, Dot{});
    for (Dot& dot : dots_) {
        dot.x = (2 * randomFloat() - 1) * 2;
        dot.y = (2 * randomFloat() - 1) * 2;
        // Drawn again until the speed is at least 0.02, so that no dot starts out almost still.
        do {
            dot.vx = randomFloat() - 0.5f;
            dot.vy = randomFloat() - 0.5f;
        } while (std::hypot(dot.vx, dot.vy) < 0.02f);
    }
}

int MovingDotsEffect::activeDotCount() const {
    const int all = static_cast<int>(dots_.size());
    // In a menu cell 6000 dots become 1500, and 3000 become 750.
    return fullScreen() ? all : all / 4;
}

void MovingDotsEffect::moveDot(Dot& dot) const {
    dot.x += dot.vx * dt();
    dot.y += dot.vy * dt();
    bounce(dot.x, dot.vx, maxX());
    bounce(dot.y, dot.vy, maxY());
    // Slows a dot pushed by a finger by 5 percent a step, 0.5 to 0.475 and so on, until it is no
    // faster than 0.3. The factor applies per draw, whatever dt() is.
    if (std::hypot(dot.vx, dot.vy) > 0.3f) {
        dot.vx *= 0.95f;
        dot.vy *= 0.95f;
    }
}

void MovingDotsEffect::draw() {
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    loadAttribs();
    loadScreenToTextureMatrix();
    const platform::Size s = size();
    // For 600 by 800 at scale 1 this is 30, halved to 15 off the phone; the uniform never goes
    // below 1.
    float dotSize = std::min(s.width, s.height) / 20 * scaleFactor();
    if (!EffectEnvironment::current()->isPhone()) dotSize /= 2;
    glUniform1f(program->uniformWithNameQuiet("dotSize"), std::max(dotSize, 1.0f));
    const int count = activeDotCount();
    std::vector<float> positions(static_cast<std::size_t>(count) * 2);
    for (int i = 0; i < count; ++i) {
        Dot& dot = dots_[static_cast<std::size_t>(i)];
        // The position is copied before the move, so the draw shows where the dot was before this
        // step.
        positions[static_cast<std::size_t>(2 * i)] = dot.x;
        positions[static_cast<std::size_t>(2 * i + 1)] = dot.y;
        moveDot(dot);
    }
    setPositions(positions.data(), 2);
    glDrawArrays(GL_POINTS, 0, count);
}

void MovingDotsEffect::touch(const platform::Touch& /*touch*/, platform::Point point) {
    dismissDirections();
    const platform::Size s = size();
    const float shortSide = std::min(s.width, s.height);
    // Written as a negation so that a NaN size is turned away along with zero.
    if (!(shortSide > 0)) return;
    // A short side of 640 gives a reach of 0.1 effect units.
    const float reach = 64 / shortSide;
    for (Dot& dot : dots_) {
        const float dx = dot.x - point.x, dy = dot.y - point.y;
        const float distance = std::hypot(dx, dy);
        // A dot right under the finger has no direction to be pushed in.
        if (distance >= reach || distance <= 0) continue;
        // Adds a speed of 0.5 straight away from the finger, however near the dot is: an offset of
        // (0.03, 0.04) adds (0.3, 0.4).
        dot.vx += 0.5f * dx / distance;
        dot.vy += 0.5f * dy / distance;
    }
}

std::string MovingDotsEffect::directions() { return platform::localized("Drag finger to move dots."); }
