/*
 * Stands in for the user's saved stickers in tests: a test fills the lists with add(), the code
 * under test reaches the same object through UserStickerStore::current(), and the test reads the
 * effects back from the members. The scope object does the swap, so nested scopes must end in
 * reverse order. The store's methods share one mutex; reading the members directly bypasses it.
 */
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/layers/UserStickerStore.h"
#include "engine/render/ThumbnailTexture.h"

// A sticker store of named pictures held in memory, installed for as long as its scope lives
// (the store that was installed before comes back at the end).
class FakeStickerStore : public UserStickerStore {
public:
    std::vector<std::string> files() override {
        std::lock_guard lock(mutex);
        return names;
    }
    std::shared_ptr<ThumbnailTexture> textureForFile(const std::string& name) override {
        std::lock_guard lock(mutex);
        const auto found = textures.find(name);
        return found == textures.end() ? nullptr : found->second;
    }
    void deleteFile(const std::string& name) override {
        std::lock_guard lock(mutex);
        deleted.push_back(name);
        // A thumbnail's name removes the picture it belongs to: "thumb7.png" takes "7.png" out of
        // both lists, while deleted keeps the name exactly as it was passed.
        const std::string picture = name.rfind("thumb", 0) == 0 ? name.substr(5) : name;
        std::erase(names, picture);
        textures.erase(picture);
    }
    void add(const std::string& name, std::shared_ptr<ThumbnailTexture> texture = nullptr) {
        std::lock_guard lock(mutex);
        names.push_back(name);
        // Without a texture the name is still listed, and textureForFile returns null for it.
        if (texture) textures[name] = std::move(texture);
    }

    std::mutex mutex;
    std::vector<std::string> names;
    std::map<std::string, std::shared_ptr<ThumbnailTexture>> textures;
    std::vector<std::string> deleted;
};

class FakeStickerStoreScope {
public:
    FakeStickerStoreScope() : previous_(UserStickerStore::current()) { UserStickerStore::setCurrent(store); }
    ~FakeStickerStoreScope() { UserStickerStore::setCurrent(previous_); }
    FakeStickerStoreScope(const FakeStickerStoreScope&) = delete;
    FakeStickerStoreScope& operator=(const FakeStickerStoreScope&) = delete;

    FakeStickerStore* operator->() const { return store.get(); }

    std::shared_ptr<FakeStickerStore> store = std::make_shared<FakeStickerStore>();

private:
    std::shared_ptr<UserStickerStore> previous_;
};
