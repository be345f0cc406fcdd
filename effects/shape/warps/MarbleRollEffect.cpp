/*
 * Makes a ball seem to roll down a half-pipe by sliding the pipe's texture and turning the ball on
 * the spot. Each draw() takes the next speed from TunnelEffect::nextSpeed(), moves the paper by
 * it, and then draws the pipe and the ball after it. Touches only set slowing_, which is passed to
 * nextSpeed().
 */
#include "effects/shape/warps/MarbleRollEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <numbers>

#include "effects/shape/warps/TunnelEffect.h"
#include "effects/time/StateLine.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(MarbleRollEffect, StandardEffect);

void MarbleRollEffect::createShader() { setShader(Shader::shaderWithName("Tunnel")); }

void MarbleRollEffect::setup() {
    StandardEffect::setup();
    zOffset_ = 0;
    oldYRotation_ = 0;
    ballMatrix_ = mat4Identity();
}

void MarbleRollEffect::loadMvpMatrix() {
    const float aspect = maxY() > 0 ? maxX() / maxY() : 1;
    TunnelPath::Camera camera = TunnelPath::camera(path_, zOffset_, aspect, cameraPitch, cameraLift);
    oldYRotation_ = newYRotation_;
    newYRotation_ = camera.yRotation;
    flipYMatrix(camera.matrix);
    setMvpMatrix(camera.matrix);
}

void MarbleRollEffect::draw() {
    if (!shader()) return;
    // Both the slide and the pipe's texture step divide by maxY().
    if (maxY() == 0) setExtents(1, 1);
    speed_ = TunnelEffect::nextSpeed(speed_, slowing_, dt());
    const float paperStep = 1 / maxY();
    // fmod drops whole textures, which keeps the offset between -1 and 1 however long the ball
    // rolls.
    setTOffsetY(std::fmod(tOffsetY() - dt() * speed_ * paperStep, 1.0f));
    loadAttribs();
    drawPipe();
    drawBall();
}

void MarbleRollEffect::drawPipe() {
    const float paperStep = 1 / maxY();
    constexpr int vertices = 2 * (pipeSegments + 1);
    float positions[3 * vertices], tcoords[2 * vertices];
    // Far sections go first, so nearer ones are drawn over them.
    for (int k = TunnelEffect::sections - 1; k >= 0; --k) {
        for (int m = 0; m <= pipeSegments; ++m) {
            // The lower half circle.
            const float theta = std::numbers::pi_v<float> * (1 + static_cast<float>(m) / pipeSegments);
            for (int end = 0; end < 2; ++end) {
                const int v = 2 * m + end;
                positions[3 * v] = path_.x[k + end] + std::cos(theta);
                positions[3 * v + 1] = path_.y[k + end] + std::sin(theta);
                positions[3 * v + 2] = -TunnelPath::segmentLength * static_cast<float>(k + end);
                // Sixteen segments of half a texture run from 0.5 to 8.5, so the bottom of the
                // pipe, m = 8, lies at 4.5, the middle of a texture.
                tcoords[2 * v] = 0.5f + static_cast<float>(m) / 2;
                tcoords[2 * v + 1] = static_cast<float>(k + end) * paperStep;
            }
        }
        setPositions(positions, 3);
        setTcoords(tcoords);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, vertices);
    }
}

void MarbleRollEffect::drawBall() {
    // The ball's paper turns with the ball; it does not slide.
    textureEffectMatrix()[6] = 0;
    textureEffectMatrix()[7] = 0;
    if (const std::shared_ptr<Shader>& program = shader())
        glUniformMatrix3fv(program->uniformWithNameQuiet("textureEffectMatrix"), 1, GL_FALSE,
                           textureEffectMatrix().data());
    // With zOffset_ at 0, d is 0 and the ball sits at path point 3. Lowering it by 0.2 puts its
    // underside 0.2 + 0.8 = 1 below the axis, which is the pipe's radius, so it rests on the
    // bottom.
    const float d = zOffset_ / TunnelPath::segmentLength, e = 1 - d;
    const Vec3 centre{path_.x[3] * e + path_.x[4] * d, path_.y[3] * e + path_.y[4] * d - 0.2f, -zOffset_ - 6};
    drawSphereAt(centre, ballMatrix_, ballRadius);
    // Turned after drawing, so this step shows in the next frame.
    ballMatrix_ = mat4RotateAxis(ballMatrix_, {2, 0, path_.x[4] - path_.x[3]}, dt() * speed_);
}

std::string MarbleRollEffect::stateDescription() const {
    return stateLine({{"speed", speed_}, {"slowing", slowing_ ? 1 : 0}});
}
