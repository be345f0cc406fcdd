/*
 * Moves three two-texel colour bands through a 32-texel map that is otherwise black. Two motions
 * run together: the colours blend between random sets as effect time passes, and the phase
 * advances by dt() times its velocity at each upload. Taps and drags change only the phase side.
 */
#include "effects/color/HalvricSweepEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "effects/color/HalvricMap.h"
#include "engine/effect/OnePassLook.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureFunctions.h"

VANTOR_REGISTER_CLASS(HalvricSweepEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

void HalvricSweepEffect::changeColors() {
    oldColors_ = newColors_;
    for (Color& colour : newColors_)
        for (float& c : colour) c = randomFloat();
    lastColorChange_ = t();
}

void HalvricSweepEffect::setup() {
    StandardEffect::setup();
    if (rainbowTexture_ == 0) rainbowTexture_ = createGLTexture();
    // Called twice so that both the old and the new set hold random colours.
    changeColors();
    changeColors();
    phaseVel_ = 0.7f;
}

std::vector<std::uint8_t> HalvricSweepEffect::sweepTexels(float phase, const std::array<Color, bandCount>& colors) {
    std::vector<std::uint8_t> texels(mapWidth * 4, 0);
    for (int i = 0; i < mapWidth; ++i) texels[static_cast<std::size_t>(4 * i + 3)] = 255;
    // Subtracting the floor keeps the fraction from going below 0 even for a negative phase, which
    // a negative drag speed can cause: -0.25 gives 0.75 and start texel 24.
    const float fraction = phase - std::floor(phase);
    const int e = std::clamp(static_cast<int>(mapWidth * fraction), 0, mapWidth - 1);
    // Bands wrap round the end of the map: at phase 0.95 the start is texel 30, so they fill 30
    // and 31, 0 and 1, then 2 and 3.
    for (int j = 0; j < bandCount; ++j)
        for (int k : {e + 2 * j, e + 2 * j + 1}) {
            std::uint8_t* texel = texels.data() + 4 * positiveModulo(k, mapWidth);
            for (int c = 0; c < 3; ++c)
                texel[c] = static_cast<std::uint8_t>(std::clamp(colors[static_cast<std::size_t>(j)][c], 0.0f, 1.0f) * 255);
        }
    return texels;
}

void HalvricSweepEffect::writeTexture() {
    const float c = std::min(1.0f, (t() - lastColorChange_) / glideSeconds);
    std::array<Color, bandCount> colors;
    for (int j = 0; j < bandCount; ++j)
        for (int k = 0; k < 3; ++k)
            colors[static_cast<std::size_t>(j)][k] = oldColors_[static_cast<std::size_t>(j)][k] * (1 - c) +
                                                     newColors_[static_cast<std::size_t>(j)][k] * c;
    const std::vector<std::uint8_t> texels = sweepTexels(phase_, colors);
    // Advanced after use, so the phase set by a tap is the one drawn.
    phase_ += dt() * phaseVel_;
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, mapWidth, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
}

void HalvricSweepEffect::createShader() { setShader(Shader::shaderWithVertexName("SimpleTexture", "Halvric")); }

void HalvricSweepEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    bindHalvricMap(*program, rainbowTexture_);
    // Must precede writeTexture, which works out the glide fraction from the new start time.
    if (t() - lastColorChange_ > glideSeconds) changeColors();
    writeTexture();
}

void HalvricSweepEffect::tapAtPoint(platform::Point point) {
    phaseVel_ = 0;
    if (maxY() != 0) phase_ = (point.y / maxY() + 1) / 2;
    dragging_ = true;
}

void HalvricSweepEffect::dragDoneWithDx(float /*dx*/, float dy) {
    // The sign of dy sets the direction of the sweep, and 0 keeps the bands still. A drag with no
    // tap before it leaves the speed alone.
    if (dragging_) phaseVel_ = dy;
    dragging_ = false;
}
