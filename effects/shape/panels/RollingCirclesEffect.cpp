/*
 * Keeps ten discs in parallel arrays, all indexed by disc number, and moves them a step each time
 * they are drawn. Drawing goes group by group, so that discs share a texture quad and embedded
 * effect, and each disc rolls right after it is drawn. Touches write to the same arrays: a tap
 * selects a disc and zeroes its speed, and drag and fling act on that selection until the next
 * tap.
 */
#include "effects/shape/panels/RollingCirclesEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <numbers>

#include "effects/shape/panels/PanelGrouper.h"
#include "effects/shape/panels/PanelPieces.h"
#include "effects/time/StateLine.h"
#include "engine/render/Numeric.h"

VANTOR_REGISTER_CLASS(RollingCirclesEffect, PanelSceneEffect);

void RollingCirclesEffect::setup() {
    PanelSceneEffect::setup();
    for (int j = 0; j < discCount; ++j) {
        const auto i = static_cast<std::size_t>(j);
        // Depth falls as the index rises: 80, 66, 52, 38, 24 for discs 0 to 4, then 10, 8.4, 6.8,
        // 5.2, 3.6. Hit testing relies on this order.
        const float z = j <= 4 ? 80.0f - 14.0f * static_cast<float>(j) : 10.0f - 0.8f * static_cast<float>(2 * j - 10);
        panels_[i] = {(randomFloat() - 0.5f) * 0.5f * z, 0, z};
        speed_[i] = 2 * randomFloat() + 1;
        rots_[i] = 0;
        textures_[i] = j;
        effects_[i].reset();
    }
}

void RollingCirclesEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    const auto embeddable = Effect::embeddableShaders();
    // Groups are not sorted by depth, so the depth test decides which disc covers which.
    enableDepthTest();
    PanelGrouper grouper(discCount, *this);
    for (int j = 0; j < discCount; ++j) grouper.addPanel(j, effects_[static_cast<std::size_t>(j)], textures_[static_cast<std::size_t>(j)]);
    const float dt = this->dt();
    for (int group = -1; grouper.nextGroup(group);) {
        float quad[8];
        grouper.getTextureCoords(quad, 1.0f);
        const auto embedded = grouper.effectForGroup();
        for (int j = group; grouper.nextPanel(j);) {
            const Vec3& p = panels_[static_cast<std::size_t>(j)];
            drawCircleAt({p[0], 0, -p[2]}, radius, rots_[static_cast<std::size_t>(j)], embedded.get(), quad);
            // Rolling comes after drawing, so a new picture or effect given here shows from the
            // next frame.
            roll(j, dt, embeddable);
        }
        // The next group starts with this effect's own program.
        loadAttribs();
    }
    glDisable(GL_DEPTH_TEST);
}

void RollingCirclesEffect::drawCircleAt(const Vec3& c, float scale, float rot, StandardEffect* effect,
                                        const float tcoords[8]) {
    float vertices[fanVertices * 3];
    float fan[fanVertices * 2];
    // Half the width and height of the picture window, from the top right u and the bottom left v,
    // taken about the centre 0.5.
    const float hu = tcoords[2] - 0.5f, hv = tcoords[5] - 0.5f;
    vertices[0] = c[0];
    vertices[1] = c[1];
    vertices[2] = c[2];
    fan[0] = fan[1] = 0.5f;
    // 61 rim points follow the centre; the last, at k = 60, repeats the first to close the fan.
    for (int k = 0; k <= 60; ++k) {
        const float a = static_cast<float>(k) * 2 * std::numbers::pi_v<float> / 60;
        float* v = vertices + (k + 1) * 3;
        v[0] = c[0] + scale * std::cos(a);
        v[1] = c[1] + scale * std::sin(a);
        v[2] = c[2];
        // A rim point at angle a samples the picture at a + rot, so a growing rot turns the
        // picture against the direction of a, as rolling towards larger x does.
        fan[(k + 1) * 2] = 0.5f - hu * std::cos(a + rot);
        fan[(k + 1) * 2 + 1] = 0.5f + hv * std::sin(a + rot);
    }
    drawBatch(effect, vertices, fan, GL_TRIANGLE_FAN, fanVertices);
}

bool RollingCirclesEffect::hasLeft(int j) const {
    const auto i = static_cast<std::size_t>(j);
    const float x = panels_[i][0], edge = 0.5f * panels_[i][2] * maxX();
    // The sign of the speed picks the edge, so a disc just placed beyond the left edge does not
    // count as gone, and a stopped disc never leaves. At z = 10 and maxX = 1 the edge is 5, and a
    // disc moving right is gone past x = 6.
    return (speed_[i] > 0 && x - 1 > edge) || (speed_[i] < 0 && x + 1 < -edge);
}

void RollingCirclesEffect::roll(int j, float dt, const std::vector<std::shared_ptr<Effect>>& embeddable) {
    const auto i = static_cast<std::size_t>(j);
    panels_[i][0] += dt * speed_[i];
    // Position and angle advance by the same amount, one radian per unit, as in a drag.
    rots_[i] += dt * speed_[i];
    if (!hasLeft(j)) return;
    panels_[i][0] = -0.5f * panels_[i][2] * maxX() - 1 - randomFloat();
    panels_[i][1] = 0;
    speed_[i] = 2 * randomFloat() + 1;
    effects_[i] = randomEmbeddedEffect(embeddable);
    textures_[i] = randomNext();
}

void RollingCirclesEffect::tapAtPoint(platform::Point point) {
    selectedPanel_ = -1;
    // Runs from the highest index down, so the nearest disc wins as set up. The test is a square
    // of half side radius, not the circle itself.
    for (int j = discCount - 1; j >= 0; --j) {
        const auto i = static_cast<std::size_t>(j);
        const platform::Point q = touchOnPlane(point, panels_[i][2], false);
        if (std::fabs(q.x - panels_[i][0]) > radius || std::fabs(q.y - panels_[i][1]) > radius) continue;
        selectedPanel_ = j;
        speed_[i] = 0;
        return;
    }
}

void RollingCirclesEffect::dragToPoint(platform::Point point) {
    if (selectedPanel_ < 0) return;
    const auto i = static_cast<std::size_t>(selectedPanel_);
    const float x = touchOnPlane(point, panels_[i][2], false).x;
    // It rolls under the finger: one radian per unit moved.
    rots_[i] += x - panels_[i][0];
    panels_[i][0] = x;
}

void RollingCirclesEffect::dragDoneWithDx(float dx, float) {
    if (selectedPanel_ < 0) return;
    const auto i = static_cast<std::size_t>(selectedPanel_);
    // The division by the projection's x scale and the factor z - 1 make the same fling faster in
    // the distance: dx = 1 with a scale of 2 gives 4.5 at z = 10. A negative dx sends the disc
    // left.
    speed_[i] = (panels_[i][2] - 1) * dx / perspective(maxX(), maxY())[0];
}

std::string RollingCirclesEffect::stateDescription() const {
    if (selectedPanel_ < 0) return stateLine({{"selected", -1}});
    const auto i = static_cast<std::size_t>(selectedPanel_);
    return stateLine({{"selected", selectedPanel_}, {"x", panels_[i][0]}, {"speed", speed_[i]}, {"rot", rots_[i]}});
}
