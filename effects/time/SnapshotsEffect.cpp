/*
 * Shows a grid of pictures taken at different moments by redrawing a single cell of a stored
 * texture per draw. draw() picks the live cell, writes the current picture into it, and then shows
 * the whole store or passes it to a second effect. The other cells simply keep their old pixels.
 * Subclasses change the store's size, the tap mapping or the cell drawing through the virtual
 * methods.
 */
#include "effects/time/SnapshotsEffect.h"

#include <GLES2/gl2.h>

#include "effects/time/FrameCells.h"
#include "effects/time/TimeEffectGL.h"
#include "effects/time/StateLine.h"
#include "engine/effect/EffectEnvironment.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/MultiEffect.h"
#include "engine/render/Numeric.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"

// Only the grid shown takes taps.
VANTOR_REGISTER_CLASS(SnapshotsEffect, StandardEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return SnapshotsEffect::multiEffectList(); }))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation([](const std::string&, MultiEffect& group) {
                        group.setAllChildrenGetTouches(false);
                    }));

SnapshotsEffect::SnapshotsEffect(int gridX, int gridY, bool randomize)
    : randomize_(randomize), gridX_(gridX), gridY_(gridY) {}

EffectList SnapshotsEffect::multiEffectList() {
    return {std::make_shared<SnapshotsEffect>(3, 3), std::make_shared<SnapshotsEffect>(2, 1),
            std::make_shared<SnapshotsEffect>(2, 2), std::make_shared<SnapshotsEffect>(3, 1),
            std::make_shared<SnapshotsEffect>(4, 1), std::make_shared<SnapshotsEffect>(5, 1),
            std::make_shared<SnapshotsEffect>(8, 8, true)};
}

void SnapshotsEffect::setup() {
    StandardEffect::setup();
    // A tap ends the automatic advance; only running setup() again resumes it.
    autoAdvance_ = true;
    shotTexture_ = RenderTexture::cachedRenderTexture();
    shotTexture_->setBitsPerPixel(2);
}

void SnapshotsEffect::flushCache() {
    if (shotTexture_) shotTexture_->flush();
}

std::optional<int> SnapshotsEffect::cellAtPoint(platform::Point point) {
    return gridCellAtPoint(point, maxX(), maxY(), gridX_, gridY_);
}

void SnapshotsEffect::tapAtPoint(platform::Point point) {
    const std::optional<int> cell = cellAtPoint(point);
    // A point that maps to no cell changes nothing, so the automatic advance goes on.
    if (!cell) return;
    autoAdvance_ = false;
    currentShot_ = *cell;
}

void SnapshotsEffect::advance() {
    // draw() has already rejected grids without cells, so the remainders below never divide by
    // zero.
    const int cells = gridX_ * gridY_;
    // A cell that last received a filler frame stays live until a real picture has been written to
    // it. Otherwise the index wraps: in a 3 x 3 grid cell 8 is followed by 0.
    if (t() > advanceSeconds && autoAdvance_ && !wroteFiller_) {
        setT(0);
        currentShot_ = (currentShot_ + 1) % cells;
    }
    // Overrides both the timed step and a tapped cell on every draw.
    if (randomize_) currentShot_ = randomNext() % cells;
}

// A centred crop of the picture in the cell's shape.
void SnapshotsEffect::writeLiveCell(int cell) {
    const auto [x, y, width, height] =
        gridCellViewport(cell, gridX_, gridY_, static_cast<int>(shotTexture_->size().width),
                         static_cast<int>(shotTexture_->size().height));
    // The quad below covers the full view; the viewport is what squeezes it into the cell.
    glViewport(x, y, width, height);
    float tcoords[8];
    // The ratio is the cell's height over its width: for 3 columns and 1 row with maxX() = 1 and
    // maxY() = 1.5 it is 4.5, a tall narrow crop.
    getTextureCoords(tcoords, maxY() * static_cast<float>(gridX_) / (maxX() * static_cast<float>(gridY_)), 1);
    const auto quad = fullQuad(maxX(), maxY());
    drawArrays(GL_TRIANGLE_STRIP, quad.data(), tcoords, 4);
}

void SnapshotsEffect::showStore() {
    loadAttribs();
    Shader& program = *shader();
    // Follows loadAttribs() so that the sampler ends up on unit 2, where the store is bound below,
    // and not on the live picture.
    setUniform(program, "s_texture", 2);
    loadMvpMatrix();
    reloadMvpMatrix();
    uploadIdentityTextureMatrices(program);
    bindTextureOnUnit(2, shotTexture_->name(), true);
    const auto quad = fullQuad(maxX(), maxY());
    drawArrays(GL_TRIANGLE_STRIP, quad.data(), unitTcoords.data(), 4);
}

void SnapshotsEffect::draw() {
    setShader(Shader::simpleTextureShader());
    if (!shader() || !shotTexture_ || gridX_ <= 0 || gridY_ <= 0) return;
    shotTexture_->setSize(storeSize());
    loadAttribs();
    // Must precede the write, which goes to the cell chosen here; wroteFiller_ still describes the
    // previous draw at this point.
    advance();

    shotTexture_->saveAndBind();
    loadMvpMatrix();
    reloadMvpMatrix();
    writeLiveCell(currentShot_);
    shotTexture_->restore();
    wroteFiller_ = EffectEnvironment::current()->fillerFrame();

    // The second effect takes the finished store as its input and does the showing itself. This
    // effect is excluded as its own second, which would send the draw back to itself.
    if (const std::shared_ptr<Effect> second = effectMods() ? effectMods()->secondEffect() : nullptr;
        second && second.get() != this) {
        doPostEffect(*second, shotTexture_.get());
        return;
    }
    showStore();
}

std::string SnapshotsEffect::stateDescription() const {
    return stateLine({{"cell", currentShot_}, {"auto", autoAdvance_ ? 1 : 0}});
}
