/*
 * Looks the space effects up by class name in the shared registry, compares them with one table of
 * expectations and draws their variants. A second part reads single properties from effects made
 * by name, with the shader created before setup. The juggler's options go through its group's menu
 * instead: a fake strip records the transitions, and the test reports their end itself so that the
 * chosen shape becomes current.
 */
#include <gtest/gtest.h>

#include "engine/effect/MultiEffect.h"
#include "engine/layers/Background.h"
#include "platform/foundation/ClassRegistry.h"
#include "tests/support/FakePreviewStrip.h"
#include "tests/support/RegistrationFixture.h"

// The scenes in space as the effect list and the tool make them by name, the three built but
// left out of the list, their directions, toolbar and backgrounds, and the juggler's options.

namespace {

// Two tests walk this table, so a row added here is both looked up by name and drawn. The three
// classes left out of the list carry nullopt in the fourth column.
const RegisteredClass spaceClasses[] = {
    {"OrbitEffect", "StandardEffect", 0, 0x30020, true},
    {"Array3DEffect", "StandardEffect", 0, 0x30020, true},
    {"Shuffle3DEffect", "StandardEffect", 0, 0x30020, true},
    {"CircleWithBackgroundEffect", "StandardEffect", 0, 0x34180, true},
    {"FireworksEffect", "DirectionsEffect", 0, 0x3400b, true},
    {"SimpleMindsEffect", "StandardEffect", 0, 0x30020, true},
    {"BubblesEffect", "StandardEffect", 0, 0x34020, true},
    {"JugglerEffect", "StandardEffect", 5, 0x34012, true},
    {"AmigaBallEffect", "StandardEffect", 0, std::nullopt, false},
    {"Pieces3DEffect", "StandardEffect", 0, std::nullopt, true},
    {"RotatingPanelsEffect", "StandardEffect", 0, std::nullopt, true},
};

class SpaceRegistrationTest : public RegistrationTest {
protected:
    std::shared_ptr<Effect> make(const char* name) {
        auto effect = platform::ClassRegistry::shared().createAs<Effect>(name);
        effect->createShader();
        effect->setup();
        return effect;
    }
};

TEST_F(SpaceRegistrationTest, EveryClassIsFoundByNameAsTheEffectListMakesIt) { expectFoundByName(spaceClasses); }

TEST_F(SpaceRegistrationTest, EveryVariantDrawsAtEverySize) { expectEveryVariantDraws(spaceClasses); }

TEST_F(SpaceRegistrationTest, DirectionsToolbarBackgroundsAndInBetweenFrames) {
    EXPECT_EQ(make("FireworksEffect")->directions(), "Tap to launch firework.");
    EXPECT_FALSE(make("AmigaBallEffect")->drawBehindToolbar());
    // The oval fades into the tunnel's entry; the juggler's balls fly over the live picture.
    EXPECT_EQ(make("CircleWithBackgroundEffect")->defaultBackground(),
              Background::backgroundByClassName("EffectBackground"));
    // Checked first because the comparison below would also hold if both sides were null.
    ASSERT_NE(make("JugglerEffect")->defaultBackground(), nullptr);
    EXPECT_EQ(make("JugglerEffect")->defaultBackground(), Background::backgroundByClassName("Background"));
    for (const char* name : {"CircleWithBackgroundEffect", "FireworksEffect", "SimpleMindsEffect", "BubblesEffect",
                             "JugglerEffect", "Array3DEffect", "Shuffle3DEffect"})
        EXPECT_TRUE(make(name)->needInterFrames()) << name;
}

class JugglerOptions : public RegistrationTest {
protected:
    // Casting to a reference throws for an effect that is not a MultiEffectChild, so a wrong type
    // fails the test at once.
    static EffectAttributes attributesOf(const std::shared_ptr<Effect>& effect) {
        return dynamic_cast<MultiEffectChild&>(*effect).attributes();
    }
    // The menu is set up before items() is read. If the choice left a transition in the strip, its
    // end is reported here; a stepper needs none and the shown effect stays. Clearing the list
    // keeps the next call from completing an old transition.
    void select(MultiEffect& group, int item) {
        group.setupMultiMenu(strip);
        group.itemSelected(*group.items()[std::size_t(item)], strip);
        if (!strip.transitions.empty()) group.completedTransitionTo(*group.items()[std::size_t(item)]);
        strip.transitions.clear();
    }
    FakePreviewStrip strip;
};

// Item 3 steps the count, item 4 the size, and item 2 chooses a shape. The count goes 5, 6, 2 and
// the size 0.35, 0.2; the lissajous effect shown last must already have the count of 2, though it
// was stepped while the circle was shown.
TEST_F(JugglerOptions, TheShapesSwitchAndTheCountAndSizeStepRound) {
    auto group = makeGroup("JugglerEffect", landscape);
    const auto shown = group->currentEffect();
    ASSERT_EQ(shown, group->effects()[0]);
    EXPECT_EQ(attributesOf(shown),
              (EffectAttributes{{"ballCount", 5}, {"shape", "circle"}, {"moving", "yes"}, {"ballSize", 0.35}}));
    select(*group, 3);
    EXPECT_EQ(group->currentEffect(), shown) << "a stepper keeps the shown shape";
    EXPECT_EQ(attributesOf(shown).at("ballCount"), 6);
    select(*group, 3);
    EXPECT_EQ(attributesOf(shown).at("ballCount"), 2) << "past six the count starts again at two";
    select(*group, 4);
    EXPECT_EQ(attributesOf(shown).at("ballSize"), 0.2);
    select(*group, 2);
    EXPECT_EQ(group->currentEffect(), group->effects()[2]);
    EXPECT_EQ(attributesOf(group->effects()[2]).at("shape"), "lissajous");
    EXPECT_EQ(attributesOf(group->effects()[2]).at("ballCount"), 2) << "the options stay with the group";
}

} // namespace
