#pragma once

#include <cstdint>
#include <memory>

class ThumbnailTexture;

// The user's own pictures as effects see them: a numbered list of textures that an effect may draw
// in place of the live picture. The picture library implements it and installs the user's picture
// store when the program starts; until then there are no pictures.
class PictureStoreInterface {
public:
    virtual ~PictureStoreInterface() = default;

    virtual std::int32_t count() = 0;
    // The user keeps the live picture among the pictures however many there are.
    virtual bool alwaysUseCamera() const = 0;
    // None outside 0 .. count - 1.
    virtual std::shared_ptr<ThumbnailTexture> textureForIndex(std::int32_t index) = 0;

    // Asked at every use: the store behind it may be made again (in a new home folder).
    using Provider = std::shared_ptr<PictureStoreInterface> (*)();
    // The user's pictures; nullptr while no provider is installed. Thread-safe.
    static std::shared_ptr<PictureStoreInterface> userPictures();
    // nullptr takes the pictures away. Answers the provider it replaced.
    static Provider setUserPicturesProvider(Provider provider);
};
