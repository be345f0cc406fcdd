#pragma once

#include <array>

// The integer by which panel and wall effects choose the shape of a piece: bits 0-1 the kind,
// bit 4 turning in the plane, bit 5 spinning about the vertical axis, bits 6-7 a polygon's
// sides less three.
struct ShapeCode {
    enum class Kind { Rectangle, Star, Circle, Polygon };

    Kind kind = Kind::Rectangle;
    bool turning = false;
    bool spinning = false;
    int sides = 0; // 3 to 6 for a polygon, else 0

    // Stands for a new random code per piece in the variant lists.
    static constexpr int random = -1;
    // The variant lists' codes in strip order (after `random` where a list has it).
    static constexpr std::array<int, 17> variants{17, 49, 1, 2, 34, 3, 67, 131, 195, 19, 83, 147, 211, 51, 115, 179, 243};

    static ShapeCode decode(int code);

    // The angle a piece is drawn turned by, given the effect's turning angle: a circle only
    // turns when it spins, the other shapes when the turning bit is set.
    float rotation(float angle) const;
    // The renderer's axis: 2 spins about the vertical axis, 0 turns in the plane.
    int axis() const { return spinning ? 2 : 0; }
};
