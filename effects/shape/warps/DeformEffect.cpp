/*
 * Runs a spring sheet of points that fingers or an automatic pull move, and draws it as textured
 * triangle strips. Each draw loads the attributes, advances the sheet by one step and then calls
 * drawSheet, which a subclass may replace. Fingers and the automatic pull share the sheet's
 * `selected` flags: whoever sets a flag has to clear it, or the point stays held. The first touch
 * ends the automatic pulls, and only setup or returnToMenu allows them again.
 */
#include "effects/shape/warps/DeformEffect.h"

#include <GLES2/gl2.h>

#include "effects/shape/warps/GridMesh.h"
#include "effects/time/StateLine.h"
#include "engine/render/Numeric.h"
#include "platform/foundation/Localization.h"
#include "platform/runloop/TouchInput.h"

VANTOR_REGISTER_CLASS(DeformEffect, DirectionsEffect);

namespace {

constexpr int side = SpringSheet::side;
constexpr int verticesPerStrip = 2 * side;

// An interior index, 1 to 8, from the C library's generator.
int randomInteriorIndex() { return randomNext() % (side - 2) + 1; }

} // namespace

void DeformEffect::setup() {
    DirectionsEffect::setup();
    sheet_.reset();
    fingers_.clear();
    autoRun_ = true;
    autoSelectX_ = autoSelectY_ = -1;
    setT(restartTime);
    // Held points are drawn in front by depth: the target needs a depth buffer from the first frame.
    setNeedsDepth(true);
}

void DeformEffect::loadMvpMatrix() {
    // Extents of 1 by 1 make effect units match the sheet's own square, so touch points can be
    // written into the sheet without conversion.
    setExtents(1, 1);
    Mat4 matrix = mat4MakeOrtho(-1, 1, -1, 1, -2.1f, 2.1f);
    flipYMatrix(matrix);
    setMvpMatrix(matrix);
}

std::string DeformEffect::directions() {
    return platform::localized("Tap and drag with one or more fingers to deform image.");
}

void DeformEffect::touch(const platform::Touch& touch, platform::Point point) {
    autoRun_ = false;
    // A pull under way would otherwise stay held for good: the demonstration no longer lets go.
    stopAutoPull();
    dismissDirections();
    const std::optional<std::pair<int, int>> nearest = sheet_.nearestFreeInteriorPoint(point);
    if (!nearest) return;
    const auto [i, j] = *nearest;
    // With every slot taken the touch ends here, before the point is marked; no later touchDone
    // could find the finger and free it.
    if (!fingers_.take(touch.identity, Grab{i, j})) return;
    // Drops the speed left from the free motion, so the point does not carry it on when it is let
    // go.
    sheet_.vel[i][j] = {};
    sheet_.selected[i][j] = 1;
}

void DeformEffect::touchMoved(const platform::Touch& touch, platform::Point point) {
    const Grab* grab = fingers_.find(touch.identity);
    if (!grab) return;
    sheet_.pos[grab->x][grab->y] = {point.x, point.y};
}

void DeformEffect::touchDone(const platform::Touch& touch) {
    const std::optional<Grab> grab = fingers_.release(touch.identity);
    if (grab) sheet_.selected[grab->x][grab->y] = 0;
}

// Frees every point but leaves the positions alone, so a deformed sheet springs back in the
// following steps. The flags are cleared over the whole sheet because once `fingers_` is empty
// touchDone can no longer tell which points were held.
void DeformEffect::returnToMenu() {
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j) sheet_.selected[i][j] = 0;
    fingers_.clear();
    autoRun_ = true;
    autoSelectX_ = autoSelectY_ = -1;
    setT(restartTime);
}

void DeformEffect::stopAutoPull() {
    // An index of -1 means no pull is under way and must not reach the array.
    if (autoSelectX_ >= 0) sheet_.selected[autoSelectX_][autoSelectY_] = 0;
    autoSelectX_ = autoSelectY_ = -1;
}

// Alternates between pulling and waiting, with the effect's time as the clock of both phases, set
// to 0 at each change. While pulling, t = 0.1 puts the point a quarter of the way (0.1 / 0.4);
// past 0.4 it is let go where it is. The next pull starts once t exceeds 2.
void DeformEffect::autoPull() {
    if (autoSelectX_ >= 0) {
        if (t() > pullLength) {
            stopAutoPull();
            setT(0);
            return;
        }
        const platform::Point p = lerpPoint(autoMoveStart_, autoMoveStop_, t() / pullLength);
        sheet_.pos[autoSelectX_][autoSelectY_] = {p.x, p.y};
        return;
    }
    if (t() <= pullInterval) return;
    autoSelectX_ = randomInteriorIndex();
    autoSelectY_ = randomInteriorIndex();
    sheet_.selected[autoSelectX_][autoSelectY_] = 1;
    const SpringSheet::Vector start = sheet_.pos[autoSelectX_][autoSelectY_];
    autoMoveStart_ = {static_cast<float>(start.x), static_cast<float>(start.y)};
    autoMoveStop_ = {randomFloat(), randomFloat()};
    setT(0);
}

void DeformEffect::update() {
    if (autoRun_) autoPull();
    // Asked after autoPull, so a pull that starts or ends in this step already decides between
    // relaxing and simulating.
    if (sheet_.anyHeld())
        sheet_.relax();
    else
        sheet_.simulate(dt());
}

void DeformEffect::buildStrip(int j, bool withDepth, float* positions, float* tcoords) const {
    const PictureRect picture = PictureRect::of(*this);
    for (int i = 0; i < side; ++i)
        for (int k = 0; k < 2; ++k) {
            // Vertices alternate between row j and row j + 1. In strip 4, i = 3 and k = 1 give
            // vertex 7 from row 5, showing the picture a third across and 5/9 along its height.
            // The buffers need room for 60 position and 40 texture floats.
            const int v = 2 * i + k, row = j + k;
            const SpringSheet::Vector& p = sheet_.pos[i][row];
            positions[3 * v] = static_cast<float>(p.x);
            positions[3 * v + 1] = static_cast<float>(p.y);
            positions[3 * v + 2] = withDepth ? sheet_.zpos[i][row] : 0;
            tcoords[2 * v] = picture.u0 + picture.width * static_cast<float>(i) / (side - 1);
            tcoords[2 * v + 1] = picture.v0 + picture.height * static_cast<float>(row) / (side - 1);
        }
}

void DeformEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    update();
    drawSheet();
}

void DeformEffect::drawSheet() {
    enableDepthTest();
    glEnable(GL_CULL_FACE);
    // The strips wind clockwise where the sheet lies flat; a fold turns its triangles over.
    glCullFace(needFlip() ? GL_BACK : GL_FRONT);
    // Both arrays are refilled for each strip, so each strip has to be drawn before the next one
    // is built.
    float positions[3 * verticesPerStrip], tcoords[2 * verticesPerStrip];
    for (int j = 0; j < side - 1; ++j) {
        buildStrip(j, true, positions, tcoords);
        setPositions(positions, 3);
        setTcoords(tcoords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, verticesPerStrip);
    }
    // GL keeps these switches until they are changed, so they are turned off for whatever is drawn
    // next.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
}

std::string DeformEffect::stateDescription() const {
    return stateLine({{"auto", autoRun_ ? 1 : 0}, {"fingers", fingers_.used()}});
}
