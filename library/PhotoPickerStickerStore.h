#pragma once

#include "engine/layers/UserStickerStore.h"

// The "Stickers" picture store as the sticker kinds see it; installed for them at start. It asks
// for the shared store at every call, so a store made anew (another VANTOR_HOME) is the one used.
class PhotoPickerStickerStore : public UserStickerStore {
public:
    std::vector<std::string> files() override;
    std::shared_ptr<ThumbnailTexture> textureForFile(const std::string& name) override;
    void deleteFile(const std::string& name) override;
};
