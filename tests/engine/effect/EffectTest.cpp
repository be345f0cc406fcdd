/*
 * Checks the parts of an effect that need no drawing: registration and lookup, time steps, texture
 * crops, compatibility, saved state, numbering and resolution. The lists of effects are class-wide
 * state, so the fixture resets them before and after each test. Tests that look effects up or step
 * them as a class first register them through loaded(); the others work on objects of their own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/effect/DirectionsEffect.h"
#include "engine/effect/Effect.h"
#include "engine/effect/EffectMods.h"
#include "engine/effect/NormalEffect.h"
#include "engine/effect/PlainEffect.h"
#include "engine/effect/StandardEffect.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "tests/engine/effect/TestEffectEnvironment.h"

namespace {

class EffectTest : public ::testing::Test {
protected:
    void SetUp() override { Effect::resetRegistriesForTesting(); }
    void TearDown() override { Effect::resetRegistriesForTesting(); }

    // The restore key is set before the effect joins the list, and the same pointer comes back so
    // that tests can compare lookups by identity.
    static std::shared_ptr<StandardEffect> loaded(std::shared_ptr<StandardEffect> effect, std::string key) {
        effect->setRestoreKey(std::move(key));
        effect->addEffect();
        return effect;
    }
};

TEST_F(EffectTest, ClassesRegisterWithTheirSuperclass) {
    auto& registry = platform::ClassRegistry::shared();
    for (const char* name : {"NormalEffect", "PlainEffect", "DirectionsEffect", "FilterEffect"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(registry.superclassOf(name), "StandardEffect");
        auto made = registry.createAs<Effect>(name);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->className(), name);
    }
    EXPECT_EQ(registry.superclassOf("StandardEffect"), "Effect");
    EXPECT_TRUE(registry.isKindOfClass("NormalEffect", "Effect"));
}

TEST_F(EffectTest, RegistryStartsWithAPlainStandardEffect) {
    auto list = Effect::effects();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]->className(), "StandardEffect");
    EXPECT_TRUE(list[0]->useRetina());
    ASSERT_EQ(Effect::embeddableShaders().size(), 1u);
}

TEST_F(EffectTest, LooksEffectsUpByClassNameAndRestoreKey) {
    auto normal = loaded(std::make_shared<NormalEffect>(), "NormalEffect");
    auto plainA = loaded(std::make_shared<PlainEffect>(), "PlainEffect(a)");
    auto plainB = loaded(std::make_shared<PlainEffect>(), "PlainEffect(b)");
    EXPECT_EQ(Effect::effectByClassName("NormalEffect"), normal);
    // Two effects share the class, and the one added first wins. A restore key must match in full,
    // so the bare class name below finds nothing.
    EXPECT_EQ(Effect::effectByClassName("PlainEffect"), plainA);
    EXPECT_EQ(Effect::effectByRestoreKey("PlainEffect(b)"), plainB);
    EXPECT_EQ(Effect::effectByRestoreKey("PlainEffect"), nullptr);
    EXPECT_EQ(Effect::effectByClassName("SwirlEffect"), nullptr);
}

TEST_F(EffectTest, OnlyEmbeddableEffectsJoinTheSecondEffectList) {
    auto plain = std::make_shared<PlainEffect>();
    plain->addEmbeddable();
    // One is the number the list starts with, so the plain effect was not added.
    EXPECT_EQ(Effect::embeddableShaders().size(), 1u);
}

TEST_F(EffectTest, TimeStepsOncePerFrameScaledBySpeed) {
    struct Case {
        float speed;
        float factor;
    };
    // The expected factors fit 2 * speed up to 0.5 and exp(4.5 * (speed - 0.5)) above it, both
    // giving 1 at 0.5. For 0.75 that is exp(1.125), about 3.08; for 1 it is exp(2.25), about
    // 9.4877.
    for (Case c : {Case{0, 0}, Case{0.25f, 0.5f}, Case{0.5f, 1}, Case{0.75f, std::exp(1.125f)}, Case{1, 9.4877f}}) {
        SCOPED_TRACE(c.speed);
        StandardEffect effect;
        auto mods = std::make_shared<EffectMods>();
        mods->setSpeedAdjust(c.speed);
        effect.setEffectMods(mods);
        effect.advanceTime(0.1f, 1);
        // Same frame number as the call before, so it must not count: at speed 0.25 the time is
        // 0.1 * 0.5 = 0.05, not 0.1.
        effect.advanceTime(0.1f, 1);
        EXPECT_NEAR(effect.t(), 0.1f * c.factor, 1e-4);
        EXPECT_NEAR(effect.dt(), 0.1f * c.factor, 1e-4);
    }
    EXPECT_NEAR(Effect::speedFactor(0.75f), 3.08f, 0.01f);
}

TEST_F(EffectTest, ClassTimeStepAdvancesEveryLoadedEffectOncePerFrame) {
    auto effect = loaded(std::make_shared<NormalEffect>(), "NormalEffect");
    Effect::advanceTimeForEffects(0.5f, 7);
    Effect::advanceTimeForEffects(0.5f, 7);
    Effect::advanceTimeForEffects(0.25f, 8);
    // Frame 7 counts once with 0.5 and frame 8 adds 0.25; counting the repeated call would give
    // 1.25.
    EXPECT_FLOAT_EQ(effect->t(), 0.75f);
}

TEST_F(EffectTest, TextureCoordinatesAreACentredCrop) {
    struct Case {
        float aspect, source;
        int flip;
        float expected[8];
    };
    // Four corners as x, y pairs. With aspect 1 and source 0.5 half the width is kept, leaving a
    // margin of (1 - 0.5) / 2 = 0.25 on both sides. In the second case the height is cropped
    // instead, and flip -1 swaps the two rows.
    const Case cases[] = {
        {1, 0.5f, 1, {0.25f, 0, 0.75f, 0, 0.25f, 1, 0.75f, 1}},
        {0.5f, 1, -1, {0, 0.75f, 1, 0.75f, 0, 0.25f, 1, 0.25f}},
        {1, 1, 1, {0, 0, 1, 0, 0, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        float coords[8];
        Effect::getTextureCoords(coords, c.aspect, c.source, c.flip);
        for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(coords[i], c.expected[i]) << "a " << c.aspect << " index " << i;
    }
}

TEST_F(EffectTest, CompatibilityFollowsTheFlagMasks) {
    struct Case {
        std::int32_t mine, other;
        bool compatible;
    };
    // Flags are judged in pairs: 0x1000 refuses 0x10 but takes 0x1. The exceptions are 0x40000 and
    // 0x100 on the other effect, which are refused even when mine is 0.
    const Case cases[] = {
        {0, 0, true},          {0, 0x40000, false}, {0x1, 0x400, false}, {0x2, 0x8, false},
        {0x800, 0x2000, false}, {0x10, 0x8, false},  {0x20, 0x20, false}, {0, 0x100, false},
        {0x1000, 0x10, false}, {0x1000, 0x1, true},  {0x4, 0x1, true},
    };
    for (const Case& c : cases) {
        StandardEffect mine, other;
        mine.setFlags(c.mine);
        other.setFlags(c.other);
        EXPECT_EQ(mine.isCompatibleWith(other), c.compatible) << std::hex << c.mine << " with " << c.other;
    }
    StandardEffect self;
    // Zero flags would match, as in the first case above; being the same object is what rules it
    // out.
    EXPECT_FALSE(self.isCompatibleWith(self));
}

TEST_F(EffectTest, EffectsNeedingMotionAreDisabledWithoutIt) {
    struct MotionEffect : StandardEffect {
        bool needsMotion() override { return true; }
    };
    TestEnvironmentScope environment;
    MotionEffect effect;
    StandardEffect host;
    EXPECT_TRUE(effect.disabled());
    EXPECT_FALSE(host.isCompatibleWith(effect));
    environment->motion = true;
    // Nothing tells the effect of the change, so disabled() has to ask the environment anew.
    EXPECT_FALSE(effect.disabled());
}

TEST_F(EffectTest, RestorationWritesDirectionsOnlyOnceDone) {
    DirectionsEffect effect;
    effect.setUniqueName("Swirl");
    platform::KeyedArchiver before;
    effect.encodeRestorableState(before);
    EXPECT_FALSE(before.containsValueForKey("Swirl.directionsDone"));

    effect.setDirectionsDone(true);
    platform::KeyedArchiver after;
    effect.encodeRestorableState(after);
    auto written = platform::KeyedUnarchiver::fromString(after.toString());
    ASSERT_TRUE(written);
    DirectionsEffect restored;
    restored.setUniqueName("Swirl");
    restored.restoreState(*written);
    EXPECT_TRUE(restored.directionsDone());

    auto empty = platform::KeyedUnarchiver::fromString(before.toString());
    ASSERT_TRUE(empty);
    // This state lacks the key, and the value already restored must stay true instead of falling
    // back to false.
    restored.restoreState(*empty);
    EXPECT_TRUE(restored.directionsDone());
}

TEST_F(EffectTest, CountingNumbersLabelsButNotThePlainPicture) {
    StandardEffect first, second;
    NormalEffect normal;
    first.countEffects();
    // Counted between the other two to show that the plain picture neither gets a number nor uses
    // one up.
    normal.countEffects();
    second.countEffects();
    EXPECT_EQ(first.effectNumber(), 1);
    EXPECT_EQ(second.effectNumber(), 2);
    EXPECT_EQ(normal.effectNumber(), 0);
    EXPECT_EQ(Effect::effectCounter(), 2);
}

TEST_F(EffectTest, ParentEffectIsItselfUntilSet) {
    auto child = std::make_shared<StandardEffect>();
    auto parent = std::make_shared<StandardEffect>();
    child->enableDepthTest();
    EXPECT_TRUE(child->needsDepth());
    child->setParentEffect(parent);
    // Despite its name this call changes state: it marks source data as needed on the parent.
    // Before a parent is set, a request lands on the effect itself, as with depth above.
    child->needsAverage();
    EXPECT_TRUE(parent->needsSourceData());
    EXPECT_FALSE(child->needsSourceData());
}

TEST_F(EffectTest, HighResolutionAsksTheSecondEffectWithoutHighResolution) {
    struct LowOnly : StandardEffect {
        bool supportsHighResolution(bool high) override { return !high; }
    };
    auto second = std::make_shared<LowOnly>();
    StandardEffect effect;
    auto mods = std::make_shared<EffectMods>();
    mods->setSecondEffect(second);
    effect.setEffectMods(mods);
    // The second effect refuses high resolution, so true here shows that it was asked with false
    // and not with the value passed in.
    EXPECT_TRUE(effect.supportsHighResolution(true));
    EXPECT_TRUE(effect.supportsHighResolution(false));
}

TEST_F(EffectTest, ScaledStableSizeTreatsAZeroScaleAsOne) {
    StandardEffect effect;
    effect.setStableSize({100, 50});
    // Plain multiplication by this scale would give an empty size.
    effect.setStableScaleFactor(0);
    EXPECT_EQ(effect.scaledStableSize(), (platform::Size{100, 50}));
    effect.setStableScaleFactor(2);
    EXPECT_EQ(effect.scaledStableSize(), (platform::Size{200, 100}));
}

} // namespace
