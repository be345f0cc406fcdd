/*
 * Draws six pictures as the sides of a hexagon, or as the panels of a climbing helix. Each frame,
 * draw opens the faces object with the current time, builds each face's vertices on the CPU and
 * hands them over with matching corner numbers, one call a face. Both shapes come from the same
 * square, placed by faceStart and then moved on by repeated nextFace steps.
 */
#include "effects/shape/objects/CarouselEffect.h"

#include <GLES2/gl2.h>

#include <cmath>

#include "engine/effect/MultiEffect.h"

VANTOR_REGISTER_CLASS(CarouselEffect, PictureFacesEffect)
    .classOperation(multiEffectListOperationName, MultiEffectListOperation(&CarouselEffect::multiEffectList))
    .classOperation(multiEffectSetupOperationName,
                    MultiEffectSetupOperation([](const std::string&, MultiEffect&) {}));

namespace {

constexpr float sixthTurn = 1.0471976f;
// The plain quad's corners for the two triangles (-,-) (-,+) (+,-) and (-,+) (+,-) (+,+).
constexpr int faceCorners[6] = {0, 2, 1, 2, 1, 3};

Mat4 faceStart(int type, float t) {
    Mat4 m = mat4Scale(mat4Identity(), 0.8f, 0.8f, 0.8f);
    // The climb wraps after 6 units, the spacing of the helix copies, so at t = 30 each panel
    // lands where the copy below it just stood and no jump shows.
    if (type == 1) m = mat4Translate(m, 0, std::fmod(0.2f * t, 6.0f) - 50, 0);
    return m;
}

Mat4 nextFace(int type, const Mat4& m) {
    // Six steps of 60 degrees and 1 unit up make a full turn and a rise of 6, where the next copy
    // starts.
    Mat4 next = mat4RotateY(m, sixthTurn);
    return type == 1 ? mat4Translate(next, 0, 1, 0) : next;
}

} // namespace

EffectList CarouselEffect::multiEffectList(const std::string&) {
    return {std::make_shared<CarouselEffect>(0), std::make_shared<CarouselEffect>(1)};
}

void CarouselEffect::setup() {
    PictureFacesEffect::setup();
    faces().setLastEffectPick(-100);
    setFarZ(50);
}

std::vector<float> CarouselEffect::faceVertices(int type, int face, float t) {
    // The faces stand from √3/2 (edges touching) to 0.4 further out.
    const float b = 0.8660254f + 0.2f + 0.2f * std::sin(t);
    const float square[18] = {-0.5f, -0.5f, b, -0.5f, 0.5f, b, 0.5f, -0.5f, b,
                              -0.5f, 0.5f,  b, 0.5f,  -0.5f, b, 0.5f, 0.5f, b};
    Mat4 m = faceStart(type, t);
    for (int i = 0; i < face; ++i) m = nextFace(type, m);
    const int copies = type == 1 ? helixCopies : 1;
    std::vector<float> out;
    out.reserve(static_cast<std::size_t>(copies * 18));
    for (int k = 0; k < copies; ++k)
        for (int v = 0; v < 6; ++v) {
            const Vec4 p = mat4MultiplyVec4(m, {square[3 * v], square[3 * v + 1] + 6.0f * k, square[3 * v + 2], 1});
            out.insert(out.end(), {p[0], p[1], p[2]});
        }
    return out;
}

void CarouselEffect::draw() {
    showZoomAdjustment();
    faces().beginDraw(*this, t());
    loadAttribs();
    enableDepthTest();
    const Mat4 matrix = mvpMatrix();
    const int copies = type_ == 1 ? helixCopies : 1;
    int corners[6 * helixCopies];
    // The helix repeats the six corners for each copy, in the order faceVertices emits them.
    for (int v = 0; v < 6 * copies; ++v) corners[v] = faceCorners[v % 6];
    for (int i = 0; i < PictureFaces::count; ++i) {
        const std::vector<float> vertices = faceVertices(type_, i, t());
        faces().drawFace(*this, i, vertices.data(), corners, GL_TRIANGLES, 6 * copies, matrix);
    }
    glDisable(GL_DEPTH_TEST);
    update();
}

