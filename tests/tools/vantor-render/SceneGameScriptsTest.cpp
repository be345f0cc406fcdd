// The scene-graph games played from the tool as a new user would: a seeded script per game, its
// state lines before and after, and shots that change where the move was and nowhere else.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/media/ImageCodec.h"
#include "tests/support/GameScriptPlay.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

// A rectangle of design units (origin bottom left, y up) placed in the view as the game places its
// design area: `unit` pixels a unit, its lower left corner at (left, bottom) pixels from the view's
// lower left.
struct Placement {
    float unit, left, bottom;
    int viewHeight;

    bool contains(float x0, float y0, float x1, float y1, int px, int py) const
    {
        const float x = (static_cast<float>(px) + 0.5f - left) / unit;
        const float y = (static_cast<float>(viewHeight - py) - 0.5f - bottom) / unit;
        return x >= x0 && x < x1 && y >= y0 && y < y1;
    }
};

struct DesignRect {
    float x0, y0, x1, y1;
};

using Region = std::vector<DesignRect>;

bool inRegion(const Placement& placement, const Region& region, int px, int py)
{
    for (const DesignRect& r : region)
        if (placement.contains(r.x0, r.y0, r.x1, r.y1, px, py)) return true;
    return false;
}

// Mean and largest difference of the colour channels over the pixels `where` picks.
struct Difference {
    double mean = 0;
    int largest = 0;
};

Difference difference(const platform::Image& a, const platform::Image& b, const std::function<bool(int, int)>& where)
{
    double sum = 0;
    long count = 0;
    Difference d;
    for (int y = 0; y < a.height && y < b.height; ++y)
        for (int x = 0; x < a.width && x < b.width; ++x) {
            if (!where(x, y)) continue;
            for (int c = 0; c < 3; ++c) {
                const int e = std::abs(int(a.pixel(x, y)[c]) - int(b.pixel(x, y)[c]));
                sum += e;
                d.largest = std::max(d.largest, e);
            }
            ++count;
        }
    d.mean = count ? sum / double(count * 3) : 0;
    return d;
}

class SceneGameScriptsTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        if (!fs::exists(vantorRenderPath())) GTEST_SKIP() << "vantor-render is not built";
        writeTestPicture(in, 48, 32, [](int x, int y, std::uint8_t* p) {
            p[0] = std::uint8_t(x * 5);
            p[1] = std::uint8_t(y * 8);
            p[2] = std::uint8_t((x / 4 + y / 4) % 2 * 200);
        });
    }

    // Plays a game over the test's picture with a script in which "BEFORE" and "AFTER" name the
    // two shots.
    GamePlay play(const std::string& game, const std::string& size, const std::string& script, double seconds,
                  unsigned seed = 1) const
    {
        return player.play(game, size, script, seconds, seed, in);
    }

    const fs::path in = homePath() / "in.png";
    const GameScriptPlayer player{homePath()};
};

// The maze fills 320 x 354 of the 320 x 400 view, centred.
constexpr float mazeUnit = 320.0f / 448;
const Placement maze{mazeUnit, 0, (400 - 496 * mazeUnit) / 2, 400};

// A block of tiles round a tile (rows from the top), `reach` tiles each way.
DesignRect tilesAround(int x, int y, int reach)
{
    return {float(x - reach) * 16, float(30 - y - reach) * 16, float(x + reach + 1) * 16, float(31 - y + reach) * 16};
}

// A tap to the left of the player turns it left; it runs along its row eating the dots. The eaten
// dots' tiles changed; away from the actors and the blinking pills nothing did.
TEST_F(SceneGameScriptsTest, MazeTapSteersThePlayerAndItEatsDots)
{
    const GamePlay played = play("PacManEffect", "320x400",
                             "0.5 state\n0.5 shot BEFORE\n0.6 tap 40 291\n1.6 state\n1.6 shot AFTER\n", 1.7);
    ASSERT_PLAYED(played, 2);
    const StateLine& start = played.states[0];
    const StateLine& end = played.states[1];
    EXPECT_EQ(start.at("direction"), "4");
    EXPECT_EQ(end.at("direction"), "2") << "left";
    EXPECT_EQ(end.at("playerY"), "23");
    const int from = std::stoi(start.at("playerX")), to = std::stoi(end.at("playerX"));
    EXPECT_LT(to, from - 3);
    EXPECT_LT(std::stoi(end.at("left")), std::stoi(start.at("left")));
    EXPECT_EQ(end.at("gameOver"), "no");

    // Tiles the player ran over and left behind, away from both of its positions.
    for (int x = to + 2; x <= from - 2; ++x) {
        if (x == 13 || x == 14) continue; // the spawn's row holds no dots there
        const DesignRect tile = tilesAround(x, 23, 0);
        EXPECT_GT(difference(*played.before, *played.after,
                             [&](int px, int py) { return maze.contains(tile.x0, tile.y0, tile.x1, tile.y1, px, py); })
                      .largest,
                  80)
            << "the dot at column " << x;
    }
    Region moved{{tilesAround(from, 23, 1)}, {tilesAround(to, 23, 1)}, {float(to) * 16, 7 * 16, float(from + 1) * 16, 8 * 16}};
    for (const StateLine* line : {&start, &end}) {
        const std::vector<int> ghosts = integers(line->at("ghostTiles"));
        for (std::size_t i = 0; i + 1 < ghosts.size(); i += 2) moved.push_back(tilesAround(ghosts[i], ghosts[i + 1], 1));
    }
    for (const auto& [x, y] : {std::pair{1, 3}, {26, 3}, {1, 23}, {26, 23}}) moved.push_back(tilesAround(x, y, 0));
    EXPECT_LT(difference(*played.before, *played.after, [&](int px, int py) { return !inRegion(maze, moved, px, py); }).mean,
              1.5);
}

// The shooter's design area is the 320 x 480 view itself.
const Placement field{1, 0, 0, 480};

// Straight up from the launcher the shot stops under the fourth row; with the ready bubble of the
// colour above (found by seed) it bursts with its group. The group's cells changed, and the
// launcher's bubbles; nothing else did.
TEST_F(SceneGameScriptsTest, ShooterTapAimsAndThreeOfAColourBurst)
{
    unsigned seed = 1;
    for (; seed <= 30; ++seed) {
        const GamePlay start = play("BobbleEffect", "320x480", "0.5 state\n0.5 shot BEFORE\n0.5 shot AFTER\n", 0.6, seed);
        ASSERT_PLAYED(start, 1);
        if (start.states[0].at("ready") == "6") break;
    }
    ASSERT_LE(seed, 30u) << "no seed readies a bubble of the colour above the launcher";
    const GamePlay played = play("BobbleEffect", "320x480",
                             "0.5 state\n0.5 shot BEFORE\n0.6 tap 160 100\n2 state\n2 shot AFTER\n", 2.1, seed);
    ASSERT_PLAYED(played, 2);
    EXPECT_EQ(played.states[1].at("angle"), "90");
    EXPECT_EQ(played.states[1].at("bursts"), "1");
    EXPECT_EQ(played.states[1].at("flying"), "no");
    const std::vector<int> gridBefore = integers(played.states[0].at("grid"));
    const std::vector<int> gridAfter = integers(played.states[1].at("grid"));
    ASSERT_EQ(gridBefore.size(), 17u * 8);
    EXPECT_EQ(gridBefore[13 * 8 + 3], 6);
    EXPECT_EQ(gridAfter[13 * 8 + 3], 0);
    EXPECT_LT(std::stoi(played.states[1].at("bubbles")), std::stoi(played.states[0].at("bubbles")) - 1);

    Region changed;
    for (int cell = 0; cell < 17 * 8; ++cell) {
        if (gridBefore[std::size_t(cell)] == gridAfter[std::size_t(cell)]) continue;
        const int row = cell / 8, column = cell % 8;
        const float x = 35 + 35.0f * column + ((row % 2) ? 17 : 0), y = 30.0f * row - 30;
        changed.push_back({x - 18.5f, y - 18.5f, x + 18.5f, y + 18.5f});
        if (gridBefore[std::size_t(cell)] == 0) continue;
        const DesignRect core{x - 8, y - 8, x + 8, y + 8};
        EXPECT_GT(difference(*played.before, *played.after,
                             [&](int px, int py) { return field.contains(core.x0, core.y0, core.x1, core.y1, px, py); })
                      .mean,
                  8)
            << "the burst cell " << row << ", " << column;
    }
    // The launcher's ready and next bubbles.
    changed.push_back({160 - 20, 480.0f / 7 - 20, 160 + 20, 480.0f / 7 + 20});
    changed.push_back({80 - 20, 32 - 20, 80 + 20, 32 + 20});
    EXPECT_LT(difference(*played.before, *played.after, [&](int px, int py) { return !inRegion(field, changed, px, py); }).mean,
              1.5);
}

// The display's 480 x 320 design fills the view above the toolbar margin of 40 pixels.
const Placement display{280.0f / 320, 30, 40, 320};

// The first right-hand column types its six lines by the second second; the grid grows at the top
// right and the left column starts. Only those places changed.
TEST_F(SceneGameScriptsTest, OverlayTypesItsFirstColumn)
{
    const GamePlay played = play("TerminatorEffect", "480x320", "0.4 state\n0.4 shot BEFORE\n2 state\n2 shot AFTER\n", 2.1);
    ASSERT_PLAYED(played, 2);
    EXPECT_EQ(played.states[0].at("brTyping"), "yes");
    EXPECT_EQ(played.states[1].at("brLines"), "6");
    EXPECT_EQ(played.states[1].at("brTyping"), "no");
    EXPECT_EQ(played.states[1].at("tlTyping"), "yes");
    // Lines 2 to 5 of the column: text left at x 325, lines 12 high from y 140 down.
    const DesignRect laterLines{325, 140 - 12 * 5.5f, 480, 140 - 12 * 1.5f};
    EXPECT_GT(difference(*played.before, *played.after,
                         [&](int px, int py) {
                             return display.contains(laterLines.x0, laterLines.y0, laterLines.x1, laterLines.y1, px, py);
                         })
                  .mean,
              3);
    const Region typed{{325, 140 - 12 * 6, 480, 150}, {15, 100, 200, 260}, {340, 190, 460, 310}};
    EXPECT_LT(difference(*played.before, *played.after, [&](int px, int py) { return !inRegion(display, typed, px, py); }).mean,
              1.5);
}

// With a picture stored the target zooms in at the centre through the heat map; without one its
// labels come all the same and the centre shows the live picture.
TEST_F(SceneGameScriptsTest, OverlayShowsAStoredPictureAsTheTarget)
{
    const std::string script = "22.5 state\n22.5 shot BEFORE\n22.5 shot AFTER\n";
    const GamePlay without = play("TerminatorEffect", "480x320", script, 22.6);
    ASSERT_PLAYED(without, 1);
    const platform::Image plain = *without.after;
    EXPECT_EQ(without.states[0].at("picture"), "yes");
    EXPECT_EQ(without.states[0].at("picturesDrawn"), "0");

    const fs::path stored = homePath() / "stored.png";
    writeTestPicture(stored, 48, 32, [](int, int, std::uint8_t* p) { p[0] = 40, p[1] = 200, p[2] = 60; });
    const ToolRun added = runVantorRender("store add images '" + stored.string() + "'", ToolErrors::Captured);
    ASSERT_EQ(added.status, 0) << added.output;
    const GamePlay with = play("TerminatorEffect", "480x320", script, 22.6);
    ASSERT_PLAYED(with, 1);
    EXPECT_NE(with.states[0].at("picturesDrawn"), "0");
    // The target: 200 x 137 at scale 0.8 round (240, 160); its labels lie over it on the right.
    const DesignRect target{240 - 75, 160 - 50, 240 + 20, 160 + 50};
    EXPECT_GT(difference(plain, *with.after,
                         [&](int px, int py) { return display.contains(target.x0, target.y0, target.x1, target.y1, px, py); })
                  .mean,
              8);
    const Region centre{{240 - 82, 160 - 57, 240 + 82, 160 + 57}};
    EXPECT_LT(difference(plain, *with.after, [&](int px, int py) { return !inRegion(display, centre, px, py); }).mean, 1.5);
}

// A picture taken of the shooter keeps the screen's layout: the field, its walls and the bubbles
// lie where the screen shows them (the launcher's colours are drawn anew for each game).
TEST_F(SceneGameScriptsTest, ATakenPictureKeepsTheScreensLayout)
{
    const GamePlay shown = play("BobbleEffect", "320x480", "0.1 shot BEFORE\n0.1 shot AFTER\n", 0.2);
    ASSERT_PLAYED(shown, 0);
    const ToolRun taken = runVantorRender("picture --effect BobbleEffect --size 320x480 --in '" + in.string() + "'",
                                          ToolErrors::Discarded);
    ASSERT_EQ(taken.status, 0) << taken.output;
    const std::string file = taken.output.substr(0, taken.output.find('\n'));
    const auto picture = platform::ImageCodec::decodeFile(file);
    ASSERT_TRUE(picture) << file;
    ASSERT_EQ(picture->width, 320);
    ASSERT_EQ(picture->height, 480);
    const Region launcherBubbles{{160 - 25, 44, 160 + 25, 94}, {55, 7, 105, 57}};
    EXPECT_LT(difference(*shown.before, *picture, [&](int px, int py) { return !inRegion(field, launcherBubbles, px, py); }).mean,
              4);
}

// In the effect grid the games keep moving: the maze's player wanders and its ghosts hunt it, the
// display types (five times slower), the shooter fires by itself after ten seconds.
TEST_F(SceneGameScriptsTest, GridCellsKeepMoving)
{
    struct Case {
        const char* game;
        double first, second;
    };
    for (const Case& c : {Case{"PacManEffect", 1, 3}, Case{"TerminatorEffect", 1, 4}, Case{"BobbleEffect", 9.5, 12}}) {
        SCOPED_TRACE(c.game);
        const std::string script = std::to_string(c.first) + " shot BEFORE\n" + std::to_string(c.second) + " shot AFTER\n";
        const GamePlay cell = player.play(c.game, "640x360", script, c.second + 0.1, 1, in, "--menu grid");
        ASSERT_PLAYED(cell, 0);
        EXPECT_GT(difference(*cell.before, *cell.after, [](int, int) { return true; }).largest, 60);
    }
}

} // namespace
