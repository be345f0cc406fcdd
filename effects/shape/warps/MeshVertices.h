#pragma once

#include <array>

#include "engine/effect/StandardEffect.h"
#include "platform/foundation/Geometry.h"

// The vertices of one draw call of a mesh warp, built on the stack every frame: per vertex a
// position in effect units and a picture coordinate (engine/effect/PictureCoordinates.h), two
// floats each, ready for the "position" and "tcoord" attributes. A vertex past the capacity is
// dropped, so a builder can never write beyond the arrays.
template <int Capacity>
struct MeshVertices {
    static constexpr int capacity = Capacity;

    std::array<float, 2 * Capacity> positions;
    std::array<float, 2 * Capacity> tcoords;
    int count = 0;

    bool full() const { return count >= Capacity; }
    void add(platform::Point position, platform::Point tcoord) {
        if (full()) return;
        positions[2 * count] = position.x;
        positions[2 * count + 1] = position.y;
        tcoords[2 * count] = tcoord.x;
        tcoords[2 * count + 1] = tcoord.y;
        ++count;
    }
    platform::Point position(int i) const { return {positions[2 * i], positions[2 * i + 1]}; }
    platform::Point tcoord(int i) const { return {tcoords[2 * i], tcoords[2 * i + 1]}; }
    // With the effect's bound program, as primitives of `mode` (GL_TRIANGLE_STRIP, ...).
    void draw(StandardEffect& effect, unsigned mode) const {
        effect.drawArrays(mode, positions.data(), tcoords.data(), count);
    }
};
