/*
 * Mirrors the picture within vertical strips, whose count follows a clock until a pinch sets it by
 * hand.
 */
#include "effects/shape/tiles/SplitReverseEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>

#include "effects/shape/tiles/TiledMatrixEffect.h"
#include "engine/effect/OnePassLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(SplitReverseEffect, StandardEffect)
    .classOperation(onePassLookOperationName, true);

void SplitReverseEffect::createShader() {
    animated_ = 1;
    setShader(Shader::shaderWithVertexName("GlassTile", "TiledMatrix"));
}

void SplitReverseEffect::loadAttribs() {
    StandardEffect::loadAttribs();
    if (animated_ != 0) {
        // The clock rests during a tap's freeze and while a pinch is in charge, so breathing
        // resumes where it stopped.
        if (!stopped_) tt_ += dt();
        grid_ = 2 * TiledMatrixEffect::breathingGrid(tt_);
    }
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    // At least one strip remains even when the floor gives 0, as for grid 2 and maxX 0.4.
    glUniform2f(program->uniformWithNameQuiet("grid"), std::max(1.0f, stripsAcross(grid_, maxX())), 1);
    // Stored by columns, this maps x to 1 - x and leaves y alone: 0.2 becomes 0.8.
    static constexpr Mat3 mirror = {-1, 0, 0, 0, 1, 0, 1, 0, 1};
    glUniformMatrix3fv(program->uniformWithNameQuiet("displacementMatrix"), 1, GL_FALSE, mirror.data());
}

void SplitReverseEffect::rotateBy(float /*rotation*/, float zoom) {
    animated_ = 0;
    grid_ = std::clamp(grid_ - 10 * zoom, minGrid, maxGrid);
}
