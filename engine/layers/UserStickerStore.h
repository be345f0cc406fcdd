#pragma once

#include <memory>
#include <string>
#include <vector>

class ThumbnailTexture;

// The store of the user's own sticker pictures as the sticker kinds need it. The store itself
// belongs to a higher layer, which installs it at start; until then there are no user pictures.
class UserStickerStore {
public:
    virtual ~UserStickerStore() = default;

    // The installed store, or nullptr.
    static std::shared_ptr<UserStickerStore> current();
    static void setCurrent(std::shared_ptr<UserStickerStore> store);

    // The pictures' file names in the store's order.
    virtual std::vector<std::string> files() = 0;
    // The picture and its thumbnail as one texture; none for a name the store does not hold.
    virtual std::shared_ptr<ThumbnailTexture> textureForFile(const std::string& name) = 0;
    // Removes the picture and its thumbnail (either name will do).
    virtual void deleteFile(const std::string& name) = 0;
};
