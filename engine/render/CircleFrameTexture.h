#pragma once

#include <memory>

#include "engine/render/Texture.h"

// A soft disc for faded edges: 256 x 256 one-byte luminance, 255 at the centre (128, 128)
// falling linearly to 0 at a distance of 128 texels and beyond. Synchronous.
class CircleFrameTexture : public Texture {
public:
    static constexpr int side = 256;

    // The shared instance, made and registered in the cache on first request.
    static std::shared_ptr<CircleFrameTexture> circleFrameTexture();

    bool load() override;
    // The disc's bytes, row by row.
    static std::vector<std::uint8_t> discBytes();
};
