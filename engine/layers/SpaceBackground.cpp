#include "engine/layers/SpaceBackground.h"

#include <algorithm>

#include "engine/layers/BackgroundDrawing.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(SpaceBackground, Background);

void SpaceBackground::setup() {
    Background::setup();
    for (int slot = 0; slot < starCount; ++slot) place(slot);
}

void SpaceBackground::createShader() { setShader(Shader::shaderWithName("Star")); }

void SpaceBackground::place(int slot) {
    stars_[static_cast<std::size_t>(2 * slot)] = (randomFloat() - 0.5f) * 2;
    stars_[static_cast<std::size_t>(2 * slot + 1)] = (randomFloat() - 0.5f) * 4;
}

void SpaceBackground::fall() {
    if (timeFrame() == fallenFrame_) return;
    fallenFrame_ = timeFrame();
    for (int slot = 0; slot < starCount; ++slot) stars_[static_cast<std::size_t>(2 * slot + 1)] -= fallPerSecond * dt();
}

float SpaceBackground::pointSize() const { return backgroundMenu() ? 5.0f : std::min(size().width / 125, 3.5f); }

void SpaceBackground::draw() {
    if (!shader()) return;
    if (auto black = blackBackground()) black->draw();
    loadAttribs();
    // The fall comes before the new places: a star placed after a long pause is not moved by it
    // at once (out of the view).
    fall();
    const StarCycle::Slots slots = cycle_.advance(t());
    for (int slot = slots.first; slot <= slots.last; ++slot) place(slot);
    drawPoints(*this, stars_.data(), 2, starCount, pointSize());
}
