/*
 * Animates a grid of points that carries the picture into a hole and starts over when the last
 * point is near it. Every draw() first calls update(), which moves the mesh and may call reset(),
 * and only then chooses the fade and draws. A reset in that step therefore shows its new mesh at
 * the start of its fade in the same frame.
 */
#include "effects/shape/warps/BlackHoleEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "effects/shape/warps/GridMesh.h"
#include "effects/shape/warps/MeshVertices.h"
#include "effects/time/StateLine.h"
#include "effects/time/TimeEffectGL.h"
#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(BlackHoleEffect, StandardEffect);

BlackHoleEffect::Mesh BlackHoleEffect::regularMesh(float maxX, float maxY) {
    Mesh mesh;
    for (int i = 0; i < side; ++i)
        for (int j = 0; j < side; ++j)
            mesh[i][j] = {2 * maxX * static_cast<float>(i) / (side - 1) - maxX,
                          2 * maxY * static_cast<float>(j) / (side - 1) - maxY};
    return mesh;
}

bool BlackHoleEffect::flow(Mesh& mesh, platform::Point hole, float step) {
    bool allArrived = true;
    for (auto& column : mesh)
        for (platform::Point& p : column) {
            const float dx = hole.x - p.x, dy = hole.y - p.y;
            const float distance = std::hypot(dx, dy);
            // Arrived points keep moving and may step past the hole and back. The wide arrival
            // distance absorbs this: at 60 frames a second a step is under 0.007.
            if (distance >= arrivedDistance) allArrived = false;
            // A point on the hole has nowhere to go.
            if (distance == 0) continue;
            p.x += step * dx / distance;
            p.y += step * dy / distance;
        }
    return allArrived;
}

void BlackHoleEffect::createShader() {
    StandardEffect::createShader();
    fadeShader_ = Shader::shaderWithName("MosaicZoomPlain");
}

void BlackHoleEffect::createHole() {
    const float r1 = randomFloat(), r2 = randomFloat();
    hole_ = {2 * maxX() * r1 - maxX(), 2 * maxY() * r2 - maxY()};
}

void BlackHoleEffect::reset() {
    pos_ = regularMesh(maxX(), maxY());
    createHole();
    // The fade is measured from this moment, so the timer and the flag must be set together.
    timer_ = t();
    fading_ = true;
}

void BlackHoleEffect::update() {
    // At the very first draw every point and the hole are at the origin: this resets.
    if (flow(pos_, hole_, flowSpeed * dt())) reset();
}

void BlackHoleEffect::draw() {
    if (!shader()) return;
    loadAttribs();
    update();
    if (fading_) {
        if (fadeShader_) {
            loadAttribsForShader(*fadeShader_);
            // The elapsed seconds serve directly as alpha, which reaches 1 at the end of the fade
            // only because fadeLength is 1.
            setConstantAttribute(*fadeShader_, "alpha", t() - timer_);
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        }
        if (t() > timer_ + fadeLength) fading_ = false;
    }
    drawMesh();
    glDisable(GL_BLEND);
}

void BlackHoleEffect::drawMesh() {
    const PictureRect picture = PictureRect::of(*this);
    // One strip for each of the 15 gaps between rows, with two vertices per column. The picture
    // coordinates stay on the regular grid while the positions move, and this is what stretches
    // the picture towards the hole.
    MeshVertices<2 * side> strip;
    for (int s = 0; s < side - 1; ++s) {
        strip.count = 0;
        for (int i = 0; i < side; ++i)
            for (int row : {s, s + 1})
                strip.add(pos_[i][row], {picture.u0 + picture.width * static_cast<float>(i) / (side - 1),
                                         picture.v0 + picture.height * static_cast<float>(row) / (side - 1)});
        strip.draw(*this, GL_TRIANGLE_STRIP);
    }
}

std::string BlackHoleEffect::stateDescription() const {
    return stateLine({{"holeX", hole_.x}, {"holeY", hole_.y}, {"fading", fading_ ? 1 : 0}});
}
