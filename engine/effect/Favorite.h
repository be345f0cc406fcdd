#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/Coding.h"
#include "platform/foundation/Geometry.h"

class Effect;
class EffectMods;

// An effect the user marked, with a copy of its adjustments when it had any, and for a group the
// chosen child and the preview strip's offset. The class side keeps the one list, in marking
// order, and rewrites the user default "favorites" after every change. Main thread only.
class Favorite : public platform::Object, public platform::Coding {
public:
    static constexpr const char* defaultsKey = "favorites";

    void encodeWithCoder(platform::KeyedArchiver& coder) const override;
    // Refuses an entry whose effect is not loaded or whose child index is negative: the list
    // never holds a favourite that cannot be shown.
    bool initWithCoder(platform::KeyedUnarchiver& coder) override;

    // The list, decoded from the user default on first use (empty when missing or broken).
    static std::vector<std::shared_ptr<Favorite>> favorites();
    static void addFavorite(const std::shared_ptr<Favorite>& favorite);
    // Removes that very object (if present) and rewrites the default either way.
    static void removeFavorite(const std::shared_ptr<Favorite>& favorite);
    static std::shared_ptr<Favorite> findInFavoritesList(Effect& effect);
    // For tests: the next favorites() decodes the user default again.
    static void resetListForTesting();

    const std::shared_ptr<Effect>& effect() const { return effect_; }
    void setEffect(std::shared_ptr<Effect> effect) { effect_ = std::move(effect); }
    const std::shared_ptr<EffectMods>& mods() const { return mods_; }
    void setMods(std::shared_ptr<EffectMods> mods) { mods_ = std::move(mods); }
    std::int32_t child() const { return child_; }
    void setChild(std::int32_t child) { child_ = child; }
    platform::Point menuOffset() const { return menuOffset_; }
    void setMenuOffset(platform::Point offset) { menuOffset_ = offset; }

private:
    std::int32_t child_ = 0;
    std::shared_ptr<Effect> effect_;
    std::shared_ptr<EffectMods> mods_;
    platform::Point menuOffset_;
};
