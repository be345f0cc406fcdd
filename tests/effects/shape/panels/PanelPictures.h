#pragma once

// The user's stored pictures for the panel tests: each a synchronous texture of four coloured
// quadrants, made on the test's GL context, and the live picture counted or not as a test asks.

#include <array>
#include <memory>
#include <vector>

#include "engine/effect/PictureStoreInterface.h"
#include "tests/support/HeadlessGL.h"

// The colours of a picture's quadrants: top left, top right, bottom left, bottom right.
using Quadrants = std::array<Rgba, 4>;

class QuadrantPictures : public PictureStoreInterface {
public:
    // Pictures of `width` × `height` texels (a count without pictures when `quadrants` is empty).
    explicit QuadrantPictures(std::vector<Quadrants> quadrants = {}, int width = 8, int height = 8);

    std::int32_t count() override { return pictureCount >= 0 ? pictureCount : static_cast<std::int32_t>(textures_.size()); }
    bool alwaysUseCamera() const override { return camera; }
    std::shared_ptr<ThumbnailTexture> textureForIndex(std::int32_t index) override;
    std::vector<std::string> files() const override { return {}; }
    std::shared_ptr<ThumbnailTexture> textureForFile(const std::string&) override { return nullptr; }
    void deleteFile(const std::string&) override {}

    bool camera = false;
    // When set, the count the store answers however many textures it holds.
    int pictureCount = -1;

    // Installs a store as the user's pictures for a scope.
    class Installed {
    public:
        explicit Installed(std::shared_ptr<QuadrantPictures> pictures);
        ~Installed();

    private:
        Provider previous_;
    };

private:
    std::vector<std::shared_ptr<ThumbnailTexture>> textures_;
};
