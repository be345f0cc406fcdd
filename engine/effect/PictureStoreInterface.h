#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class ThumbnailTexture;

// A store of the user's own pictures as the drawing code sees it: a numbered list of textures,
// each a picture with its thumbnail. Two stores are reached through it: the user's pictures, which
// an effect may draw in place of the live picture, and the user's background pictures, which the
// background registry lists. The picture library implements it and installs both stores when the
// program starts; until then there are no pictures.
class PictureStoreInterface {
public:
    virtual ~PictureStoreInterface() = default;

    virtual std::int32_t count() = 0;
    // Moves on whenever the pictures have changed (a save or a delete, seen from the next count),
    // so that a reader that has put pictures on its pieces knows to start over even when the
    // count came out the same. A store that numbers no changes answers its count.
    virtual std::int32_t sequenceNumber() { return count(); }
    // The user keeps the live picture among the pictures however many there are.
    virtual bool alwaysUseCamera() const = 0;
    // None outside 0 .. count - 1.
    virtual std::shared_ptr<ThumbnailTexture> textureForIndex(std::int32_t index) = 0;
    // The pictures' file names in the store's order.
    virtual std::vector<std::string> files() const = 0;
    // None for a name the store does not hold.
    virtual std::shared_ptr<ThumbnailTexture> textureForFile(const std::string& name) = 0;
    // Removes a picture and its thumbnail (either name will do).
    virtual void deleteFile(const std::string& name) = 0;

    // Asked at every use: the store behind it may be made again (in a new home folder).
    using Provider = std::shared_ptr<PictureStoreInterface> (*)();
    // The user's pictures; nullptr while no provider is installed. Thread-safe.
    static std::shared_ptr<PictureStoreInterface> userPictures();
    // nullptr takes the pictures away. Answers the provider it replaced.
    static Provider setUserPicturesProvider(Provider provider);
    // The user's background pictures, likewise.
    static std::shared_ptr<PictureStoreInterface> backgroundPictures();
    static Provider setBackgroundPicturesProvider(Provider provider);
};
