/*
 * Draws the picture through the Saturate program; createShader also records the instance, so the
 * shared getter can return the one that made its program last.
 */
#include "effects/filters/SaturateEffect.h"

#include "effects/filters/LatestInstance.h"
#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(SaturateEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

namespace {
LatestInstance<SaturateEffect> latest;
}

std::shared_ptr<SaturateEffect> SaturateEffect::sharedSaturateEffect() { return latest.get(); }

void SaturateEffect::createShader() {
    setShader(Shader::shaderWithVertexName("SimpleTexture", "Saturate"));
    latest.record(*this);
}
