#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/layers/TextureStickerClass.h"

// One of the user's own pictures from the sticker store, which is asked for the picture and its
// thumbnail at every use. A picture that has gone draws nothing. Removing the kind deletes the
// picture and its thumbnail from the store as well.
class UserImageStickerClass : public TextureStickerClass {
public:
    // The kind of a file of the store, with its restore key; it needs no set-up.
    static std::shared_ptr<UserImageStickerClass> withFile(const std::string& file);
    // "UserImageStickerClass(<file>)".
    static std::string restoreKeyForFile(const std::string& file);

    // The argument is the file name.
    void setupWithArg(const std::string& arg) override;
    std::shared_ptr<TextureInterface> texture() const override;
    std::shared_ptr<ThumbnailTexture> thumbnailTexture() const override;
    float defaultWidth() const override { return 0.33f; }
    void remove() override;

    const std::string& file() const { return file_; }
    void setFile(std::string file) { file_ = std::move(file); }

private:
    std::shared_ptr<ThumbnailTexture> storeTexture() const;

    std::string file_;
    // Set once its files are gone: a drawer still holding the kind draws nothing.
    std::atomic<bool> removed_{false};
};
