/*
 * Supplies the star field with flat points that fall at a constant speed, whatever the frame rate.
 */
#include "engine/layers/SpaceBackground.h"

#include <algorithm>

#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(SpaceBackground, StarFieldBackground);

void SpaceBackground::setup() {
    StarFieldBackground::setup();
    // Fills each slot at once; otherwise the stars would not be spread out from the start.
    for (int slot = 0; slot < starCount; ++slot) place(slot);
}

void SpaceBackground::createShader() { setShader(Shader::shaderWithName("Star")); }

float SpaceBackground::pointSize() const { return backgroundMenu() ? 5.0f : std::min(size().width / 125, 3.5f); }

// x runs from -1 to 1 but y from -2 to 2, so stars are scattered over twice the height.
void SpaceBackground::place(int slot) {
    stars_[static_cast<std::size_t>(2 * slot)] = (randomFloat() - 0.5f) * 2;
    stars_[static_cast<std::size_t>(2 * slot + 1)] = (randomFloat() - 0.5f) * 4;
}

void SpaceBackground::move(float dt) {
    for (int slot = 0; slot < starCount; ++slot) stars_[static_cast<std::size_t>(2 * slot + 1)] -= fallPerSecond * dt;
}
