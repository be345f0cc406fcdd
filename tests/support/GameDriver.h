#pragma once

// The harness of the game tests: a game at a size, full screen or as a menu cell, run in frames of a
// fixed step and drawn each frame over the coordinate picture into a headless target with a depth
// buffer; touches reach it as the effect scene routes them.
//
//   class MemoryTest : public GameTest {};
//   TEST_F(MemoryTest, ATapTurnsACard) {
//       GameDriver game = play<ConcentrationEffect>(landscape);
//       game.run(3);                            // seconds of frames
//       game.tap({0.1f, 0.9f});                 // view fractions from the top left
//       game.run(0.5f);
//       EXPECT_EQ(game.as<ConcentrationEffect>().state(), 2);
//   }
//
// Touches are given in fractions of the view from its top left, turned into view points and mapped
// by the effect's mapPoint as the scene maps them (the touch rectangle is the whole view): a touch
// sets tapCount and calls tapAtPoint, each move calls dragToPoint, and every lift ends with
// dragDoneWithDx carrying the last move's velocity in view sizes a second, taps included. An effect
// that wants raw touches also gets them. The random generator is seeded at the start of each test,
// so a game replays the same way.

#include <memory>
#include <string>
#include <vector>

#include "engine/effect/EffectSceneServices.h"
#include "engine/effect/PictureStoreInterface.h"
#include "tests/support/WarpFixture.h"

// The frame loop of WarpEnvironment, plus the view the touches land on.
class GameEnvironment : public WarpEnvironment {
public:
    platform::Size view{1, 1};
    bool tallScreen = false;

    float viewHeight() const override { return view.height; }
    platform::Rect effectRectForTouches() const override {
        return platform::Rect::make(0, 0, view.width, view.height);
    }
    bool isTallScreen() const override { return tallScreen; }
};

// What the scene does for a game: counts how often the game hid the flash-and-camera bar.
class GameSceneServices : public EffectSceneServices {
public:
    void disableUI(Effect&) override { ++disableUICount; }
    int disableUICount = 0;
};

// The user's stored pictures as a number of them with nothing to show yet (each stands in with the
// live picture, as a stored picture does until it has loaded), and how often they have changed.
class CountedPictures : public PictureStoreInterface {
public:
    std::int32_t count() override { return pictures; }
    std::int32_t sequenceNumber() override { return changes; }
    bool alwaysUseCamera() const override { return false; }
    std::shared_ptr<ThumbnailTexture> textureForIndex(std::int32_t) override { return nullptr; }
    std::vector<std::string> files() const override { return {}; }
    std::shared_ptr<ThumbnailTexture> textureForFile(const std::string&) override { return nullptr; }
    void deleteFile(const std::string&) override {}
    int pictures = 0;
    int changes = 0;
};

class GameDriver {
public:
    // The effect given its program and set up as the effect list makes it.
    GameDriver(std::shared_ptr<Effect> effect, platform::Size size, bool fullScreen, GameEnvironment& environment,
               const CoordinatePicture& picture);
    ~GameDriver();
    GameDriver(GameDriver&&) noexcept;
    GameDriver& operator=(GameDriver&&) = delete;

    Effect& effect() { return *effect_; }
    template <class E>
    E& as() {
        return dynamic_cast<E&>(*effect_);
    }
    platform::Size size() const { return size_; }

    // Frames of the step until `seconds` have passed (at least one frame).
    void run(float seconds);
    void frames(int count);
    // One frame of another step, e.g. a long one that moves a timer past its end.
    void frame(float dt);
    // The last frame drawn.
    DrawnFrame lastFrame() const;
    // The seconds each frame advances the game (1/60 unless changed).
    float step = 1.0f / 60;

    // Touches in view fractions from the top left.
    void tap(platform::Point at);
    void press(platform::Point at);
    void moveTo(platform::Point at);
    void release();
    // Pressed at `from`, moved once a frame to `to` over `seconds`, frames drawn in between, and lifted.
    void drag(platform::Point from, platform::Point to, float seconds);
    // The same in effect units of the area as the game maps touches (its extents of the last frame).
    platform::Point fractionOf(platform::Point effectPoint) const;

private:
    platform::Point viewPoint(platform::Point fraction) const;
    void drawFrame(float dt);

    std::shared_ptr<Effect> effect_;
    platform::Size size_;
    GameEnvironment& environment_;
    const CoordinatePicture& picture_;
    std::unique_ptr<RenderTarget> target_;
    std::int64_t frameNumber_ = 0;
    float clock_ = 0;
    // The touch under way, in view points with the origin at the bottom left (as scenes get them).
    bool touching_ = false;
    platform::Point lastPoint_;
    float lastMoveTime_ = -1;
    platform::Point velocity_;
};

class GameTest : public HeadlessGLTest {
protected:
    static constexpr platform::Size landscape{96, 64};
    static constexpr platform::Size portrait{64, 96};

    void SetUp() override;
    void TearDown() override;

    template <class E, class... Args>
    GameDriver play(platform::Size size, bool fullScreen = true, Args&&... args) {
        return GameDriver(std::make_shared<E>(std::forward<Args>(args)...), size, fullScreen, *environment, *picture);
    }

    // How many stored pictures the games see (none at first).
    void setStoredPictures(int count);
    // The stored pictures replaced by as many others.
    void replaceStoredPictures();

    std::shared_ptr<GameEnvironment> environment = std::make_shared<GameEnvironment>();
    std::shared_ptr<GameSceneServices> scene = std::make_shared<GameSceneServices>();
    std::optional<CoordinatePicture> picture;

private:
    PictureStoreInterface::Provider previousPictures_ = nullptr;
};
