#include <gtest/gtest.h>

#include <limits>

#include "engine/effect/Effect.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/StandardEffect.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"

namespace {

using Setter = void (EffectMods::*)(float);

std::shared_ptr<EffectMods> roundTrip(const EffectMods& mods) {
    auto archive =
        platform::KeyedUnarchiver::fromString(platform::KeyedArchiver::archivedStringWithRootObject(mods.copy()));
    if (!archive) return nullptr;
    return archive->decodeObjectAs<EffectMods>(platform::KeyedArchiver::rootKey);
}

std::shared_ptr<EffectMods> decode(const platform::KeyedArchiver& archiver) {
    auto archive = platform::KeyedUnarchiver::fromString(archiver.toString());
    auto mods = std::make_shared<EffectMods>();
    mods->initWithCoder(*archive);
    return mods;
}

TEST(EffectModsTest, NewAdjustmentsAreNeutral) {
    EffectMods mods;
    EXPECT_FALSE(mods.hasMods());
    EXPECT_FALSE(mods.needsColorMap());
    EXPECT_FLOAT_EQ(mods.fade(), 1);
    EXPECT_FLOAT_EQ(mods.vignetteValue(), 0);
    EXPECT_EQ(mods.blurType(), 0);
    EXPECT_TRUE(mods.stickers().empty());
}

TEST(EffectModsTest, StampedSettersRenewTheSequenceEvenWithoutAChange) {
    const Setter stamped[] = {&EffectMods::setBrightness, &EffectMods::setContrast,  &EffectMods::setSaturation,
                              &EffectMods::setExposure,   &EffectMods::setHighlight, &EffectMods::setShadow,
                              &EffectMods::setTemperature, &EffectMods::setHue,      &EffectMods::setSpeedAdjust,
                              &EffectMods::setZoom,       &EffectMods::setFade};
    for (Setter setter : stamped) {
        EffectMods mods;
        // Two stamps in a row may draw the same random value; ten in a row will not.
        bool renewed = false;
        for (int i = 0; i < 10 && !renewed; ++i) {
            const auto before = mods.sequence();
            (mods.*setter)(setter == &EffectMods::setFade ? 1.0f : 0.5f);
            renewed = mods.sequence() != before;
        }
        EXPECT_TRUE(renewed);
        EXPECT_FALSE(mods.needsColorMap());
    }
}

TEST(EffectModsTest, UnstampedValuesKeepTheSequenceAndDoNotCount) {
    EffectMods mods;
    const auto before = mods.sequence();
    mods.setVignetteValue(0.7f);
    mods.setBlurValue(0.9f);
    mods.setSecondEffect(nullptr);
    EXPECT_EQ(mods.sequence(), before);
    mods.setSpeedAdjust(0.9f);
    mods.setFade(0.2f);
    EXPECT_FALSE(mods.hasMods());
}

TEST(EffectModsTest, WhatCountsAsAModification) {
    struct Case {
        const char* name;
        Setter setter;
        float value;
        bool hasMods, colorMap;
    };
    const Case cases[] = {
        {"zoom", &EffectMods::setZoom, 0.6f, true, false},
        {"brightness", &EffectMods::setBrightness, 0.6f, true, true},
        {"shadow", &EffectMods::setShadow, 0.1f, true, true},
        {"hue", &EffectMods::setHue, 0.75f, true, true},
        {"speed", &EffectMods::setSpeedAdjust, 1.0f, false, false},
        {"fade", &EffectMods::setFade, 0.0f, false, false},
    };
    for (const Case& c : cases) {
        EffectMods mods;
        (mods.*c.setter)(c.value);
        EXPECT_EQ(mods.hasMods(), c.hasMods) << c.name;
        EXPECT_EQ(mods.needsColorMap(), c.colorMap) << c.name;
    }
    EffectMods blurred;
    blurred.setBlurType(2);
    EXPECT_TRUE(blurred.hasMods());
    auto second = std::make_shared<StandardEffect>();
    EffectMods layered;
    layered.setSecondEffect(second);
    EXPECT_TRUE(layered.hasMods());
}

TEST(EffectModsTest, CopyMatchesUntilAStampedChange) {
    EffectMods original;
    original.setBrightness(0.7f);
    auto second = std::make_shared<StandardEffect>();
    original.setSecondEffect(second);
    auto copy = original.copy();
    EXPECT_TRUE(copy->matches(original));
    EXPECT_FLOAT_EQ(copy->brightness(), 0.7f);
    EXPECT_EQ(copy->secondEffect(), second);
    copy->setVignetteValue(0.4f);
    EXPECT_TRUE(copy->matches(original));
    copy->setHue(0.2f);
    EXPECT_FALSE(copy->matches(original));
}

TEST(EffectModsTest, ReferencesAreWeak) {
    EffectMods mods;
    {
        auto second = std::make_shared<StandardEffect>();
        mods.setSecondEffect(second);
    }
    EXPECT_EQ(mods.secondEffect(), nullptr);
}

TEST(EffectModsTest, ArchiveRoundTripKeepsValuesWithAFreshStamp) {
    EffectMods mods;
    mods.setBrightness(0.2f);
    mods.setContrast(0.8f);
    mods.setExposure(0.3f);
    mods.setZoom(0.9f);
    mods.setVignetteValue(-0.6f);
    mods.setFade(0.4f);
    mods.setBlurType(1);
    mods.setBlurValue(0.1f);
    auto decoded = roundTrip(mods);
    ASSERT_TRUE(decoded);
    EXPECT_FLOAT_EQ(decoded->brightness(), 0.2f);
    EXPECT_FLOAT_EQ(decoded->contrast(), 0.8f);
    EXPECT_FLOAT_EQ(decoded->exposure(), 0.3f);
    EXPECT_FLOAT_EQ(decoded->zoom(), 0.9f);
    EXPECT_FLOAT_EQ(decoded->vignetteValue(), -0.6f);
    EXPECT_FLOAT_EQ(decoded->fade(), 0.4f);
    EXPECT_EQ(decoded->blurType(), 1);
    EXPECT_FLOAT_EQ(decoded->blurValue(), 0.1f);
    EXPECT_FLOAT_EQ(decoded->speedAdjust(), 0.5f);
}

TEST(EffectModsTest, OldArchivesReadMissingNewerKeysAsNeutral) {
    platform::KeyedArchiver old;
    old.encodeFloat(0.5f, "contrast");
    old.encodeFloat(0.5f, "saturation");
    old.encodeFloat(0.5f, "speedAdjust");
    auto mods = decode(old);
    for (float value : {mods->exposure(), mods->highlight(), mods->shadow(), mods->zoom()}) EXPECT_FLOAT_EQ(value, 0.5f);
    EXPECT_FLOAT_EQ(mods->brightness(), 0);
    EXPECT_FLOAT_EQ(mods->fade(), 0);
}

TEST(EffectModsTest, DecodedValuesAreKeptInRange) {
    platform::KeyedArchiver edited;
    edited.encodeFloat(7.0f, "brightness");
    edited.encodeFloat(-3.0f, "contrast");
    edited.encodeFloat(std::numeric_limits<float>::quiet_NaN(), "saturation");
    edited.encodeFloat(-4.0f, "vignetteValue");
    edited.encodeFloat(2.0f, "zoom");
    edited.encodeInt32(3, "blurType");
    auto mods = decode(edited);
    EXPECT_FLOAT_EQ(mods->brightness(), 1);
    EXPECT_FLOAT_EQ(mods->contrast(), 0);
    EXPECT_FLOAT_EQ(mods->saturation(), 0);
    EXPECT_FLOAT_EQ(mods->vignetteValue(), -1);
    EXPECT_FLOAT_EQ(mods->zoom(), 1);
    EXPECT_EQ(mods->blurType(), 2);
}

TEST(EffectModsTest, UnknownReferencesDecodeAsNone) {
    Effect::resetRegistriesForTesting();
    platform::KeyedArchiver archiver;
    archiver.encodeString("Gone(user-3.jpg)", "backgroundRK");
    archiver.encodeString("NoSuchEffect", "secondEffect");
    auto mods = decode(archiver);
    EXPECT_EQ(mods->background(), nullptr);
    EXPECT_EQ(mods->secondEffect(), nullptr);
    Effect::resetRegistriesForTesting();
}

TEST(EffectModsTest, SecondEffectIsArchivedByRestoreKey) {
    Effect::resetRegistriesForTesting();
    auto second = std::make_shared<StandardEffect>();
    second->setRestoreKey("Second(1)");
    second->addEffect();
    EffectMods mods;
    mods.setSecondEffect(second);
    auto decoded = roundTrip(mods);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->secondEffect(), second);
    Effect::resetRegistriesForTesting();
}

TEST(EffectModsTest, BlurEffectsOnlyForTheirTypes) {
    std::vector<int> restarted;
    auto line = std::make_shared<StandardEffect>();
    auto circle = std::make_shared<StandardEffect>();
    auto& hooks = EffectMods::hooks();
    const auto saved = hooks;
    hooks.blurEffectForType = [&](int type) -> std::shared_ptr<Effect> { return type == 1 ? line : circle; };
    hooks.restartBlurGuide = [&](Effect& effect) { restarted.push_back(&effect == line.get() ? 1 : 2); };
    EffectMods mods;
    restarted.clear();
    mods.setBlurType(2);
    EXPECT_EQ(mods.blurEffect(), circle);
    mods.setBlurType(0);
    mods.setBlurType(3);
    EXPECT_EQ(mods.blurEffect(), nullptr);
    mods.setBlurType(1);
    EXPECT_EQ(restarted, (std::vector<int>{2, 1}));
    hooks = saved;
}

// Stickers are only ever handled through the hooks here, so a stand-in object is enough to tell
// one sticker from another.
std::shared_ptr<Sticker> standInSticker(int serial) {
    auto owner = std::make_shared<int>(serial);
    return std::shared_ptr<Sticker>(owner, reinterpret_cast<Sticker*>(owner.get()));
}

int serialOf(const std::shared_ptr<Sticker>& sticker) { return *reinterpret_cast<const int*>(sticker.get()); }

TEST(EffectModsTest, CopyGetsStickersOfItsOwn) {
    auto& hooks = EffectMods::hooks();
    const auto saved = hooks;
    hooks.encodeStickers = [](const EffectMods::StickerList& list, platform::KeyedArchiver& coder, const char* key) {
        std::vector<std::int32_t> serials;
        for (const auto& sticker : list) serials.push_back(serialOf(sticker));
        coder.encodeInt32Array(serials, key);
    };
    hooks.decodeStickers = [](const platform::KeyedUnarchiver& coder, const char* key) {
        EffectMods::StickerList list;
        for (std::int32_t serial : coder.decodeInt32Array(key)) list.push_back(standInSticker(serial));
        return list;
    };
    EffectMods favorite;
    favorite.setStickers({standInSticker(7), standInSticker(9)});
    auto opened = favorite.copy();
    ASSERT_EQ(opened->stickers().size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_NE(opened->stickers()[i], favorite.stickers()[i]);
        EXPECT_EQ(serialOf(opened->stickers()[i]), serialOf(favorite.stickers()[i]));
    }
    hooks = saved;
}

} // namespace
