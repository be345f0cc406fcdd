/*
 * Supplies the texture sticker's drawing with a picture from the user's sticker store in place of
 * the textures the base class holds. Both getters go through storeTexture, which looks the file up
 * again at each call until remove shuts it off.
 */
#include "engine/layers/UserImageStickerClass.h"

#include "engine/layers/UserStickerStore.h"
#include "engine/render/ThumbnailTexture.h"

VANTOR_REGISTER_CLASS(UserImageStickerClass, TextureStickerClass);

namespace {

constexpr const char* thumbnailPrefix = "thumb";

} // namespace

std::shared_ptr<UserImageStickerClass> UserImageStickerClass::withFile(const std::string& file) {
    auto kind = std::make_shared<UserImageStickerClass>();
    kind->file_ = file;
    kind->setRestoreKey(restoreKeyForFile(file));
    return kind;
}

std::string UserImageStickerClass::restoreKeyForFile(const std::string& file) {
    return "UserImageStickerClass(" + file + ")";
}

void UserImageStickerClass::setupWithArg(const std::string& arg) { file_ = arg; }

std::shared_ptr<ThumbnailTexture> UserImageStickerClass::storeTexture() const {
    // Checked before the store is asked, so a removed kind stays empty even if a file of the same
    // name is added later.
    if (removed_) return nullptr;
    auto store = UserStickerStore::current();
    return store ? store->textureForFile(file_) : nullptr;
}

std::shared_ptr<TextureInterface> UserImageStickerClass::texture() const { return storeTexture(); }

std::shared_ptr<ThumbnailTexture> UserImageStickerClass::thumbnailTexture() const { return storeTexture(); }

void UserImageStickerClass::remove() {
    // Set before the deletion, so that a lookup starting on another thread from here on no longer
    // reaches for the files.
    removed_ = true;
    if (auto store = UserStickerStore::current()) store->deleteFile(thumbnailPrefix + file_);
    TextureStickerClass::remove();
}
