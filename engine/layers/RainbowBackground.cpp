/*
 * Fills the view with a strip of 40 vertex pairs, one pair a row, whose hues depend on the effect
 * time alone, so no state is kept between frames.
 */
#include "engine/layers/RainbowBackground.h"

#include <array>
#include <cmath>

#include "engine/layers/BackgroundDrawing.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(RainbowBackground, Background);

// The result lies between 0 and 360: time 0 gives 360 and time 2.5 gives 180. A negative remainder
// is shifted up by one cycle first.
int RainbowBackground::startHue(float t) {
    float phase = std::fmod(0.2f * t, 1.0f);
    if (phase < 0) phase += 1;
    return static_cast<int>((1 - phase) * 360);
}

void RainbowBackground::createShader() { setShader(Shader::plainColorShader()); }

void RainbowBackground::draw() {
    if (!programMade()) return;
    loadAttribs();
    const float x = maxX(), y = maxY();
    const int h0 = startHue(t());
    std::array<float, 4 * rows> positions;
    std::array<float, 8 * rows> colours;
    for (int i = 0; i < rows; ++i) {
        const float rowY = y * (1 - 2.0f * static_cast<float>(i) / (rows - 1));
        const auto p = static_cast<std::size_t>(4 * i);
        positions[p] = -x;
        positions[p + 1] = rowY;
        positions[p + 2] = x;
        positions[p + 3] = rowY;
        // The start hue falls with time while hues rise down the rows, so each colour moves
        // downwards. The remainder wraps a start of 360 to 0.
        writeHueForVertexPair(colours.data() + 8 * i, (h0 + 9 * i) % 360);
    }
    drawStripWithVertexColors(*this, positions.data(), colours.data(), 4, 2 * rows);
}
