/*
 * Colours the picture through a ten-texel map that blends from one random colour set to the next.
 * setup fills both sets; after that each draw binds the map, starts a new glide if the last has
 * run out, and uploads the blend.
 */
#include "effects/color/HalvricRandomEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "effects/color/HalvricMap.h"
#include "engine/effect/OnePassLook.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureFunctions.h"

VANTOR_REGISTER_CLASS(HalvricRandomEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

void HalvricRandomEffect::changeColors() {
    oldColors_ = newColors_;
    for (Color& colour : newColors_)
        for (float& c : colour) c = randomFloat();
    lastColorChange_ = t();
}

void HalvricRandomEffect::setup() {
    StandardEffect::setup();
    if (rainbowTexture_ == 0) rainbowTexture_ = createGLTexture();
    // The first call leaves the initial zeros in the old set; the second moves random colours
    // there, so the first glide does not start from black.
    changeColors();
    changeColors();
}

std::vector<std::uint8_t> HalvricRandomEffect::mapTexels(float c) const {
    std::vector<std::uint8_t> texels(colorCount * 4, 255);
    for (int i = 0; i < colorCount; ++i)
        for (int k = 0; k < 3; ++k) {
            const float value = oldColors_[static_cast<std::size_t>(i)][k] * (1 - c) +
                                newColors_[static_cast<std::size_t>(i)][k] * c;
            texels[static_cast<std::size_t>(4 * i + k)] = static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255);
        }
    return texels;
}

void HalvricRandomEffect::writeTexture() {
    const float c = std::min(1.0f, (t() - lastColorChange_) / glideSeconds);
    const std::vector<std::uint8_t> texels = mapTexels(c);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, colorCount, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
}

void HalvricRandomEffect::createShader() { setShader(Shader::shaderWithVertexName("SimpleTexture", "Halvric")); }

void HalvricRandomEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    bindHalvricMap(*program, rainbowTexture_);
    // After a change the old set is the former target and the glide fraction restarts at 0, so the
    // colours carry on without a jump.
    if (t() - lastColorChange_ > glideSeconds) changeColors();
    writeTexture();
}

// Makes the next draw start a new glide from the current target colours, provided the effect time
// is past 3 s.
void HalvricRandomEffect::tapAtPoint(platform::Point /*point*/) { lastColorChange_ = 0; }
