/*
 * Forwards the sticker kinds' listing, texture and delete requests to the shared sticker store.
 */
#include "library/PhotoPickerStickerStore.h"

#include "library/PhotoPickerDB.h"

namespace {

// The value itself carries nothing: its initializer is what registers the store, during static
// initialization.
const bool installed = [] {
    UserStickerStore::setCurrent(std::make_shared<PhotoPickerStickerStore>());
    return true;
}();

} // namespace

std::vector<std::string> PhotoPickerStickerStore::files() { return PhotoPickerDB::theStickerPhotoDB()->files(); }

std::shared_ptr<ThumbnailTexture> PhotoPickerStickerStore::textureForFile(const std::string& name) {
    return PhotoPickerDB::theStickerPhotoDB()->textureForFile(name);
}

void PhotoPickerStickerStore::deleteFile(const std::string& name) {
    PhotoPickerDB::theStickerPhotoDB()->deleteFile(name);
}
