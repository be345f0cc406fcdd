/*
 * Unpacks a piece's code by masks and shifts, and chooses which flag lets it turn.
 */
#include "effects/shape/panels/ShapeCode.h"

ShapeCode ShapeCode::decode(int code) {
    ShapeCode shape;
    shape.kind = static_cast<Kind>(code & 3);
    shape.turning = (code & 0x10) != 0;
    shape.spinning = (code & 0x20) != 0;
    // Code 147 is 128 + 16 + 3: a turning polygon of 2 + 3 = 5 sides.
    if (shape.kind == Kind::Polygon) shape.sides = ((code >> 6) & 3) + 3;
    return shape;
}

float ShapeCode::rotation(float angle) const {
    const bool turns = kind == Kind::Circle ? spinning : turning;
    return turns ? angle : 0;
}
