#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "effects/color/SwapColorsEffect.h"
#include "effects/games/plain/MazeEffect.h"
#include "tests/support/GameDriver.h"

namespace {

constexpr std::pair<int, int> steps[4] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

class MazeEffectTest : public GameTest {
protected:
    void TearDown() override {
        Effect::resetRegistriesForTesting();
        GameTest::TearDown();
    }

    // Colour looks that move the picture's blue (255 everywhere) to another channel.
    static void addLooks() {
        for (int permutation : {1, 2}) {
            auto look = SwapColorsEffect::withPermutation(permutation);
            look->createShader();
            look->setup();
            look->addEmbeddable();
        }
    }

    // The automatic walk stopped by a tap, and a second for a step or turn under way to end.
    GameDriver stoppedMaze() {
        GameDriver game = play<MazeEffect>(landscape);
        game.frames(1);
        game.tap({0.5f, 0.5f});
        game.run(1);
        return game;
    }

    struct WallPixels {
        int plain = 0, throughLook = 0;
    };

    static WallPixels wallPixels(const DrawnFrame& frame) {
        WallPixels counted;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const Rgba p = frame.pixel(x, y);
                if (p.b == 255) ++counted.plain;
                else if (std::max({p.r, p.g, p.b}) == 255) ++counted.throughLook;
            }
        return counted;
    }
};

// For several seeds: every square reaches every other through exactly one path (120 passages
// between 121 squares, all connected), nothing leads off the maze, and the exit's gap is there.
TEST_F(MazeEffectTest, TheMazeIsASpanningTreeInsideItsWalls) {
    for (unsigned seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        GameDriver game = play<MazeEffect>(landscape);
        auto& maze = game.as<MazeEffect>();
        maze.generateMaze();
        int passages = 0;
        for (int x = 1; x <= 11; ++x)
            for (int y = 1; y <= 11; ++y)
                for (const auto& [dx, dy] : steps) {
                    const bool open = maze.canMovePx(x, y, dx, dy);
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 1 || nx > 11 || ny < 1 || ny > 11) {
                        EXPECT_FALSE(open) << "off the maze from " << x << "," << y;
                        continue;
                    }
                    EXPECT_EQ(open, maze.canMovePx(nx, ny, -dx, -dy)) << "one way only";
                    passages += open ? 1 : 0;
                }
        EXPECT_EQ(passages / 2, 120);
        std::set<std::pair<int, int>> reached{{1, 1}};
        std::vector<std::pair<int, int>> todo{{1, 1}};
        while (!todo.empty()) {
            const auto [x, y] = todo.back();
            todo.pop_back();
            for (const auto& [dx, dy] : steps)
                if (maze.canMovePx(x, y, dx, dy) && reached.insert({x + dx, y + dy}).second) todo.push_back({x + dx, y + dy});
        }
        EXPECT_EQ(reached.size(), 121u);
        EXPECT_EQ(maze.maze()[11][11] & 1, 0) << "the exit beside square (11, 11)";
        EXPECT_EQ(maze.maze()[11][10] & 1, 1);
        EXPECT_EQ(maze.walls().size(), 143u) << "100 walls inside, 43 round it";
    }
}

// The walker, left alone, comes to every square, one step at a time and never through a wall.
TEST_F(MazeEffectTest, TheAutomaticWalkerVisitsEverySquareThroughNoWall) {
    GameDriver game = play<MazeEffect>(landscape);
    game.step = 1.0f / 15;
    auto& maze = game.as<MazeEffect>();
    std::set<std::pair<int, int>> visited{{maze.locationX(), maze.locationY()}};
    int x = maze.locationX(), y = maze.locationY();
    for (int frame = 0; frame < 15 * 600 && visited.size() < 121; ++frame) {
        game.frames(1);
        const int nx = maze.locationX(), ny = maze.locationY();
        if (nx == x && ny == y) continue;
        ASSERT_EQ(std::abs(nx - x) + std::abs(ny - y), 1) << "frame " << frame;
        ASSERT_TRUE(maze.canMovePx(x, y, nx - x, ny - y)) << "through a wall at " << x << "," << y;
        x = nx;
        y = ny;
        visited.insert({x, y});
    }
    EXPECT_EQ(visited.size(), 121u);
}

// A turn dragged part way and released slowly glides on to the next quarter turn; a walk dragged
// part way glides on to the next square. Both end on whole values.
TEST_F(MazeEffectTest, GlidesEndOnWholeTurnsAndSquares) {
    GameDriver game = stoppedMaze();
    auto& maze = game.as<MazeEffect>();
    ASSERT_FALSE(maze.moving() || maze.rotating());
    const float start = maze.rotation();
    // Past half a turn (a unit of drag is a quarter turn): on to the next one, not back.
    game.drag({0.5f, 0.5f}, {0.3f, 0.5f}, 0.5f);
    game.run(2);
    EXPECT_FALSE(maze.rotating());
    EXPECT_EQ(maze.rotation(), start + 1);

    // Face a corridor with room ahead, then walk a little and let go.
    for (int turns = 0; turns < 4; ++turns) {
        maze.setMoveBounds();
        int dx = int(std::lround(std::cos(maze.rotation() * float(M_PI) / 2)));
        int dy = int(std::lround(-std::sin(maze.rotation() * float(M_PI) / 2)));
        if (maze.canMovePx(maze.locationX(), maze.locationY(), dx, dy)) break;
        game.drag({0.5f, 0.5f}, {0.4f, 0.5f}, 0.2f);
        game.run(2);
    }
    const int x = maze.locationX(), y = maze.locationY();
    // A drag down the view walks forward.
    game.drag({0.5f, 0.5f}, {0.5f, 0.55f}, 0.5f);
    game.run(2);
    EXPECT_FALSE(maze.moving());
    EXPECT_EQ(maze.moveStep(), 0);
    EXPECT_EQ(std::abs(maze.locationX() - x) + std::abs(maze.locationY() - y), 1) << "one square on";
    EXPECT_FLOAT_EQ(maze.viewpoint().x, float(maze.locationX()) + 0.5f);
    EXPECT_FLOAT_EQ(maze.viewpoint().y, float(maze.locationY()) + 0.5f);
}

// The walls reach the panel grouper with their looks: with looks to give, the walls that took one
// show the picture through it and the others show it plainly; with none, every wall is plain.
TEST_F(MazeEffectTest, EveryThirdWallShowsThePictureThroughALook) {
    {
        GameDriver game = play<MazeEffect>(landscape);
        game.frames(2);
        const WallPixels plain = wallPixels(game.lastFrame());
        EXPECT_GT(plain.plain, 0);
        EXPECT_EQ(plain.throughLook, 0);
    }
    addLooks();
    GameDriver game = play<MazeEffect>(landscape);
    game.frames(2);
    ASSERT_EQ(game.as<MazeEffect>().walls()[0].effect, Effect::embeddableShaders()[0]);
    EXPECT_EQ(game.as<MazeEffect>().walls()[1].effect, nullptr);
    // Turned about on the start square the viewer sees walls of both kinds.
    WallPixels seen;
    for (int turn = 0; turn < 4 && (seen.plain == 0 || seen.throughLook == 0); ++turn) {
        const WallPixels now = wallPixels(game.lastFrame());
        seen.plain += now.plain;
        seen.throughLook += now.throughLook;
        game.drag({0.5f, 0.5f}, {0.2f, 0.5f}, 0.3f);
        game.run(2);
    }
    EXPECT_GT(seen.plain, 0);
    EXPECT_GT(seen.throughLook, 0);
}

// A flick carries the glide no further than the next quarter turn, even when one long frame of
// its speed would pass several.
TEST_F(MazeEffectTest, AFastFlickGlidesOnlyToTheNextQuarterTurn) {
    GameDriver game = stoppedMaze();
    auto& maze = game.as<MazeEffect>();
    ASSERT_FALSE(maze.moving() || maze.rotating());
    const float start = maze.rotation();
    game.press({0.5f, 0.5f});
    game.frame(game.step);
    game.moveTo({0.3f, 0.5f});
    // Let go at twelve view widths a second.
    maze.dragDoneWithDx(-12, 0);
    ASSERT_TRUE(maze.rotating());
    game.frame(0.2f);
    game.run(1);
    EXPECT_FALSE(maze.rotating());
    EXPECT_EQ(maze.rotation(), start + 1);
}

} // namespace
