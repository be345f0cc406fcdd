/*
 * Fills the view with a lattice of equal shapes that scrolls by a velocity. Zoom sets the cell
 * size, and the offset and velocity persist between passes; draw advances the offset, wraps it to
 * one cell and sends each visible cell to the shape renderer. Touches only change that state,
 * which the next pass picks up. Cell range, visibility and screen radius are virtual, so a
 * subclass can lay out the same lattice in another projection.
 */
#include "effects/shape/panels/MultiWall2Effect.h"

#include <algorithm>
#include <cmath>

#include "effects/time/StateLine.h"

VANTOR_REGISTER_CLASS(MultiWall2Effect, PanelSceneEffect)
    .classOperation(multiEffectListOperationName,
                    MultiEffectListOperation([](const std::string&) { return MultiWall2Effect::multiEffectList(); }));

EffectList MultiWall2Effect::multiEffectList() {
    EffectList list;
    for (int code : ShapeCode::variants) list.push_back(std::make_shared<MultiWall2Effect>(code));
    return list;
}

void MultiWall2Effect::setup() {
    PanelSceneEffect::setup();
    zoom_ = menuZoom;
    vx_ = -0.5f;
    vy_ = 0;
}

// The flat wall is drawn in effect units.
void MultiWall2Effect::loadMvpMatrix() { StandardEffect::loadMvpMatrix(); }

MultiWall2Effect::CellRange MultiWall2Effect::cellRange(float maxX, float maxY) const {
    // A cell is 2 / zoom wide, so zoom * maxX / 2 cells reach from the middle to the edge. The
    // extra cell on each side covers the scroll offset: zoom 4 and maxX 1 give columns -3 to 3.
    const int gx = static_cast<int>(std::ceil(zoom_ * maxX / 2)), gy = static_cast<int>(std::ceil(zoom_ * maxY / 2));
    return {-gx - 1, gx + 1, -gy - 1, gy + 1};
}

void MultiWall2Effect::draw() {
    if (!shader()) return;
    WholeSourcePicture whole;
    loadAttribs();
    renderer_.setFlushBlock(flushThrough(nullptr));
    // Outside full screen the zoom is reset on each pass, so a size set by a pinch does not
    // survive there.
    if (!fullScreen()) zoom_ = menuZoom;
    // Half a cell's width, taken after the zoom is settled because the wrap and the centres depend
    // on it.
    const float d = 1 / zoom_;
    // The remainders keep the dividend's sign; either shows the same lattice.
    x_ = std::fmod(x_ + vx_ * dt(), 2 * d);
    // Shifting by a whole cell changes nothing visible, and the wrap keeps the offset within what
    // cellRange allows for: at zoom 4 an offset of 0.52 becomes 0.02.
    y_ = std::fmod(y_ + vy_ * dt(), 2 * d);
    float quad[8];
    // Computed once, as all cells show the same square window of the live picture.
    getTextureCoords(quad, 1, -1);
    const ShapeCode code = ShapeCode::decode(type_);
    const CellRange cells = cellRange(maxX(), maxY());
    lastCellCount_ = 0;
    for (int c = cells.firstColumn; c <= cells.lastColumn; ++c)
        for (int r = cells.firstRow; r <= cells.lastRow; ++r) {
            const float cx = 2 * static_cast<float>(c) * d + x_, cy = 2 * static_cast<float>(r) * d + y_;
            if (!cellIsVisible(cx, cy, d)) continue;
            // Set per cell before it is drawn, because the radius may differ between cells in a
            // subclass.
            renderer_.setCircleCorners(ShapeRenderer::circleCornersForRadius(pixelRadius(cx, cy, d)));
            renderer_.drawShape(code, cx, cy, d, 1, t(), quad, 0);
            ++lastCellCount_;
        }
    renderer_.finish();
}

float MultiWall2Effect::pixelRadius(float, float, float d) const {
    // The height spans 2 * maxY units: d 0.25 in a view 800 pixels high with maxY 1 gives 100
    // pixels.
    return maxY() > 0 ? d * size().height / (2 * maxY()) : 0;
}

void MultiWall2Effect::tapAtPoint(platform::Point point) {
    // The offset is the centre of cell (0, 0). The next pass may wrap it by whole cells, which
    // still leaves a centre under the finger.
    x_ = point.x;
    y_ = point.y;
    vx_ = vy_ = 0;
}

void MultiWall2Effect::dragDoneWithDx(float dx, float dy) {
    vx_ = dx;
    vy_ = dy;
}

void MultiWall2Effect::rotateBy(float, float zoom) {
    // A NaN would pass through the clamp and stay in zoom_, spoiling the cell size and the offsets
    // of later passes.
    if (!std::isfinite(zoom)) return;
    // Spreading the fingers (a negative amount) makes the shapes larger.
    zoom_ = std::clamp(zoom_ * std::exp(-zoom), minZoom, maxZoom);
}

std::string MultiWall2Effect::stateDescription() const {
    return stateLine({{"zoom", zoom_}, {"x", x_}, {"y", y_}, {"vx", vx_}, {"vy", vy_}});
}
