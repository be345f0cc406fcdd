#pragma once

#include "engine/layers/UserBackgroundStore.h"

// The "Backgrounds" picture store as the backgrounds see it; installed for them at start. It asks
// for the shared store at every call, so a store made anew (another VANTOR_HOME) is the one used.
class PhotoPickerBackgroundStore : public UserBackgroundStore {
public:
    std::vector<std::string> files() override;
    std::shared_ptr<ThumbnailTexture> textureForFile(const std::string& name) override;
    void deleteFile(const std::string& name) override;
};
