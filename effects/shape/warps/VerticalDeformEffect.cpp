/*
 * Moves ten horizontal lines as a chain of springs and draws the picture stretched between them as
 * one triangle strip. Each draw() runs update() first: the automatic pull may lead its line, then
 * the sheet either relaxes around the held lines or, with none held, swings freely. A touch ends
 * the automatic pull and claims the nearest free line, moves set that line's height directly, and
 * lifting the finger gives it back. The selected flags tie these together, as both pulls set them
 * and relax() leaves such lines alone.
 */
#include "effects/shape/warps/VerticalDeformEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>

#include "effects/shape/warps/DeformEffect.h"
#include "effects/shape/warps/GridMesh.h"
#include "engine/render/Numeric.h"
#include "platform/runloop/TouchInput.h"

VANTOR_REGISTER_CLASS(VerticalDeformEffect, StandardEffect);

void VerticalDeformEffect::Lines::reset() {
    for (int i = 0; i < lines; ++i) {
        pos[i] = 2.0f * static_cast<float>(i) / (lines - 1) - 1;
        vel[i] = 0;
        selected[i] = 0;
    }
}

bool VerticalDeformEffect::Lines::anyHeld() const {
    return std::any_of(selected.begin() + 1, selected.end() - 1, [](int s) { return s != 0; });
}

void VerticalDeformEffect::Lines::relax() {
    // Works in place, so line j already sees the new height of line j - 1. One pass only moves the
    // free lines toward even spacing; repeated frames bring them there.
    for (int j = 1; j < lines - 1; ++j) {
        if (selected[j]) continue;
        pos[j] = (pos[j - 1] + pos[j + 1]) / 2;
        vel[j] = 0;
    }
}

void VerticalDeformEffect::Lines::simulate(float dt) {
    for (int j = 1; j < lines - 1; ++j) {
        pos[j] += dt * vel[j];
        // A line never passes its neighbours: it stops on them.
        if (pos[j] < pos[j - 1] || pos[j] > pos[j + 1]) {
            // A drag may have left the neighbours out of order; the max keeps the upper bound from
            // falling below the lower one, which std::clamp requires.
            pos[j] = std::clamp(pos[j], pos[j - 1], std::max(pos[j - 1], pos[j + 1]));
            vel[j] = 0;
        }
    }
    for (int j = 1; j < lines - 1; ++j) {
        vel[j] += 8 * dt * (pos[j - 1] - 2 * pos[j] + pos[j + 1]);
        selected[j] = 0;
    }
}

int VerticalDeformEffect::Lines::nearestFreeInteriorLine(float y) const {
    int nearest = -1;
    float best = 10;
    for (int j = 1; j < lines - 1; ++j) {
        if (selected[j]) continue;
        const float d = std::fabs(pos[j] - y);
        if (d < best) {
            best = d;
            nearest = j;
        }
    }
    return nearest;
}

void VerticalDeformEffect::setup() {
    StandardEffect::setup();
    lines_.reset();
    fingers_.clear();
    autoRun_ = true;
    autoSelectY_ = -1;
    setT(DeformEffect::restartTime);
}

void VerticalDeformEffect::loadMvpMatrix() {
    setExtents(maxX(), 1);
    Mat4 matrix = mat4Identity();
    flipYMatrix(matrix);
    setMvpMatrix(matrix);
}

void VerticalDeformEffect::stopAutoPull() {
    if (autoSelectY_ >= 0) lines_.selected[autoSelectY_] = 0;
    autoSelectY_ = -1;
}

void VerticalDeformEffect::autoPull() {
    // Two phases share the clock: leading a line from its start to its stop, and waiting for the
    // next pull. Each change of phase sets the time back to 0.
    if (autoSelectY_ >= 0) {
        if (t() > DeformEffect::pullLength) {
            stopAutoPull();
            setT(0);
            return;
        }
        lines_.pos[autoSelectY_] = lerpFloat(autoMoveStart_, autoMoveStop_, t() / DeformEffect::pullLength);
        return;
    }
    if (t() <= DeformEffect::pullInterval) return;
    autoSelectY_ = randomNext() % (lines - 2) + 1;
    lines_.selected[autoSelectY_] = 1;
    autoMoveStart_ = lines_.pos[autoSelectY_];
    autoMoveStop_ = randomFloat();
    setT(0);
}

void VerticalDeformEffect::update() {
    // A long pause (a thumbnail, a stall) would throw the undamped lines far past each other.
    setDt(std::min(dt(), maxStep));
    if (autoRun_) autoPull();
    if (lines_.anyHeld())
        lines_.relax();
    else
        lines_.simulate(dt());
}

void VerticalDeformEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    update();
    const PictureRect picture = PictureRect::of(*this);
    float positions[4 * lines], tcoords[4 * lines];
    for (int i = 0; i < lines; ++i) {
        // The picture's rows stay evenly spaced whatever the lines' heights, and this difference
        // is what stretches the picture.
        const float v = picture.v0 + picture.height * static_cast<float>(i) / (lines - 1);
        positions[4 * i] = -1;
        positions[4 * i + 1] = lines_.pos[i];
        positions[4 * i + 2] = 1;
        positions[4 * i + 3] = lines_.pos[i];
        tcoords[4 * i] = picture.u0;
        tcoords[4 * i + 1] = v;
        tcoords[4 * i + 2] = picture.u0 + picture.width;
        tcoords[4 * i + 3] = v;
    }
    drawArrays(GL_TRIANGLE_STRIP, positions, tcoords, 2 * lines);
}

void VerticalDeformEffect::touch(const platform::Touch& touch, platform::Point point) {
    autoRun_ = false;
    // Comes before the search, so that the line being pulled automatically is free for the finger.
    stopAutoPull();
    const int line = lines_.nearestFreeInteriorLine(point.y);
    // The line is marked only once the finger has its slot; otherwise it would stay held with no
    // finger to release it.
    if (line < 0 || !fingers_.take(touch.identity, line)) return;
    lines_.vel[line] = 0;
    lines_.selected[line] = 1;
}

void VerticalDeformEffect::touchMoved(const platform::Touch& touch, platform::Point point) {
    if (const int* line = fingers_.find(touch.identity)) lines_.pos[*line] = point.y;
}

void VerticalDeformEffect::touchDone(const platform::Touch& touch) {
    if (const std::optional<int> line = fingers_.release(touch.identity)) lines_.selected[*line] = 0;
}

void VerticalDeformEffect::returnToMenu() {
    lines_.selected.fill(0);
    fingers_.clear();
    autoRun_ = true;
    autoSelectY_ = -1;
    setT(DeformEffect::restartTime);
}
