/*
 * Recolours the picture through a table from input hue to output hue, which the shader reads as a
 * one-row texture. A single tap waits in tap_ until loadAttribs can take its colour, move the
 * table entries around that hue and upload the result. A double tap drops the waiting tap and
 * restores the identity table.
 */
#include "effects/filters/TapColorEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "engine/effect/OnePassLook.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "platform/foundation/Localization.h"

VANTOR_REGISTER_CLASS(TapColorEffect, DirectionsEffect)
    .classOperation(onePassLookOperationName, true);

namespace {

float fractionalPart(float value) { return value - std::floor(value); }

} // namespace

TapColorEffect::HueMap TapColorEffect::identityHueMap() {
    HueMap map{};
    for (int i = 0; i < hueMapSize; ++i) map[static_cast<std::size_t>(i)] = static_cast<float>(i) / hueMapSize;
    return map;
}

void TapColorEffect::moveHues(HueMap& map, float hue, float randomTurn) {
    const float turn = hue / 6;
    // The whole turns added drop out again in the fraction. A hue of 1.5 sextants is 0.25 of a
    // turn and gives entry 16.
    const int k = static_cast<int>(std::floor(fractionalPart(turn + 10) * hueMapSize));
    for (int o = -spread; o <= spread; ++o) {
        // C++'s % keeps the sign, so the second step wraps entries below 0: k = 2 with o = -6
        // gives -4, then 60. Reds thus move together across the table's ends.
        const int entry = ((k + o) % hueMapSize + hueMapSize) % hueMapSize;
        // The new hue comes from the tapped one and not from the old entry, so a repeated tap
        // replaces the earlier change. With a turn of 0.25 and a random turn of 0.5, entries 10 to
        // 22 run from about 0.66 to 0.84.
        map[static_cast<std::size_t>(entry)] =
            fractionalPart(turn + randomTurn + 11 + static_cast<float>(o) / hueMapSize);
    }
}

void TapColorEffect::writeTexture() {
    if (!hueMapTexture_) return;
    const unsigned name = hueMapTexture_->name();
    if (name == 0) return;
    // Hues stay below 1, so the product fits a byte; the fraction is cut off, and 0.5 becomes 127.
    std::array<std::uint8_t, hueMapSize> bytes{};
    for (int i = 0; i < hueMapSize; ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(hueMap_[static_cast<std::size_t>(i)] * 255);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE, hueMapSize, 1, 0, GL_LUMINANCE, GL_UNSIGNED_BYTE, bytes.data());
}

void TapColorEffect::setup() {
    DirectionsEffect::setup();
    hueMapTexture_ = Texture::cachedTexture();
    hueMapTexture_->setBitsPerPixel(1);
    resetHueMap();
}

void TapColorEffect::createShader() { setShader(Shader::shaderWithVertexName("SimpleTexture", "TapColor")); }

void TapColorEffect::autoRun() { tap_.autoRun(*this); }

void TapColorEffect::loadAttribs() {
    DirectionsEffect::loadAttribs();
    // Runs before takeColor so that a tap made here is already waiting when the colour is asked
    // for.
    tap_.autoRunWhenDue(*this);
    if (const std::optional<PictureColor> colour = tap_.takeColor(*this))
        moveHues(hueMap_, colour->hueInSextants(), randomFloat());
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    glUniform1i(program->uniformWithNameQuiet("s_hueMap"), 1);
    // The table is uploaded at each call, so moves and resets need no flag to mark it as changed.
    writeTexture();
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, hueMapTexture_ ? hueMapTexture_->name() : 0);
    // Hue is circular, so blending neighbours would go wrong at the wrap: halfway between 0.98 and
    // 0.02 lies 0.5, the opposite hue.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glActiveTexture(GL_TEXTURE0);
}

void TapColorEffect::tapAtPoint(platform::Point point) {
    if (tapCount() == 2) {
        // The double tap's first tap may still wait for a draw; it must not recolour afterwards.
        tap_.cancel();
        resetHueMap();
        return;
    }
    tap_.tap(point);
    dismissDirections();
}

std::string TapColorEffect::directions() {
    return platform::localized("Tap a brightly colored object to change its color.  Double-tap to start over.");
}
