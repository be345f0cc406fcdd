/*
 * Draws one large picture quad at z = 0 and then four small ones around it, with the depth test
 * deciding what is hidden. The small balls' places are a pure function of effect time, while
 * phase_, which goes to BallLook, accumulates from frame to frame.
 */
#include "effects/shape/space/OrbitEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/shape/space/BallLook.h"
#include "effects/shape/space/SpaceProjection.h"
#include "engine/effect/EffectMods.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(OrbitEffect, StandardEffect);

void OrbitEffect::createShader() {
    setShader(BallLook::program());
    phaseSpeed_ = -1;
    // The small balls hide behind the main one by depth from the first frame.
    setNeedsDepth(true);
}

void OrbitEffect::loadMvpMatrix() {
    const platform::Size full = fullSize().width > 0 ? fullSize() : size();
    Mat4 m = spacePerspective(maxX(), maxY(), 20, spaceEyeDistance(full.width < full.height));
    const std::shared_ptr<EffectMods>& mods = effectMods();
    const float z = mods ? mods->zoom() : 0.5f;
    // Zoom 0.5 is neutral: it scales by 1, and a zoom of 1 scales by 1.5. The factor for z stays
    // 1, so zooming leaves the depth order alone.
    if (z != 0.5f) m = mat4Scale(m, z + 0.5f, z + 0.5f, 1);
    flipYMatrix(m);
    setMvpMatrix(m);
}

std::array<Vec3, 4> OrbitEffect::smallBallCentres(float t) {
    const float s = std::sin(1.5f * t), c = std::cos(1.5f * t), r = 1.25f;
    // At t = 0 the centres are (0, 0, 1.25), (0, 1.25, 0), (0, 0, -1.25) and (1.25, -1.25, 0). The
    // largest z leaves 2.25 units to an eye at 3.5, beyond the near plane at 1; a much larger r
    // would be clipped.
    return {{{r * s, 0, r * c}, {0, r * c, r * s}, {r * s, r * s, -r * c}, {r * c, -r * c, -r * s}}};
}

void OrbitEffect::draw() {
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    Effect& parent = parentEffect();
    parent.setFlags(parent.Effect::flags() | flagShowsZoomAdjustment);
    loadAttribs();
    enableDepthTest();
    // fmod keeps the sign, so phase_ runs from 0 down towards -1: -0.99 - 0.02 wraps to -0.01.
    phase_ = std::fmod(phase_ + dt() * phaseSpeed_, 1.0f);
    BallLook::load(*program, 1 / maxX(), 1 / maxY(), phase_);

    const float h = mainHalfWidth;
    const float main[8] = {-h, -h, -h, h, h, -h, h, h};
    drawArrays(GL_TRIANGLE_STRIP, main, BallLook::quadTcoords, 4);

    const float d = smallHalfWidth;
    for (const Vec3& centre : smallBallCentres(t())) {
        const float x = centre[0], y = centre[1], z = centre[2];
        const float corners[12] = {x - d, y - d, z, x - d, y + d, z, x + d, y - d, z, x + d, y + d, z};
        setPositions(corners, 3);
        setTcoords(BallLook::quadTcoords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glDisable(GL_DEPTH_TEST);
}
