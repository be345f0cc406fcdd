/*
 * Drives the loading scene on a manual clock and checks how it turns a list of entry strings into
 * effects. Each draw() is one step: it builds effects until the time budget has passed and
 * preloads one of them, and the draw that finds no entry left hands the list over. Probe classes
 * are registered by name, count the calls they get and move the clock forward in their set-up, so
 * slow loading is tested without waiting. The main run loop has to run once before the tests read
 * what the receiver got.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ZizivEzereView.h"
#include "app/scenes/EffectsLoadedReceiver.h"
#include "app/scenes/LoadEffectsScene.h"
#include "engine/effect/MultiEffect.h"
#include "engine/effect/StandardEffect.h"
#include "platform/runloop/RunLoop.h"
#include "tests/support/HeadlessGL.h"
#include "tests/support/ManualClockScope.h"

namespace {

// Counts what the loader sends; its set-up takes as long as `setupSeconds` says.
class LoaderProbeEffect : public StandardEffect {
public:
    // Static, because the loader makes the instances from a class name and a test cannot pass them
    // anything. While it is null, set-up only counts.
    static inline ManualClockScope* clock = nullptr;
    static inline double setupSeconds = 0;
    // No shader is needed, since draw() only counts.
    void createShader() override {}
    void setup() override {
        ++setups;
        if (clock) clock->advance(setupSeconds);
    }
    // Runs setup() too, so an entry with an argument takes as much clock time as one without.
    void setupWithArg(const std::string& argument) override {
        arguments.push_back(argument);
        setup();
    }
    // Stays true even after a preload, so a count of zero on a built probe shows the loader's own
    // limit at work.
    bool needsPreload() override { return true; }
    void preload() override { ++preloads; }
    void draw() override { ++draws; }
    int setups = 0, preloads = 0, draws = 0;
    std::vector<std::string> arguments;
};

class LoaderProbeGroupChild : public StandardEffect {
public:
    void createShader() override {}
};

// Answers a list of variants, so the loader builds it as a group.
class LoaderProbeGroup : public StandardEffect {};

// Has LoaderProbeGroup as its parent in the registry as well, and must still be built as a single
// effect.
class LoaderProbeNotGroup : public LoaderProbeGroup {};

} // namespace

// The loader looks classes up by the name in an entry, so every probe needs a registry entry with
// its parent class.
VANTOR_REGISTER_CLASS(LoaderProbeEffect, StandardEffect);
VANTOR_REGISTER_CLASS(LoaderProbeGroupChild, StandardEffect);
// This operation is what makes the loader build a group. It ignores its argument and makes three
// new children on each call.
VANTOR_REGISTER_CLASS(LoaderProbeGroup, StandardEffect)
    .classOperation(multiEffectListOperationName, MultiEffectListOperation([](const std::string&) {
                        return EffectList{std::make_shared<LoaderProbeGroupChild>(),
                                          std::make_shared<LoaderProbeGroupChild>(),
                                          std::make_shared<LoaderProbeGroupChild>()};
                    }));
// The list operation is inherited from the parent class; answering true here overrules it.
VANTOR_REGISTER_CLASS(LoaderProbeNotGroup, LoaderProbeGroup)
    .classOperation(notMultiEffectOperationName, std::function<bool()>([] { return true; }));

namespace {

class RecordingReceiver : public EffectsLoadedReceiver {
public:
    // Each delivery is stored as a list of its own, so a second hand-over would show up as a
    // second element.
    void effectsLoaded(std::vector<std::shared_ptr<Effect>> effects) override { lists.push_back(std::move(effects)); }
    void effectsLoadingProgress(int done, int entries) override { progress.emplace_back(done, entries); }
    std::vector<std::vector<std::shared_ptr<Effect>>> lists;
    std::vector<std::pair<int, int>> progress;
};

class LoadEffectsSceneTest : public HeadlessGLTest {
protected:
    void SetUp() override {
        HeadlessGLTest::SetUp();
        target.emplace(80, 64);
        Effect::resetRegistriesForTesting();
        LoaderProbeEffect::clock = &clock;
        LoaderProbeEffect::setupSeconds = 0;
        view->setBounds(platform::Rect::make(0, 0, 80, 64));
        scene->setView(view);
        scene->setVc(receiver);
        scene->setBeforeStep([this] { ++beforeSteps; });
        // Asked through a callback that reads the member, so a test can still change `retina`
        // after SetUp.
        scene->setRetinaQuery([this] { return retina; });
    }
    void TearDown() override {
        // The clock is a member of this fixture, so the static pointer is cleared before the clock
        // is destroyed.
        LoaderProbeEffect::clock = nullptr;
        // The main run loop outlives the test; calls still queued are dropped so that they do not
        // run during a later one.
        platform::RunLoop::main().discardPending();
        Effect::resetRegistriesForTesting();
        target.reset();
        HeadlessGLTest::TearDown();
    }
    // The effect must not be null. For an effect of another class the reference cast throws
    // std::bad_cast, which fails the test at that point.
    static LoaderProbeEffect& probe(const std::shared_ptr<Effect>& effect) {
        return dynamic_cast<LoaderProbeEffect&>(*effect);
    }

    ManualClockScope clock;
    // Optional, because a render target needs the GL context: it is made after the base SetUp and
    // destroyed before the base TearDown.
    std::optional<RenderTarget> target;
    std::shared_ptr<ZizivEzereView> view = std::make_shared<ZizivEzereView>();
    std::shared_ptr<LoadEffectsScene> scene = std::make_shared<LoadEffectsScene>();
    std::shared_ptr<RecordingReceiver> receiver = std::make_shared<RecordingReceiver>();
    int beforeSteps = 0;
    bool retina = false;
};

TEST(LoadEffectsSceneEntry, SplitsNameAndArgument) {
    struct Case {
        const char* entry;
        const char* name;
        std::optional<std::string> argument;
    };
    // The name ends at the first opening bracket and the argument runs to the last closing one, so
    // inner brackets stay in it. An entry without brackets has no argument, while empty brackets
    // give an empty one.
    const Case cases[] = {{"NormalEffect", "NormalEffect", std::nullopt},
                          {"ColorMapEffect(map-sepia.png)", "ColorMapEffect", "map-sepia.png"},
                          {"Effect(a(b))", "Effect", "a(b)"},
                          {"Effect()", "Effect", ""}};
    for (const Case& c : cases) {
        const auto parsed = LoadEffectsScene::parseEntry(c.entry);
        EXPECT_EQ(parsed.name, c.name) << c.entry;
        EXPECT_EQ(parsed.argument, c.argument) << c.entry;
    }
}

TEST_F(LoadEffectsSceneTest, BuildsUntilAThirdOfASecondHasPassedWithOnePreloadAStep) {
    LoaderProbeEffect::setupSeconds = 0.15;
    scene->setEntries({"LoaderProbeEffect", "LoaderProbeEffect(arg)", "LoaderProbeEffect", "LoaderProbeEffect"});
    scene->draw();
    // 0.15 s, 0.30 s, then 0.45 s passes the budget: three effects in the first step.
    ASSERT_EQ(scene->effects().size(), 3u);
    EXPECT_EQ(beforeSteps, 1);
    EXPECT_EQ(probe(scene->effects()[0]).preloads, 1);
    EXPECT_EQ(probe(scene->effects()[1]).preloads, 0);
    EXPECT_EQ(probe(scene->effects()[2]).preloads, 0);
    for (const auto& effect : scene->effects()) EXPECT_EQ(probe(effect).draws, 1);
    EXPECT_EQ(probe(scene->effects()[1]).arguments, std::vector<std::string>{"arg"});
    // The unique name leaves the argument out; the restore key keeps the whole entry, which tells
    // two entries of one class apart.
    EXPECT_EQ(scene->effects()[1]->uniqueName(), "LoaderProbeEffect");
    EXPECT_EQ(scene->effects()[1]->restoreKey(), "LoaderProbeEffect(arg)");
    // While loading, an effect is drawn at a quarter of the view each way: 80 / 4 = 20 and 64 / 4
    // = 16. The full size stays that of the view.
    EXPECT_EQ(scene->effects()[0]->size(), (platform::Size{20, 16}));
    EXPECT_EQ(scene->effects()[0]->fullSize(), (platform::Size{80, 64}));
    EXPECT_FALSE(scene->effects()[0]->fullScreen());
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    // The small picture is centred: (80 - 20) / 2 = 30 and (64 - 16) / 2 = 24.
    EXPECT_EQ(viewport[0], 30);
    EXPECT_EQ(viewport[1], 24);
    EXPECT_EQ(viewport[2], 20);
    EXPECT_EQ(viewport[3], 16);

    scene->draw();
    ASSERT_EQ(scene->effects().size(), 4u);
    EXPECT_EQ(probe(scene->effects()[3]).preloads, 1);
    // All four entries are built by now, but the list is only handed over by a further pass.
    EXPECT_TRUE(receiver->lists.empty());
    // Each step tells the loading screen how far it has come.
    platform::RunLoop::main().runOnce();
    EXPECT_EQ(receiver->progress, (std::vector<std::pair<int, int>>{{3, 4}, {4, 4}}));
}

TEST_F(LoadEffectsSceneTest, ASlowEffectEndsItsStepAlone) {
    // Longer than the whole budget. The time is checked after an effect has been built, so each
    // step still gets one done and loading cannot stall.
    LoaderProbeEffect::setupSeconds = 0.5;
    scene->setEntries({"LoaderProbeEffect", "LoaderProbeEffect"});
    scene->draw();
    EXPECT_EQ(scene->effects().size(), 1u);
    EXPECT_EQ(scene->effectIndex(), 1);
}

// Missing classes cost no step of their own: the step goes on with the next entry.
TEST_F(LoadEffectsSceneTest, MissingClassesAreSkippedWithinTheStepAndTheListHandedOverOnce) {
    scene->setEntries({"NoSuchEffectAnywhere", "LoaderProbeEffect", "NoSuchEffectEither", "NoSuchEffectAtAll",
                       "NormalEffect"});
    scene->draw();
    ASSERT_EQ(scene->effects().size(), 2u);
    // Counts entries passed, including the three without a class, so it reaches 5 with only two
    // effects built.
    EXPECT_EQ(scene->effectIndex(), 5);
    EXPECT_EQ(scene->effects()[0]->className(), "LoaderProbeEffect");
    EXPECT_EQ(scene->effects()[1]->className(), "NormalEffect");
    EXPECT_EQ(scene->effects()[1]->flags(), 0);
    EXPECT_FALSE(scene->done());
    // The pass that meets the end builds nothing and only hands over.
    scene->draw();
    EXPECT_TRUE(scene->done());
    // Still 1 after two draws: the callback belongs to steps that build something, not to the pass
    // that hands over.
    EXPECT_EQ(beforeSteps, 1);
    // A further draw after the end must not deliver the list again.
    scene->draw();
    platform::RunLoop::main().runOnce();
    ASSERT_EQ(receiver->lists.size(), 1u);
    EXPECT_EQ(receiver->lists[0].size(), 2u);
    // The class-level list holds a plain effect ahead of the built ones.
    EXPECT_EQ(Effect::effects().size(), 3u);
}

TEST_F(LoadEffectsSceneTest, GroupsFlagsAndRetina) {
    // Set before draw(), because the effects are built and given their retina setting there.
    retina = true;
    scene->setEntries({"LoaderProbeGroup", "LoaderProbeNotGroup", "SingleColorEffect"});
    scene->draw();
    ASSERT_EQ(scene->effects().size(), 3u);
    auto group = std::dynamic_pointer_cast<MultiEffect>(scene->effects()[0]);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->effects().size(), 3u);
    // A child is named after its group with its index from zero, so the third one ends in 2.
    EXPECT_EQ(group->effects()[2]->uniqueName(), "LoaderProbeGroup-2");
    EXPECT_EQ(scene->effects()[1]->className(), "LoaderProbeNotGroup");
    auto colours = std::dynamic_pointer_cast<MultiEffect>(scene->effects()[2]);
    ASSERT_TRUE(colours);
    EXPECT_EQ(colours->flags(), 0x1);
    EXPECT_EQ(colours->restoreKey(), "SingleColorEffect");
    // The answer of the retina query reaches groups and single effects alike.
    for (const auto& effect : scene->effects()) EXPECT_TRUE(effect->useRetina());
}

} // namespace
