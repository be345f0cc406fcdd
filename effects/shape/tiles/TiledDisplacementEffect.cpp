/*
 * Draws the picture through a small offset map in one pass. In every loadAttribs the subclass
 * first gets the chance to build the map and hand it to uploadMap; the map is then bound and the
 * matrices set to match. flushCache empties the texture, which mapMissing reports to the builder
 * on the next frame.
 */
#include "effects/shape/tiles/TiledDisplacementEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/shape/tiles/MapBinding.h"
#include "effects/shape/tiles/TileMap.h"
#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"

VANTOR_REGISTER_CLASS(TiledDisplacementEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

// The offset is added in view coordinates, before textureBaseMatrix maps the sum into the picture.
// Map alpha of 0.5 or less gives transparent black.
const char* TiledDisplacementEffect::fragmentProgram() {
    return R"glsl(
precision highp float;
uniform sampler2D s_texture;
uniform sampler2D s_displacementMap;
uniform mat3 textureBaseMatrix;
uniform mat3 displacementMatrix;
uniform mat3 tcoordMatrix;
varying vec2 tcoordVarying;

void main() {
    vec4 map = texture2D(s_displacementMap, (tcoordMatrix * vec3(tcoordVarying, 1.0)).xy);
    vec2 offset = (displacementMatrix * vec3(map.rg, 1.0)).xy;
    vec2 p = (textureBaseMatrix * vec3(tcoordVarying + offset, 1.0)).xy;
    gl_FragColor = map.a > 0.5 ? texture2D(s_texture, p) : vec4(0.0);
}
)glsl";
}

void TiledDisplacementEffect::setup() {
    StandardEffect::setup();
    displacementTexture_ = Texture::cachedTexture();
    moving_ = true;
    linear_ = true;
    // An empty texture reads as opaque black, which decodes to a whole tile's shift: nothing
    // counts as loaded until a map is uploaded.
    textureLoaded_ = false;
    // A subclass that wants another count has to set it after this setup has run.
    divisions_ = 16;
}

void TiledDisplacementEffect::flushCache() {
    if (displacementTexture_) displacementTexture_->flush();
}

void TiledDisplacementEffect::createShader() {
    setShader(Shader::shaderWithVertexName("GlassTile", std::nullopt, std::nullopt, std::string(fragmentProgram())));
}

bool TiledDisplacementEffect::mapMissing() const {
    return !displacementTexture_ || displacementTexture_->nameCheck() == 0;
}

void TiledDisplacementEffect::uploadMap(const TileMap& map) {
    if (!displacementTexture_ || map.side <= 0) return;
    displacementTexture_->loadWithPixels(map.rgba.data(), map.side, map.side);
    textureLoaded_ = true;
}

platform::Point TiledDisplacementEffect::tileScale() const {
    const float half = fullScreen() ? 1.0f : 0.5f;
    return {maxX() * divisions_ * half, maxY() * divisions_ * half};
}

void TiledDisplacementEffect::loadAttribs() {
    // This comes first because a builder may change divisions, filtering or sliding, all of which
    // are read below.
    loadDisplacementTexture();
    StandardEffect::loadAttribs();
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    const unsigned map = displacementTexture_ ? displacementTexture_->nameCheck() : 0;
    if (map == 0) textureLoaded_ = false;
    displacement::setInt(*program, "s_displacementMap", static_cast<int>(mapUnit));
    displacement::bindMap(mapUnit, map, linear_ ? GL_LINEAR : GL_NEAREST, GL_REPEAT);
    platform::Point scale = tileScale();
    // The map repeats, so a slide by a whole tile looks the same as none and the fraction of the
    // time is enough.
    const float slide = moving_ ? std::fmod(t(), 1.0f) : 0.0f;
    displacement::setMatrix3(*program, "tcoordMatrix", displacement::scaleTranslateMatrix(scale.x, scale.y, slide, slide));
    // Swapped in after tcoordMatrix has used the real scale, so it affects the offsets alone.
    if (!textureLoaded_) scale = {neutralTiles, neutralTiles};
    // Maps a channel from 0 … 1 to minus … plus one tile: at scale 16, byte 255 gives 2/16 - 1/16
    // = 1/16 of a unit, and byte 0 gives -1/16.
    displacement::setMatrix3(*program, "displacementMatrix",
                             displacement::scaleTranslateMatrix(2 / scale.x, 2 / scale.y, -1 / scale.x, -1 / scale.y));
}
