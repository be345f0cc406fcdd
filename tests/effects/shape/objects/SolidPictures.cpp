/*
 * Puts plain single-colour textures behind the engine's provider of user pictures and matches
 * drawn pixels back to those colours. The store and the provider it displaced live in
 * function-local statics shared by the static methods, so one store is in force at a time.
 * Installing builds the textures, then swaps the provider, and uninstalling swaps it back. A
 * repeated install replaces the store but still remembers the provider from before the first one.
 */
#include "tests/effects/shape/objects/SolidPictures.h"

#include <cstdlib>

#include "engine/render/Texture.h"
#include "engine/render/ThumbnailTexture.h"

namespace {

std::shared_ptr<SolidPictures>& installed() {
    static std::shared_ptr<SolidPictures> store;
    return store;
}

std::shared_ptr<PictureStoreInterface> provide() { return installed(); }

// The provider that was installed before, given back on uninstall.
PictureStoreInterface::Provider& previous() {
    static PictureStoreInterface::Provider provider = nullptr;
    return provider;
}

} // namespace

std::shared_ptr<SolidPictures> SolidPictures::install(const std::vector<Rgba>& colours) {
    auto store = std::make_shared<SolidPictures>();
    for (const Rgba& c : colours) {
        auto texture = std::make_shared<Texture>();
        // Set before the pixels are handed over, so that this load is already a synchronous one.
        texture->setSynchronous(true);
        std::vector<std::uint8_t> pixels;
        // Sixteen pixels of four bytes fill the 4 x 4 picture. Alpha is written as 255 whatever
        // the colour's own alpha says.
        for (int i = 0; i < 16; ++i) pixels.insert(pixels.end(), {static_cast<std::uint8_t>(c.r), static_cast<std::uint8_t>(c.g),
                                          static_cast<std::uint8_t>(c.b), 255});
        texture->loadWithPixels(pixels.data(), 4, 4);
        store->pictures_.push_back(std::make_shared<ThumbnailTexture>(texture, texture));
    }
    // Read before the store is replaced. On a second install the provider handed back is provide
    // itself, and saving it would lose the original.
    const bool first = !installed();
    installed() = store;
    const PictureStoreInterface::Provider replaced = PictureStoreInterface::setUserPicturesProvider(&provide);
    if (first) previous() = replaced;
    return store;
}

void SolidPictures::uninstall() {
    if (!installed()) return;
    // The old provider goes back before the store is released, so provide is no longer the
    // provider once installed() is empty.
    PictureStoreInterface::setUserPicturesProvider(previous());
    previous() = nullptr;
    installed().reset();
}

std::shared_ptr<ThumbnailTexture> SolidPictures::textureForIndex(std::int32_t index) {
    if (index < 0 || index >= count()) return nullptr;
    return pictures_[static_cast<std::size_t>(index)];
}

std::vector<Rgba> SolidPictures::sixColours() {
    return {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 0, 255}, {255, 0, 255, 255},
            {0, 255, 255, 255}};
}

int SolidPictures::nearest(const std::vector<Rgba>& colours, const Rgba& pixel, int tolerance) {
    // The first colour that fits ends the search, and alpha is not compared. With sixColours and
    // tolerance 40, (230, 20, 10) gives 0, while (200, 0, 0) is 55 short of red and gives -1.
    for (std::size_t i = 0; i < colours.size(); ++i) {
        const Rgba& c = colours[i];
        if (std::abs(c.r - pixel.r) <= tolerance && std::abs(c.g - pixel.g) <= tolerance &&
            std::abs(c.b - pixel.b) <= tolerance)
            return static_cast<int>(i);
    }
    return -1;
}
