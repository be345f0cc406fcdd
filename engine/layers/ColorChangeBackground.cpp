#include "engine/layers/ColorChangeBackground.h"

#include <cmath>

#include "engine/layers/BackgroundDrawing.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(ColorChangeBackground, Background);

namespace {

// A full cycle is three units of phase.
constexpr float phasePerSecond = 0.7f;
constexpr float brightest = 0.75f;

// Rises from 0 to 1 and falls back to 0 over two units, then rests for one.
float triangle(float u) {
    if (u >= 0 && u < 1) return u;
    if (u >= 1 && u < 2) return 2 - u;
    return 0;
}

} // namespace

std::array<float, 3> ColorChangeBackground::colorAtTime(float t) {
    const float x = phasePerSecond * t;
    return {brightest * triangle(std::fmod(x, 3.0f)), brightest * triangle(std::fmod(x + 1, 3.0f)),
            brightest * triangle(std::fmod(x + 2, 3.0f))};
}

void ColorChangeBackground::createShader() { setShader(Shader::plainColorShader()); }

void ColorChangeBackground::draw() {
    if (!programMade()) return;
    const auto c = colorAtTime(t());
    drawQuadInColor(*this, {c[0], c[1], c[2], 0});
}
