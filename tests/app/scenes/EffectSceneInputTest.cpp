#include "tests/app/scenes/EffectSceneLayersFixture.h"

#include "app/scenes/FastSwitchItem.h"
#include "app/scenes/TapToFocus.h"
#include "engine/effect/LineBlurEffect.h"
#include "engine/layers/Sticker.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"

namespace {

// A source that accepts every focus point and remembers the last.
class FocusSource : public TestSource {
public:
    bool focusOnPoint(platform::Point point) override {
        points.push_back(point);
        return accepts;
    }
    std::vector<platform::Point> points;
    bool accepts = true;
};

class EffectSceneInputTest : public EffectSceneLayersTest {
protected:
    void SetUp() override {
        EffectSceneLayersTest::SetUp();
        open(red);
    }
};

TEST_F(EffectSceneInputTest, ATapOnAStripNeverReachesTheEffect) {
    scene->setEmbeddedMenuHidden(false);
    scene->tapAtPoint({390, 10}, 1);  // the strip's band, beside its items
    scene->tapUpAtPoint({390, 10});
    EXPECT_TRUE(red->calls.empty());
    scene->tapAtPoint({200, 200}, 1);
    EXPECT_EQ(red->calls, std::vector<std::string>{"tap 200,200"});
}

TEST_F(EffectSceneInputTest, APanelDismissalEatsTheTap) {
    panels->panelsOpen = true;
    scene->tapAtPoint({200, 200}, 1);
    scene->dragToPoint({210, 200});
    EXPECT_EQ(panels->dismissals, 1);
    EXPECT_TRUE(red->calls.empty());
    scene->tapAtPoint({200, 200}, 1);
    EXPECT_EQ(red->calls, std::vector<std::string>{"tap 200,200"});
}

TEST_F(EffectSceneInputTest, TheFirstTapOnDirectionsAlsoReachesTheEffect) {
    red->withDirections = true;
    open(red);
    ASSERT_TRUE(scene->hasDirections());
    scene->tapAtPoint({100, 100}, 1);
    EXPECT_FALSE(scene->hasDirections());
    EXPECT_TRUE(red->directionsDone());
    EXPECT_EQ(red->calls, std::vector<std::string>{"tap 100,100"});
}

TEST_F(EffectSceneInputTest, WhileTheBlurIsEditedDragsAndPinchesMoveTheBlurAndRawTouchesReachTheEffect) {
    scene->effectMods()->setBlurType(1);
    scene->setEditingBlur(true);
    EXPECT_EQ(scene->tapEffect(), LineBlurEffect::theBlurEffect());
    scene->tapAtPoint({100, 100}, 1);
    scene->dragToPoint({120, 100});
    scene->rotateBy(0, 10);
    scene->touch(touchAt(1, 100, 100), {100, 100});
    EXPECT_EQ(red->calls, std::vector<std::string>{"touch 100,100"});
    scene->setEditingBlur(false);
    EXPECT_EQ(scene->tapEffect(), red);
}

// A phone-style sensor's point turns with the interface; an upright webcam's only mirrors.
TEST(TapToFocus, PointOfInterestByOrientationAndMounting) {
    struct Case {
        int orientation;
        CameraMounting mounting;
        std::optional<platform::Point> expected;
    };
    const platform::Point tap{0.2f, 0.7f};
    for (const Case& c : {Case{1, CameraMounting::Sensor, platform::Point{0.3f, 0.8f}},
                          Case{0, CameraMounting::Sensor, platform::Point{0.3f, 0.8f}},
                          Case{2, CameraMounting::Sensor, platform::Point{0.7f, 0.2f}},
                          Case{3, CameraMounting::Sensor, platform::Point{0.2f, 0.3f}},
                          Case{4, CameraMounting::Sensor, platform::Point{0.8f, 0.7f}},
                          Case{5, CameraMounting::Sensor, std::nullopt},
                          Case{1, CameraMounting::UprightMirrored, platform::Point{0.8f, 0.3f}},
                          Case{3, CameraMounting::UprightMirrored, platform::Point{0.8f, 0.3f}}}) {
        SCOPED_TRACE(c.orientation);
        const auto point = focusPointOfInterest(tap, c.orientation, c.mounting);
        ASSERT_EQ(point.has_value(), c.expected.has_value());
        if (!point) continue;
        EXPECT_NEAR(point->x, c.expected->x, 1e-5);
        EXPECT_NEAR(point->y, c.expected->y, 1e-5);
    }
}

// Only a short tap that stays put focuses; the mark starts where the finger went up, and a
// source that refuses leaves no mark.
TEST_F(EffectSceneInputTest, AQuickStillTapFocusesAndShowsTheCrosshairs) {
    auto focus = std::make_shared<FocusSource>();
    SourceHandler::theHandler()->setMainSource(focus);
    panels->orientation = 3;
    struct Case {
        float held;
        float moved;
        bool accepts;
        bool focuses;
    };
    for (const Case c : {Case{0.1f, 19, true, true}, Case{0.2f, 0, true, false}, Case{0.1f, 25, true, false},
                         Case{0.1f, 0, false, false}}) {
        SCOPED_TRACE(std::to_string(c.held) + " s, " + std::to_string(c.moved) + " points");
        focus->points.clear();
        focus->accepts = c.accepts;
        scene->setFocus({}, 0);
        scene->setT(5);
        scene->tapAtPoint({100, 75}, 1);
        scene->setT(5 + c.held);
        scene->tapUpAtPoint({100 + c.moved, 75});
        EXPECT_EQ(scene->focusTimer() != 0, c.focuses);
        if (!c.focuses) continue;
        ASSERT_EQ(focus->points.size(), 1u);
        // (119, 75) of 400 × 300, y up: (0.2975, 0.25); landscape with the home button right.
        EXPECT_NEAR(focus->points[0].x, 0.2975f, 1e-4);
        EXPECT_NEAR(focus->points[0].y, 0.75f, 1e-4);
        EXPECT_NEAR(scene->focusPoint().x, 0.2975f, 1e-4);
        EXPECT_NEAR(scene->focusPoint().y, 0.75f, 1e-4);
    }
    SourceHandler::theHandler()->setMainSource(source);
}

TEST_F(EffectSceneInputTest, TheFavouriteButtonAddsThenRemovesAndExplainsOnlyTheFirst) {
    EXPECT_FALSE(scene->isFavorite());
    EXPECT_TRUE(scene->favoriteButtonPressed());
    EXPECT_TRUE(scene->isFavorite());
    EXPECT_EQ(Favorite::favorites().size(), 1u);
    ASSERT_EQ(alerts->alerts.size(), 1u);
    EXPECT_EQ(alerts->alerts[0].title, "Favorited");

    open(green);
    EXPECT_TRUE(scene->favoriteButtonPressed());
    EXPECT_EQ(alerts->alerts.size(), 1u);
    EXPECT_FALSE(scene->favoriteButtonPressed());
    EXPECT_FALSE(scene->isFavorite());

    // Opened from its favourite, the effect forgets it on removal, so the next press adds anew.
    auto saved = Favorite::favorites().front();
    scene->loadEffect(red, grid, saved);
    EXPECT_FALSE(scene->favoriteButtonPressed());
    EXPECT_EQ(scene->favorite(), nullptr);
    EXPECT_TRUE(Favorite::favorites().empty());
    EXPECT_TRUE(scene->favoriteButtonPressed());
}

// With the background strip open the colour goes to the background even when a sticker was
// selected; with the sticker strip open to the sticker; with neither, nowhere.
TEST_F(EffectSceneInputTest, TheColourGoesToWhatTheOpenStripShows) {
    std::shared_ptr<Background> gradient;
    for (const auto& background : Background::backgrounds())
        if (!gradient && background->colorChangeCount() == 2) gradient = background;
    std::shared_ptr<StickerClass> patch;
    for (const auto& kind : StickerClass::stickerClasses())
        if (!patch && kind->colorChangeCount() > 0) patch = kind;
    ASSERT_TRUE(gradient && patch);
    scene->effectMods()->setBackground(gradient);
    auto sticker = std::make_shared<Sticker>();
    sticker->setStickerClass(patch);
    sticker->setStickerView(scene->createStickerView());

    const platform::Color blue{0, 0, 1, 1}, orange{1, 0.5f, 0, 1};
    scene->setStickerMenuHidden(false);
    scene->selectSticker(sticker);
    EXPECT_EQ(scene->colorChoicesAvailable(), patch->colorChangeCount());
    scene->setColor(orange, 0);
    EXPECT_EQ(sticker->getColorForIndex(0).r, 1);
    EXPECT_FLOAT_EQ(scene->getColorForIndex(0).g, 0.5f);

    scene->setBackgroundMenuHidden(false);
    EXPECT_EQ(scene->colorChoicesAvailable(), 2);
    scene->setColor(blue, 1);
    EXPECT_EQ(gradient->getColorForIndex(1)->b, 1);
    EXPECT_EQ(sticker->getColorForIndex(0).r, 1);

    scene->setBackgroundMenuHidden(true);
    scene->setStickerMenuHidden(true);
    EXPECT_EQ(scene->colorChoicesAvailable(), 0);
    scene->effectMods()->setBackground(nullptr);
    scene->setColor(blue, 0);  // nothing to change, nothing happens
}

// The strip lists the favourites, then the effects that may be switched to; pausing hides it,
// resuming builds it again; without the setting it never shows.
TEST_F(EffectSceneInputTest, FastSwitchOrderPauseAndResume) {
    auto& defaults = platform::UserDefaults::standard();
    auto& centre = platform::NotificationCenter::defaultCenter();
    green->setFlags(EffectScene::notFastSwitchedFlag);
    scene->favoriteButtonPressed();
    auto& strip = *scene->fastSwitchMenu();

    defaults.setBool("videoFastSwitch", false);
    centre.post("recordingWillStart");
    EXPECT_TRUE(strip.UIdisabled());

    defaults.setBool("videoFastSwitch", true);
    centre.post("recordingWillStart");
    EXPECT_FALSE(strip.UIdisabled());
    const auto& entries = scene->fastSwitchItems();
    ASSERT_EQ(entries.size(), 4u);  // the favourite, the plain effect, red, blue
    EXPECT_NE(entries[0]->favorite(), nullptr);
    EXPECT_EQ(entries[1]->effect(), Effect::effects()[0]);
    EXPECT_EQ(entries[2]->effect(), red);
    EXPECT_EQ(entries[3]->effect(), blue);
    EXPECT_EQ(indices(strip), (std::vector<int>{0, 1, 2, 3}));

    centre.post("recordingPaused");
    EXPECT_TRUE(strip.UIdisabled());
    green->setFlags(0);
    centre.post("recordingUnpaused");
    EXPECT_FALSE(strip.UIdisabled());
    EXPECT_EQ(scene->fastSwitchItems().size(), 5u);
    centre.post("recordingDidStop");
    EXPECT_TRUE(strip.UIdisabled());
    defaults.setBool("videoFastSwitch", false);
}

// The plain entry shows the plain picture with neutral adjustments at once; the views of the
// stickers placed before go with the list they belonged to.
TEST_F(EffectSceneInputTest, ChoosingThePlainEntryResetsTheAdjustmentsAndTakesTheStickerViews) {
    platform::UserDefaults::standard().setBool("videoFastSwitch", true);
    platform::NotificationCenter::defaultCenter().post("recordingWillStart");
    scene->effectMods()->setBrightness(0.8f);
    auto sticker = std::make_shared<Sticker>();
    auto stickerView = scene->createStickerView();
    sticker->setStickerView(stickerView);
    scene->effectMods()->setStickers({sticker});
    scene->selectSticker(sticker);

    scene->itemSelected(*scene->fastSwitchMenu()->items()[0], *scene->fastSwitchMenu());
    EXPECT_EQ(scene->shownEffect(), Effect::effects()[0]);
    EXPECT_FLOAT_EQ(scene->effectMods()->brightness(), 0.5f);
    EXPECT_TRUE(scene->effectMods()->stickers().empty());
    EXPECT_EQ(stickerView->superview(), nullptr);
    EXPECT_EQ(scene->selectedSticker(), nullptr);
    platform::UserDefaults::standard().setBool("videoFastSwitch", false);
}

} // namespace

namespace {

// A recorded pass leaves the strips out (the movie gets the effect alone); the fast-switch strip is
// drawn over the screen's copy afterwards.
TEST_F(EffectSceneInputTest, TheFastSwitchStripIsDrawnAfterTheRecordedFrameNotInIt) {
    platform::UserDefaults::standard().setBool("videoFastSwitch", true);
    platform::NotificationCenter::defaultCenter().post("recordingWillStart");
    platform::UserDefaults::standard().setBool("videoFastSwitch", false);
    auto& strip = *scene->fastSwitchMenu();
    ASSERT_FALSE(strip.UIdisabled());
    scene->setT(5);  // past the strip's slide-in
    strip.setT(5);
    strip.draw();

    SourceHandler::theHandler()->setSuppressUI(true);
    glViewport(0, 0, GLsizei(layersWidth), GLsizei(layersHeight));
    scene->draw();
    // The green effect's item: the plain effect, red (shown) and green make the strip's first slots.
    const platform::Rect slot = strip.positionOfItem(*strip.items()[2]);
    const auto pixelAt = [](platform::Point p) {
        std::array<std::uint8_t, 4> pixel{};
        glReadPixels(GLint(p.x), GLint(p.y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
        return pixel;
    };
    const platform::Point inSlot{slot.midX(), slot.midY()};
    const auto recorded = pixelAt(inSlot);
    EXPECT_GT(recorded[0], 240);  // the red effect itself
    EXPECT_LT(recorded[2], 10);

    scene->drawPostRecording();
    const auto shown = pixelAt(inSlot);
    EXPECT_GT(shown[1], 240);  // green over the screen's copy
    EXPECT_LT(shown[0], 10);
    SourceHandler::theHandler()->setSuppressUI(false);
}

} // namespace
