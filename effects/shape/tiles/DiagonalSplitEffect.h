#pragma once

#include <array>

#include "engine/effect/StandardEffect.h"

// The view cut into nine diagonal bands fanning out from beyond its lower-left corner, each
// showing the whole picture at the view's aspect, cropped to fit its band.
class DiagonalSplitEffect : public StandardEffect {
public:
    static constexpr int bandCount = 9;
    static constexpr int vertexCount = 6 * bandCount;
    static constexpr std::array<float, bandCount + 1> bandEdges = {0, 0.14f, 0.222f, 0.31f, 0.4f,
                                                                   0.53f, 0.7f, 0.83f, 0.92f, 1.0f};

    struct Bands {
        std::array<float, 2 * vertexCount> positions{};
        std::array<float, 2 * vertexCount> tcoords{};
    };

    void draw() override;
    // The two triangles of every band for half extents X, Y and the view's aspect (width / height).
    static Bands bands(float maxX, float maxY, float aspect);
};
