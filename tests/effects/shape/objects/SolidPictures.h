#pragma once

#include <memory>
#include <vector>

#include "engine/effect/PictureStoreInterface.h"
#include "tests/support/HeadlessGL.h"

class Texture;

// The user's stored pictures as solid colours, so that a drawn pixel names the picture it shows.
// Installed as the user's pictures for the life of the object; needs the GL lock.
class SolidPictures : public PictureStoreInterface {
public:
    // Picture i is colours[i], 4 x 4 pixels, loaded at once.
    static std::shared_ptr<SolidPictures> install(const std::vector<Rgba>& colours);
    // The user's pictures are again those of the provider installed before.
    static void uninstall();

    std::int32_t count() override { return static_cast<std::int32_t>(pictures_.size()); }
    bool alwaysUseCamera() const override { return false; }
    std::shared_ptr<ThumbnailTexture> textureForIndex(std::int32_t index) override;
    std::vector<std::string> files() const override { return {}; }
    std::shared_ptr<ThumbnailTexture> textureForFile(const std::string&) override { return nullptr; }
    void deleteFile(const std::string&) override {}

    // Six well separated colours: red, green, blue, yellow, magenta, cyan.
    static std::vector<Rgba> sixColours();
    // The index of the colour nearest to a pixel, -1 when none is within `tolerance` per channel.
    static int nearest(const std::vector<Rgba>& colours, const Rgba& pixel, int tolerance = 40);

private:
    std::vector<std::shared_ptr<ThumbnailTexture>> pictures_;
};
