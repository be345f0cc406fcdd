#pragma once

#include <string>

#include "effects/shape/objects/CubeState.h"
#include "effects/shape/objects/Rotating3DEffect.h"

// A 3 x 3 x 3 puzzle cube with a picture on each face, cut into nine stickers. On its own it
// scrambles itself into a pattern by animated quarter turns, pauses, turns the same moves back
// until it is solved, pauses again and picks the next pattern. Every turn is a turn of the
// right-hand layer: the cube is relabelled first so that the layer to turn is on the right.
class RubiksCubeEffect : public Rotating3DEffect {
public:
    static constexpr float pause = 2;
    // The moves a random pattern is made of.
    static constexpr const char* moveLetters = "udlrfbUDLRFB";
    static constexpr int randomPatternLength = 23;

    void createShader() override;
    void setup() override;
    void makePattern();
    void startMove();
    void finishMove();
    // Step 2 of a frame: the pause, or the current turn advanced by dt.
    void advanceMoves(float dt);
    void draw() override;
    void drawFace(int face, int fromX, int toX);
    bool needInterFrames() override { return true; }
    void rotateCubeY(int a);
    void rotateCubeZ(int a);
    bool useCameraForPictureCount(int storedCount) override { return storedCount < 6; }

    // The sticker's picture span (uA, uB, vA, vB) for cell `position` of a square window whose
    // first corner is (uS, vS) and whose size is W x H; u runs against the sticker's x.
    static std::array<float, 4> stickerSpan(int position, float uS, float vS, float W, float H);

    const CubeState& state() const { return state_; }
    const std::string& pattern() const { return pattern_; }
    void setPattern(const std::string& pattern, bool random);
    int step() const { return step_; }
    int stepDir() const { return stepDir_; }
    float turn() const { return turn_; }
    float waitDuration() const { return waitDuration_; }
    bool doingMove() const { return doingMove_; }

private:
    void relabelFor(char move, int sense);
    void applyRelabel(char move, bool undo);

    CubeState state_ = CubeState::solved();
    std::string pattern_;
    bool randomPattern_ = false;
    Mat4 faceMatrix_{};
    float turn_ = 0;
    float waitDuration_ = 0;
    int turnDir_ = 1;
    int step_ = 0;
    int stepDir_ = 1;
    bool color_ = false;
    bool doingMove_ = false;
};
