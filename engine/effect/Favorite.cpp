#include "engine/effect/Favorite.h"

#include <algorithm>
#include <mutex>

#include "engine/effect/Effect.h"
#include "engine/effect/EffectMods.h"
#include "platform/foundation/GeometryText.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/foundation/UserDefaults.h"

VANTOR_REGISTER_ROOT_CLASS(Favorite);

namespace {

struct FavoriteList {
    std::mutex lock;
    bool loaded = false;
    std::vector<std::shared_ptr<Favorite>> entries;
};

FavoriteList& favoriteList() {
    static FavoriteList list;
    return list;
}

void loadIfNeeded(FavoriteList& list) {
    if (list.loaded) return;
    list.loaded = true;
    const auto data = platform::UserDefaults::standard().dataForKey(Favorite::defaultsKey);
    if (data.empty()) return;
    if (auto archive = platform::KeyedUnarchiver::fromData(data))
        list.entries = archive->decodeObjectArrayAs<Favorite>(platform::KeyedArchiver::rootKey);
}

void store(const FavoriteList& list) {
    platform::KeyedArchiver archiver;
    archiver.encodeObjectArrayOf(list.entries, platform::KeyedArchiver::rootKey);
    platform::UserDefaults::standard().setData(Favorite::defaultsKey, archiver.toData());
}

} // namespace

void Favorite::encodeWithCoder(platform::KeyedArchiver& coder) const {
    if (effect_) coder.encodeString(effect_->restoreKey(), "effectRK");
    coder.encodeObject(mods_, "mods");
    coder.encodeInt32(child_, "child");
    coder.encodeString(platform::stringFromPoint(menuOffset_), "menuOffset");
}

bool Favorite::initWithCoder(platform::KeyedUnarchiver& coder) {
    effect_ = Effect::effectByRestoreKey(coder.decodeString("effectRK"));
    mods_ = coder.decodeObjectAs<EffectMods>("mods");
    child_ = coder.decodeInt32("child");
    menuOffset_ = coder.containsValueForKey("menuOffset") ? platform::pointFromString(coder.decodeString("menuOffset"))
                                                          : platform::Point{};
    return effect_ != nullptr && child_ >= 0;
}

std::vector<std::shared_ptr<Favorite>> Favorite::favorites() {
    auto& list = favoriteList();
    std::lock_guard lock(list.lock);
    loadIfNeeded(list);
    return list.entries;
}

void Favorite::addFavorite(const std::shared_ptr<Favorite>& favorite) {
    if (!favorite) return;
    auto& list = favoriteList();
    std::lock_guard lock(list.lock);
    loadIfNeeded(list);
    list.entries.push_back(favorite);
    store(list);
}

void Favorite::removeFavorite(const std::shared_ptr<Favorite>& favorite) {
    auto& list = favoriteList();
    std::lock_guard lock(list.lock);
    loadIfNeeded(list);
    std::erase(list.entries, favorite);
    store(list);
}

std::shared_ptr<Favorite> Favorite::findInFavoritesList(Effect& effect) {
    for (auto& favorite : favorites())
        if (effect.matchesFavorite(*favorite)) return favorite;
    return nullptr;
}

void Favorite::resetListForTesting() {
    auto& list = favoriteList();
    std::lock_guard lock(list.lock);
    list.loaded = false;
    list.entries.clear();
}
