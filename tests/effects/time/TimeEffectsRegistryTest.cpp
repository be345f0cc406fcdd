/*
 * Checks what the effect loader and the class registry say about the effects with history, mostly
 * without looking at pixels. One table holds the entries that the grid offers, with their number
 * of children and their need for motion; a list names the classes that can be created but aren't
 * offered. The remaining tests compare directions and state lines as text and look at how groups
 * arrange their children and strip items. Those that set up groups or programs use the GL fixture,
 * the others are plain tests that run without it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/scenes/EffectRegistry.h"
#include "app/scenes/LoadEffectsScene.h"
#include "effects/time/FlixelEffect.h"
#include "effects/time/MotionBlurEffect.h"
#include "effects/time/PaintEffect.h"
#include "effects/time/TimeDecayEffect.h"
#include "effects/time/WangChungEffect.h"
#include "engine/effect/MultiEffect.h"
#include "engine/effect/PreviewItem.h"
#include "platform/foundation/ClassRegistry.h"
#include "tests/effects/time/TimeEffectTest.h"

// The looks with history as the effect loader finds them: which are offered, as groups of how
// many variants, with which flags and directions, and which a still picture disables.

namespace {

// The registry is an array ended by a null pointer. Its entries carry more than a name, so each is
// parsed before the comparison.
bool inRegistry(const std::string& name) {
    for (int i = 0; effectRegistry[i]; ++i)
        if (LoadEffectsScene::parseEntry(effectRegistry[i]).name == name) return true;
    return false;
}

using TimeEffectsRegistryTest = TimeEffectTest;

TEST_F(TimeEffectsRegistryTest, FifteenEntriesAreOfferedInTheGridAsTheirGroups) {
    // Child counts include children without a visible strip item: the 13 of PaintEffect are the
    // controls at 0 to 11 and the painting instance behind them.
    struct Entry {
        const char* name;
        int children;  // 0: not a group
        bool needsMotion;
    };
    const Entry entries[] = {
        {"MaxBlurEffect", 0, false},      {"MinBlurEffect", 0, false},        {"PencilSketchEffect", 3, false},
        {"DilateEffect", 7, false},       {"ErodeEffect", 7, false},          {"MotionBlurEffect", 0, true},
        {"MotionDetectorEffect", 2, true}, {"DisplacedBlurEffect", 0, false}, {"RainbowBlurEffect", 0, false},
        {"TimeDecayEffect", 9, false},    {"SnapshotsEffect", 7, true},       {"TimeLapseEffect", 0, true},
        {"WangChungEffect", 0, true},     {"PaintEffect", 13, false},         {"FlixelEffect", 3, true},
    };
    RenderTarget target(32, 32);
    for (const Entry& e : entries) {
        EXPECT_TRUE(inRegistry(e.name)) << e.name;
        // Fatal, because the flags, the group and the instance below are all looked up under this
        // name.
        ASSERT_EQ(LoadEffectsScene::resolveClassName(e.name), e.name);
        const std::optional<std::int32_t> flags = LoadEffectsScene::flagsForName(e.name);
        ASSERT_TRUE(flags) << e.name;
        EXPECT_EQ(*flags & Effect::flagHiddenFromGrid, 0) << e.name << " is hidden from the grid";
        EXPECT_EQ(LoadEffectsScene::isGroupClass(e.name), e.children > 0) << e.name;

        // Groups and single effects are built in different ways but end up in one pointer, so the
        // motion check below treats them alike.
        std::shared_ptr<Effect> effect;
        if (e.children > 0) {
            auto multi = group(e.name, target);
            EXPECT_EQ(multi->effects().size(), static_cast<std::size_t>(e.children)) << e.name;
            effect = multi;
        } else {
            effect = platform::ClassRegistry::shared().createAs<Effect>(e.name);
            ASSERT_TRUE(effect) << e.name;
            prepare(*effect, target);
        }
        // A still picture has no motion: the effects that need it are disabled.
        environment->motion = false;
        // The same object is asked with and without motion, so its answer has to follow the
        // environment at the time of the call and not the state when it was made.
        EXPECT_EQ(effect->disabled(), e.needsMotion) << e.name;
        // Also puts the environment back, so the next entry is again set up with motion available.
        environment->motion = true;
        EXPECT_FALSE(effect->disabled()) << e.name;
    }
}

TEST(TimeEffectsRegistry, TheOtherLooksExistOnlyByName) {
    // Missing from the registry means not offered, not unusable: each name must still be known as
    // a kind of StandardEffect and produce an instance, as groups and other code create effects by
    // class name.
    for (const char* name : {"SmoothToonEffect", "UnsharpMaskEffect", "BloomEffect", "PartialSnapshotsEffect",
                             "FilmEffect", "SlowMotionEffect", "BlurPaintEffect", "PaintPreviewEffect",
                             "BlurPaintPreviewEffect"}) {
        EXPECT_FALSE(inRegistry(name)) << name;
        EXPECT_TRUE(platform::ClassRegistry::shared().isKindOfClass(name, "StandardEffect")) << name;
        EXPECT_TRUE(platform::ClassRegistry::shared().createAs<Effect>(name)) << name;
    }
}

TEST(TimeEffectsRegistry, DirectionsAreTheSystemsTexts) {
    const std::pair<const char*, const char*> directions[] = {
        {"TimeLapseEffect", "Automatically taking new frames.  Tap to take frames manually."},
        {"SlowMotionEffect", "Automatically taking new frames.  Tap to take frames manually."},
        {"WangChungEffect", "Tap to freeze image manually.  Use two-finger pinch to adjust timing."},
        {"PaintEffect", "Tap to paint on the image.  Use the bottom menu to switch colors."},
        {"BlurPaintEffect", "Tap to paint on the image.  Use the bottom menu to switch colors."},
        {"FlixelEffect", "Tap to freeze part of the image."},
    };
    // Directions are read from an instance that has had neither set-up nor programs, so they can't
    // depend on either.
    for (const auto& [name, text] : directions)
        EXPECT_EQ(platform::ClassRegistry::shared().createAs<Effect>(name)->directions(), text) << name;
}

// State is changed through the same calls that touches and attributes use, then compared as one
// exact line, so the order of the fields and the number format count as well.
TEST(TimeEffectsRegistry, StateLinesTellWhatTheEffectIsDoing) {
    MotionBlurEffect trail;
    trail.setup();
    trail.rotateBy(0, 5);
    WangChungEffect strobe;
    strobe.setup();
    strobe.rotateBy(0, 0.3f);
    TimeDecayEffect decay;
    decay.setAttributes({{"shape", 3}, {"speed1", 0}, {"frameDelay", 0.25}});
    FlixelEffect freeze;
    freeze.togglePositive();
    PaintEffect paint;
    paint.strokes().setBrushSize(0.2f);
    paint.strokes().setColor({0, 0, 1, 1});
    // Points at the local effects above, which therefore have to outlive the loop.
    const std::pair<const Effect*, const char*> lines[] = {
        {&trail, "weight=0.04"},
        {&strobe, "duration=0.18 frozen=0 auto=1"},
        {&decay, "shape=3 speed1=0 frameDelay=0.25"},
        {&freeze, "positive=0"},
        {&paint, "brush=0.2 red=0 green=0 blue=1 alpha=1"},
    };
    for (const auto& [effect, line] : lines) EXPECT_EQ(effect->stateDescription(), line) << effect->className();
}

TEST_F(TimeEffectsRegistryTest, GroupsSetTheirStripsUp) {
    RenderTarget target(32, 32);
    // Painting and freezing show a painting instance that has no strip item; only it takes touches.
    for (const char* name : {"PaintEffect", "FlixelEffect"}) {
        auto multi = group(name, target);
        const std::shared_ptr<Effect> painter = multi->currentEffect();
        ASSERT_TRUE(painter) << name;
        // The painting instance is the last child, so the controls before it keep the same index
        // among the children and on the strip.
        EXPECT_EQ(painter, multi->effects().back()) << name;
        EXPECT_TRUE(multi->items().back()->hidden()) << name;
        EXPECT_FALSE(multi->allChildrenGetTouches()) << name;
    }
    // FlixelEffect has one item, not two, on the left side of its strip.
    EXPECT_EQ(group("FlixelEffect", target)->leftSideCount(), 1);
    EXPECT_FALSE(group("SnapshotsEffect", target)->allChildrenGetTouches());
    EXPECT_TRUE(group("MotionDetectorEffect", target)->stableFullSize());

    // Time decay: each shape child keeps its shape with the group's speed and delay; the steppers
    // preview the next value of theirs.
    auto decay = group("TimeDecayEffect", target);
    // Children 0 to 6 are the shapes, and the steppers at 7 and 8 complete the nine children of
    // the registry table.
    for (int shape = 0; shape <= 6; ++shape)
        EXPECT_EQ(dynamic_cast<TimeDecayEffect&>(*decay->effects()[static_cast<std::size_t>(shape)]).attributes(),
                  (EffectAttributes{{"shape", shape}, {"speed1", 1}, {"frameDelay", 0.01}}));
    // The shapes run at speed 1 and a delay of 0.01, while the steppers already hold 3 and 0.04,
    // the values a tap on them would bring.
    EXPECT_EQ(dynamic_cast<TimeDecayEffect&>(*decay->effects()[7]).attributes().at("speed1"), 3);
    EXPECT_EQ(dynamic_cast<TimeDecayEffect&>(*decay->effects()[8]).attributes().at("frameDelay"), 0.04);
}

} // namespace
