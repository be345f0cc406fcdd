/*
 * Checks what the games share: the colour matrix builders, the one-line state text, and their
 * registration by class name. The matrices are applied on the CPU to one sample colour, so that
 * test draws nothing. The last test walks a table of games, compares each row with the registry
 * and the effect list, then plays a new instance at each size, full screen and not.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>

#include "app/scenes/LoadEffectsScene.h"
#include "effects/color/ColorMatrix.h"
#include "effects/games/GameStateLine.h"
#include "engine/effect/MultiEffect.h"
#include "engine/layers/BackgroundDrawing.h"
#include "platform/foundation/ClassRegistry.h"
#include "tests/support/GameDriver.h"

namespace {

using Rgb = std::array<float, 3>;

// The colour the program makes of (r, g, b): the row vector (r, g, b, 1) times the matrix.
std::array<float, 4> applied(const ColorMatrix& m, Rgb c) {
    std::array<float, 4> out{};
    // Each output channel takes four consecutive entries, three weights and a constant: green (j =
    // 1) uses entries 4 to 6 as weights and adds entry 7.
    for (int j = 0; j < 4; ++j)
        out[std::size_t(j)] = c[0] * m[std::size_t(4 * j)] + c[1] * m[std::size_t(4 * j + 1)] +
                              c[2] * m[std::size_t(4 * j + 2)] + m[std::size_t(4 * j + 3)];
    return out;
}

TEST(ColorMatrixBuilders, TintAColourAsTheGamesTablesSay) {
    const Rgb c{0.2f, 0.5f, 0.8f};
    // The mean is 0.5, the same as the sample's green, so the grey cases differ from the input
    // mainly in red and blue.
    const float mean = (0.2f + 0.5f + 0.8f) / 3;
    struct Case {
        const char* name;
        ColorMatrix matrix;
        Rgb expected;
    };
    // Pushing by k gives k * v + (1 - k), so 0.3 turns green 0.5 into 0.85 and a factor of 1
    // leaves a channel alone. Halfway to white is (v + 1) / 2, taking 0.2 to 0.6.
    const Case cases[] = {
        {"pushed green and blue", pushedColorMatrix(1, 0.3f, 0.3f), {0.2f, 0.3f * 0.5f + 0.7f, 0.3f * 0.8f + 0.7f}},
        {"pushed red only", pushedColorMatrix(0.3f, 1, 1), {0.3f * 0.2f + 0.7f, 0.5f, 0.8f}},
        {"grey into green", greyColorMatrix(false, true, false), {0, mean, 0}},
        {"grey into red and blue", greyColorMatrix(true, false, true), {mean, 0, mean}},
        {"grey everywhere", greyColorMatrix(true, true, true), {mean, mean, mean}},
        {"negative", negativeColorMatrix(), {0.8f, 0.5f, 0.2f}},
        {"halfway to white", halfwayToWhiteColorMatrix(), {0.6f, 0.75f, 0.9f}},
        {"scaled", scaledColorMatrix(0.5f), {0.1f, 0.25f, 0.4f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const auto out = applied(k.matrix, c);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[std::size_t(i)], k.expected[std::size_t(i)], 1e-5f);
        // Black cancels the three weighted terms, so this reads the constant of the alpha row,
        // entry 15, by itself.
        EXPECT_FLOAT_EQ(applied(k.matrix, {0, 0, 0})[3], 1) << "alpha must stay 1";
    }
}

TEST(GameStateLine, JoinsPairsInTheCLocale) {
    const std::string line = GameStateLine()
                                 .number("state", -1)
                                 .flag("autoplay", true)
                                 .decimal("offset", -0.00004f)
                                 .decimals("at", {1.5f, 0.125f, 2})
                                 .list("grid", {3, -1})
                                 .text();
    // The tiny negative offset must round to a plain 0 with no minus sign, 0.125 keeps its three
    // decimals, and 2 gets no trailing zeros.
    EXPECT_EQ(line, "state=-1 autoplay=yes offset=0 at=1.5,0.125,2 grid=3,-1");
}

struct GameClass {
    const char* name;
    const char* base;
    int variants; // 0: a single effect
    std::int32_t flags;
};

const GameClass gameClasses[] = {
    {"ConcentrationEffect", "StandardEffect", 0, 0x4004},  {"Two048Effect", "StandardEffect", 0, 0x4004},
    {"FifteenEffect", "PlainEffect", 3, 0x24004},          {"RadialFifteenEffect", "PlainEffect", 0, 0x24004},
    {"JigsawPuzzleEffect", "PlainEffect", 0, 0x14004},     {"TicTacToeEffect", "StandardEffect", 0, 0x14004},
};

class GameRegistrationTest : public GameTest {};

// Each game is found by name with its base, flags and variants as the effect list makes it, and
// draws a few seconds of play at every size, full screen and in a menu cell, without a GL error.
TEST_F(GameRegistrationTest, EveryGameIsListedAndPlaysAtEverySize) {
    // No game's header is included here: the classes are reached by name alone, so a game missing
    // from the registry shows up in this test.
    auto& registry = platform::ClassRegistry::shared();
    for (const GameClass& c : gameClasses) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(registry.superclassOf(c.name), c.base);
        EXPECT_EQ(LoadEffectsScene::flagsForName(c.name), c.flags);
        // An assertion rather than an expectation, so a class that disagrees about being a group
        // never reaches the group set-up below.
        ASSERT_EQ(LoadEffectsScene::isGroupClass(c.name), c.variants > 0);
        if (c.variants > 0) {
            auto group = std::make_shared<MultiEffect>();
            group->setupWithArg(c.name);
            EXPECT_EQ(group->effects().size(), std::size_t(c.variants));
        }
        for (const platform::Size size : {landscape, portrait})
            for (const bool fullScreen : {true, false}) {
                // A new effect for each of the four combinations of size and screen mode, so no
                // game state carries over from one to the next.
                GameDriver game(registry.createAs<Effect>(c.name), size, fullScreen, *environment, *picture);
                game.step = 0.05f;
                game.run(4);
                // Read once after the whole run, so a failure names the game but not the frame;
                // glGetError also clears the error it returns.
                EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
                EXPECT_FALSE(game.effect().stateDescription().empty());
            }
    }
}

} // namespace
