/*
 * Checks how an effect and its adjustments are kept as a favourite, matched again and stored.
 * Changing an adjustment gives the mods a new stamp and copy() keeps it, so matching goes by
 * effect and stamp, not by comparing values. The list is written to a user default; dropping the
 * one in memory and asking for it again stands for a restart, and an entry then finds its effect
 * among the registered ones through the restore key.
 */
#include <gtest/gtest.h>

#include "engine/effect/Effect.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/Favorite.h"
#include "engine/effect/NormalEffect.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TempHome.h"

namespace {

class FavoriteTest : public TempHomeTest {
protected:
    // The effect has to be registered under its key, because a list read back from the default
    // looks it up there.
    void SetUp() override {
        Effect::resetRegistriesForTesting();
        Favorite::resetListForTesting();
        effect = std::make_shared<NormalEffect>();
        effect->setRestoreKey("NormalEffect");
        effect->setEffectMods(std::make_shared<EffectMods>());
        effect->addEffect();
    }
    void TearDown() override {
        Favorite::resetListForTesting();
        Effect::resetRegistriesForTesting();
    }

    std::shared_ptr<Effect> effect;
};

TEST_F(FavoriteTest, NeutralAdjustmentsStoreNoModsAndStopMatchingAfterAChange) {
    auto favorite = effect->makeFavorite();
    EXPECT_EQ(favorite->mods(), nullptr);
    EXPECT_TRUE(effect->matchesFavorite(*favorite));
    effect->effectMods()->setBrightness(0.8f);
    EXPECT_FALSE(effect->matchesFavorite(*favorite));
}

TEST_F(FavoriteTest, FindsTheFavouriteWhoseStampTheAdjustmentsCarry) {
    effect->effectMods()->setBrightness(0.3f);
    auto first = effect->makeFavorite();
    Favorite::addFavorite(first);
    effect->effectMods()->setContrast(0.9f);
    auto second = effect->makeFavorite();
    Favorite::addFavorite(second);
    EXPECT_EQ(Favorite::findInFavoritesList(*effect), second);
    // The copy brings back the first favourite's stamp, which the mods had lost with the contrast
    // change.
    effect->setEffectMods(first->mods()->copy());
    EXPECT_EQ(Favorite::findInFavoritesList(*effect), first);
    // Same stamp but another effect object: both have to agree for a match.
    auto other = std::make_shared<NormalEffect>();
    other->setEffectMods(first->mods()->copy());
    EXPECT_EQ(Favorite::findInFavoritesList(*other), nullptr);
}

TEST_F(FavoriteTest, ListSurvivesARestartThroughTheUserDefault) {
    effect->effectMods()->setHue(0.75f);
    auto favorite = effect->makeFavorite();
    favorite->setChild(2);
    favorite->setMenuOffset({12.5f, -3});
    Favorite::addFavorite(favorite);
    Favorite::addFavorite(effect->makeFavorite());

    // Drops the list in memory, so the next call must read what was stored.
    Favorite::resetListForTesting();
    auto list = Favorite::favorites();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0]->effect(), effect);
    EXPECT_EQ(list[0]->child(), 2);
    EXPECT_EQ(list[0]->menuOffset(), (platform::Point{12.5f, -3}));
    ASSERT_TRUE(list[0]->mods());
    EXPECT_FLOAT_EQ(list[0]->mods()->hue(), 0.75f);
    // The decoded adjustments carry a new stamp: only a reopened favourite matches again.
    EXPECT_FALSE(effect->matchesFavorite(*list[0]));
    effect->setEffectMods(list[0]->mods()->copy());
    EXPECT_TRUE(effect->matchesFavorite(*list[0]));
}

TEST_F(FavoriteTest, EntriesThatCannotBeShownAreSkipped) {
    auto kept = effect->makeFavorite();
    Favorite::addFavorite(kept);
    auto lost = std::make_shared<NormalEffect>();
    // This effect is never added, so its key leads nowhere when the list is read back.
    lost->setRestoreKey("Removed(1)");
    auto lostFavorite = lost->makeFavorite();
    Favorite::addFavorite(lostFavorite);
    auto negative = effect->makeFavorite();
    negative->setChild(-4);
    Favorite::addFavorite(negative);

    Favorite::resetListForTesting();
    auto list = Favorite::favorites();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->effect(), effect);
}

TEST_F(FavoriteTest, BrokenDataGivesAnEmptyList) {
    platform::UserDefaults::standard().setData(Favorite::defaultsKey, {'n', 'o', 't', ' ', 'j', 's', 'o', 'n'});
    EXPECT_TRUE(Favorite::favorites().empty());
    // Unreadable data must not block later saves: adding a favourite replaces it with a list that
    // can be read again.
    Favorite::addFavorite(effect->makeFavorite());
    Favorite::resetListForTesting();
    EXPECT_EQ(Favorite::favorites().size(), 1u);
}

TEST_F(FavoriteTest, RemovingAnUnlistedFavouriteStillRewritesTheDefault) {
    auto& defaults = platform::UserDefaults::standard();
    EXPECT_FALSE(defaults.containsKey(Favorite::defaultsKey));
    // Nothing leaves the list here, so the key appearing in the defaults shows that the write
    // happens regardless.
    Favorite::removeFavorite(effect->makeFavorite());
    EXPECT_TRUE(defaults.containsKey(Favorite::defaultsKey));
    EXPECT_TRUE(Favorite::favorites().empty());
    auto favorite = effect->makeFavorite();
    Favorite::addFavorite(favorite);
    Favorite::removeFavorite(favorite);
    EXPECT_TRUE(Favorite::favorites().empty());
}

} // namespace
