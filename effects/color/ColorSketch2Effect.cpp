/*
 * Draws a sketch look whose program samples a 40-texel colour map, rebuilt from the effect time at
 * each draw. createShader makes the program and the texture; loadAttribs then binds the texture to
 * unit 1 and has writeTexture fill it.
 */
#include "effects/color/ColorSketch2Effect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/effect/OnePassLook.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureFunctions.h"

VANTOR_REGISTER_CLASS(ColorSketch2Effect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

void ColorSketch2Effect::createShader() {
    setShader(Shader::shaderWithVertexName("Sketch", "ColorSketch2"));
    if (rainbowTexture_ == 0) rainbowTexture_ = createGLTexture();
}

std::vector<std::uint8_t> ColorSketch2Effect::mapTexels(float t) {
    std::vector<std::uint8_t> texels(mapWidth * 4, 255);
    // The hue circle scrolls once every 5 s, while the exponent runs from 0.5 up to 1 and back
    // about every 15.7 s. At t = 0 texel 20 has position 0.5, hue 180 and value 0.5 ^ 0.5 = 0.707,
    // giving the bytes 0, 180, 180, 255.
    const float scroll = t * 0.2f - std::floor(t * 0.2f);
    const float exponent = (std::sin(std::fmod(t * 0.2f, std::numbers::pi_v<float>)) + 1) / 2;
    for (int i = 0; i < mapWidth; ++i) {
        const float position = static_cast<float>(i) / mapWidth;
        const float hue = 360.0f * (position + scroll - std::floor(position + scroll));
        const float value = std::pow(position, exponent);
        float r, g, b;
        hsvToRgb(hue, 1, value, r, g, b);
        std::uint8_t* texel = texels.data() + 4 * i;
        texel[0] = static_cast<std::uint8_t>(std::clamp(r, 0.0f, 1.0f) * 255);
        texel[1] = static_cast<std::uint8_t>(std::clamp(g, 0.0f, 1.0f) * 255);
        texel[2] = static_cast<std::uint8_t>(std::clamp(b, 0.0f, 1.0f) * 255);
    }
    return texels;
}

// Uploads to whatever texture is bound on the active unit, so the map must be bound first.
void ColorSketch2Effect::writeTexture() {
    const std::vector<std::uint8_t> texels = mapTexels(t());
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, mapWidth, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
}

void ColorSketch2Effect::loadAttribs() {
    StandardEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    loadDownAndRightPixel();
    glUniform1i(program->uniformWithNameQuiet("s_mapTexture"), 1);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, rainbowTexture_);
    writeTexture();
    // The default minifying filter needs mipmaps, and just one level is uploaded here.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}
