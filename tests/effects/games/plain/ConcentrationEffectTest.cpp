#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "effects/games/plain/ConcentrationEffect.h"
#include "engine/effect/PictureCoordinates.h"
#include "engine/render/Numeric.h"
#include "tests/support/GameDriver.h"

namespace {

using State = ConcentrationEffect::State;

class ConcentrationEffectTest : public GameTest {
protected:
    // The middle of a cell, as a fraction of the view from its top left.
    static platform::Point cellCentre(int cell) {
        const float column = float(cell % ConcentrationEffect::columns), row = float(cell / ConcentrationEffect::columns);
        return {(column + 0.5f) / ConcentrationEffect::columns, 1 - (row + 0.5f) / ConcentrationEffect::rows};
    }

    // Runs until the state is reached; false when it is not within the time.
    static bool runUntil(GameDriver& game, int state, float seconds) {
        auto& memory = game.as<ConcentrationEffect>();
        return runWhile(game, [&] { return memory.state() != state; }, seconds);
    }
    // Runs while the condition holds; false when it still holds after the time.
    template <class Condition>
    static bool runWhile(GameDriver& game, Condition condition, float seconds) {
        for (int frame = 0; frame * game.step < seconds; ++frame) {
            if (!condition()) return true;
            game.frames(1);
        }
        return !condition();
    }

    // A game dealt with the automatic player switched off (a tap while dealing only does that).
    GameDriver dealtGame() {
        GameDriver game = play<ConcentrationEffect>(landscape);
        game.frames(1);
        game.tap(cellCentre(0));
        EXPECT_TRUE(runUntil(game, State::waitingForFirst, 3));
        return game;
    }
};

TEST_F(ConcentrationEffectTest, DealingLaysTwentyCardsOfTenPairs) {
    GameDriver game = dealtGame();
    auto& memory = game.as<ConcentrationEffect>();
    std::map<int, int> pictures;
    for (int cell = 0; cell < ConcentrationEffect::cellCount; ++cell) ++pictures[memory.card(cell)];
    ASSERT_EQ(pictures.size(), std::size_t(ConcentrationEffect::pairCount));
    for (const auto& [picture, cards] : pictures) {
        EXPECT_GE(picture, 0);
        EXPECT_LT(picture, ConcentrationEffect::pairCount);
        EXPECT_EQ(cards, 2) << "picture " << picture;
    }
}

// While the cards are dealt, a cell still without one shows its own part of the live picture
// where it lies; a card lying there shows its grey back.
TEST_F(ConcentrationEffectTest, CellsWithoutACardShowThePictureInPlace) {
    for (const platform::Size size : {landscape, portrait}) {
        SCOPED_TRACE(size.width > size.height ? "landscape" : "portrait");
        GameDriver game = play<ConcentrationEffect>(size);
        game.run(0.75f);
        auto& memory = game.as<ConcentrationEffect>();
        ASSERT_EQ(memory.state(), State::dealing);
        const DrawnFrame frame = game.lastFrame();
        auto cellOf = [&](platform::Point p) { return ConcentrationEffect::cellAtPoint(p, frame.maxX, frame.maxY); };
        int empty = 0;
        for (int cell = 0; cell < ConcentrationEffect::cellCount; ++cell) empty += memory.card(cell) == -1 ? 1 : 0;
        ASSERT_GT(empty, 0);
        ASSERT_LT(empty, ConcentrationEffect::cellCount);
        EXPECT_TRUE(frame.showsEverywhere([&](platform::Point p) -> std::optional<platform::Point> {
            const int cell = cellOf(p);
            if (cell < 0 || memory.card(cell) != -1) return std::nullopt;
            return pictureCoordinateOf(p, frame.maxX, frame.maxY);
        }));
        int backs = 0, grey = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const int cell = cellOf(frame.pointOfPixel(x, y));
                if (cell < 0 || memory.card(cell) == -1) continue;
                const Rgba c = frame.pixel(x, y);
                ++backs;
                grey += std::abs(c.r - c.g) <= 2 && std::abs(c.g - c.b) <= 2 ? 1 : 0;
            }
        EXPECT_EQ(grey, backs) << "card backs are the picture in grey";
    }
}

// Taps choose the pair: the first card turns (1) and waits face up (2), tapping it again changes
// nothing, the second turns (3), both show (4) for a second, then a pair leaves the board (6)
// and two different cards turn back (5), each back to waiting for a first card.
TEST_F(ConcentrationEffectTest, TapsWalkThroughTheTurnOfAPair) {
    for (const bool matching : {true, false}) {
        SCOPED_TRACE(matching ? "a pair" : "two different cards");
        randomSeed(7);
        GameDriver game = dealtGame();
        auto& memory = game.as<ConcentrationEffect>();
        const int first = 5;
        int second = -1;
        for (int cell = 0; cell < ConcentrationEffect::cellCount && second < 0; ++cell)
            if (cell != first && (memory.card(cell) == memory.card(first)) == matching) second = cell;
        ASSERT_GE(second, 0);

        game.tap(cellCentre(first));
        EXPECT_EQ(memory.state(), State::turningFirst);
        EXPECT_EQ(memory.choice1(), first);
        game.tap(cellCentre(second));
        EXPECT_EQ(memory.state(), State::turningFirst) << "a tap while a card turns is ignored";
        ASSERT_TRUE(runUntil(game, State::waitingForSecond, 1));
        game.tap(cellCentre(first));
        EXPECT_EQ(memory.state(), State::waitingForSecond) << "the first card again is ignored";
        game.tap(cellCentre(second));
        EXPECT_EQ(memory.state(), State::turningSecond);
        EXPECT_EQ(memory.choice2(), second);
        ASSERT_TRUE(runUntil(game, State::showingBoth, 1));
        game.run(0.9f);
        EXPECT_EQ(memory.state(), State::showingBoth);
        ASSERT_TRUE(runUntil(game, matching ? State::leaving : State::turningBack, 0.5f));
        ASSERT_TRUE(runUntil(game, State::waitingForFirst, 1));
        EXPECT_EQ(memory.card(first) == -1, matching);
        EXPECT_EQ(memory.card(second) == -1, matching);
        EXPECT_EQ(memory.choice1(), -1);
        EXPECT_FALSE(memory.autoplaying());
        if (matching) {
            game.tap(cellCentre(first));
            EXPECT_EQ(memory.state(), State::waitingForFirst) << "an empty cell cannot be chosen";
        }
    }
}

// Left alone the game plays itself to an empty board, shows the bare picture for two seconds and
// deals again; a thumbnail plays the same way.
TEST_F(ConcentrationEffectTest, TheAutomaticPlayerClearsTheBoardAndDealsAgain) {
    GameDriver game = play<ConcentrationEffect>(landscape, false);
    game.step = 0.05f;
    auto& memory = game.as<ConcentrationEffect>();
    ASSERT_TRUE(runWhile(game, [&] { return memory.state() == State::dealing; }, 5));
    ASSERT_TRUE(runUntil(game, State::boardEmpty, 2000)) << "stalled in state " << memory.state();
    game.run(1.9f);
    EXPECT_EQ(memory.state(), State::boardEmpty);
    ASSERT_TRUE(runUntil(game, State::dealing, 0.5f));
    game.run(3);
    int cards = 0;
    for (int cell = 0; cell < ConcentrationEffect::cellCount; ++cell) cards += memory.card(cell) != -1 ? 1 : 0;
    EXPECT_EQ(cards, ConcentrationEffect::cellCount);
}

// A tap ends the automatic player and leaving the effect brings it back, the board kept.
TEST_F(ConcentrationEffectTest, LeavingHandsTheGameBackToTheAutomaticPlayer) {
    GameDriver game = dealtGame();
    auto& memory = game.as<ConcentrationEffect>();
    game.tap(cellCentre(3));
    ASSERT_TRUE(runUntil(game, State::waitingForSecond, 1));
    memory.returnToMenu();
    EXPECT_TRUE(memory.autoplaying());
    EXPECT_EQ(memory.choice1(), 3);
    game.run(3);
    EXPECT_NE(memory.state(), State::waitingForSecond) << "the automatic player chose the second card";
}

} // namespace
