/*
 * Keeps two equally sized render textures for drawing in turns: the owner reads current, writes
 * scratch, then exchanges them so that the result becomes current.
 */
#include "effects/shape/tiles/MapPair.h"

#include <GLES2/gl2.h>

#include "engine/effect/StandardEffect.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

MapPair::MapPair()
    : current_(RenderTexture::cachedRenderTexture()), scratch_(RenderTexture::cachedRenderTexture()),
      identity_(Shader::shaderWithVertexName("ResetDisplacement", "ResetDisplacement")) {
    current_->setSize(mapSize);
    scratch_->setSize(mapSize);
    // Nothing is drawn yet: as good as flushed.
    current_->setFlushed(true);
}

// Only the pointers change places, so a copy of current() taken earlier now names the scratch map.
void MapPair::exchange() { std::swap(current_, scratch_); }

void MapPair::flush() {
    current_->flush();
    scratch_->flush();
}

bool MapPair::needsIdentity() const { return current_->flushed() || scratch_->flushed(); }

void MapPair::drawIdentity(StandardEffect& effect, const float* quad) {
    if (!identity_) return;
    effect.loadAttribsForShader(*identity_);
    const float x = effect.maxX(), y = effect.maxY();
    const float whole[8] = {-x, -y, -x, y, x, -y, x, y};
    current_->saveAndBind();
    effect.drawArrays(GL_TRIANGLE_STRIP, quad ? quad : whole, nullptr, 4);
    current_->restore();
    // A quad restores just part of the map, so the flags stay. After a whole draw scratch is
    // marked too, or needsIdentity would keep asking.
    if (!quad) {
        current_->setFlushed(false);
        scratch_->setFlushed(false);
    }
}
