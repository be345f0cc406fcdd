/*
 * Moves a fixed set of panels towards the viewer and sends each back to the start depth, at a new
 * place and with a new effect, once it has passed depth 0. Each draw groups the panels by effect
 * and texture, draws them group by group as rectangles or shapes, and advances every panel right
 * after its geometry is handed over. Drawing also records the panel sizes that tapAtPoint tests
 * against, and a tap chooses the panel that dragToPoint then moves.
 */
#include "effects/shape/panels/ApproachingPanelsEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/shape/panels/PanelGrouper.h"
#include "effects/shape/panels/PanelPieces.h"
#include "effects/time/StateLine.h"
#include "engine/render/Numeric.h"

VANTOR_REGISTER_CLASS(ApproachingPanelsEffect, PanelSceneEffect);

namespace {
constexpr int verticesPerBatch = ApproachingPanelsEffect::panelsPerBatch * 6;
// A bound no panel is nearer than, for the nearest hit.
constexpr float farthestHit = 1000;
} // namespace

ApproachingPanelsEffect::ApproachingPanelsEffect() {
    sizeX_.fill(1);
    sizeY_.fill(1);
}

// Keeps panels out of the central square, border included, so that none comes straight at the
// viewer.
bool ApproachingPanelsEffect::acceptedPlace(float x, float y) {
    return !(x >= -1.2f && x <= 1.2f && y >= -1.2f && y <= 1.2f);
}

void ApproachingPanelsEffect::setup() {
    PanelSceneEffect::setup();
    // Must be filled before the loop, since placePanel picks each panel's effect from this list.
    embeddable_ = Effect::embeddableShaders();
    for (int j = 0; j < panelCount; ++j) {
        // Staggered depths make the panels arrive one after another: panel 10 starts 7.8 nearer
        // than panel 0.
        panels_[static_cast<std::size_t>(j)][2] = startDepth - 0.78f * static_cast<float>(j);
        sizeX_[static_cast<std::size_t>(j)] = sizeY_[static_cast<std::size_t>(j)] = 1;
        placePanel(j);
    }
}

void ApproachingPanelsEffect::placePanel(int j) {
    if (j < 0 || j >= panelCount) return;
    Vec3& p = panels_[static_cast<std::size_t>(j)];
    // Draws x and y again until the place is accepted. Random values of 0.55 give (0.5, 0.6),
    // which is refused; 0.7 gives (2, 2.4), which is kept. Depth is left to the caller.
    do {
        p[0] = (randomFloat() - 0.5f) * 0.5f * 20;
        p[1] = (randomFloat() - 0.5f) * 12;
    } while (!acceptedPlace(p[0], p[1]));
    effects_[static_cast<std::size_t>(j)] = randomEmbeddedEffect(embeddable_);
}

void ApproachingPanelsEffect::approach(int j, float dt) {
    Vec3& p = panels_[static_cast<std::size_t>(j)];
    p[2] -= approachSpeed * dt;
    // Depth 0 itself still counts as in front. Past it the panel restarts exactly at startDepth,
    // and any overshoot is dropped.
    if (p[2] >= 0) return;
    placePanel(j);
    p[2] = startDepth;
}

void ApproachingPanelsEffect::draw() {
    if (!shader()) return;
    WholeSourcePicture whole;
    loadAttribs();
    // Panels are drawn in group order rather than by depth, so the depth test has to settle which
    // one covers another.
    enableDepthTest();
    embeddable_ = Effect::embeddableShaders();
    lastBatches_.clear();
    PanelGrouper grouper(panelCount, *this);
    for (int j = 0; j < panelCount; ++j) grouper.addPanel(j, effects_[static_cast<std::size_t>(j)], textureFor(j));
    // Read once, so that all panels advance by the same time step.
    const float dt = this->dt();
    for (int group = -1; grouper.nextGroup(group);) {
        const auto embedded = grouper.effectForGroup();
        if (drawsShapes()) drawGroupShapes(grouper, group, dt);
        else drawGroupRectangles(grouper, group, embedded.get(), dt);
        loadAttribs();
    }
    glDisable(GL_DEPTH_TEST);
}

void ApproachingPanelsEffect::drawGroupRectangles(PanelGrouper& grouper, int group, StandardEffect* embedded, float dt) {
    float vertices[verticesPerBatch * 3];
    float tcoords[verticesPerBatch * 2];
    float quad[8], info[3];
    grouper.getTextureCoords(quad, info);
    int filled = 0;
    // Draws what has gathered and empties the batch. The zero check matters when a group's size is
    // an exact multiple of panelsPerBatch, as the last call then finds nothing left.
    auto drawFilled = [&] {
        if (filled == 0) return;
        drawBatch(embedded, vertices, tcoords, GL_TRIANGLES, filled * 6);
        lastBatches_.push_back(filled * 2);
        filled = 0;
    };
    for (int j = group; grouper.nextPanel(j);) {
        const auto i = static_cast<std::size_t>(j);
        sizeX_[i] = info[0];
        sizeY_[i] = info[1];
        const Vec3& p = panels_[i];
        // A panel takes two triangles, hence 18 position floats and 12 texture floats. The stored
        // depth is positive ahead of the viewer, so it is negated here.
        panelRectangle(p[0], p[1], -p[2], sizeX_[i], sizeY_[i], quad, vertices + filled * 18, tcoords + filled * 12);
        if (++filled == panelsPerBatch) drawFilled();
        approach(j, dt);
    }
    drawFilled();
}

void ApproachingPanelsEffect::drawGroupShapes(PanelGrouper& grouper, int group, float dt) {
    if (!renderer_) renderer_ = std::make_unique<ShapeRenderer>(3);
    ShapeRenderer& renderer = *renderer_;
    // Set before any panel of the group is added, because the block draws with that group's
    // effect.
    renderer.setFlushBlock(flushThrough(grouper.effectForGroup()));
    for (int j = group; grouper.nextPanel(j);) {
        const auto i = static_cast<std::size_t>(j);
        const platform::Size half = addPanel(renderer, grouper, shapeFor(j), panels_[i], t() + static_cast<float>(j));
        sizeX_[i] = half.width;
        sizeY_[i] = half.height;
        approach(j, dt);
    }
    renderer.finish();
}

void ApproachingPanelsEffect::tapAtPoint(platform::Point point) {
    // Cleared first, so a tap that hits nothing also deselects.
    selectedPanel_ = -1;
    float nearest = farthestHit;
    for (int j = panelCount - 1; j >= 0; --j) {
        const auto i = static_cast<std::size_t>(j);
        const Vec3& p = panels_[i];
        // The touch is projected onto each panel's own plane, as one screen point meets different
        // x and y at different depths.
        const platform::Point q = touchOnPlane(point, p[2], true);
        if (std::fabs(q.x - p[0]) > sizeX_[i] || std::fabs(q.y - p[1]) > sizeY_[i]) continue;
        // Of overlapping panels at depths 5 and 3 the one at 3 wins. At equal depths the higher
        // number stays, being tested first.
        if (p[2] < nearest) {
            nearest = p[2];
            selectedPanel_ = j;
        }
    }
}

// Centres the selected panel on the touch at its current depth. The panel keeps approaching
// meanwhile and stays selected even after it restarts.
void ApproachingPanelsEffect::dragToPoint(platform::Point point) {
    if (selectedPanel_ < 0) return;
    Vec3& p = panels_[static_cast<std::size_t>(selectedPanel_)];
    const platform::Point q = touchOnPlane(point, p[2], true);
    p[0] = q.x;
    p[1] = q.y;
}

std::string ApproachingPanelsEffect::stateDescription() const {
    if (selectedPanel_ < 0) return stateLine({{"selected", -1}});
    const Vec3& p = panels_[static_cast<std::size_t>(selectedPanel_)];
    return stateLine({{"selected", selectedPanel_}, {"x", p[0]}, {"y", p[1]}, {"z", p[2]}});
}
