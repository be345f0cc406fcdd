/*
 * Bounces a picture-covered ball inside a drawn room. On each frame, draw advances the ball with
 * step, paints the room and the ball's shadow, then puts the ball's quad on top with the BallLook
 * program. A tap moves the ball and holds it; the end of a drag gives it a velocity and lets go.
 * Both paths work on ball_, and step itself makes no GL calls, so the motion can run without a
 * context.
 */
#include "effects/shape/space/AmigaBallEffect.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "effects/shape/space/BallLook.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(AmigaBallEffect, StandardEffect);

void AmigaBallEffect::createShader() {
    setShader(BallLook::program());
    ball_ = Ball{};
    ball_.energy = 1.1f * ball_.y;
}

void AmigaBallEffect::step(Ball& b, float dt, bool dragging, float maxX, float maxY) {
    if (!dragging) {
        b.x += dt * b.dx;
        b.y += dt * b.dy;
        b.dy -= 1.1f * dt;
        // The floor lies midway between the back wall's lower edge, drawn at -0.8333 * maxY, and
        // the bottom of the view.
        const float floor = -0.9166666f * maxY;
        if (b.y - b.r < floor) {
            b.y = floor + b.r;
            b.dy = -b.dy;
        }
        if (b.x + b.r >= maxX) {
            b.x = maxX - b.r;
            b.dx = -b.dx;
            b.phaseSpeed = -b.phaseSpeed;
        }
        if (b.x - b.r <= -maxX) {
            b.x = b.r - maxX;
            b.dx = -b.dx;
            b.phaseSpeed = -b.phaseSpeed;
        }
    }
    // Energy per unit of mass is 1.1 * height + dy * dy / 2, so this 1.1 must match the gravity
    // above. When the sum exceeds the stored energy, dy loses one percent per step. This also runs
    // while the ball is held, so an old dy fades.
    if (b.energy < 1.1f * b.y + 0.5f * b.dy * b.dy) b.dy *= 0.99f;
}

void AmigaBallEffect::drawRoom() {
    const std::shared_ptr<Shader> plain = Shader::plainColorShader();
    if (!plain) return;
    loadAttribsForShader(*plain);
    // The program takes its colour per vertex; a constant attribute paints every shape in one.
    const GLint colourAttribute = plain->attributeWithNameQuiet("color");
    if (colourAttribute < 0) return;
    const auto colour = static_cast<GLuint>(colourAttribute);
    glDisableVertexAttribArray(colour);
    const float grey = 0.65882355f;
    glVertexAttrib4f(colour, grey, grey, grey, 1);
    const float mx = maxX(), my = maxY();
    const float room[8] = {-mx, -my, -mx, my, mx, -my, mx, my};
    drawArrays(GL_TRIANGLE_STRIP, room, nullptr, 4);
    std::vector<float> lines;
    for (int i = 0; i < 10; ++i) {
        const float xi = -mx + 2 * mx * static_cast<float>(i) / 9;
        // Floor line: it runs from the back wall's lower edge, at 1 / 1.2 of the view, out to the
        // view's bottom edge, which gives the depth.
        lines.insert(lines.end(), {xi / 1.2f, -my / 1.2f, xi, -my});
        const float k = 0.8333333f;
        lines.insert(lines.end(), {k * xi, -k * my, k * xi, k * my});
        const float yi = k * (-my + 2 * my * static_cast<float>(i) / 9);
        lines.insert(lines.end(), {-k * mx, yi, k * mx, yi});
    }
    glVertexAttrib4f(colour, 0.6627451f, 0.06666667f, 0.6117647f, 1);
    drawArrays(GL_LINES, lines.data(), nullptr, static_cast<int>(lines.size() / 2));
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glVertexAttrib4f(colour, 0, 0, 0, 0.5f);
    drawCircleAt({ball_.x + 0.2f, ball_.y}, ball_.r, ball_.r, 0);
    glDisable(GL_BLEND);
}

void AmigaBallEffect::draw() {
    const std::shared_ptr<Shader>& program = shader();
    if (!program) return;
    loadAttribs();
    step(ball_, dt(), dragging_, maxX(), maxY());
    drawRoom();
    loadAttribsForShader(*program);
    // phaseSpeed is negative after an odd number of wall hits and fmod keeps the sign of its
    // argument; the added 1 keeps the phase in 0 to 1 for steps up to a quarter second.
    phase_ = std::fmod(phase_ + dt() * ball_.phaseSpeed + 1, 1.0f);
    BallLook::load(*program, 2 / maxX(), 2 / maxY(), phase_);
    const float x = ball_.x, y = ball_.y, r = ball_.r;
    const float corners[8] = {x - r, y - r, x - r, y + r, x + r, y - r, x + r, y + r};
    // The ball's pattern tilted: the unit square turned about its middle.
    float tcoords[8];
    // Round the quad the angles go -75, 15, 105, -165, a quarter turn apart. Radius sqrt(2) / 2
    // about (0.5, 0.5) gives -75 the coordinates (0.683, -0.183).
    const float angles[4] = {-75, 15, -165, 105};
    for (int k = 0; k < 4; ++k) {
        const float a = angles[k] * std::numbers::pi_v<float> / 180;
        tcoords[2 * k] = (1 + std::numbers::sqrt2_v<float> * std::cos(a)) / 2;
        tcoords[2 * k + 1] = (1 + std::numbers::sqrt2_v<float> * std::sin(a)) / 2;
    }
    drawArrays(GL_TRIANGLE_STRIP, corners, tcoords, 4);
}

void AmigaBallEffect::tapAtPoint(platform::Point p) {
    ball_.x = p.x;
    ball_.y = p.y;
    ball_.energy = 1.1f * p.y;
    dragging_ = true;
}

void AmigaBallEffect::dragDoneWithDx(float dx, float dy) {
    // Released before the check, so a flick with a non-finite speed still drops the ball, with the
    // velocity it had.
    dragging_ = false;
    if (!std::isfinite(dx) || !std::isfinite(dy)) return;
    ball_.dx = dx;
    ball_.dy = dy;
    ball_.energy = 1.1f * ball_.y + 0.5f * dy * dy;
}
