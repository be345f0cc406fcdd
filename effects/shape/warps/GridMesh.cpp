#include "effects/shape/warps/GridMesh.h"

#include "engine/effect/Effect.h"

platform::Point gridPosition(int i, int j, float maxX, float maxY) {
    constexpr float cells = gridStrips;
    return {2 * maxX * static_cast<float>(j) / cells - maxX, 2 * maxY * static_cast<float>(i) / cells - maxY};
}

PictureRect PictureRect::of(const Effect& effect) {
    const platform::Size size = effect.size();
    float coords[8];
    effect.getTextureCoords(coords, size.width > 0 ? size.height / size.width : 1, 1);
    return {coords[0], coords[1], coords[6] - coords[0], coords[7] - coords[1]};
}
