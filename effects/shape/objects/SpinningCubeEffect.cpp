/*
 * Draws the six faces by carrying one matrix from face to face: nextFace turns it on from the face
 * just drawn, and the shared picture faces are painted with it.
 */
#include "effects/shape/objects/SpinningCubeEffect.h"

#include <GLES2/gl2.h>

#include <numbers>

VANTOR_REGISTER_CLASS(SpinningCubeEffect, PictureFacesEffect);

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr float h = SpinningCubeEffect::halfSide;
constexpr float faceStrip[12] = {-h, -h, h, -h, h, h, h, -h, h, h, h, h};
// Corners in the order the picture selection gives them: the face shows it mirrored.
constexpr int stripCorners[4] = {0, 1, 2, 3};

} // namespace

void SpinningCubeEffect::setup() {
    PictureFacesEffect::setup();
    faces().requestPick();
}

// The turns after faces 0 to 2 go round the four sides, the one after face 3 tips onto an end, and
// the half turn after face 4 reaches the opposite end.
Mat4 SpinningCubeEffect::nextFace(const Mat4& m, int i) {
    if (i < 3) return mat4RotateY(m, pi / 2);
    if (i == 3) return mat4RotateX(m, pi / 2);
    return mat4RotateX(m, pi);
}

void SpinningCubeEffect::draw() {
    showZoomAdjustment();
    faces().beginDraw(*this, t());
    loadAttribs();
    Mat4 face = unflippedMvpMatrix();
    glEnable(GL_CULL_FACE);
    glCullFace(needFlip() ? GL_BACK : GL_FRONT);
    for (int i = 0; i < PictureFaces::count; ++i) {
        Mat4 shown = face;
        // Only the copy is flipped, because nextFace must go on from the unflipped matrix.
        flipYMatrix(shown);
        faces().drawFace(*this, i, faceStrip, stripCorners, GL_TRIANGLE_STRIP, 4, shown);
        if (i < PictureFaces::count - 1) face = nextFace(face, i);
    }
    glDisable(GL_CULL_FACE);
    update();
}

