/*
 * Binds the displacement map beside the picture and draws one quad through both. setup calls the
 * subclass's loadDisplacementTexture, and loadAttribs may run without a map, binding texture 0
 * instead.
 */
#include "effects/shape/tiles/DisplacementEffect.h"

#include <GLES2/gl2.h>

#include "effects/shape/tiles/MapBinding.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(DisplacementEffect, StandardEffect);

void DisplacementEffect::setup() {
    StandardEffect::setup();
    loadDisplacementTexture();
    // Set again on each setup, so a subclass that wants its map upright must clear it after
    // calling this.
    forcePortrait_ = true;
}

void DisplacementEffect::flushCache() {
    if (displacementTexture_) displacementTexture_->flush();
}

void DisplacementEffect::createShader() { setShader(Shader::displacementShader()); }

void DisplacementEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    // The map's axes are exchanged in a turned view, so the coordinates it holds are too.
    const Mat3 swap{0, 1, 0, 1, 0, 0, 0, 0, 1};
    const Mat3 base = mapTurnedIn(fullSize()) ? mat3Multiply(textureBaseMatrix(), swap) : textureBaseMatrix();
    displacement::setMatrix3(*program, "textureBaseMatrix", base);
    displacement::setInt(*program, "s_displacementMap", static_cast<int>(mapUnit));
    // Nearest sampling is required because the coordinates are split over bytes. From 255 to 256
    // red drops from 255 to 0 while blue rises by one, and a blend of the two would name a far-off
    // place.
    displacement::bindMap(mapUnit, displacementTexture_ ? displacementTexture_->name() : 0, GL_NEAREST);
    // No scroll by default; a subclass sets its own translation after this call.
    displacement::setVector2(*program, "translation", 0, 0);
}

void DisplacementEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    drawMapQuad(mapTurnedIn(size()));
}

void DisplacementEffect::drawMapQuad(bool turned) {
    const float x = maxX(), y = maxY();
    const float quad[8] = {-x, -y, -x, y, x, -y, x, y};
    const float upright[8] = {0, 0, 0, 1, 1, 0, 1, 1};
    // The lower-right corner reads the map at (0, 1) and the upper-left one at (1, 0).
    const float across[8] = {0, 0, 1, 0, 0, 1, 1, 1};
    drawArrays(GL_TRIANGLE_STRIP, quad, turned ? across : upright, 4);
}
