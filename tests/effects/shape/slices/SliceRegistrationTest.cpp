/*
 * Runs a table of class names through the registry and then drives whole effect groups the way a
 * user would from the preview strip. The first fixture builds single effects by name and reads
 * their plain properties, or hands the table to the shared registration checks. The second builds
 * a group, picks items through a fake strip and compares the attributes held by the group's
 * children afterwards. Those attributes are the shared state under test: a pick on one child has
 * to show up in its siblings, so the order of picks within a test matters.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "effects/shape/slices/StripsEffect.h"
#include "engine/effect/MultiEffect.h"
#include "engine/layers/Background.h"
#include "engine/layers/BackgroundTable.h"
#include "engine/layers/StickerTable.h"
#include "platform/foundation/ClassRegistry.h"
#include "tests/support/FakePreviewStrip.h"
#include "tests/support/RegistrationFixture.h"

// The strips, slices, collage, pie, border and panel classes as the effect list, the tool and
// the sticker menu make them by name; their directions and toolbar; and the options their groups
// share as attributes, stepped or switched from the strip.

namespace {

// The number in the third column agrees with the groups used below: StripsEffect has 5 and its
// children are indexed 0 to 4, TiledBorderEffect has 6 and its motion stepper is item 5. Adding or
// removing a variant shifts those indices too.
const RegisteredClass sliceClasses[] = {
    {"StripsEffect", "PlainEffect", 5, 0x24002, false},
    {"SlidingSlicesEffect", "PlainEffect", 0, 0x24002, false},
    {"CollageEffect", "PlainEffect", 0, 0x14002, true},
    {"PieSectionsEffect", "PlainEffect", 4, 0x34012, true},
    {"TiledBorderEffect", "StandardEffect", 6, 0x3000a, true},
    {"ArtyPanelsEffect", "StandardEffect", 12, 0x4011, false},
    {"ArtyPanels2Effect", "ArtyPanelsEffect", 3, 0x4011, false},
};

class SliceRegistrationTest : public RegistrationTest {
protected:
    // The result is dereferenced unchecked, so the name must be a registered one. The shader is
    // created before setup runs.
    std::shared_ptr<Effect> make(const char* name) {
        auto effect = platform::ClassRegistry::shared().createAs<Effect>(name);
        effect->createShader();
        effect->setup();
        return effect;
    }
};

TEST_F(SliceRegistrationTest, EveryClassIsFoundByNameAsTheEffectListMakesIt) { expectFoundByName(sliceClasses); }

TEST_F(SliceRegistrationTest, EveryVariantDrawsAtEverySize) { expectEveryVariantDraws(sliceClasses); }

TEST_F(SliceRegistrationTest, EveryClassIsAStickerKindAndNoneABackground) {
    const auto stickers = stickerTable();
    const auto backgrounds = backgroundTable();
    for (const RegisteredClass& c : sliceClasses) {
        SCOPED_TRACE(c.name);
        const std::string name = c.name;
        // Stickers are matched by the full spec, while backgrounds are searched for the bare name
        // anywhere in a spec, so a background with extra arguments would still be caught.
        EXPECT_NE(std::find(stickers.begin(), stickers.end(), "EffectStickerClass(" + name + ")"), stickers.end());
        EXPECT_EQ(std::find_if(backgrounds.begin(), backgrounds.end(),
                               [&](std::string_view spec) { return spec.find(name) != std::string_view::npos; }),
                  backgrounds.end());
    }
}

TEST_F(SliceRegistrationTest, DirectionsToolbarAndBackground) {
    EXPECT_EQ(make("SlidingSlicesEffect")->directions(), "Tap and drag to move slices.");
    EXPECT_EQ(make("CollageEffect")->directions(), "Tap and drag to move tiles.");
    for (const char* name : {"TiledBorderEffect", "ArtyPanelsEffect", "ArtyPanels2Effect"})
        EXPECT_FALSE(make(name)->drawBehindToolbar()) << name;
    EXPECT_TRUE(make("StripsEffect")->drawBehindToolbar());
    // The registry's plain-picture entry, so the inside of the ring shows the live picture.
    const auto background = make("TiledBorderEffect")->defaultBackground();
    // Stops here on null, because a null background would equal a failed lookup in the next
    // comparison and let it pass.
    ASSERT_NE(background, nullptr);
    EXPECT_EQ(background, Background::backgroundByClassName("Background"));
}

class SliceGroupOptions : public RegistrationTest {
protected:
    // Returns a copy, so a value taken before a pick does not follow later changes. An effect that
    // is not a group child makes the reference cast throw, which fails the test.
    static EffectAttributes attributesOf(const std::shared_ptr<Effect>& effect) {
        return dynamic_cast<MultiEffectChild&>(*effect).attributes();
    }
    // Plays one pick from start to finish. The fake strip only records a transition, so it is
    // completed by hand here, and only if the pick asked for one. The record is then cleared; a
    // leftover would make the next pick complete a transition it never started.
    void select(MultiEffect& group, int item) {
        group.setupMultiMenu(strip);
        group.itemSelected(*group.items()[std::size_t(item)], strip);
        if (!strip.transitions.empty()) group.completedTransitionTo(*group.items()[std::size_t(item)]);
        strip.transitions.clear();
    }
    FakePreviewStrip strip;
};

// The scale words run none, up, down and round again. Item 3 holds the word after the shown one:
// it starts at "up", and after two picks the others hold "down" while it holds "none".
TEST_F(SliceGroupOptions, TheStripsStepTheirWordsAndSwitchTheirAxes) {
    auto group = makeGroup("StripsEffect", landscape);
    const auto shown = group->currentEffect();
    ASSERT_EQ(shown, group->effects()[0]);
    EXPECT_EQ(attributesOf(shown), (EffectAttributes{{"axes", "x"}, {"scale", "none"}, {"backAndForth", "no"}}));
    // Each stepper previews its next word.
    EXPECT_EQ(attributesOf(group->effects()[3]).at("scale"), "up");
    EXPECT_EQ(attributesOf(group->effects()[4]).at("backAndForth"), "yes");

    select(*group, 3);
    select(*group, 3);
    EXPECT_EQ(group->currentEffect(), shown) << "a stepper keeps the shown variant";
    for (int i : {0, 1, 2, 4}) EXPECT_EQ(attributesOf(group->effects()[std::size_t(i)]).at("scale"), "down") << i;
    EXPECT_EQ(attributesOf(group->effects()[3]).at("scale"), "none") << "and previews the word after";
    select(*group, 3);
    EXPECT_EQ(attributesOf(shown).at("scale"), "none") << "the last word steps back to the first";

    // Item 2 differs in its axes, so picking it changes the shown effect. The stepper takes over
    // the new axes to preview them, while item 0 keeps "x".
    select(*group, 2);
    EXPECT_EQ(group->currentEffect(), group->effects()[2]);
    EXPECT_EQ(attributesOf(group->effects()[3]).at("axes"), "xy");
    EXPECT_EQ(attributesOf(group->effects()[0]).at("axes"), "x") << "a switch keeps its own value";
}

// The shown pie is not one of the group's listed children, hence the negative index. Picking item
// 0 steps its piece count from 6 to 8 and item 1 turns rotation on, both on that same instance.
TEST_F(SliceGroupOptions, ThePieShowsAHiddenInstanceThatTheNumbersAndWordsReach) {
    auto group = makeGroup("PieSectionsEffect", landscape);
    const auto shown = group->currentEffect();
    ASSERT_NE(shown, nullptr);
    EXPECT_LT(group->indexOfEffect(shown.get()), 0);
    EXPECT_FALSE(group->allChildrenGetTouches());
    EXPECT_EQ(attributesOf(shown), (EffectAttributes{{"pieceCount", 6},
                                                     {"moving", "yes"},
                                                     {"rotating", "no"},
                                                     {"strobe", "no"},
                                                     {"offset", "no"}}));
    select(*group, 0);
    select(*group, 1);
    EXPECT_EQ(group->currentEffect(), shown);
    EXPECT_EQ(attributesOf(shown).at("pieceCount"), 8);
    EXPECT_EQ(attributesOf(shown).at("rotating"), "yes");
    EXPECT_EQ(attributesOf(shown).at("moving"), "yes");
    // A value not among the choices (a word where numbers are stepped) starts them over.
    group->setAttributes({{"pieceCount", "many"}});
    EXPECT_EQ(attributesOf(group->effects()[0]).at("pieceCount"), 4);
}

// Stepping the motion first and switching the scheme second shows that the stepped word reaches a
// scheme that was not on show: item 3 comes up with "justColors" rather than "yes".
TEST_F(SliceGroupOptions, TheBorderSwitchesSchemesAndStepsItsMotion) {
    auto group = makeGroup("TiledBorderEffect", landscape);
    EXPECT_EQ(attributesOf(group->currentEffect()), (EffectAttributes{{"colorScheme", 0}, {"moving", "yes"}}));
    select(*group, 5);
    EXPECT_EQ(group->currentEffect(), group->effects()[0]);
    EXPECT_EQ(attributesOf(group->effects()[0]).at("moving"), "justColors");
    select(*group, 3);
    EXPECT_EQ(group->currentEffect(), group->effects()[3]);
    EXPECT_EQ(attributesOf(group->effects()[3]), (EffectAttributes{{"colorScheme", 3}, {"moving", "justColors"}}));
}

TEST_F(SliceGroupOptions, ThePanelsTouchOnlyTheShownLayout) {
    for (const char* name : {"ArtyPanelsEffect", "ArtyPanels2Effect"})
        EXPECT_FALSE(makeGroup(name, landscape)->allChildrenGetTouches()) << name;
}

} // namespace
