/*
 * Flies a fixed set of panels sideways, each at a depth it keeps, and draws them in groups that
 * share a picture and an embedded effect. Each pass hands the panels to a PanelGrouper, then draws
 * and moves them one by one; a panel that has left the view is placed again at once. Drawing also
 * records each panel's half size, which the tap test reads. A tap selects a panel, and the drag
 * and fling that follow act on that selection.
 */
#include "effects/shape/panels/FlyingPanelsEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/shape/panels/PanelGrouper.h"
#include "effects/shape/panels/PanelPieces.h"
#include "engine/render/Numeric.h"
#include "effects/time/StateLine.h"

VANTOR_REGISTER_CLASS(FlyingPanelsEffect, PanelSceneEffect);

// Gives the tap test usable sizes before the first pass has measured the panels.
FlyingPanelsEffect::FlyingPanelsEffect() { sizeX_.fill(1); sizeY_.fill(1); }

void FlyingPanelsEffect::setup() {
    PanelSceneEffect::setup();
    for (int j = 0; j < panelCount; ++j) {
        // Depth falls as the index rises: panels 0 to 9 stand from 80 down to 17, the rest from 10
        // down to 2.8. The tap search relies on this order.
        const float z = j <= 9 ? 80.0f - 7.0f * static_cast<float>(j) : 10.0f - 0.8f * static_cast<float>(j - 10);
        // The spread grows with depth because the view widens with it.
        const float x = (randomFloat() - 0.5f) * 0.5f * z;
        const float y = (randomFloat() - 0.5f) * (0.5f * z + 2);
        panels_[static_cast<std::size_t>(j)] = {x, y, z};
        speed_[static_cast<std::size_t>(j)] = 2 * randomFloat() + 1;
        sizeX_[static_cast<std::size_t>(j)] = sizeY_[static_cast<std::size_t>(j)] = 1;
        textures_[static_cast<std::size_t>(j)] = j;
        effects_[static_cast<std::size_t>(j)].reset();
        newShapeFor(j);
    }
}

void FlyingPanelsEffect::draw() {
    if (!shader()) return;
    WholeSourcePicture whole;
    loadAttribs();
    enableDepthTest();
    const auto embeddable = Effect::embeddableShaders();
    PanelGrouper grouper(panelCount, *this);
    // The grouper keeps its own copy of the effect and picture index, so placing a panel again
    // during the walk cannot disturb the groups of this pass.
    for (int j = 0; j < panelCount; ++j) grouper.addPanel(j, effects_[static_cast<std::size_t>(j)], textures_[static_cast<std::size_t>(j)]);
    const float dt = this->dt();
    for (int group = -1; grouper.nextGroup(group);) {
        // The flush block belongs to one group, so it is set after nextGroup has chosen the group
        // and before any of its panels is drawn.
        renderer_.setFlushBlock(flushThrough(grouper.effectForGroup()));
        for (int j = group; grouper.nextPanel(j);) {
            drawPanel(grouper, j);
            // Moved after drawing, so the new place first shows in the next pass.
            move(j, dt, embeddable);
        }
        // Sends out what is still collected before the next group changes the flush block.
        renderer_.finish();
        loadAttribs();
    }
    glDisable(GL_DEPTH_TEST);
}

void FlyingPanelsEffect::drawPanel(PanelGrouper& grouper, int j) {
    const auto i = static_cast<std::size_t>(j);
    // Adding the index to the time keeps the panels out of step with one another.
    const platform::Size half = addPanel(renderer_, grouper, shapeFor(j), panels_[i], t() + static_cast<float>(j));
    sizeX_[i] = half.width;
    sizeY_[i] = half.height;
}

bool FlyingPanelsEffect::hasLeft(int j) const {
    const auto i = static_cast<std::size_t>(j);
    // Half the view's width at this depth. With z 10 and maxX 1 the edge is 5, so a panel flying
    // right has left once x passes 6; the 1 is the half width of a panel. A stopped panel never
    // counts as having left.
    const float x = panels_[i][0], z = panels_[i][2], edge = 0.5f * z * maxX();
    return (speed_[i] > 0 && x - 1 > edge) || (speed_[i] < 0 && x + 1 < -edge);
}

void FlyingPanelsEffect::move(int j, float dt, const std::vector<std::shared_ptr<Effect>>& embeddable) {
    panels_[static_cast<std::size_t>(j)][0] += dt * speed_[static_cast<std::size_t>(j)];
    if (hasLeft(j)) placeAgain(j, embeddable);
}

void FlyingPanelsEffect::placeAgain(int j, const std::vector<std::shared_ptr<Effect>>& embeddable) {
    const auto i = static_cast<std::size_t>(j);
    Vec3& p = panels_[i];
    // The depth is kept, which preserves the order of the indices from far to near.
    const float z = p[2];
    // Always back on the left, whichever side the panel left by.
    p[0] = -0.5f * z * maxX() - 1 - randomFloat();
    p[1] = (randomFloat() - 0.5f) * (0.5f * z + 2);
    speed_[i] = 2 * randomFloat() + 1;
    textures_[i] = randomNext();
    effects_[i] = randomEmbeddedEffect(embeddable);
    newShapeFor(j);
}

void FlyingPanelsEffect::tapAtPoint(platform::Point point) {
    // Cleared first, so that after a tap on empty space a drag or fling does nothing.
    selectedPanel_ = -1;
    // From the highest index down, which meets the nearest panel first.
    for (int j = panelCount - 1; j >= 0; --j) {
        const auto i = static_cast<std::size_t>(j);
        // The touch is projected anew for each panel, as the same finger position lies at a
        // different place on each depth plane.
        const platform::Point q = touchOnPlane(point, panels_[i][2], true);
        if (std::fabs(q.x - panels_[i][0]) > sizeX_[i] || std::fabs(q.y - panels_[i][1]) > sizeY_[i]) continue;
        selectedPanel_ = j;
        speed_[i] = 0;
        return;
    }
}

void FlyingPanelsEffect::dragToPoint(platform::Point point) {
    if (selectedPanel_ < 0) return;
    Vec3& p = panels_[static_cast<std::size_t>(selectedPanel_)];
    p[0] = touchOnPlane(point, p[2], true).x;
}

void FlyingPanelsEffect::dragDoneWithDx(float dx, float) {
    if (selectedPanel_ < 0) return;
    const auto i = static_cast<std::size_t>(selectedPanel_);
    const float m0 = perspective(maxX(), maxY())[0];
    // Converts the fling from view units to the panel's depth: were m0 2, a dx of 1 at depth 10
    // would give a speed of 5.
    speed_[i] = dx * panels_[i][2] / m0;
}

std::string FlyingPanelsEffect::stateDescription() const {
    if (selectedPanel_ < 0) return stateLine({{"selected", -1}});
    const auto i = static_cast<std::size_t>(selectedPanel_);
    return stateLine({{"selected", selectedPanel_}, {"x", panels_[i][0]}, {"speed", speed_[i]}});
}
