/*
 * Keeps a puzzle cube's stickers as plain tables and permutes them. Only the right-hand layer can
 * turn; the whole-cube rotations can bring another layer there. These moves copy the old state
 * before writing, since the faces they fill are also their sources, and the two face turns keep
 * cells and sticker rotations in step.
 */
#include "effects/shape/objects/CubeState.h"

#include "engine/render/Numeric.h"

namespace {

// Channel j of the tinted colour is column j: the colour's channel times `keep` plus `lift`.
Mat4 tint(float keepR, float keepG, float keepB) {
    // With keep 0.6 a channel of 0 becomes 0.4 and 1 stays 1, so a tint lightens and never
    // darkens.
    auto lift = [](float keep) { return keep < 1 ? 0.4f : 0.0f; };
    return {keepR, 0, 0, lift(keepR), 0, keepG, 0, lift(keepG), 0, 0, keepB, lift(keepB), 0, 0, 0, 1};
}

} // namespace

const std::array<Mat4, 6> cubeFaceTints = {
    tint(1, 0.6f, 0.6f), tint(0.6f, 1, 0.6f), tint(0.6f, 1, 1), tint(1, 1, 0.6f), tint(1, 1, 1), tint(1, 0.6f, 1),
};

CubeState CubeState::solved() {
    CubeState state;
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 9; ++k) state.stickers[f][k] = {f, k, 0};
    return state;
}

bool CubeState::isSolved() const { return sameAs(solved()); }

bool CubeState::sameAs(const CubeState& other) const {
    for (int f = 0; f < 6; ++f)
        for (int k = 0; k < 9; ++k) {
            const CubeStickerState &a = stickers[f][k], &b = other.stickers[f][k];
            // The moves never reduce a rotation, so 3 and -1 must count as equal: their difference
            // of 4 leaves 0.
            if (a.color != b.color || a.position != b.position ||
                positiveModulo(a.rotation - b.rotation, 4) != 0)
                return false;
        }
    return true;
}

CubeState::Face quarterTurn(const CubeState::Face& face) {
    CubeState::Face turned;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            // Counterclockwise seen from outside: the top left sticker, face[6], lands bottom left
            // at turned[0]. The centre keeps its cell but still gains a turn.
            turned[c + 3 * r] = face[6 - 3 * c + r];
            ++turned[c + 3 * r].rotation;
        }
    return turned;
}

CubeState::Face inverseQuarterTurn(const CubeState::Face& face) {
    CubeState::Face turned;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) {
            turned[6 - 3 * c + r] = face[c + 3 * r];
            --turned[6 - 3 * c + r].rotation;
        }
    return turned;
}

void CubeState::performTurn() {
    const CubeState old = *this;
    constexpr int column[3] = {2, 5, 8};
    // Seen from outside, the back face has this layer as its left column, upside down along the
    // loop; hence 6, 3, 0 and the half turn on entering and on leaving it.
    constexpr int back[3] = {6, 3, 0};
    for (int k = 0; k < 3; ++k) {
        stickers[0][column[k]] = old.stickers[5][column[k]];
        stickers[4][column[k]] = old.stickers[0][column[k]];
        stickers[2][back[k]] = old.stickers[4][column[k]];
        stickers[2][back[k]].rotation += 2;
        stickers[5][column[k]] = old.stickers[2][back[k]];
        stickers[5][column[k]].rotation += 2;
    }
    stickers[3] = quarterTurn(old.stickers[3]);
}

void CubeState::rotateCubeY(int a) {
    const CubeState old = *this;
    for (int f = 0; f < 4; ++f) {
        // A value other than 1 acts as -1 here, while in rotateCubeZ a value other than -1 acts as
        // 1.
        if (a == 1)
            stickers[(f + 1) % 4] = old.stickers[f];
        else
            stickers[f] = old.stickers[(f + 1) % 4];
    }
    stickers[4] = a == 1 ? quarterTurn(old.stickers[4]) : inverseQuarterTurn(old.stickers[4]);
    stickers[5] = a == 1 ? inverseQuarterTurn(old.stickers[5]) : quarterTurn(old.stickers[5]);
}

void CubeState::rotateCubeZ(int a) {
    const CubeState old = *this;
    const auto& s = old.stickers;
    if (a == -1) {
        // About z no face keeps its upright, so all six are turned, not just the two on the axis.
        stickers[5] = quarterTurn(s[3]);
        stickers[3] = quarterTurn(s[4]);
        stickers[4] = quarterTurn(s[1]);
        stickers[1] = quarterTurn(s[5]);
        stickers[0] = quarterTurn(s[0]);
        stickers[2] = inverseQuarterTurn(s[2]);
    } else {
        stickers[3] = inverseQuarterTurn(s[5]);
        stickers[4] = inverseQuarterTurn(s[3]);
        stickers[1] = inverseQuarterTurn(s[4]);
        stickers[5] = inverseQuarterTurn(s[1]);
        stickers[0] = inverseQuarterTurn(s[0]);
        stickers[2] = quarterTurn(s[2]);
    }
}
