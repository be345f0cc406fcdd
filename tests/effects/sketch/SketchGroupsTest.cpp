/*
 * Taps the items of each group's strip and reads back the settings of the children and of the
 * current effect. Two kinds of item meet here: a pick becomes the current effect and is recorded
 * as a transition, while a control changes the current effect in place and itself shows what its
 * next tap would give. Many checks therefore come in pairs, one on the effect shown and one on the
 * control, a step ahead of it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "app/scenes/EffectRegistry.h"
#include "app/scenes/LoadEffectsScene.h"
#include "effects/sketch/ColorSketchEffect.h"
#include "effects/sketch/EquipotentialEffect.h"
#include "effects/sketch/HalftoneEffect.h"
#include "effects/sketch/SketchEffect.h"
#include "platform/foundation/ClassRegistry.h"
#include "tests/effects/sketch/LookFixture.h"
#include "tests/effects/sketch/StripTaps.h"

// The strips of the sketch, contour, colour-sketch and halftone groups: which child a tap
// changes, how far the steppers go, and what every item previews afterwards.

namespace {

// The list ends at a null entry and -1 means the name is absent. Text is compared, since equal
// names need not share a pointer.
int registryPosition(const char* name) {
    for (int i = 0; effectRegistry[i]; ++i)
        if (std::strcmp(effectRegistry[i], name) == 0) return i;
    return -1;
}

using Value = std::function<int(Effect&)>;

// The field is passed as a pointer to member, so one function reads any setting. The cast is to a
// reference and throws if the effect has no such settings, instead of giving a wrong value.
int sketchValue(Effect& effect, int SketchSettings::*field) {
    return dynamic_cast<SketchControlled&>(effect).settings().*field;
}

class SketchGroups : public LookFixture {
protected:
    StripTaps strip;
};

TEST_F(SketchGroups, EachLookHasItsPlaceFlagsAndVariants) {
    struct Case {
        const char* name;
        int position;
        std::int32_t flags;
        int children;  // 0: a single effect, not a group
    };
    // The position is the index in the registry's list, so an entry added or removed ahead of a
    // look shifts it and fails here.
    const Case cases[] = {
        {"SketchEffect", 54, 0x401, 9},     {"ColorSketchEffect", 90, 0x421, 9}, {"PredatorEffect", 48, 0x109, 5},
        {"ColorEdgeEffect", 148, 0x401, 0}, {"EquipotentialEffect", 142, 0x20409, 4},
        {"DitherEffect", 4, 0x100, 8},      {"CrosshatchEffect", 64, 0x100, 2},  {"TonalMapEffect", 156, 0x9, 2},
        {"CharcoalEffect", 170, 0x9, 4},    {"PaperSketchEffect", 166, 0x401, 2}, {"ToonEffect", 153, 0x401, 0},
        {"HalftoneEffect", 65, 0x8, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(registryPosition(c.name), c.position);
        EXPECT_EQ(LoadEffectsScene::flagsForName(c.name), c.flags);
        ASSERT_EQ(LoadEffectsScene::isGroupClass(c.name), c.children > 0);
        if (c.children > 0) {
            EXPECT_EQ(StripTaps::group(c.name)->effects().size(), static_cast<std::size_t>(c.children));
        }
    }
    // Made by name only: none of them is in the list, and the random dither is no group of
    // the ordered dithers it inherits.
    for (const char* name : {"RandomDitherEffect", "CanvasEffect", "InvertedSegments"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(registryPosition(name), -1);
        // Absent from the list, yet still registered as a class, so it can be created from its
        // name.
        EXPECT_TRUE(platform::ClassRegistry::shared().createAs<Effect>(name));
    }
    EXPECT_FALSE(LoadEffectsScene::isGroupClass("RandomDitherEffect"));
}

TEST_F(SketchGroups, SteppersWrapAndEachItemPreviewsItsNextSetting) {
    const Value background = [](Effect& e) { return sketchValue(e, &SketchSettings::background); };
    const Value foreground = [](Effect& e) { return sketchValue(e, &SketchSettings::foreground); };
    const Value swap = [](Effect& e) { return sketchValue(e, &SketchSettings::swap); };
    const Value levels = [](Effect& e) { return sketchValue(e, &SketchSettings::multIndex); };
    const Value paper = [](Effect& e) { return dynamic_cast<HalftoneEffect&>(e).background(); };
    const Value dots = [](Effect& e) { return dynamic_cast<HalftoneEffect&>(e).foreground(); };
    struct Case {
        const char* group;
        int control;  // the stepper's item
        int count;    // values before it wraps
        Value value;
    };
    const Case cases[] = {
        {"SketchEffect", 6, 11, background},       {"SketchEffect", 7, 10, foreground},
        {"SketchEffect", 8, 2, swap},              {"EquipotentialEffect", 0, 11, background},
        {"EquipotentialEffect", 1, 10, foreground}, {"EquipotentialEffect", 2, 2, swap},
        {"EquipotentialEffect", 3, 4, levels},     {"HalftoneEffect", 2, 11, paper},
        {"HalftoneEffect", 3, 10, dots},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " item " + std::to_string(c.control));
        auto multi = StripTaps::group(c.group);
        const std::shared_ptr<Effect> shown = multi->currentEffect();
        Effect& control = *multi->effects()[static_cast<std::size_t>(c.control)];
        // One tap past the wrap. With 11 values, tap 10 shows 10 while the control previews 0, tap
        // 11 shows 0 and previews 1, and tap 12 shows 1 again.
        for (int taps = 1; taps <= c.count + 1; ++taps) {
            strip.tap(*multi, c.control);
            ASSERT_EQ(multi->currentEffect(), shown) << "a control never switches";
            EXPECT_EQ(c.value(*shown), taps % c.count) << taps << " taps";
            EXPECT_EQ(c.value(control), (taps + 1) % c.count) << taps << " taps";
            for (const auto& child : multi->effects()) {
                if (child.get() != &control) {
                    // The other children follow the current effect at once, so the control is the
                    // one item that runs a step ahead.
                    EXPECT_EQ(c.value(*child), c.value(*shown)) << child->uniqueName();
                }
            }
        }
        // A transition is recorded when the current effect is switched, so stepping must leave
        // none.
        EXPECT_TRUE(strip.transitions.empty());
    }
}

TEST_F(SketchGroups, ThreeTapsOnThePaperStepperGiveLavenderBlushPaper) {
    usePicture(Picture::flat(16, 8, {128, 128, 128, 255}));
    auto multi = StripTaps::group("SketchEffect");
    strip.tap(*multi, 6, 3);
    const Shown shown = draw(*multi, false);
    // A flat picture has no edges to draw lines along, so the left, middle and right columns must
    // all show bare paper.
    for (int x : {0, 7, 15}) EXPECT_TRUE(shown.near(x, 4, {0xFF, 0xF0, 0xF5, 255}, 2)) << x;
}

TEST_F(SketchGroups, APickSwitchesAndTheControlsPreviewWithIt) {
    auto multi = StripTaps::group("SketchEffect");
    // Stepped before the switch, so the check on foreground proves that the pick tapped next had
    // already received the colour.
    strip.tap(*multi, 7);  // line colour 1 for the first pick
    strip.tap(*multi, 3);
    ASSERT_EQ(strip.transitions, std::vector<int>{3});
    auto& shown = dynamic_cast<SketchEffect&>(*multi->currentEffect());
    EXPECT_EQ(&shown, multi->effects()[3].get());
    EXPECT_EQ(shown.settings().foreground, 1) << "every pick already shows the chosen colours";
    // The three controls take over pick 3 to preview their setting on the look now shown; child 0
    // keeps its own pick.
    for (int control : {6, 7, 8}) EXPECT_EQ(dynamic_cast<SketchEffect&>(*multi->effects()[control]).pick(), 3);
    EXPECT_EQ(dynamic_cast<SketchEffect&>(*multi->effects()[0]).pick(), 0);
}

TEST_F(SketchGroups, TheFirstSketchMadeIsTheSharedOne) {
    // The shared effect is static and may remain from an earlier test. It is cleared here so the
    // group's first child can claim it, and again at the end so this group's child does not stay
    // behind.
    SketchEffect::resetSharedSketchEffectForTesting();
    auto multi = StripTaps::group("SketchEffect");
    EXPECT_EQ(SketchEffect::sharedSketchEffect(), multi->effects().front());
    auto later = SketchEffect::withPick(4);
    // Building a later effect's programs must not replace the shared one.
    later->createShader();
    EXPECT_EQ(SketchEffect::sharedSketchEffect(), multi->effects().front());
    SketchEffect::resetSharedSketchEffectForTesting();
}

TEST_F(SketchGroups, ControlOnlyGroupsShowAHiddenCurrentEffect) {
    for (const char* name : {"EquipotentialEffect", "HalftoneEffect"}) {
        SCOPED_TRACE(name);
        auto multi = StripTaps::group(name);
        const std::shared_ptr<Effect> shown = multi->currentEffect();
        ASSERT_TRUE(shown);
        // Tapping such a group can never land on its current effect, as it is not among the
        // children. It still has the group as its parent.
        EXPECT_EQ(multi->indexOfEffect(shown.get()), -1);
        EXPECT_EQ(&shown->parentEffect(), multi.get());
    }
    auto contours = StripTaps::group("EquipotentialEffect");
    EXPECT_EQ(contours->mainEffect(), contours->currentEffect());
    const SketchSettings start = dynamic_cast<EquipotentialEffect&>(*contours->currentEffect()).settings();
    EXPECT_EQ(start.foreground + start.background + start.swap + start.multIndex, 0);
}

TEST_F(SketchGroups, HalftoneTogglesChangeTheCurrentScreen) {
    auto multi = StripTaps::group("HalftoneEffect");
    // Lays out the strip with this test's own menu before the items are read for their hidden
    // state below.
    ASSERT_TRUE(multi->setupMultiMenu(strip));
    EXPECT_EQ(strip.leftSideCount, 2);
    EXPECT_EQ(multi->sketchEffect(), multi->effects()[1]);
    auto& shown = dynamic_cast<HalftoneEffect&>(*multi->currentEffect());
    auto& colorToggle = dynamic_cast<HalftoneEffect&>(*multi->effects()[0]);
    auto& sketchToggle = dynamic_cast<HalftoneEffect&>(*multi->effects()[1]);
    // Asks the item again at each call, since every tap on the colour toggle changes the answer.
    const auto dotStepperHidden = [&] { return multi->items()[3]->hidden(); };
    EXPECT_TRUE(shown.useColor());
    EXPECT_TRUE(dotStepperHidden()) << "dots are black in colour";

    // The toggle holds the opposite of the effect shown. Colour starts on, so the first tap turns
    // it off there and on in the toggle, and the second swaps them back. The sketch toggle below
    // works the same way from off.
    strip.tap(*multi, 0);
    EXPECT_FALSE(shown.useColor());
    EXPECT_TRUE(colorToggle.useColor()) << "the toggle previews the other mode";
    EXPECT_FALSE(dotStepperHidden());
    strip.tap(*multi, 0);
    EXPECT_TRUE(shown.useColor());
    EXPECT_FALSE(colorToggle.useColor());
    EXPECT_TRUE(dotStepperHidden());

    strip.tap(*multi, 1);
    EXPECT_TRUE(shown.sketch());
    EXPECT_FALSE(sketchToggle.sketch());
    strip.tap(*multi, 1);
    EXPECT_FALSE(shown.sketch());
    EXPECT_TRUE(sketchToggle.sketch());
    EXPECT_EQ(multi->currentEffect().get(), &shown);
    EXPECT_TRUE(strip.transitions.empty());
}

TEST_F(SketchGroups, ColourSketchSchemesSwitchAndThePickSteps) {
    auto multi = StripTaps::group("ColorSketchEffect");
    const auto attributes = [&](int index) {
        return dynamic_cast<ColorSketchEffect&>(*multi->effects()[static_cast<std::size_t>(index)]).attributes();
    };
    const auto shownAttributes = [&] { return dynamic_cast<ColorSketchEffect&>(*multi->currentEffect()).attributes(); };
    EXPECT_EQ(attributes(5), (EffectAttributes{{"colorScheme", 5}, {"pick", 0}}));
    // Item 8 is the pick stepper: it carries the scheme now shown, 0 at first, with the next pick,
    // 1.
    EXPECT_EQ(attributes(8), (EffectAttributes{{"colorScheme", 0}, {"pick", 1}}));

    strip.tap(*multi, 3);
    EXPECT_EQ(multi->currentEffect(), multi->effects()[3]);
    EXPECT_EQ(attributes(8), (EffectAttributes{{"colorScheme", 3}, {"pick", 1}}));
    // Six picks, so the fifth tap shows 5 with 0 previewed, and the sixth shows 0 with 1
    // previewed.
    for (int taps = 1; taps <= 6; ++taps) {
        strip.tap(*multi, 8);
        EXPECT_EQ(multi->currentEffect(), multi->effects()[3]) << "the pick steps the scheme shown";
        EXPECT_EQ(shownAttributes().at("pick"), taps % 6);
        EXPECT_EQ(attributes(8).at("pick"), (taps + 1) % 6);
    }
    // One entry for the scheme tapped at the start; the six taps on the stepper add nothing.
    EXPECT_EQ(strip.transitions, std::vector<int>{3});
}

} // namespace
