/*
 * Builds the wheel as a triangle strip that alternates between a rim point and the centre, taking
 * its turning start hue from RainbowBackground so that both backgrounds keep the same pace.
 */
#include "engine/layers/RainbowRadialBackground.h"

#include <array>
#include <cmath>
#include <numbers>

#include "engine/layers/BackgroundDrawing.h"
#include "engine/layers/RainbowBackground.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(RainbowRadialBackground, Background);

void RainbowRadialBackground::createShader() { setShader(Shader::plainColorShader()); }

void RainbowRadialBackground::draw() {
    if (!programMade()) return;
    loadAttribs();
    // Half the view's diagonal, the distance from the centre to a corner.
    const float radius = std::hypot(maxX(), maxY());
    const int h0 = RainbowBackground::startHue(t());
    // The last spoke lies on the first one and closes the wheel.
    constexpr int lastSpoke = spokes - 1;
    std::array<float, 4 * spokes> positions;
    std::array<float, 8 * spokes> colours;
    for (int i = 0; i < spokes; ++i) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / lastSpoke;
        const auto p = static_cast<std::size_t>(4 * i);
        positions[p] = radius * std::cos(angle);
        positions[p + 1] = radius * std::sin(angle);
        positions[p + 2] = 0;
        positions[p + 3] = 0;
        // Spoke 40 is 182 degrees past the start. The last spoke adds a full 360, which the
        // remainder removes, so its hue equals the first one's and no seam shows.
        writeHueForVertexPair(colours.data() + 8 * i, (h0 + 360 * i / lastSpoke) % 360);
    }
    drawStripWithVertexColors(*this, positions.data(), colours.data(), 4, 2 * spokes);
}
