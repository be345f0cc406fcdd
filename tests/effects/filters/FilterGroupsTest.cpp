/*
 * Checks that filters can be made by class name, and that a class with variants becomes a
 * MultiEffect whose children carry the expected settings. The fixture's group() sizes a
 * MultiEffect, creates its program and hands it the class name; the tests then read the children
 * by position. Where a strip is needed, NotingStrip stands in for the real menu and records
 * transitions, so a test can tell stepping a look from swapping it. Two tests touch process-wide
 * state: effect numbering, which is reset before and after use, and the shared instances, which
 * follow the latest call.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/EffectRegistry.h"
#include "app/scenes/LoadEffectsScene.h"
#include "effects/filters/BrelvoEffect.h"
#include "effects/filters/ColorSeparationEffect.h"
#include "effects/filters/EngravingEffect.h"
#include "effects/filters/HueShiftEffect.h"
#include "effects/filters/QuantizeColorsEffect.h"
#include "effects/filters/RainbowEffect.h"
#include "effects/filters/SaturateEffect.h"
#include "effects/filters/TVEffect.h"
#include "engine/effect/MultiEffect.h"
#include "engine/effect/PreviewItem.h"
#include "engine/effect/PreviewMenuInterface.h"
#include "tests/effects/filters/FilterTestSupport.h"

// How the filters enter the effect list: by name, with their flags, as groups of variants.

namespace {


// The list ends in a null pointer, so the walk needs no length. Comparing through std::string
// matches the text and not the pointer, so a name from another array still matches.
bool inEffectRegistry(const std::string& name) {
    for (int i = 0; effectRegistry[i]; ++i)
        if (name == effectRegistry[i]) return true;
    return false;
}

TEST(FilterEntries, EveryFilterIsMadeByNameAndShownInTheGrid) {
    auto& registry = platform::ClassRegistry::shared();
    for (const char* name : filterEffectNames) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(inEffectRegistry(name));
        const auto effect = registry.createAs<Effect>(name);
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->className(), name);
        const std::optional<std::int32_t> flags = LoadEffectsScene::flagsForName(name);
        // Fatal, because the next line dereferences the optional, which is undefined when it is
        // empty.
        ASSERT_TRUE(flags);
        EXPECT_EQ(*flags & Effect::flagHiddenFromGrid, 0);
    }
    // Complete, but only ever made by name.
    EXPECT_TRUE(registry.createAs<Effect>(greenScreenName));
    // The name can be made through the class registry yet is absent from the effect list and has
    // no flags, so the two lookups must stay independent of each other.
    EXPECT_FALSE(inEffectRegistry(greenScreenName));
    EXPECT_FALSE(LoadEffectsScene::flagsForName(greenScreenName));
}

// A strip that only notes what the group asks of it.
class NotingStrip : public PreviewMenuInterface {
public:
    void setItems(std::vector<std::shared_ptr<PreviewItem>>) override {}
    void setDelegate(std::weak_ptr<PreviewMenuDelegate>) override {}
    void setLeftSideCount(int) override {}
    platform::Point offset() const override { return {}; }
    void setOffset(platform::Point) override {}
    void animateTransitionFromItem(std::shared_ptr<PreviewItem>, std::shared_ptr<PreviewItem> to) override {
        // The index of the item moved to is kept, with -1 for a null item. An empty list therefore
        // means that no transition was asked for at all.
        transitions.push_back(to ? to->index() : -1);
    }
    std::vector<int> transitions;
};

// Builds groups the way the tests need them and reads children by position and type.
class FilterGroupsTest : public FilterTest {
protected:
    // The group the effect list makes of a class with variants.
    std::shared_ptr<MultiEffect> group(const std::string& className) {
        // The sizes and the program are set before setupWithArg, the same order the full-screen
        // drawing test uses. The tests read effects() after this call, so a group returned from
        // here must already have its children.
        auto multi = platform::ClassRegistry::shared().createAs<MultiEffect>("MultiEffect");
        multi->setSize({40, 30});
        multi->setFullSize({40, 30});
        multi->setStableSize({40, 30});
        multi->createShader();
        multi->setupWithArg(className);
        return multi;
    }
    template <class T>
    static T& child(const MultiEffect& multi, std::size_t index) {
        // A wrong index throws from at() and a wrong class throws from the reference cast, so a
        // mistaken expectation ends the test with an exception and no bad memory is read.
        return dynamic_cast<T&>(*multi.effects().at(index));
    }
};

TEST_F(FilterGroupsTest, GroupsListTheirVariantsInStripOrder) {
    struct Case {
        const char* className;
        std::size_t children;
        std::function<void(const MultiEffect&)> check;
    };
    // A check can index children freely because the loop below asserts the count first; an entry
    // whose check reads child 8 needs a count of at least 9.
    const Case cases[] = {
        {"QuantizeColorsEffect", 9,
         [](const MultiEffect& g) {
             EXPECT_EQ(child<QuantizeColorsEffect>(g, 0).quant(), 2);
             EXPECT_EQ(child<QuantizeColorsEffect>(g, 5).quant(), 1);
             EXPECT_EQ(child<QuantizeColorsEffect>(g, 5).col(), 1);
             EXPECT_EQ(child<QuantizeColorsEffect>(g, 8).col(), 0);
         }},
        {"HueShiftEffect", 5,
         [](const MultiEffect& g) {
             EXPECT_EQ(child<HueShiftEffect>(g, 3).hueVector(), (platform::Point{4, -4}));
             EXPECT_EQ(child<HueShiftEffect>(g, 4).hueVector(), (platform::Point{0, 0}));
         }},
        {"EngravingEffect", 2,
         [](const MultiEffect& g) {
             EXPECT_EQ(child<EngravingEffect>(g, 0).color(), 1);
             EXPECT_EQ(child<EngravingEffect>(g, 1).color(), 0);
         }},
        {"ColorSeparationEffect", 2, [](const MultiEffect& g) { EXPECT_TRUE(child<ColorSeparationEffect>(g, 0).color()); }},
        {"TVEffect", 5, [](const MultiEffect& g) { EXPECT_EQ(child<TVEffect>(g, 4).select(), 4); }},
        {"RainbowEffect", 2,
         [](const MultiEffect& g) {
             EXPECT_EQ(child<RainbowEffect>(g, 0).attributeName(), "texture");
             EXPECT_EQ(child<RainbowEffect>(g, 1).attributeChoices()->size(), 6u);
             // The look shown is a hidden instance outside the strip, and only it takes touches.
             ASSERT_TRUE(g.mainEffect());
             EXPECT_EQ(g.currentEffect(), g.mainEffect());
             // A negative index means the effect is not among the strip's children.
             EXPECT_LT(g.indexOfEffect(g.mainEffect().get()), 0);
             EXPECT_FALSE(g.allChildrenGetTouches());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        auto multi = group(c.className);
        // Fatal, so that c.check does not run against a group with too few children.
        ASSERT_EQ(multi->effects().size(), c.children);
        c.check(*multi);
    }
}

TEST_F(FilterGroupsTest, RainbowStripChildrenStepTheShownLookOn) {
    auto multi = group("RainbowEffect");
    // These references point into objects the group owns, so multi has to outlive them.
    auto& main = dynamic_cast<RainbowEffect&>(*multi->mainEffect());
    auto& textures = child<RainbowEffect>(*multi, 0);
    auto& layouts = child<RainbowEffect>(*multi, 1);
    EXPECT_EQ(main.attributes(), (EffectAttributes{{"texture", 0}, {"shader", 0}}));
    // Each strip child shows what a tap on it would give.
    EXPECT_EQ(textures.attributeIndex("texture", 3), 1);
    // The second argument is the number of choices: 3 textures and 6 layouts. A child reads one
    // step ahead of the shown look, so with the look at 0 it gives 1.
    EXPECT_EQ(layouts.attributeIndex("shader", 6), 1);

    NotingStrip strip;
    // One tap on the texture child moves the look from 0 to 1 and the child's own preview from 1
    // to 2, while the layout stays at 0.
    multi->itemSelected(*multi->items()[0], strip);
    EXPECT_EQ(main.attributeIndex("texture", 3), 1);
    EXPECT_EQ(main.attributeIndex("shader", 6), 0);
    EXPECT_EQ(textures.attributeIndex("texture", 3), 2);
    // Two taps on the layout child take that attribute from 0 to 2. The texture must still be 1
    // afterwards, as each child steps its own attribute.
    multi->itemSelected(*multi->items()[1], strip);
    multi->itemSelected(*multi->items()[1], strip);
    EXPECT_EQ(main.attributeIndex("shader", 6), 2);
    EXPECT_EQ(main.attributeIndex("texture", 3), 1);
    // Stepping an attribute never swaps the shown look for a strip child.
    EXPECT_TRUE(strip.transitions.empty());
    EXPECT_EQ(multi->currentEffect(), multi->mainEffect());
    // Only the shown look takes a tap.
    multi->tapAtPoint({0.4f, 0});
    // A tap at x gives a phase of -x / 2, so 0.4 becomes -0.2; the strip child stays at 0 because
    // the tap is not passed on to it.
    EXPECT_FLOAT_EQ(main.phase(), -0.2f);
    EXPECT_EQ(textures.phase(), 0);
}

TEST_F(FilterGroupsTest, HueShiftVariantTurningTheOtherWaySharesThePreviousNumber) {
    // Numbers are handed out from process-wide registries, so without this reset the group might
    // not start at 1. The second reset keeps this group's numbers from reaching later tests.
    Effect::resetRegistriesForTesting();
    auto multi = group("HueShiftEffect");
    multi->countEffects();
    std::vector<std::pair<int, int>> labels;
    for (const auto& effect : multi->effects()) labels.emplace_back(effect->effectNumber(), effect->effectLetter());
    // Each pair is a number and a letter, with 0 for no letter. The fourth child, whose vector is
    // 4, -4, takes the 3 of the one before it with an 'a', and the next child goes on to 4 without
    // a gap.
    EXPECT_EQ(labels, (std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {3, 0}, {3, 'a'}, {4, 0}}));
    Effect::resetRegistriesForTesting();
}

TEST_F(FilterGroupsTest, TheGalleryDrawsThroughTheLatestInstances) {
    auto first = std::make_shared<SaturateEffect>(), second = std::make_shared<SaturateEffect>();
    first->createShader();
    second->createShader();
    // Both instances made a program, so the later call must win.
    EXPECT_EQ(SaturateEffect::sharedSaturateEffect(), second);
    auto quantize = QuantizeColorsEffect::withQuant(3, 1);
    quantize->createShader();
    EXPECT_EQ(QuantizeColorsEffect::sharedQuantizeColorsEffect(), quantize);
    auto separation = ColorSeparationEffect::withColor(false);
    separation->createShader();
    EXPECT_EQ(ColorSeparationEffect::sharedColorSeparationEffect(), separation);
    // The poster is recorded by its set-up, not its program.
    auto poster = std::make_shared<BrelvoEffect>(), programOnly = std::make_shared<BrelvoEffect>();
    // The order matters: set-up comes first, so if creating a program also recorded the instance,
    // programOnly would have replaced poster and the check would fail.
    poster->setup();
    programOnly->createShader();
    EXPECT_EQ(BrelvoEffect::sharedBrelvoEffect(), poster);
}

} // namespace
