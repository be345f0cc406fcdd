#pragma once

#include <array>
#include <cstdint>

#include "engine/render/Matrix.h"

// One sticker of the puzzle cube: the face it belongs to when solved (also the picture it shows),
// its cell of that picture, and its quarter turns (only the value modulo 4 matters).
struct CubeStickerState {
    std::int32_t color = 0;
    std::int32_t position = 0;
    std::int32_t rotation = 0;

    bool operator==(const CubeStickerState&) const = default;
};

// Faces: 0 front (+z), 1 left (-x), 2 back (-z), 3 right (+x), 4 bottom (-y), 5 top (+y). A
// sticker's index on its face is col + 3 row, seen from outside, col left to right and row bottom
// to top.
struct CubeState {
    using Face = std::array<CubeStickerState, 9>;
    std::array<Face, 6> stickers{};

    static CubeState solved();
    // Every sticker on its own face and cell, turned a whole number of turns.
    bool isSolved() const;
    // Equal stickers, their turns compared modulo 4.
    bool sameAs(const CubeState& other) const;

    // A quarter turn of the right-hand layer.
    void performTurn();
    // The whole cube relabelled by a quarter turn about y or z (a = 1 or -1); the caller turns
    // the displayed orientation to match, so nothing visibly moves.
    void rotateCubeY(int a);
    void rotateCubeZ(int a);
};

// A face's stickers turned a quarter (each sticker's turns + 1), and the other way.
CubeState::Face quarterTurn(const CubeState::Face& face);
CubeState::Face inverseQuarterTurn(const CubeState::Face& face);

// The tint of each face's stickers while fewer than six different pictures show, as a colour
// matrix (colour x matrix, alpha 1).
extern const std::array<Mat4, 6> cubeFaceTints;
