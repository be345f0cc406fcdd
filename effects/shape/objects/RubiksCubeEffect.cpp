/*
 * Runs the puzzle as a small state machine driven by draw: advanceMoves counts down the pause or
 * turns the right-hand layer, finishMove commits a completed turn to state_, and startMove
 * prepares the next letter of pattern_. step_ and stepDir_ walk the pattern forwards, then
 * backwards. Between startMove and finishMove the cube stays relabelled, so the two must pair up
 * on the same letter. draw paints the stickers from state_, with turn_ as the angle of the layer
 * under way.
 */
#include "effects/shape/objects/RubiksCubeEffect.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cctype>
#include <numbers>

#include "engine/render/Numeric.h"
#include "engine/render/Shader.h"

VANTOR_REGISTER_CLASS(RubiksCubeEffect, Rotating3DEffect);

namespace {

constexpr float pi = std::numbers::pi_v<float>;
// The letter names the layer and its case the direction: on the way forwards, upper case turns by
// a positive angle and lower case by a negative one.
constexpr const char* fixedPatterns[6] = {
    "rLfBuDrrdUbFlRuu", "ffbbuDrrlluD", "uDrLfBuD", "fufrllbDrddlDbrrlfuf", "ufBlluullFbuullu", "ffbbrrlluudd",
};
constexpr float sticker[12] = {-0.25f, -0.25f, 0, -0.25f, 0.25f, 0, 0.25f, -0.25f, 0, 0.25f, 0.25f, 0};

} // namespace

void RubiksCubeEffect::createShader() { setShader(Shader::swapColorsShader()); }

void RubiksCubeEffect::setup() {
    Rotating3DEffect::setup();
    state_ = CubeState::solved();
    stepDir_ = 1;
    step_ = 0;
    turn_ = 0;
    waitDuration_ = 0;
    doingMove_ = false;
    makePattern();
}

void RubiksCubeEffect::makePattern() {
    RandomGeneratorLock lock;
    const int choice = randomNext() % 8;
    if (choice < 6) {
        setPattern(fixedPatterns[choice], false);
        return;
    }
    std::string moves;
    for (int i = 0; i < randomPatternLength; ++i) moves += moveLetters[randomNext() % 12];
    setPattern(moves, true);
}

// The step is left as it is, so it must be a valid index into the new pattern; setup and
// finishMove put it to 0 before they call makePattern.
void RubiksCubeEffect::setPattern(const std::string& pattern, bool random) {
    pattern_ = pattern;
    randomPattern_ = random;
}

// The labels and the view matrix take the same quarter turns, so that the cube looks unmoved; one
// without the other would make it jump on the screen.
void RubiksCubeEffect::rotateCubeY(int a) {
    state_.rotateCubeY(a);
    setRotationMatrix(mat4RotateY(rotationMatrix(), static_cast<float>(a) * pi / 2));
}

void RubiksCubeEffect::rotateCubeZ(int a) {
    state_.rotateCubeZ(a);
    setRotationMatrix(mat4RotateZ(rotationMatrix(), static_cast<float>(a) * pi / 2));
}

// Brings the layer of `move` to the right-hand side (sense 1) or back from it (sense -1).
void RubiksCubeEffect::relabelFor(char move, int sense) {
    switch (move) {
    case 'u': rotateCubeZ(sense); break;
    case 'd': rotateCubeZ(-sense); break;
    case 'f': rotateCubeY(-sense); break;
    case 'b': rotateCubeY(sense); break;
    // The opposite layer is two quarter turns away; 'r' needs none and falls to the default.
    case 'l':
        rotateCubeY(sense);
        rotateCubeY(sense);
        break;
    default: break;
    }
}

void RubiksCubeEffect::startMove() {
    if (pattern_.empty()) return;
    const char letter = pattern_[static_cast<std::size_t>(step_)];
    // Walking backwards flips the sign: an 'R' turned by +1 on the way out is turned by -1 on the
    // way back.
    turnDir_ = std::isupper(static_cast<unsigned char>(letter)) ? stepDir_ : -stepDir_;
    relabelFor(static_cast<char>(std::tolower(static_cast<unsigned char>(letter))), 1);
    doingMove_ = true;
}

void RubiksCubeEffect::finishMove() {
    if (pattern_.empty()) return;
    // Three quarter turns make one turn the other way.
    for (int i = 0; i < (turnDir_ == -1 ? 3 : 1); ++i) state_.performTurn();
    // Cleared together with the state's turn, so that the layer is drawn in its new place without
    // a jump.
    turn_ = 0;
    const char letter = pattern_[static_cast<std::size_t>(step_)];
    relabelFor(static_cast<char>(std::tolower(static_cast<unsigned char>(letter))), -1);
    step_ += stepDir_;
    if (step_ < 0) {
        step_ = 0;
        stepDir_ = 1;
        waitDuration_ = pause;
        makePattern();
    } else if (step_ >= static_cast<int>(pattern_.size())) {
        // For eight letters step_ goes from 8 back to 7, so that the last move is the first one
        // undone.
        step_ -= 1;
        stepDir_ = -1;
        // A fixed pattern is shown for a while; a random scramble is undone at once.
        if (!randomPattern_) waitDuration_ = pause;
    }
    doingMove_ = false;
    startMove();
}

void RubiksCubeEffect::advanceMoves(float dt) {
    if (waitDuration_ == 0) {
        if (!doingMove_) startMove();
        // One radian per second, so a quarter turn takes about 1.57 seconds.
        turn_ += dt * static_cast<float>(turnDir_);
        if (turn_ > pi / 2 || turn_ < -pi / 2) finishMove();
    } else {
        waitDuration_ = std::max(0.0f, waitDuration_ - dt);
    }
}

std::array<float, 4> RubiksCubeEffect::stickerSpan(int position, float uS, float vS, float W, float H) {
    // For position 5 in a window at (0, 0) of size 1 x 1, p is 2 and q is 1, giving u from 1/3 to
    // 0 and v from 1/3 to 2/3.
    const float p = static_cast<float>(position % 3), q = static_cast<float>(position / 3);
    // Measured from the window's far edge, so that every cell lies inside the window.
    return {uS + W - p * W / 3, uS + W - (p + 1) * W / 3, vS + q * H / 3, vS + (q + 1) * H / 3};
}

void RubiksCubeEffect::drawFace(int face, int fromX, int toX) {
    const std::shared_ptr<Shader>& program = shader();
    const GLint matrix = program->uniformWithNameQuiet("matrix");
    const GLint colorMatrix = program->uniformWithNameQuiet("colorMatrix");
    const Mat4 identity = mat4Identity();
    setPositions(sticker, 3);
    for (int c = fromX; c <= toX; ++c)
        for (int r = 0; r < 3; ++r) {
            const CubeStickerState& s = state_.stickers[face][c + 3 * r];
            float corners[8];
            selectTextureForShader(program.get(), s.color, corners, 1);
            const auto span = stickerSpan(s.position, corners[0], corners[1], corners[2] - corners[0],
                                          corners[7] - corners[1]);
            Mat4 m = mat4Translate(faceMatrix_, (static_cast<float>(c) + 0.5f) * 0.5f - 0.75f,
                                   (static_cast<float>(r) + 0.5f) * 0.5f - 0.75f, 0.75f);
            m = mat4RotateZ(m, static_cast<float>(s.rotation) * pi / 2);
            glUniformMatrix4fv(matrix, 1, GL_FALSE, m.data());
            const float tcoords[8] = {span[0], span[2], span[0], span[3], span[1], span[2], span[1], span[3]};
            setTcoords(tcoords);
            const Mat4& tint = color_ ? cubeFaceTints[static_cast<std::size_t>(s.color)] : identity;
            glUniformMatrix4fv(colorMatrix, 1, GL_FALSE, tint.data());
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        }
}

void RubiksCubeEffect::draw() {
    showZoomAdjustment();
    if (!shader()) return;
    advanceMoves(dt());
    loadAttribs();
    color_ = !hasUniqueTextures(6);
    glEnable(GL_CULL_FACE);
    enableDepthTest();
    glCullFace(needFlip() ? GL_BACK : GL_FRONT);
    faceMatrix_ = mvpMatrix();
    auto turnY = [&](float a) { faceMatrix_ = mat4RotateY(faceMatrix_, a); };
    auto turnX = [&](float a) { faceMatrix_ = mat4RotateX(faceMatrix_, a); };
    // Each turn adds to the ones before, so the order of these calls matters. First come the 33
    // stickers outside the right-hand layer.
    drawFace(0, 0, 1);
    turnY(-pi / 2);
    drawFace(1, 0, 2);
    turnY(-pi / 2);
    drawFace(2, 1, 2);
    turnY(pi);
    turnX(pi / 2);
    drawFace(4, 0, 1);
    turnX(pi);
    drawFace(5, 0, 1);
    // The right-hand layer, turned by `turn` about x.
    turnX(turn_ + pi / 2);
    // The turns about x now add up to a full circle plus turn_, so face 0 is in front again,
    // tilted by the layer's angle.
    drawFace(0, 2, 2);
    turnY(-pi);
    drawFace(2, 0, 0);
    turnY(pi);
    turnX(pi / 2);
    drawFace(4, 2, 2);
    turnX(pi);
    drawFace(5, 2, 2);
    turnX(pi / 2);
    turnY(pi / 2);
    drawFace(3, 0, 2);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    update();
}
