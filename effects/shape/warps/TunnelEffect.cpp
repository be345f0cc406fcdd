/*
 * Flies a camera along a path that is extended ahead as stretches pass behind. advanceTime turns
 * speed into zOffset_ and angle_; draw then has followPath take whole stretches off zOffset_,
 * shifting path and paper together, and builds the walls section by section. Touches only set the
 * angle, the spin and the slowing flag, which the next advanceTime picks up.
 */
#include "effects/shape/warps/TunnelEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "effects/time/StateLine.h"
#include "engine/render/Shader.h"
#include "platform/foundation/Localization.h"

VANTOR_REGISTER_CLASS(TunnelEffect, DirectionsEffect);

float TunnelEffect::nextSpeed(float speed, bool slowing, float dt) {
    // The speed is clamped at both ends, so a full start from rest takes 6 s and slowing never
    // reverses the flight.
    return slowing ? std::max(speed - dt, 0.0f) : std::min(speed + dt, maxSpeed);
}

void TunnelEffect::createShader() { setShader(Shader::shaderWithName("Tunnel")); }

void TunnelEffect::setup() {
    DirectionsEffect::setup();
    // The first draw makes the whole path.
    zOffset_ = TunnelPath::points * TunnelPath::segmentLength;
}

void TunnelEffect::setPath(const TunnelPath& path, float zOffset) {
    path_ = path;
    zOffset_ = zOffset;
}

void TunnelEffect::advanceTime(float dt, std::int64_t frame) {
    // A repeated call for the same frame must not move the flight twice.
    if (frame == timeFrame()) return;
    DirectionsEffect::advanceTime(dt, frame);
    // The parameter hides the method, hence this->dt(), read after the base class has taken the
    // new time.
    speed_ = nextSpeed(speed_, slowing_, this->dt());
    zOffset_ += this->dt() * speed_;
    angle_ += angleVel_ * this->dt();
}

void TunnelEffect::loadMvpMatrix() {
    const float aspect = maxY() > 0 ? maxX() / maxY() : 1;
    // The camera depends on path_ and zOffset_ together, so a matrix built between their changes
    // would show a jump.
    Mat4 matrix = TunnelPath::camera(path_, zOffset_, aspect).matrix;
    flipYMatrix(matrix);
    setMvpMatrix(matrix);
}

void TunnelEffect::followPath() {
    const float paperStep = 1 / maxY();
    // At a whole stretch the camera stands on point 1, as it does on point 0 after the shift; so
    // the first draw makes all 51 points and none is left over from before the path existed.
    while (zOffset_ >= TunnelPath::segmentLength) {
        zOffset_ -= TunnelPath::segmentLength;
        path_.advance();
        // The walls move a stretch toward the camera: the paper moves back along them.
        setTOffsetY(std::fmod(tOffsetY() + paperStep, 1.0f));
    }
}

void TunnelEffect::draw() {
    if (!shader()) return;
    // Both this method and followPath divide by maxY().
    if (maxY() == 0) setExtents(1, 1);
    // The shift comes first because the sections below are built from the shifted path_.
    followPath();
    const float paperStep = 1 / maxY();
    loadAttribs();
    const int n = sides_ > 0 ? sides_ : roundSides;
    std::vector<float> positions(static_cast<std::size_t>(3 * (2 * n + 2)));
    std::vector<float> tcoords(static_cast<std::size_t>(2 * (2 * n + 2)));
    // Far sections are drawn first so that nearer walls paint over them where the tunnel winds.
    // The two buffers are refilled for each section, so each is drawn before the next is built.
    for (int k = sections - 1; k >= 0; --k) {
        for (int m = 0; m <= n; ++m) {
            const float theta = static_cast<float>(m) * 2 * std::numbers::pi_v<float> / static_cast<float>(n) + angle_;
            // The picture goes round the tunnel 8 times. The last pair, m = n, repeats the first
            // position but has u = 8.5 instead of 0.5, so the closing wall does not run the paper
            // backwards.
            const float u = 0.5f + 8 * static_cast<float>(m) / static_cast<float>(n);
            for (int end = 0; end < 2; ++end) {
                const std::size_t v = static_cast<std::size_t>(2 * m + end);
                positions[3 * v] = path_.x[k + end] + std::cos(theta);
                positions[3 * v + 1] = path_.y[k + end] + std::sin(theta);
                positions[3 * v + 2] = -TunnelPath::segmentLength * static_cast<float>(k + end);
                tcoords[2 * v] = u;
                tcoords[2 * v + 1] = static_cast<float>(k + end) * paperStep;
            }
        }
        setPositions(positions.data(), 3);
        setTcoords(tcoords.data());
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 2 * n + 2);
    }
}

std::string TunnelEffect::directions() {
    return platform::localized("Tap and hold to slow down.  Drag to rotate tunnel.");
}

void TunnelEffect::tapAtPoint(platform::Point point) {
    angle_ = std::atan2(point.y, point.x);
    angleVel_ = 0;
    slowing_ = true;
    lastPoint_ = point;
    dismissDirections();
}

void TunnelEffect::dragDoneWithDx(float dx, float dy) {
    const float reach = std::hypot(lastPoint_.x, lastPoint_.y);
    // At the centre a flick has no direction to turn in.
    if (slowing_ && reach > 1e-8f && std::isfinite(dx) && std::isfinite(dy))
        angleVel_ = (lastPoint_.x * dy - lastPoint_.y * dx) / reach;
    // Cleared even when the flick is ignored, or the tunnel would keep slowing after the finger
    // has gone.
    slowing_ = false;
}

std::string TunnelEffect::stateDescription() const {
    return stateLine({{"speed", speed_}, {"angle", angle_}, {"spin", angleVel_}, {"slowing", slowing_ ? 1 : 0}});
}
