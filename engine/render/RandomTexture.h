#pragma once

#include <memory>

#include "engine/render/Texture.h"

// 256 x 256 one-byte luminance noise from the process-wide random generator, drawn anew at every
// load (so after each flush). Synchronous.
class RandomTexture : public Texture {
public:
    static constexpr int side = 256;

    // The shared instance, made and registered in the cache on first request.
    static std::shared_ptr<RandomTexture> randomTexture();

    bool load() override;
};
