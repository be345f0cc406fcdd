/*
 * Serves small four-colour textures, built in memory, as the user's stored pictures for as long as
 * an Installed object lives. The pixels are worked out when a store is constructed and wrapped as
 * thumbnails, which are then looked up by index. The registered provider is a free function with
 * no state of its own, so it reaches the store through one static slot that Installed fills and
 * empties.
 */
#include "tests/effects/shape/panels/PanelPictures.h"

#include "engine/render/Texture.h"
#include "engine/render/ThumbnailTexture.h"

namespace {

class QuadrantTexture : public Texture {
public:
    QuadrantTexture(const Quadrants& colours, int width, int height) : width_(width), height_(height) {
        setSynchronous(true);
        // Row 0 is the picture's top, as pictures are uploaded upright.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Row half picks 0 or 2 and column half adds 0 or 1: in an 8 × 8 picture, x 5 and
                // y 2 give 0 + 1, the top right. With an odd size the middle row or column falls
                // to the lower or right half.
                const Rgba& c = colours[static_cast<std::size_t>((y < height / 2 ? 0 : 2) + (x < width / 2 ? 0 : 1))];
                pixels_.insert(pixels_.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                               static_cast<std::uint8_t>(c.b), 255});
            }
    }

    bool load() override {
        if (!Texture::load()) return false;
        loadWithPixels(pixels_.data(), width_, height_);
        setAspectRatio(static_cast<float>(height_) / static_cast<float>(width_));
        setAverage(0.5f);
        return true;
    }

private:
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

std::shared_ptr<QuadrantPictures>& installedPictures() {
    static std::shared_ptr<QuadrantPictures> pictures;
    return pictures;
}

std::shared_ptr<PictureStoreInterface> installedProvider() { return installedPictures(); }

} // namespace

QuadrantPictures::QuadrantPictures(std::vector<Quadrants> quadrants, int width, int height) {
    for (const Quadrants& colours : quadrants) {
        auto texture = std::make_shared<QuadrantTexture>(colours, width, height);
        texture->loaded();
        textures_.push_back(std::make_shared<ThumbnailTexture>(texture, texture));
    }
}

std::shared_ptr<ThumbnailTexture> QuadrantPictures::textureForIndex(std::int32_t index) {
    // The bound is the textures held, not count(): with pictureCount 5 and two textures, index 3
    // yields null.
    if (index < 0 || index >= static_cast<std::int32_t>(textures_.size())) return nullptr;
    return textures_[static_cast<std::size_t>(index)];
}

QuadrantPictures::Installed::Installed(std::shared_ptr<QuadrantPictures> pictures) {
    // The slot is filled before the provider is registered, and emptied only after the previous
    // one is back, so the registered function doesn't hand out an empty slot in between.
    installedPictures() = std::move(pictures);
    previous_ = PictureStoreInterface::setUserPicturesProvider(&installedProvider);
}

QuadrantPictures::Installed::~Installed() {
    PictureStoreInterface::setUserPicturesProvider(previous_);
    installedPictures().reset();
}
