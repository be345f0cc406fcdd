/*
 * Drives MultiEffect groups whose children come from operations registered on small test classes,
 * and reads the outcome from counters in probe children, a fake scene and a fake strip. A tap goes
 * to the group as a selected strip item; a switch between variants then stays open until the test
 * reports the transition as completed. Switching to the chooser needs no such report, but the end
 * of its zoom is handed over through the main run loop, which the tests turn by hand. Every group
 * is set up under its class name, which also begins its children's names and its archive keys.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/effect/EffectSceneServices.h"
#include "engine/effect/Favorite.h"
#include "engine/effect/MultiChooserEffect.h"
#include "engine/effect/MultiEffect.h"
#include "engine/effect/PreviewItem.h"
#include "engine/effect/PreviewMenuInterface.h"
#include "engine/render/Shader.h"
#include "engine/render/TextTexture.h"
#include "engine/render/VertexAttribTable.h"
#include "platform/foundation/KeyedArchiver.h"
#include "platform/foundation/KeyedUnarchiver.h"
#include "platform/runloop/RunLoop.h"
#include "platform/runloop/TouchInput.h"
#include "platform/ui/ScrollView.h"
#include "tests/engine/effect/TestEffectEnvironment.h"
#include "tests/support/FakePreviewStrip.h"
#include "tests/support/HeadlessGL.h"

namespace {

// A variant that records what reaches it. `value` tells variants apart.
class GroupProbe : public StandardEffect, public MultiEffectChild {
public:
    explicit GroupProbe(int value = 0) : value(value) {}
    void createShader() override {}
    void setup() override { ++setups; }
    void draw() override { ++draws; }
    // Counted together with draw(), so a test sees that a child was drawn whichever of the two
    // ways the group took.
    void processWithEmbed(bool, bool, bool, bool) override { ++draws; }
    void tapAtPoint(platform::Point) override { ++taps; }
    void zoomByX(float, float) override { ++spreads; }
    void flushCache() override { ++flushes; }
    bool wantMultiTouch() override { return wantsFingers; }
    void touch(const platform::Touch&, platform::Point point) override { fingersDown.push_back(point); }
    void touchMoved(const platform::Touch&, platform::Point point) override { fingersMoved.push_back(point); }
    // A lift brings no position, so the finger's identity is recorded instead.
    void touchDone(const platform::Touch& touch) override { fingersUp.push_back(touch.identity); }
    void advanceTime(float dt, std::int64_t frame) override {
        // Compared before the base call, which takes over the new frame; afterwards the two
        // numbers would be equal and no step would count. Two calls for frame 1 make one step.
        if (frame != timeFrame()) ++steps;
        StandardEffect::advanceTime(dt, frame);
    }
    std::string description() const override { return "GroupProbe " + std::to_string(value); }
    std::optional<std::string> attributeName() const override { return attribute; }
    std::optional<AttributeChoices> attributeChoices() const override { return choices; }
    bool sketch() const override { return sketchOn; }
    void setSketch(bool on) override { sketchOn = on; }
    EffectAttributes attributes() const override { return attrs; }
    void setAttributes(const EffectAttributes& a) override { attrs = a; }

    int value;
    int setups = 0, draws = 0, taps = 0, spreads = 0, flushes = 0, steps = 0;
    bool wantsFingers = false;
    std::vector<platform::Point> fingersDown, fingersMoved;
    std::vector<std::uintptr_t> fingersUp;
    // Both are empty for a plain variant. A name with choices makes a child that steps through
    // them, and a name alone makes one with a fixed value.
    std::optional<std::string> attribute;
    std::optional<AttributeChoices> choices;
    bool sketchOn = false;
    EffectAttributes attrs;
};

// Each probe's value equals its position here. A chooser put in front later shifts the positions
// but not the values.
EffectList probes(int count) {
    EffectList list;
    for (int i = 0; i < count; ++i) list.push_back(std::make_shared<GroupProbe>(i));
    return list;
}

// These classes are empty because a group takes only their registered operations: the name given
// to setupWithArg selects the class, and its list operation supplies the children.
class TwoProbes : public StandardEffect {};
class FourProbes : public StandardEffect {};
class ChooserProbes : public StandardEffect {};
// Children: a plain one, a sketch toggle, a stepping attribute, a fixed attribute, a vetoed one.
class ControlProbes : public StandardEffect {};
class HiddenCurrentProbes : public StandardEffect {};

} // namespace

// The lambda is wrapped in the operation's own type because a type-erased value is only found
// again under its exact type. It makes new probes at each call, so two groups of one class share
// no counters.
VANTOR_REGISTER_CLASS(TwoProbes, StandardEffect)
    .classOperation(multiEffectListOperationName, MultiEffectListOperation([](const std::string&) { return probes(2); }));
VANTOR_REGISTER_CLASS(FourProbes, StandardEffect)
    .classOperation(multiEffectListOperationName, MultiEffectListOperation([](const std::string&) { return probes(4); }));
VANTOR_REGISTER_CLASS(ChooserProbes, StandardEffect)
    .classOperation(multiEffectListOperationName, MultiEffectListOperation([](const std::string&) {
                        // The chooser takes position 0 and the variants 1 to 7, so variant n of
                        // the grid, counted from 0, is effects()[n + 1].
                        EffectList list = probes(7);
                        list.insert(list.begin(), std::make_shared<MultiChooserEffect>());
                        return list;
                    }));
VANTOR_REGISTER_CLASS(ControlProbes, StandardEffect)
    .classOperation(multiEffectListOperationName, MultiEffectListOperation([](const std::string&) {
                        EffectList list = probes(5);
                        // The reference cast throws if the child at this position is no
                        // GroupProbe, so a changed list fails at once.
                        auto& stepping = dynamic_cast<GroupProbe&>(*list[2]);
                        stepping.attribute = "colour";
                        stepping.choices = AttributeChoices{1, 2, 3};
                        auto& fixed = dynamic_cast<GroupProbe&>(*list[3]);
                        fixed.attribute = "colour";
                        fixed.attrs = {{"colour", 7}};
                        return list;
                    }))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation([](const std::string&, MultiEffect& group) {
                        // Runs once the list exists, as it picks the toggle out of the group's own
                        // effects.
                        group.setSketchEffect(group.effects()[1]);
                    }))
    .classOperation(multiEffectSelectedOperationName,
                    MultiEffectSelectedOperation([](const std::string&, Effect&, int index, MultiEffect&) {
                        // False refuses the switch, here for the child at position 4 only.
                        return index != 4;
                    }));
VANTOR_REGISTER_CLASS(HiddenCurrentProbes, StandardEffect)
    .classOperation(multiEffectListOperationName, MultiEffectListOperation([](const std::string&) { return probes(3); }))
    .classOperation(multiEffectSetupOperationName, MultiEffectSetupOperation([](const std::string&, MultiEffect& group) {
                        // This child is not in the list, so it is current without having a
                        // position or a strip item.
                        group.setCurrentEffect(std::make_shared<GroupProbe>(99));
                    }));

namespace {

// Hands the same 400 x 300 scroll view to every effect, so a test can read there what the group or
// its chooser did to it, and counts the other calls.
class FakeScene : public EffectSceneServices {
public:
    std::shared_ptr<platform::ScrollView> fullScrollView(Effect&) override { return scrollView; }
    void setupForNewEffect(Effect&) override { ++setups; }
    void dismissDirections(Effect&) override { ++dismissals; }
    std::shared_ptr<platform::ScrollView> scrollView =
        std::make_shared<platform::ScrollView>(platform::Rect::make(0, 0, 400, 300));
    int setups = 0, dismissals = 0;
};

class MultiEffectTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        // Static because every test gets its own fixture object; a member would load the shaders
        // again for each test.
        static bool loaded = false;
        if (!loaded) Shader::loadSharedShaders();
        loaded = true;
        EffectSceneServices::install(scene);
    }
    void TearDown() override {
        // Work still queued by a test is dropped first, or the next test's turn of the run loop
        // would carry it out on a group and scene it does not know.
        platform::RunLoop::main().discardPending();
        EffectSceneServices::install(nullptr);
        disableAllVertexAttribArrays();
        HeadlessGLTest::TearDown();
    }
    // Name and sizes are set before setupWithArg, which creates the children. The 64 x 48 size
    // gives the 4:3 area that the chooser's grid numbers are worked out from.
    static std::shared_ptr<MultiEffect> group(const std::string& className) {
        auto effect = std::make_shared<MultiEffect>();
        effect->setUniqueName(className);
        effect->setSize({64, 48});
        effect->setFullSize({64, 48});
        effect->setStableSize({64, 48});
        effect->setupWithArg(className);
        return effect;
    }
    static GroupProbe& probe(const std::shared_ptr<Effect>& effect) { return dynamic_cast<GroupProbe&>(*effect); }
    // Stands for the strip reporting a selection. The index is a position in items(), which is the
    // same as in effects(), and no hit test takes place.
    void tap(MultiEffect& multi, int index) { multi.itemSelected(*multi.items()[static_cast<std::size_t>(index)], strip); }

    // Declared first, so it is in place before the scene and the strip are made and goes away
    // after them.
    TestEnvironmentScope environment;
    std::shared_ptr<FakeScene> scene = std::make_shared<FakeScene>();
    FakePreviewStrip strip;
};

TEST_F(MultiEffectTest, SetUpNamesChildrenAndLaysOutTheStrip) {
    struct Case {
        const char* className;
        int leftSideCount;
    };
    for (Case c : {Case{"TwoProbes", 1}, Case{"FourProbes", 10000}}) {
        auto multi = group(c.className);
        EXPECT_EQ(multi->leftSideCount(), c.leftSideCount) << c.className;
        EXPECT_TRUE(multi->allChildrenGetTouches());
        ASSERT_EQ(multi->items().size(), multi->effects().size());
        for (std::size_t i = 0; i < multi->effects().size(); ++i) {
            // Items and children run in parallel: the item at position i carries index i, and
            // later tests rely on this to select a child through its item.
            EXPECT_EQ(multi->items()[i]->index(), static_cast<int>(i));
            EXPECT_EQ(multi->effects()[i]->uniqueName(), std::string(c.className) + "-" + std::to_string(i));
            EXPECT_EQ(probe(multi->effects()[i]).setups, 1);
            EXPECT_EQ(&multi->effects()[i]->parentEffect(), multi.get());
        }
        EXPECT_EQ(multi->currentEffect(), multi->effects()[0]);
        EXPECT_TRUE(multi->setupMultiMenu(strip));
        EXPECT_EQ(strip.items.size(), multi->effects().size());
        EXPECT_EQ(strip.leftSideCount, c.leftSideCount);
        // The cast comes first because the delegate base may lie at another address within the
        // group than the group itself; both sides are then pointers to the same base.
        EXPECT_EQ(strip.delegate.lock().get(), static_cast<PreviewMenuDelegate*>(multi.get()));
        EXPECT_TRUE(multi->needInterFrames());
    }
}

TEST_F(MultiEffectTest, SwitchingRunsThroughATransition) {
    auto multi = group("FourProbes");
    multi->setupMultiMenu(strip);
    tap(*multi, 0);  // the current child: nothing happens
    EXPECT_TRUE(strip.transitions.empty());
    tap(*multi, 2);
    ASSERT_EQ(strip.transitions.size(), 1u);
    EXPECT_EQ(strip.transitions[0], std::make_pair(0, 2));
    // While a transition runs there is no current child: nextEffect() holds the target and
    // realEffect() still answers with the child being left.
    EXPECT_EQ(multi->currentEffect(), nullptr);
    EXPECT_EQ(multi->nextEffect(), multi->effects()[2]);
    EXPECT_EQ(multi->description(), "MultiEffect (nil)");
    EXPECT_EQ(&multi->realEffect(), multi->effects()[0].get());
    tap(*multi, 3);  // ignored while the transition runs
    EXPECT_EQ(strip.transitions.size(), 1u);
    multi->draw();   // nothing to draw, nothing breaks
    // The strip only notes the transition, so the test has to report its end; this is what makes
    // the next child current.
    multi->completedTransitionTo(*multi->items()[2]);
    EXPECT_EQ(multi->currentEffect(), multi->effects()[2]);
    EXPECT_EQ(multi->nextEffect(), nullptr);
    EXPECT_EQ(multi->description(), "MultiEffect GroupProbe 2");
    // All three taps dismiss the directions, including the one on the current child and the one
    // ignored during the transition.
    EXPECT_EQ(scene->dismissals, 3);
}

TEST_F(MultiEffectTest, DrawTimeAndTouchesReachTheRightChildren) {
    auto multi = group("FourProbes");
    multi->setSourceTextureUnit(3);
    multi->draw();
    EXPECT_EQ(probe(multi->effects()[0]).draws, 1);
    EXPECT_EQ(multi->effects()[0]->sourceTextureUnit(), 3u);
    EXPECT_EQ(multi->drawTextureUnit(), 3u);
    // The strip draws every child but the current one.
    for (const auto& item : multi->items()) multi->drawItem(*item, {20, 16}, strip);
    EXPECT_EQ(probe(multi->effects()[0]).draws, 1);
    EXPECT_EQ(probe(multi->effects()[1]).draws, 1);
    // Drawing an item gives its child the item's size and the group's source texture unit, so a
    // child needs neither beforehand.
    EXPECT_EQ(multi->effects()[1]->size(), (platform::Size{20, 16}));
    EXPECT_EQ(multi->effects()[1]->sourceTextureUnit(), 3u);
    // Time reaches the hidden children too. The second call repeats frame 1, so each probe still
    // counts a single step.
    multi->advanceTime(0.1f, 1);
    multi->advanceTime(0.1f, 1);
    for (const auto& child : multi->effects()) EXPECT_EQ(probe(child).steps, 1);
    multi->tapAtPoint({0, 0});
    for (const auto& child : multi->effects()) EXPECT_EQ(probe(child).taps, 1);
    // A two-finger spread reaches the shown child only, even while taps reach them all.
    multi->zoomByX(0.1f, 0.2f);
    for (std::size_t i = 0; i < multi->effects().size(); ++i)
        EXPECT_EQ(probe(multi->effects()[i]).spreads, i == 0 ? 1 : 0) << i;
    // From here only the shown child is tapped: it goes from 1 to 2 while the others stay at 1.
    multi->setAllChildrenGetTouches(false);
    multi->tapAtPoint({0, 0});
    EXPECT_EQ(probe(multi->effects()[0]).taps, 2);
    EXPECT_EQ(probe(multi->effects()[1]).taps, 1);
}

TEST_F(MultiEffectTest, RawTouchesReachTheShownChildAndALiftedFingerEveryChild) {
    auto multi = group("FourProbes");
    EXPECT_FALSE(multi->wantMultiTouch());
    // The group has no wish of its own and passes on the answer of the shown child, so setting it
    // on child 0 is enough.
    probe(multi->effects()[0]).wantsFingers = true;
    EXPECT_TRUE(multi->wantMultiTouch());
    platform::Touch finger;
    finger.identity = 7;
    multi->touch(finger, {0.25f, 0.5f});
    multi->touchMoved(finger, {0.5f, 0.75f});
    EXPECT_EQ(probe(multi->effects()[0]).fingersDown, (std::vector<platform::Point>{{0.25f, 0.5f}}));
    EXPECT_EQ(probe(multi->effects()[0]).fingersMoved, (std::vector<platform::Point>{{0.5f, 0.75f}}));
    for (std::size_t i = 1; i < multi->effects().size(); ++i) {
        EXPECT_TRUE(probe(multi->effects()[i]).fingersDown.empty()) << i;
        EXPECT_TRUE(probe(multi->effects()[i]).fingersMoved.empty()) << i;
    }
    // Switched to a child that takes no fingers while the finger is held: the group no longer
    // wants them, and the lift still reaches the child that holds it.
    multi->setupMultiMenu(strip);
    tap(*multi, 2);
    multi->completedTransitionTo(*multi->items()[2]);
    EXPECT_FALSE(multi->wantMultiTouch());
    multi->touchDone(finger);
    // Even children that never saw the finger go down are told of the lift, so a child must accept
    // an identity it does not know.
    for (const auto& child : multi->effects())
        EXPECT_EQ(probe(child).fingersUp, std::vector<std::uintptr_t>{7}) << probe(child).value;
}

TEST_F(MultiEffectTest, ControlChildren) {
    auto multi = group("ControlProbes");
    multi->setupMultiMenu(strip);
    auto& shown = probe(multi->effects()[0]);
    auto& toggle = probe(multi->effects()[1]);
    auto& stepping = probe(multi->effects()[2]);
    auto& fixed = probe(multi->effects()[3]);

    tap(*multi, 1);  // the sketch toggle inverts both and stays
    EXPECT_TRUE(shown.sketchOn);
    EXPECT_TRUE(toggle.sketchOn);
    EXPECT_EQ(multi->currentEffect(), multi->effects()[0]);

    // Needed before the tap because the settings start empty and at() throws for a missing key.
    // The tap copies 1 to the shown child, then moves the stepping child from 1 to 2 within its
    // choices 1, 2, 3; the fixed child keeps its 7.
    stepping.attrs = {{"colour", 1}};
    tap(*multi, 2);  // a stepping child spreads its settings and previews the next choice
    EXPECT_EQ(multi->currentEffect(), multi->effects()[0]);
    EXPECT_EQ(shown.attrs.at("colour"), 1);
    EXPECT_EQ(stepping.attrs.at("colour"), 2);
    EXPECT_EQ(fixed.attrs.at("colour"), 7);

    tap(*multi, 4);  // the class refuses the switch
    // Still empty after taps 1, 2 and 4, so neither the toggle nor the stepping child started a
    // switch either.
    EXPECT_TRUE(strip.transitions.empty());

    tap(*multi, 3);  // a fixed-value child also switches
    ASSERT_EQ(strip.transitions.size(), 1u);
    EXPECT_EQ(strip.transitions[0], std::make_pair(0, 3));
    // The value is passed on to the child being left as well, before the transition has ended.
    EXPECT_EQ(shown.attrs.at("colour"), 7);
    // The toggle previews the opposite of the chosen child.
    EXPECT_TRUE(toggle.sketchOn);
}

TEST_F(MultiEffectTest, AChooserGroupStartsOnItsFirstVariantAndHidesTheStripForTheGrid) {
    auto multi = group("ChooserProbes");
    // Set while a variant shows, so these are the group's own flags. They give way to the
    // chooser's 4 while the grid is current and come back unchanged with the variant.
    multi->setFlags(0x84001);
    ASSERT_TRUE(multi->chooser());
    EXPECT_EQ(multi->currentEffect(), multi->effects()[1]);
    EXPECT_TRUE(multi->setupMultiMenu(strip));
    EXPECT_TRUE(scene->scrollView->isHidden());
    // Selecting the chooser makes it current at once; no transition has to be completed. The strip
    // then gives way to the grid: setupMultiMenu returns false and the scroll view is shown.
    tap(*multi, 0);
    EXPECT_EQ(multi->currentEffect(), multi->chooser());
    EXPECT_EQ(multi->flags(), 4);
    EXPECT_FALSE(multi->setupMultiMenu(strip));
    EXPECT_FALSE(scene->scrollView->isHidden());
    // One turn of the main loop carries out what the switch queued there, so the scene's count is
    // read after it.
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(scene->setups, 1);
    multi->returnToMenu();
    EXPECT_EQ(multi->currentEffect(), multi->effects()[1]);
    EXPECT_EQ(multi->flags(), 0x84001);
}

// The menu grid knows effects only as Effect: the group must answer there as itself.
TEST_F(MultiEffectTest, SeenAsAnEffectTheGroupShowsTheChildsLabelAndTheChoosersFlags) {
    auto multi = group("ChooserProbes");
    // Calls through the base reference reach the group's answers only if the methods are virtual
    // and overridden; a method that merely hid the base's would go unused here.
    Effect& asEffect = *multi;
    // Every child and the group get a label of their own, so the test can tell which one was
    // written to.
    for (const auto& child : multi->effects()) child->setLabelTexture(std::make_shared<TextTexture>());
    multi->setLabelTexture(std::make_shared<TextTexture>());
    multi->effects()[1]->setEffectNumber(3);
    multi->effects()[2]->setEffectNumber(4);
    multi->effects()[2]->setEffectLetter('a');

    asEffect.drawLabel();
    EXPECT_EQ(multi->effects()[1]->labelTexture()->string(), "3");
    EXPECT_EQ(multi->labelTexture()->string(), "");
    multi->setCurrentEffect(multi->effects()[2]);
    asEffect.drawLabel();
    EXPECT_EQ(multi->effects()[2]->labelTexture()->string(), "4a");

    // Flags set while the chooser shows (as the loader does after set-up) are the group's own.
    tap(*multi, 0);
    EXPECT_EQ(asEffect.flags(), 4);
    // Stored although the chooser keeps answering 4: after the return the group shows 0x84021 and
    // no longer its former flags.
    asEffect.setFlags(0x84021);
    EXPECT_EQ(asEffect.flags(), 4);
    EXPECT_FALSE(asEffect.neverScaleToFillView());
    multi->returnToMenu();
    EXPECT_EQ(asEffect.flags(), 0x84021);
    EXPECT_TRUE(asEffect.neverScaleToFillView());
}

TEST_F(MultiEffectTest, RestorationAndFavouritesKeepTheChild) {
    auto multi = group("FourProbes");
    multi->setCurrentEffect(multi->effects()[3]);
    strip.offsetValue = {12.5f, 0};
    // This draw is the only call that shows the strip to the group, so it is how the offset 12.5
    // becomes the menu offset that gets stored.
    multi->drawItem(*multi->items()[1], {20, 16}, strip);
    platform::KeyedArchiver archive;
    multi->encodeRestorableState(archive);

    // A second group of the same name, because the stored keys begin with that name; its current
    // child starts at position 0, so finding 3 proves the restore.
    auto restored = group("FourProbes");
    auto reader = platform::KeyedUnarchiver::fromData(archive.toData());
    ASSERT_TRUE(reader);
    restored->restoreState(*reader);
    EXPECT_EQ(restored->currentEffect(), restored->effects()[3]);
    EXPECT_EQ(restored->menuOffset(), (platform::Point{12.5f, 0}));

    auto favorite = multi->makeFavorite();
    // A favourite keeps the child as a position in the list, so it matches only while that very
    // child is current.
    EXPECT_EQ(favorite->child(), 3);
    EXPECT_TRUE(multi->matchesFavorite(*favorite));
    EXPECT_EQ(multi->effectForFavorite(*favorite), multi->effects()[3]);
    multi->setCurrentEffect(multi->effects()[0]);
    EXPECT_FALSE(multi->matchesFavorite(*favorite));
    multi->loadFromFavorite(*favorite);
    EXPECT_EQ(multi->currentEffect(), multi->effects()[3]);
    // A position from a hand-edited file outside the list keeps the child.
    favorite->setChild(17);
    multi->loadFromFavorite(*favorite);
    EXPECT_EQ(multi->currentEffect(), multi->effects()[3]);
    EXPECT_FALSE(multi->matchesFavorite(*favorite));
}

TEST_F(MultiEffectTest, AHiddenCurrentChildIsDrawnAndTimedButNotStored) {
    auto multi = group("HiddenCurrentProbes");
    auto hidden = multi->currentEffect();
    ASSERT_EQ(multi->indexOfEffect(hidden.get()), -1);
    // A child made current by the setup operation is set up and given its parent like the listed
    // ones.
    EXPECT_EQ(probe(hidden).setups, 1);
    EXPECT_EQ(&hidden->parentEffect(), multi.get());
    multi->draw();
    multi->advanceTime(0.1f, 1);
    multi->flushCache();
    EXPECT_EQ(probe(hidden).draws, 1);
    EXPECT_EQ(probe(hidden).steps, 1);
    // Flushing goes to the listed children only, unlike drawing and time.
    EXPECT_EQ(probe(hidden).flushes, 0);
    platform::KeyedArchiver archive;
    multi->encodeRestorableState(archive);
    // A child is stored by its position and this one has -1, so its key is left out, while the
    // menu offset is stored all the same.
    EXPECT_FALSE(archive.containsValueForKey("HiddenCurrentProbes.currentEffect"));
    EXPECT_TRUE(archive.containsValueForKey("HiddenCurrentProbes.menuOffset"));
}

// The chooser's grid over seven variants of an area 2 x 1.5 (maxX 4/3 for 64 x 48).
TEST_F(MultiEffectTest, ChooserGridGeometry) {
    auto multi = group("ChooserProbes");
    auto& chooser = *multi->chooser();
    // The area is 2 * 4/3 = 2.667 wide, so each of the five columns measures 0.533.
    const float maxX = 4.0f / 3.0f;
    EXPECT_EQ(chooser.splitCount(), 5);
    auto strips = chooser.stripsForZoom(0, maxX);
    // Five strips fill the area; the sixth rests at its right edge.
    ASSERT_GE(strips.size(), 5u);
    // Child 1 is the first variant, since the chooser itself holds position 0.
    EXPECT_EQ(strips[0].child, 1);
    EXPECT_FLOAT_EQ(strips[0].x, -maxX);
    EXPECT_NEAR(strips[4].x + strips[4].width, maxX, 1e-5);
    // Scrolled past the start, the first strip stretches to the left edge.
    chooser.setContentOffset(-0.2f);
    strips = chooser.stripsForZoom(0, maxX);
    EXPECT_FLOAT_EQ(strips[0].x, -maxX);
    // 0.533 for the column and 0.2 for the gap that the overscroll would leave, 0.733 in all.
    EXPECT_NEAR(strips[0].width, 2 * maxX / 5 + 0.2f, 1e-5);
    // Scrolled to the end, the last strip reaches the right edge.
    chooser.setContentOffset(2 * maxX * 2 / 5 + 0.1f);
    strips = chooser.stripsForZoom(0, maxX);
    EXPECT_EQ(strips.back().child, 7);
    EXPECT_NEAR(strips.back().x + strips.back().width, maxX, 1e-5);
    chooser.setContentOffset(0);

    // Taps pick a column only while the grid shows; outside the strips they clamp.
    multi->setCurrentEffect(multi->chooser());
    multi->draw();
    // Sets the clock to 1.0, which the next tap takes as the start of its zoom.
    chooser.advanceTime(1.0f, 1);
    chooser.tapAtPoint({-5, 0});
    EXPECT_EQ(chooser.selectedEffect(), 0);
    EXPECT_FLOAT_EQ(chooser.animStart(), 1.0f);
    // An eighth of a second after the start the zoom is half way.
    EXPECT_FLOAT_EQ(chooser.zoomFraction(1.125f), 0.5f);
    strips = chooser.stripsForZoom(0.5f, maxX);
    EXPECT_FLOAT_EQ(strips[0].x, -maxX);
    // Half way between a column of 0.533 and the whole width of 2.667, which is 1.6.
    EXPECT_NEAR(strips[0].width, (2 * maxX / 5 + 2 * maxX) / 2, 1e-5);
    chooser.tapAtPoint({5, 0});  // ignored while the zoom runs
    EXPECT_EQ(chooser.selectedEffect(), 0);

    // The end of the zoom hands the child over once, on the main thread.
    chooser.advanceTime(0.5f, 2);
    RenderTarget target(64, 48);
    chooser.draw();
    chooser.draw();
    EXPECT_EQ(multi->currentEffect(), multi->chooser());
    EXPECT_EQ(platform::RunLoop::main().runOnce() > 0, true);
    EXPECT_EQ(multi->currentEffect(), multi->effects()[1]);
    // Back at 0 the zoom counts as over, which lets the chooser accept the next tap.
    EXPECT_FLOAT_EQ(chooser.animStart(), 0);

    multi->setCurrentEffect(multi->chooser());
    // Clamped to the last variant, 6, and not to the last column in view, which would be 4.
    chooser.tapAtPoint({5, 0});
    EXPECT_EQ(chooser.selectedEffect(), 6);
}

TEST_F(MultiEffectTest, ChooserPositioningAndZoomingBack) {
    auto multi = group("ChooserProbes");
    auto& chooser = *multi->chooser();
    multi->setCurrentEffect(multi->chooser());
    multi->positionUIInRect(platform::Rect::make(0, 0, 400, 300), false);
    EXPECT_FALSE(scene->scrollView->isHidden());
    // Five columns of 80 fill the 400 wide view, so seven need 560.
    EXPECT_EQ(scene->scrollView->contentSize(), (platform::Size{400.0f * 7 / 5, 300}));
    EXPECT_EQ(chooser.splitCount(), 5);  // 400 / 80
    multi->positionUIInRect(platform::Rect::make(0, 0, 400, 300), true);
    EXPECT_TRUE(scene->scrollView->isHidden());

    // Wider than the grid on purpose: this content could scroll by 400, so the 160 expected below
    // must come from the seven columns, 560 - 400.
    scene->scrollView->setContentSize({800, 300});
    multi->setCurrentEffect(multi->effects()[7]);
    chooser.transitionFromEffect(*multi->effects()[7]);
    // The child at position 7 is variant 6. Its column starts at 480, beyond the furthest offset
    // of 160, so the view stops there.
    EXPECT_EQ(chooser.selectedEffect(), 6);
    EXPECT_TRUE(chooser.transitionFrom());
    EXPECT_FLOAT_EQ(scene->scrollView->contentOffset().x, 400.0f * 7 / 5 - 400);
}

} // namespace
