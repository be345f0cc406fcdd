#pragma once

#include <vector>

#include "platform/foundation/Geometry.h"

// Quads gathered for one draw as triangles: each piece of a cut-up picture is a quad over its
// place with the corners of its part of the picture, and a frame draws them all at once.
class QuadBatch {
public:
    // Corners in strip order: (min x, min y), (max x, min y), (min x, max y), (max x, max y),
    // each paired with the same corner of `picture`.
    void add(const platform::Rect& place, const platform::Rect& picture);
    // Four corners and their picture coordinates, both in strip order, as x, y pairs.
    void add(const float corners[8], const float tcoords[8]);
    void clear();

    const std::vector<float>& positions() const { return positions_; }
    const std::vector<float>& tcoords() const { return tcoords_; }
    int vertexCount() const { return static_cast<int>(positions_.size() / 2); }

private:
    std::vector<float> positions_;
    std::vector<float> tcoords_;
};
