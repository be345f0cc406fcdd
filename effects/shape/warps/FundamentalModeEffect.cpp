/*
 * Draws the grid mesh with picture coordinates shifted by one or two standing waves. The vertices
 * stay in place; draw advances the phase by its speed and displaced works out the shift for every
 * vertex from the selected mode. A tap sets the phase and stops it, and the end of the drag gives
 * it a new speed.
 */
#include "effects/shape/warps/FundamentalModeEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effects/shape/warps/GridMesh.h"

VANTOR_REGISTER_CLASS(FundamentalModeEffect, PlainEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return FundamentalModeEffect::multiEffectList(); }));

namespace {

constexpr float pi = std::numbers::pi_v<float>;

} // namespace

const std::array<FundamentalModeEffect::Mode, FundamentalModeEffect::modeCount>& FundamentalModeEffect::modes() {
    // Each row lists both amplitudes, both frequency pairs, then the second wave's phase offset
    // and speed ratio. A zero second amplitude leaves a single wave; only the third and fourth
    // rows mix two.
    static const std::array<Mode, modeCount> table = {{
        {{0, 1}, {0, 0}, {1, 1}, {0, 0}, 0, 1},
        {{1, 0}, {0, 0}, {1, 1}, {0, 0}, 0, 1},
        {{0, 1}, {1, 0}, {2, 1}, {1, 2}, 1.570796f, 1},
        {{0, 0.5f}, {0.5f, 0}, {3, 1}, {1, 1}, 0, 1.1f},
        {{0, 0.5f}, {0, 0}, {1, 2}, {0, 0}, 0, 1},
        {{0.5f, 0}, {0, 0}, {2, 1}, {0, 0}, 0, 1},
        {{0.5f, 0}, {0, 0}, {1, 2}, {0, 0}, 0, 1},
        {{0, 0.5f}, {0, 0}, {2, 1}, {0, 0}, 0, 1},
        {{0.5f, 0}, {0, 0}, {2, 2}, {0, 0}, 0, 1},
    }};
    return table;
}

EffectList FundamentalModeEffect::multiEffectList() {
    EffectList list;
    for (int mode = 0; mode < modeCount; ++mode) list.push_back(std::make_shared<FundamentalModeEffect>(mode));
    return list;
}

platform::Point FundamentalModeEffect::displaced(int select, float phase, float s, float r) {
    const Mode& m = modes()[static_cast<std::size_t>(std::clamp(select, 0, modeCount - 1))];
    const float a1 = 0.25f * std::sin(phase);
    const float a2 = 0.25f * std::sin(phase * m.ratio + m.offset);
    // Whole-number frequencies make the sines vanish at 0 and 1, which holds the picture's edges
    // still. In mode 0 at phase pi / 2 the middle (0.5, 0.5) has w1 = 1 and a1 = 0.25, and so
    // shows the picture at (0.5, 0.75).
    const float w1 = std::sin(pi * m.frequencies1[0] * s) * std::sin(pi * m.frequencies1[1] * r);
    const float w2 = std::sin(pi * m.frequencies2[0] * s) * std::sin(pi * m.frequencies2[1] * r);
    return {s + a1 * m.amplitude1[0] * w1 + a2 * m.amplitude2[0] * w2,
            r + a1 * m.amplitude1[1] * w1 + a2 * m.amplitude2[1] * w2};
}

void FundamentalModeEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    const PictureRect picture = PictureRect::of(*this);
    phase_ += phaseVel_ * dt();
    GridStrip strip;
    for (int row = 0; row < gridStrips; ++row) {
        buildGridStrip(strip, row, maxX(), maxY(), [&](int i, int j, platform::Point) {
            const float s = picture.u0 + picture.width * static_cast<float>(j) / gridStrips;
            const float r = picture.v0 + picture.height * static_cast<float>(i) / gridStrips;
            return displaced(select_, phase_, s, r);
        });
        strip.draw(*this, GL_TRIANGLE_STRIP);
    }
}

void FundamentalModeEffect::tapAtPoint(platform::Point point) {
    if (maxY() == 0) return;
    // The height of the view maps to phases from pi / 2 to -pi / 2, one full swing of the first
    // wave.
    phase_ = -(pi / 2) * point.y / maxY();
    phaseVel_ = 0;
    dragging_ = true;
}

void FundamentalModeEffect::dragDoneWithDx(float /*dx*/, float dy) {
    // The minus sign matches tapAtPoint, where a larger y gives a smaller phase, so the swing goes
    // on in the finger's direction.
    if (dragging_) phaseVel_ = -dy;
    dragging_ = false;
}
