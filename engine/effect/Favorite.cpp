/*
 * Keeps the in-memory list of favourites and its saved form in step. The first call that needs the
 * list decodes it from the user defaults; adding or removing then changes it and writes the whole
 * list back under the list's lock. An entry is stored as its effect's restore key plus its own
 * settings, and decoding looks the effect up again by that key.
 */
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

std::vector<std::shared_ptr<Favorite>> decodeStored() {
    const auto data = platform::UserDefaults::standard().dataForKey(Favorite::defaultsKey);
    if (data.empty()) return {};
    auto archive = platform::KeyedUnarchiver::fromData(data);
    if (!archive) return {};
    return archive->decodeObjectArrayAs<Favorite>(platform::KeyedArchiver::rootKey);
}

// Called without the list's lock held: decoding finds each favourite's effect, which may build
// the effects list under the GL lock, and a render pass holding the GL lock reads favourites.
void loadIfNeeded(FavoriteList& list) {
    {
        std::lock_guard lock(list.lock);
        if (list.loaded) return;
    }
    // Two threads may both get here and decode. The first to take the lock below publishes its
    // result and the other drops its own, so an entry added in between is not overwritten.
    auto decoded = decodeStored();
    std::lock_guard lock(list.lock);
    if (list.loaded) return; // another thread loaded them meanwhile
    list.loaded = true;
    list.entries = std::move(decoded);
}

// The caller holds the list's lock, so the entries cannot change while they are being encoded.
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
    // An archive without this key gives a zero offset. Missing adjustments are accepted too; the
    // check below looks only at the effect and the child index.
    menuOffset_ = coder.containsValueForKey("menuOffset") ? platform::pointFromString(coder.decodeString("menuOffset"))
                                                          : platform::Point{};
    return effect_ != nullptr && child_ >= 0;
}

std::vector<std::shared_ptr<Favorite>> Favorite::favorites() {
    auto& list = favoriteList();
    loadIfNeeded(list);
    std::lock_guard lock(list.lock);
    // Copies the vector but not the favourites: setters called on an element change the listed
    // object, and that change reaches the user default only with the next add or remove.
    return list.entries;
}

void Favorite::addFavorite(const std::shared_ptr<Favorite>& favorite) {
    if (!favorite) return;
    auto& list = favoriteList();
    // Has to come before the lock, because loadIfNeeded takes the same non-recursive mutex.
    // Without it, the store below would replace the saved list with this entry alone.
    loadIfNeeded(list);
    std::lock_guard lock(list.lock);
    list.entries.push_back(favorite);
    store(list);
}

void Favorite::removeFavorite(const std::shared_ptr<Favorite>& favorite) {
    auto& list = favoriteList();
    loadIfNeeded(list);
    std::lock_guard lock(list.lock);
    // Compares pointers, so an equal favourite in another object stays, while an object added
    // twice loses both entries.
    std::erase(list.entries, favorite);
    store(list);
}

std::shared_ptr<Favorite> Favorite::findInFavoritesList(Effect& effect) {
    // Walks a copy, so matchesFavorite runs without the list's lock held. The earliest marked
    // match wins.
    for (auto& favorite : favorites())
        if (effect.matchesFavorite(*favorite)) return favorite;
    return nullptr;
}

// Leaves the user default itself untouched.
void Favorite::resetListForTesting() {
    auto& list = favoriteList();
    std::lock_guard lock(list.lock);
    list.loaded = false;
    list.entries.clear();
}
