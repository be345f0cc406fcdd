/*
 * Draws four gears, each rebuilt on the CPU every frame at its present angle. For each gear, draw
 * picks a texture, derives the picture scales from its corners, sets the centre as the list's
 * offset and lets buildGear append the triangles. GearBuilder writes a position and its texture
 * coordinate together, so the two lists stay in step.
 */
#include "effects/shape/objects/GearsEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <numbers>

#include "engine/effect/EffectEnvironment.h"
#include "engine/render/Shader.h"
#include "engine/render/VertexList.h"

VANTOR_REGISTER_CLASS(GearsEffect, Rotating3DEffect);

namespace {

constexpr float twoPi = 2 * std::numbers::pi_v<float>;
// The root circle maps to this fraction of the picture window, the tip circle to a half.
constexpr float rootPicture = 0.42857146f;
// Both fractions are proportional to the radius, 0.5 * 0.6 / 0.7 = 0.4286, so the picture keeps
// its scale from root to tip.
constexpr float tipPicture = 0.5f;

struct GearBuilder {
    VertexList& positions;
    VertexList& tcoords;
    float angle, sx, sy;

    void add(float radius, float theta, float z, float picture) {
        // Only the position includes the gear's angle; the texture coordinate uses theta alone,
        // which makes the picture turn with the gear.
        vertexListAdd(positions, radius * std::cos(angle + theta), radius * std::sin(angle + theta), z);
        vertexListAdd(tcoords, 0.5f + picture * std::cos(theta) * sx, 0.5f + picture * std::sin(theta) * sy, 0);
    }
    // The wall between two edges at the same depth range: root or tip.
    void wall(float r0, float a0, float p0, float r1, float a1, float p1) {
        const float back = -GearsEffect::thickness;
        add(r0, a0, 0, p0);
        add(r1, a1, 0, p1);
        add(r1, a1, back, p1);
        add(r0, a0, 0, p0);
        add(r0, a0, back, p0);
        add(r1, a1, back, p1);
    }
};

} // namespace

float GearsEffect::eyePositionForPortrait(bool portrait) {
    if (!portrait) return -3.5f;
    return EffectEnvironment::current()->isTallScreen() ? -6 : -5;
}

void GearsEffect::setup() {
    Rotating3DEffect::setup();
    setRotationSpeeds(0, yRotationSpeed());
}

// Neighbours stand 1.3 apart, root plus tip radius (0.6 + 0.7), so a tooth just reaches the other
// gear's root circle.
platform::Point GearsEffect::gearCentre(int g) { return {g % 2 == 0 ? centre : -centre, g < 2 ? -centre : centre}; }

// Gears side by side or one above the other turn opposite ways; those on a diagonal share a sense.
float GearsEffect::gearSense(int g) { return g == 0 || g == 3 ? -1.0f : 1.0f; }

void GearsEffect::buildGear(VertexList& positions, VertexList& tcoords, float angle, float sx, float sy) {
    GearBuilder b{positions, tcoords, angle, sx, sy};
    const float r = rootPicture, R0 = rootRadius, R1 = tipRadius;
    for (int j = 0; j < steps; ++j) {
        const float t0 = twoPi * static_cast<float>(j) / steps, t1 = twoPi * static_cast<float>(j + 1) / steps;
        // The face's slice from the centre.
        b.add(0, 0, 0, 0);
        b.add(R0, t0, 0, r);
        b.add(R0, t1, 0, r);
        float flank;
        // Odd steps are gaps and even steps teeth, 12 of each. A gap adds 15 vertices and a tooth
        // 21, together the 432 of verticesPerGear.
        if (j % 2 == 1) {
            b.wall(R0, t0, r, R0, t1, r);
            // The falling flank meets the tip edge of the tooth before, (j - 1) + 0.85 = j - 0.15;
            // for j = 1 both give 0.85.
            flank = twoPi * (static_cast<float>(j) - 0.15f) / steps;
        } else {
            const float alpha = twoPi * (static_cast<float>(j) + 0.15f) / steps;
            const float beta = twoPi * (static_cast<float>(j) + 0.85f) / steps;
            b.add(R0, t0, 0, r);
            b.add(R0, t1, 0, r);
            b.add(R1, beta, 0, tipPicture);
            b.add(R1, beta, 0, tipPicture);
            b.add(R1, alpha, 0, tipPicture);
            b.add(R0, t0, 0, r);
            b.wall(R1, alpha, tipPicture, R1, beta, tipPicture);
            flank = alpha;
        }
        // The flank at the start of the step, from the root to the tip.
        const float back = -thickness;
        b.add(R0, t0, 0, r);
        b.add(R0, t0, back, r);
        b.add(R1, flank, back, tipPicture);
        b.add(R0, t0, 0, r);
        b.add(R1, flank, 0, tipPicture);
        b.add(R1, flank, back, tipPicture);
    }
}

void GearsEffect::draw() {
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    loadAttribs();
    update();
    enableDepthTest();
    const float a = std::fmod(t(), twoPi);
    for (int g = 0; g < 4; ++g) {
        VertexList positions, tcoords;
        vertexListInit(positions, 3);
        vertexListInit(tcoords, 2);
        float corners[8];
        selectTextureForShader(program.get(), g, corners, 1);
        // A picture radius of 0.5 must reach the window's edge: corners[0] = 0.125 gives sx =
        // 0.75, so u runs from 0.125 to 0.875.
        const float sx = (0.5f - corners[0]) * 2, sy = (corners[1] - 0.5f) * 2;
        const platform::Point c = gearCentre(g);
        vertexListSetOffset(positions, c.x, c.y, 0);
        buildGear(positions, tcoords, gearSense(g) * a, sx, sy);
        setPositions(positions.data, 3);
        setTcoords(tcoords.data);
        glDrawArrays(GL_TRIANGLES, 0, positions.count);
        vertexListFree(positions);
        vertexListFree(tcoords);
    }
    glDisable(GL_DEPTH_TEST);
}
