// The board games played from the tool as a new user would: a seeded script of taps and drags, the
// state line before and after the move, and shots before and after that change where the move was
// and nowhere else.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "effects/games/plain/TetrisEffect.h"
#include "platform/media/ImageCodec.h"
#include "tests/support/GameScriptPlay.h"
#include "tests/support/TempHome.h"
#include "tests/support/ToolRun.h"

namespace fs = std::filesystem;

namespace {

// The view: the shorter side spans -1..1 effect units, 100 pixels each.
constexpr int viewWidth = 320, viewHeight = 200;
constexpr float pixelsPerUnit = 100;

struct PixelRect {
    int left, top, right, bottom; // right and bottom excluded

    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
};

// The square of half side `half` about an effect point, in view pixels.
PixelRect squareAbout(float x, float y, float half) {
    const auto px = [](float ex) { return int(std::lround(viewWidth / 2.0f + ex * pixelsPerUnit)); };
    const auto py = [](float ey) { return int(std::lround(viewHeight / 2.0f - ey * pixelsPerUnit)); };
    return {px(x - half), py(y + half), px(x + half), py(y - half)};
}

// Mean difference of the red, green and blue channels over the pixels `where` picks.
double meanDifference(const platform::Image& a, const platform::Image& b, const std::function<bool(int, int)>& where) {
    double sum = 0;
    long count = 0;
    for (int y = 0; y < a.height && y < b.height; ++y)
        for (int x = 0; x < a.width && x < b.width; ++x) {
            if (!where(x, y)) continue;
            for (int c = 0; c < 3; ++c) sum += std::abs(int(a.pixel(x, y)[c]) - int(b.pixel(x, y)[c]));
            ++count;
        }
    return count ? sum / double(count * 3) : 0;
}

double meanDifference(const platform::Image& a, const platform::Image& b, const PixelRect& r) {
    return meanDifference(a, b, [&](int x, int y) { return r.contains(x, y); });
}

// Each rectangle changed where its cell's value changed, and only there; the rest of the view too
// is unchanged.
void expectChangedWhereTheBoardChanged(const platform::Image& before, const platform::Image& after,
                                       const std::vector<float>& boardBefore, const std::vector<float>& boardAfter,
                                       const std::vector<PixelRect>& cells) {
    ASSERT_EQ(boardBefore.size(), cells.size());
    ASSERT_EQ(boardAfter.size(), cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const double difference = meanDifference(before, after, cells[i]);
        if (boardBefore[i] != boardAfter[i]) {
            EXPECT_GT(difference, 8) << "cell " << i << " should have changed";
        } else {
            EXPECT_LT(difference, 1.5) << "cell " << i << " should be as it was";
        }
    }
}

using Colour = std::array<int, 3>;

// How near the mean colour inside the rectangle comes to the nearest of the colours.
double nearestOf(const std::vector<Colour>& colours, const platform::Image& shot, const PixelRect& r) {
    double best = 1e9;
    for (const auto& colour : colours) {
        double sum = 0;
        long count = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x, ++count)
                for (int c = 0; c < 3; ++c) sum += std::abs(shot.pixel(x, y)[c] - colour[std::size_t(c)]);
        best = std::min(best, sum / double(count * 3));
    }
    return best;
}

class GameScriptsTest : public TempHomeTest {
protected:
    void SetUp() override {
        if (!fs::exists(vantorRenderPath())) GTEST_SKIP() << "vantor-render is not built";
        writeTestPicture(in, 48, 32, [](int x, int y, std::uint8_t* p) {
            p[0] = std::uint8_t(x * 5);
            p[1] = std::uint8_t(y * 8);
            p[2] = std::uint8_t((x / 4 + y / 4) % 2 * 200);
        });
    }

    // A picture of each solid colour added to the user's store, in order.
    void storePictures(const std::vector<Colour>& colours) {
        for (std::size_t i = 0; i < colours.size(); ++i) {
            const fs::path file = homePath() / ("stored" + std::to_string(i) + ".png");
            writeTestPicture(file, 48, 32, [&](int, int, std::uint8_t* p) {
                for (int c = 0; c < 3; ++c) p[c] = std::uint8_t(colours[i][std::size_t(c)]);
            });
            const ToolRun added = runVantorRender("store add images '" + file.string() + "'", ToolErrors::Captured);
            ASSERT_EQ(added.status, 0) << added.output;
        }
    }

    // Plays the game over the test's picture with a script in which "BEFORE" and "AFTER" name the
    // two shots.
    GamePlay play(const std::string& game, const std::string& script, double seconds, unsigned seed = 1) const {
        return player.play(game, std::to_string(viewWidth) + "x" + std::to_string(viewHeight), script, seconds, seed, in);
    }

    const fs::path in = homePath() / "in.png";
    const GameScriptPlayer player{homePath()};
};

// A tap while the cards are dealt hands the game to the player; a tap on the top left card turns it,
// and only that card's cell changes.
TEST_F(GameScriptsTest, MemoryCardsTurnTheTappedCard) {
    const GamePlay played = play("ConcentrationEffect",
                             "0.5 tap 160 100\n3 state\n3 shot BEFORE\n3.1 tap 40 20\n3.6 state\n3.6 shot AFTER\n", 4, 3);
    ASSERT_PLAYED(played, 2);
    EXPECT_EQ(played.states[0].at("state"), "0");
    EXPECT_EQ(played.states[0].at("autoplay"), "no");
    EXPECT_EQ(played.states[1].at("state"), "2") << "the first card waits face up";
    // Column 0 of the top row: 4 columns, 5 rows, row 0 at the bottom.
    EXPECT_EQ(played.states[1].at("choice1"), "16");
    const PixelRect card{0, 0, viewWidth / 4, viewHeight / 5};
    EXPECT_GT(meanDifference(*played.before, *played.after, card), 8);
    EXPECT_LT(meanDifference(*played.before, *played.after, [&](int x, int y) { return !card.contains(x, y); }), 1.5);
}

// A seed whose doubling game starts with its two tiles in one row, and that row (0 at the bottom).
std::pair<unsigned, int> seedWithTwoTilesInARow(const std::function<GamePlay(unsigned)>& start) {
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const GamePlay started = start(seed);
        if (started.states.size() != 1) break;
        const std::vector<float> board = numbers(started.states[0].at("board"));
        for (int row = 0; row < 4; ++row)
            if (std::count(board.begin() + 4 * row, board.begin() + 4 * row + 4, 2.0f) == 2) return {seed, row};
    }
    return {0, -1};
}

// A swipe to the left merges the two starting tiles of a row into its first cell and adds a tile.
TEST_F(GameScriptsTest, DoublingTilesMergeOnASwipe) {
    const auto [seed, row] = seedWithTwoTilesInARow(
        [&](unsigned s) { return play("Two048Effect", "0.9 state\n0.9 shot BEFORE\n0.9 shot AFTER\n", 1, s); });
    ASSERT_GT(seed, 0u) << "no seed starts with two tiles in a row";
    const GamePlay played = play("Two048Effect", "0.9 state\n0.9 shot BEFORE\n1 drag 200 100 100 100 0.1\n1.5 state\n1.5 shot AFTER\n",
                             1.6, seed);
    ASSERT_PLAYED(played, 2);
    const std::vector<float> board = numbers(played.states[1].at("board"));
    EXPECT_EQ(board[std::size_t(4 * row)], 4) << played.states[1].at("board");
    EXPECT_EQ(std::count(board.begin(), board.end(), 2.0f), 1) << "a new tile";
    std::vector<PixelRect> cells;
    for (int cell = 0; cell < 16; ++cell)
        cells.push_back(squareAbout(0.5f * float(cell % 4) - 0.75f, 0.5f * float(cell / 4) - 0.75f, 0.2f));
    expectChangedWhereTheBoardChanged(*played.before, *played.after, numbers(played.states[0].at("board")), board, cells);
}

// A tap stops the shuffle; the tile next to the gap dragged across slides into it.
TEST_F(GameScriptsTest, SlidingTileGoesIntoTheGap) {
    // A seed that leaves the gap above the bottom row, whose left end lies under the group's
    // strip of variants: a finger lifted over the strip picks a variant.
    const std::string stop = "0.5 tap 5 5\n1 state\n1 shot BEFORE\n";
    GamePlay stopped;
    unsigned seed = 1;
    for (; seed <= 40; ++seed) {
        stopped = play("FifteenEffect", stop + "1 shot AFTER\n", 1.1, seed);
        ASSERT_PLAYED(stopped, 1);
        EXPECT_EQ(stopped.states[0].at("shuffling"), "no");
        if (std::stoi(stopped.states[0].at("gap")) >= 4) break;
    }
    // The puzzle square fills the view: slot column + 4 row, row 0 at the bottom.
    const int w = viewWidth / 4, h = viewHeight / 4;
    const auto centre = [&](int slot) { return std::pair{slot % 4 * w + w / 2, viewHeight - (slot / 4) * h - h / 2}; };
    const int gap = std::stoi(stopped.states[0].at("gap"));
    // The tile above the gap, or beside it in the top row.
    const int tile = gap < 12 ? gap + 4 : (gap % 4 > 0 ? gap - 1 : gap + 1);
    const auto [fromX, fromY] = centre(tile);
    const auto [toX, toY] = centre(gap);
    const std::string move = "1.1 drag " + std::to_string(fromX) + " " + std::to_string(fromY) + " " +
                             std::to_string(toX) + " " + std::to_string(toY) + " 0.3\n";
    const GamePlay played = play("FifteenEffect", stop + move + "2 state\n2 shot AFTER\n", 2.1, seed);
    ASSERT_PLAYED(played, 2);
    EXPECT_EQ(played.states[1].at("gap"), std::to_string(tile));
    const std::vector<float> slotsBefore = numbers(played.states[0].at("slots"));
    const std::vector<float> slotsAfter = numbers(played.states[1].at("slots"));
    EXPECT_EQ(slotsAfter[std::size_t(gap)], slotsBefore[std::size_t(tile)]);
    std::vector<PixelRect> slots;
    for (int slot = 0; slot < 16; ++slot) {
        const int left = slot % 4 * w, top = viewHeight - (slot / 4 + 1) * h;
        slots.push_back({left + w / 8, top + h / 8, left + w * 7 / 8, top + h * 7 / 8});
    }
    expectChangedWhereTheBoardChanged(*played.before, *played.after, slotsBefore, slotsAfter, slots);
}

// The outer ring, holding the gap, dragged a quarter turn about the centre: the gap changes sector,
// the outer ring's picture turns and the inner rings and the rest of the view stay.
TEST_F(GameScriptsTest, RadialRingTurnsAQuarter) {
    const GamePlay played = play("RadialFifteenEffect",
                             "0.5 tap 160 100\n1 state\n1 shot BEFORE\n1.1 drag 100 40 100 160 0.3\n3 state\n3 shot AFTER\n", 3.1);
    ASSERT_PLAYED(played, 2);
    EXPECT_EQ(played.states[0].at("gap"), "11") << "ring 2, the last quarter";
    EXPECT_EQ(played.states[1].at("gap"), "8") << "ring 2, the first quarter";
    EXPECT_EQ(played.states[1].at("offsets"), "0,0,0") << "at rest on a quarter";
    const auto radius = [](int x, int y) {
        return std::hypot(float(x) - viewWidth / 2.0f, float(y) - viewHeight / 2.0f) / pixelsPerUnit;
    };
    const double outerRing = meanDifference(*played.before, *played.after, [&](int x, int y) {
        return radius(x, y) > 0.75f && radius(x, y) < 0.95f;
    });
    const double rest = meanDifference(*played.before, *played.after, [&](int x, int y) {
        return radius(x, y) < 0.65f || radius(x, y) > 1.05f;
    });
    EXPECT_GT(outerRing, 8);
    EXPECT_LT(rest, 1.5);
}

// The puzzle spans +-0.8 of the half extents (1.6, 1) in 5 columns and 6 rows (row 0 at the
// bottom); translations are listed column by column, two numbers a piece.
constexpr int jigsawColumns = 5, jigsawRows = 6;
constexpr float jigsawCellWidth = 1.6f * 1.6f / jigsawColumns, jigsawCellHeight = 1.6f / jigsawRows;

struct JigsawPiece {
    float homeX, homeY, x, y; // its home middle and where its middle lies now
};

std::vector<JigsawPiece> jigsawPieces(const std::vector<float>& translations) {
    std::vector<JigsawPiece> pieces;
    for (int c = 0; c < jigsawColumns; ++c)
        for (int r = 0; r < jigsawRows; ++r) {
            const float homeX = -0.8f * 1.6f + (float(c) + 0.5f) * jigsawCellWidth;
            const float homeY = -0.8f + (float(r) + 0.5f) * jigsawCellHeight;
            const std::size_t i = std::size_t(c * jigsawRows + r);
            pieces.push_back({homeX, homeY, homeX + translations[2 * i], homeY + translations[2 * i + 1]});
        }
    return pieces;
}

// The first piece whose middle no other piece covers and which has a right-hand neighbour.
std::size_t uncoveredPieceWithARightNeighbour(const std::vector<JigsawPiece>& pieces) {
    for (std::size_t i = 0; i + jigsawRows < pieces.size(); ++i) {
        bool covered = false;
        for (std::size_t j = 0; j < pieces.size(); ++j)
            covered = covered || (j != i && std::fabs(pieces[j].x - pieces[i].x) < jigsawCellWidth / 2 &&
                                  std::fabs(pieces[j].y - pieces[i].y) < jigsawCellHeight / 2);
        if (!covered) return i;
    }
    return pieces.size();
}

// A piece no other covers, dragged to its place beside its right-hand neighbour, snaps: one group
// fewer, the two with one translation.
TEST_F(GameScriptsTest, JigsawPiecesSnapTogether) {
    const GamePlay scattered = play("JigsawPuzzleEffect", "1 state\n1 shot BEFORE\n1 shot AFTER\n", 1.1);
    ASSERT_PLAYED(scattered, 1);
    EXPECT_EQ(scattered.states[0].at("groups"), "30");
    const std::vector<float> translations = numbers(scattered.states[0].at("pieces"));
    ASSERT_EQ(translations.size(), std::size_t(2 * jigsawColumns * jigsawRows));
    const std::vector<JigsawPiece> pieces = jigsawPieces(translations);
    const std::size_t moving = uncoveredPieceWithARightNeighbour(pieces), resting = moving + jigsawRows;
    ASSERT_LT(moving, pieces.size()) << "every piece is covered";
    const JigsawPiece& m = pieces[moving];
    const float toX = m.homeX + translations[2 * resting], toY = m.homeY + translations[2 * resting + 1];
    char drag[128];
    std::snprintf(drag, sizeof drag, "1.1 drag %.1f %.1f %.1f %.1f 0.3\n", viewWidth / 2.0f + m.x * pixelsPerUnit,
                  viewHeight / 2.0f - m.y * pixelsPerUnit, viewWidth / 2.0f + toX * pixelsPerUnit,
                  viewHeight / 2.0f - toY * pixelsPerUnit);
    const GamePlay played = play("JigsawPuzzleEffect", std::string("1 state\n1 shot BEFORE\n") + drag + "2 state\n2 shot AFTER\n", 2.1);
    ASSERT_PLAYED(played, 2);
    EXPECT_EQ(played.states[0].at("pieces"), scattered.states[0].at("pieces")) << "the seed replays the puzzle";
    EXPECT_EQ(played.states[1].at("groups"), "29");
    EXPECT_EQ(played.states[1].at("largest"), "2");
    const std::vector<float> moved = numbers(played.states[1].at("pieces"));
    EXPECT_EQ(moved[2 * moving], moved[2 * resting]);
    EXPECT_EQ(moved[2 * moving + 1], moved[2 * resting + 1]);
    // The picture changed where the piece went; away from where it was and went, nothing did.
    const float half = 0.5f * jigsawCellWidth + 0.1f;
    const PixelRect from = squareAbout(m.x, m.y, half);
    const PixelRect to = squareAbout(m.homeX + moved[2 * moving], m.homeY + moved[2 * moving + 1], half);
    EXPECT_GT(meanDifference(*played.before, *played.after, to), 8);
    EXPECT_LT(meanDifference(*played.before, *played.after,
                             [&](int x, int y) { return !from.contains(x, y) && !to.contains(x, y); }),
              1.5);
}

std::vector<PixelRect> ticTacToeCells() {
    std::vector<PixelRect> cells;
    for (int cell = 0; cell < 9; ++cell)
        cells.push_back(squareAbout(0.7f * float(cell % 3) - 0.7f, 0.7f * float(cell / 3) - 0.7f, 0.18f));
    return cells;
}

// A tap on the middle cell marks it; a second later the computer answers in another cell.
TEST_F(GameScriptsTest, NoughtsAndCrossesAnswerAMark) {
    const GamePlay played = play("TicTacToeEffect", "0.5 state\n0.5 shot BEFORE\n0.6 tap 160 100\n2 state\n2 shot AFTER\n", 2.1);
    ASSERT_PLAYED(played, 2);
    EXPECT_EQ(played.states[0].at("board"), "0,0,0,0,0,0,0,0,0");
    const std::vector<float> board = numbers(played.states[1].at("board"));
    EXPECT_EQ(played.states[1].at("state"), "0") << "the player's turn again";
    EXPECT_EQ(board[4], 1);
    EXPECT_EQ(std::count(board.begin(), board.end(), 2.0f), 1);
    expectChangedWhereTheBoardChanged(*played.before, *played.after, numbers(played.states[0].at("board")), board,
                                      ticTacToeCells());
}

// With two pictures in the store the computer's marks show one of them, and a tile of 4 the first
// (a tile of 2 shows the live picture, which counts first while so few are stored).
TEST_F(GameScriptsTest, StoredPicturesShowOnTheGamesPieces) {
    const std::vector<Colour> colours = {{220, 30, 30}, {30, 40, 220}};
    storePictures(colours);
    const auto nearestStored = [&](const platform::Image& shot, const PixelRect& r) { return nearestOf(colours, shot, r); };

    const GamePlay marks = play("TicTacToeEffect", "0.5 shot BEFORE\n0.6 tap 160 100\n2 state\n2 shot AFTER\n", 2.1);
    ASSERT_PLAYED(marks, 1);
    const std::vector<float> board = numbers(marks.states[0].at("board"));
    const auto computer = std::find(board.begin(), board.end(), 2.0f) - board.begin();
    ASSERT_LT(computer, 9);
    EXPECT_LT(nearestStored(*marks.after, ticTacToeCells()[std::size_t(computer)]), 12);
    EXPECT_GT(nearestStored(*marks.after, ticTacToeCells()[4]), 40) << "the player's mark is the live picture";

    const auto [seed, row] = seedWithTwoTilesInARow(
        [&](unsigned s) { return play("Two048Effect", "0.9 state\n0.9 shot BEFORE\n0.9 shot AFTER\n", 1, s); });
    ASSERT_GT(seed, 0u);
    const GamePlay tiles = play("Two048Effect", "0.9 shot BEFORE\n1 drag 200 100 100 100 0.1\n1.5 state\n1.5 shot AFTER\n", 1.6, seed);
    ASSERT_PLAYED(tiles, 1);
    ASSERT_EQ(numbers(tiles.states[0].at("board"))[std::size_t(4 * row)], 4);
    const PixelRect merged = squareAbout(-0.75f, 0.5f * float(row) - 0.75f, 0.2f);
    EXPECT_LT(nearestStored(*tiles.after, merged), 12);
    EXPECT_GT(nearestStored(*tiles.before, merged), 40) << "a tile of 2 is the live picture";
}

// The arcade games' boards fill the view stretched: model x -1..1 across it, y -1..1 down it.
PixelRect stretchedRect(float left, float top, float width, float height, float inset) {
    const auto px = [](float x) { return int(std::lround((x + 1) / 2 * viewWidth)); };
    const auto py = [](float y) { return int(std::lround((y + 1) / 2 * viewHeight)); };
    return {px(left + inset * width), py(top + inset * height), px(left + (1 - inset) * width),
            py(top + (1 - inset) * height)};
}

constexpr int jewelColumns = 6, jewelRows = 9;

PixelRect jewelRect(int column, int row, float inset) {
    return stretchedRect((float(column) / 3 - 1) * 0.9f, (2 * float(row) / 9 - 1) * 0.9f, 0.3f, 0.2f, inset);
}

std::string centreOf(const PixelRect& r) {
    return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
}

// The first swap of neighbours (right or down) that lines up three of a colour, as two cells.
std::optional<std::pair<int, int>> lineUpSwap(std::vector<float> board) {
    const auto at = [&](int x, int y) -> float& { return board[std::size_t(x + jewelColumns * y)]; };
    const auto lineThrough = [&](int x, int y) {
        const float c = at(x, y);
        int across = 1, down = 1;
        for (int i = x - 1; i >= 0 && at(i, y) == c; --i) ++across;
        for (int i = x + 1; i < jewelColumns && at(i, y) == c; ++i) ++across;
        for (int j = y - 1; j >= 0 && at(x, j) == c; --j) ++down;
        for (int j = y + 1; j < jewelRows && at(x, j) == c; ++j) ++down;
        return across >= 3 || down >= 3;
    };
    for (int y = 0; y < jewelRows; ++y)
        for (int x = 0; x < jewelColumns; ++x)
            for (const auto& [dx, dy] : {std::pair{1, 0}, {0, 1}}) {
                const int x2 = x + dx, y2 = y + dy;
                if (x2 >= jewelColumns || y2 >= jewelRows) continue;
                std::swap(at(x, y), at(x2, y2));
                const bool lines = lineThrough(x, y) || lineThrough(x2, y2);
                std::swap(at(x, y), at(x2, y2));
                if (lines) return std::pair{x + jewelColumns * y, x2 + jewelColumns * y2};
            }
    return std::nullopt;
}

// A tap hands the fallen-in board to the player; a swap that lines up three clears them and the
// jewels above come down: the picture changes in the cells whose colour changed, and only there.
TEST_F(GameScriptsTest, JewelsSwappedIntoALineClear) {
    const std::string settle = "0.1 tap 5 5\n4 state\n4 shot BEFORE\n";
    const GamePlay settled = play("BejeweledEffect", settle + "4 shot AFTER\n", 4.1, 2);
    ASSERT_PLAYED(settled, 1);
    ASSERT_EQ(settled.states[0].at("settled"), "yes");
    EXPECT_EQ(settled.states[0].at("autoplay"), "no");
    const auto swap = lineUpSwap(numbers(settled.states[0].at("board")));
    ASSERT_TRUE(swap) << "the board has no move";
    const auto [first, second] = *swap;
    const std::string taps = "4.1 tap " + centreOf(jewelRect(first % jewelColumns, first / jewelColumns, 0)) +
                             "\n4.2 tap " + centreOf(jewelRect(second % jewelColumns, second / jewelColumns, 0)) + "\n";
    const GamePlay played = play("BejeweledEffect", settle + taps + "8 state\n8 shot AFTER\n", 8.1, 2);
    ASSERT_PLAYED(played, 2);
    EXPECT_EQ(played.states[1].at("settled"), "yes");
    EXPECT_EQ(played.states[1].at("selected"), "-1");
    const std::vector<float> before = numbers(played.states[0].at("board")), after = numbers(played.states[1].at("board"));
    EXPECT_NE(before, after);
    std::vector<PixelRect> cells;
    for (int row = 0; row < jewelRows; ++row)
        for (int column = 0; column < jewelColumns; ++column) cells.push_back(jewelRect(column, row, 0.2f));
    expectChangedWhereTheBoardChanged(*played.before, *played.after, before, after, cells);
}

// A falling-block cell in view pixels; the board is scaled across so that cells are square.
PixelRect tetrisCell(int column, int row, float inset) {
    const float scaleX = (2.0f / 3) * viewHeight / viewWidth;
    const float left = (0.2f * float(column) - 1) * 0.9f, top = (0.13333334f * float(row) - 1) * 0.9f;
    return stretchedRect(left * scaleX, top, 0.18f * scaleX, 0.12f, inset);
}

// The box of view pixels round the current piece's cells, one cell wider on every side (the
// blocks' side faces reach over their neighbours).
PixelRect pieceSurroundings(const StateLine& state) {
    const int type = std::stoi(state.at("piece")), rotation = std::stoi(state.at("rotation"));
    const int x = std::stoi(state.at("x")), y = std::stoi(state.at("y"));
    PixelRect box{viewWidth, viewHeight, 0, 0};
    for (const auto place : TetrisEffect::shapeCells(type)) {
        const auto c = TetrisEffect::turned(type, rotation, place);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy) {
                const PixelRect r = tetrisCell(x + c.x + dx, y + c.y + dy, 0);
                box = {std::min(box.left, r.left), std::min(box.top, r.top), std::max(box.right, r.right),
                       std::max(box.bottom, r.bottom)};
            }
    }
    return box;
}

// A tap takes the piece from the computer player; a drag moves it two columns right and a click
// turns it, within one frame or not. Only where the piece was and went does the picture change.
TEST_F(GameScriptsTest, FallingPieceDraggedAndTurned) {
    const GamePlay played = play("TetrisEffect",
                             "0.2 tap 160 100\n1 state\n1 shot BEFORE\n1.05 drag 160 100 190 100 0.2\n"
                             "1.5 tap 160 100\n1.6 state\n1.6 shot AFTER\n",
                             1.7, 4);
    ASSERT_PLAYED(played, 2);
    const StateLine &before = played.states[0], &after = played.states[1];
    EXPECT_EQ(before.at("autoplay"), "no");
    EXPECT_EQ(after.at("piece"), before.at("piece"));
    EXPECT_EQ(std::stoi(after.at("x")), std::stoi(before.at("x")) + 2);
    EXPECT_EQ(std::stoi(after.at("rotation")), (std::stoi(before.at("rotation")) + 1) % 4);
    const PixelRect from = pieceSurroundings(before), to = pieceSurroundings(after);
    EXPECT_GT(meanDifference(*played.before, *played.after, to), 8);
    EXPECT_LT(meanDifference(*played.before, *played.after,
                             [&](int x, int y) { return !from.contains(x, y) && !to.contains(x, y); }),
              1.5);
}

// A picture in four quadrants of its own colours, top left, top right, bottom left, bottom right.
const std::array<Colour, 4> quadrants = {Colour{220, 30, 30}, Colour{30, 200, 40}, Colour{30, 40, 220}, Colour{230, 220, 30}};

Colour quadrantAt(float fx, float fy) { return quadrants[std::size_t((fy < 0.5f ? 0 : 2) + (fx < 0.5f ? 0 : 1))]; }

// The fraction (fx, fy) of a rectangle, as a small rectangle of its own about that point.
PixelRect partOf(const PixelRect& r, float fx, float fy) {
    const float x = float(r.left) + fx * float(r.right - r.left), y = float(r.top) + fy * float(r.bottom - r.top);
    const float hx = 0.08f * float(r.right - r.left), hy = 0.08f * float(r.bottom - r.top);
    return {int(std::lround(x - hx)), int(std::lround(y - hy)), int(std::lround(x + hx)) + 1, int(std::lround(y + hy)) + 1};
}

// With a four-quadrant picture live and stored, each jewel's face shows the picture as it is: its
// top left quarter the picture's top left. The falling piece spreads the picture over its cells
// and turns it with them: each cell shows the part of the picture its place in the unturned shape
// takes, wherever the turn has carried it. The maze's walls, whose tops lie above the eye, show
// the picture's upper half above the middle of the view and its lower half below (a wall seen
// from its back shows it mirrored).
TEST_F(GameScriptsTest, PicturesStandUprightOnJewelsWallsAndTurnWithThePiece) {
    const fs::path picture = homePath() / "quadrants.png";
    writeTestPicture(picture, 48, 32, [](int x, int y, std::uint8_t* p) {
        const Colour& c = quadrantAt(float(x) / 48, float(y) / 32);
        for (int i = 0; i < 3; ++i) p[i] = std::uint8_t(c[std::size_t(i)]);
    });
    for (int i = 0; i < 6; ++i) {
        const ToolRun added = runVantorRender("store add images '" + picture.string() + "'", ToolErrors::Captured);
        ASSERT_EQ(added.status, 0) << added.output;
    }
    const std::string size = std::to_string(viewWidth) + "x" + std::to_string(viewHeight);

    const GamePlay jewels = player.play("BejeweledEffect", size, "0.1 tap 5 5\n4 shot BEFORE\n4 shot AFTER\n", 4.1, 2, picture);
    ASSERT_PLAYED(jewels, 0);
    for (int row = 0; row < jewelRows; ++row)
        for (int column = 0; column < jewelColumns; ++column)
            for (const float fx : {0.25f, 0.75f})
                for (const float fy : {0.25f, 0.75f})
                    EXPECT_LT(nearestOf({quadrantAt(fx, fy)}, *jewels.after, partOf(jewelRect(column, row, 0.1f), fx, fy)), 24)
                        << "jewel " << column << ", " << row << " at " << fx << ", " << fy;

    for (const unsigned seed : {4u, 7u}) {
        const GamePlay falling = player.play("TetrisEffect", size, "0.2 tap 160 100\n1 state\n1 shot BEFORE\n1 shot AFTER\n",
                                             1.1, seed, picture);
        ASSERT_PLAYED(falling, 1);
        const StateLine& state = falling.states[0];
        const int type = std::stoi(state.at("piece")), rotation = std::stoi(state.at("rotation"));
        const int x = std::stoi(state.at("x")), y = std::stoi(state.at("y"));
        const auto cells = TetrisEffect::shapeCells(type);
        int left = 3, top = 4, right = 0, bottom = 0;
        for (const auto place : cells) {
            left = std::min(left, place.x), right = std::max(right, place.x + 1);
            top = std::min(top, place.y), bottom = std::max(bottom, place.y + 1);
        }
        int checked = 0;
        for (const auto place : cells) {
            // The cell's part of the picture, in fractions of the shape's box; a part across the
            // picture's middle shows two quadrants.
            const float x0 = float(place.x - left) / float(right - left), x1 = float(place.x + 1 - left) / float(right - left);
            const float y0 = float(place.y - top) / float(bottom - top), y1 = float(place.y + 1 - top) / float(bottom - top);
            if ((x0 < 0.5f && x1 > 0.5f) || (y0 < 0.5f && y1 > 0.5f)) continue;
            const auto at = TetrisEffect::turned(type, rotation, place);
            EXPECT_LT(nearestOf({quadrantAt(x0, y0)}, *falling.after, partOf(tetrisCell(x + at.x, y + at.y, 0), 0.5f, 0.5f)), 24)
                << "seed " << seed << " piece " << type << " turned " << rotation << " cell " << place.x << ", " << place.y;
            ++checked;
        }
        EXPECT_GT(checked, 0) << "seed " << seed << " piece " << type;
    }

    const GamePlay walk = player.play("MazeEffect", size, "0.05 shot BEFORE\n0.05 shot AFTER\n", 0.1, 1, picture);
    ASSERT_PLAYED(walk, 0);
    int upright = 0, wrong = 0;
    for (int y = 0; y < viewHeight; ++y) {
        if (std::abs(2 * y + 1 - viewHeight) < 8) continue;
        const bool upper = 2 * y < viewHeight;
        for (int x = 0; x < viewWidth; ++x) {
            const PixelRect pixel{x, y, x + 1, y + 1};
            if (nearestOf({Colour{0, 0, 0}}, *walk.after, pixel) < 30) continue;
            const bool upperHalf = nearestOf({quadrants[0], quadrants[1]}, *walk.after, pixel) <
                                   nearestOf({quadrants[2], quadrants[3]}, *walk.after, pixel);
            ++(upperHalf == upper ? upright : wrong);
        }
    }
    EXPECT_GT(upright, viewWidth * viewHeight / 4);
    EXPECT_LT(wrong, upright / 50);
}

std::string pixelsOf(float x, float y) {
    return std::to_string(int(std::lround(viewWidth / 2.0f + x * pixelsPerUnit))) + " " +
           std::to_string(int(std::lround(viewHeight / 2.0f - y * pixelsPerUnit)));
}

// The first ball falls towards the paddle; a finger held where it will land brings the paddle
// under it, and the ball goes back up. Along the bottom only the paddle's old and new places change.
TEST_F(GameScriptsTest, PaddleReturnsTheBall) {
    // The ball starts 0.2 below the middle and reaches the paddle's height 12 frames later.
    unsigned seed = 1;
    float landing = 0;
    for (; seed <= 40; ++seed) {
        const GamePlay served = play("BreakoutEffect", "0.05 state\n0.05 shot BEFORE\n0.05 shot AFTER\n", 0.1, seed);
        ASSERT_PLAYED(served, 1);
        ASSERT_EQ(served.states[0].at("ball"), "yes");
        landing = numbers(served.states[0].at("position"))[0] + 12 * 0.6f * 1.25f / 30 / 1.6f;
        if (std::fabs(landing) > 0.2f && std::fabs(landing) < 0.4f) break;
    }
    ASSERT_LE(seed, 40u);
    const GamePlay played = play("BreakoutEffect",
                             "0.05 state\n0.05 shot BEFORE\n0.06 touch 1 " + pixelsOf(landing, -0.85f) +
                                 "\n0.5 up 1\n0.7 state\n0.7 shot AFTER\n",
                             0.8, seed);
    ASSERT_PLAYED(played, 2);
    EXPECT_EQ(played.states[1].at("ball"), "yes");
    EXPECT_GT(numbers(played.states[1].at("speed"))[1], 0) << "the ball goes up";
    EXPECT_NEAR(std::stof(played.states[1].at("paddle")), landing, 0.05f);
    const PixelRect oldPaddle = squareAbout(0, -0.85f, 0.21f), newPaddle = squareAbout(landing, -0.85f, 0.21f);
    const PixelRect newPlace = squareAbout(landing + (landing > 0 ? 0.2f : -0.2f), -0.85f, 0.04f);
    EXPECT_GT(meanDifference(*played.before, *played.after, newPlace), 8);
    // The bottom strip, the ball's path above it left out.
    const auto bottomElsewhere = [&](int x, int y) {
        return y > viewHeight - 20 && !oldPaddle.contains(x, y) && !newPaddle.contains(x, y);
    };
    EXPECT_LT(meanDifference(*played.before, *played.after, bottomElsewhere), 1.5);
}

// The invaders' field (x -1..1, y -1.5..1.5) fills the wide view's height, its shape kept.
PixelRect invaderFieldRect(float left, float bottom, float width, float height) {
    const auto px = [](float x) { return int(std::lround(viewWidth / 2.0f + x * viewHeight / 4.0f)); };
    const auto py = [](float y) { return int(std::lround(viewHeight / 2.0f - y * viewHeight / 3.0f)); };
    return {px(left), py(bottom + height), px(left + width), py(bottom)};
}

double meanBrightness(const platform::Image& shot, const PixelRect& r) {
    double sum = 0;
    long count = 0;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x, ++count)
            for (int c = 0; c < 3; ++c) sum += shot.pixel(x, y)[c];
    return count ? sum / double(3 * count) : 0;
}

// Once the block has come down and moves right, column 2 passes over the gun, which stands in a
// gap between two shields: a tap up the view fires, and the lowest invader of that column goes.
TEST_F(GameScriptsTest, AFireTapHitsAnInvader) {
    const GamePlay played = play("SpaceInvadersEffect", "2.6 state\n2.6 shot BEFORE\n2.6 tap 160 20\n4.2 state\n4.2 shot AFTER\n", 4.3);
    ASSERT_PLAYED(played, 2);
    EXPECT_EQ(played.states[0].at("invaders"), "30");
    EXPECT_EQ(played.states[1].at("invaders"), "29");
    const std::vector<float> alive = numbers(played.states[1].at("alive"));
    EXPECT_EQ(alive[2 + 6 * 4], 0) << played.states[1].at("alive");
    const std::vector<float> block = numbers(played.states[1].at("block"));
    const auto invader = [&](int column, int row) {
        return invaderFieldRect(block[0] + 0.233f * float(column) + 0.03f, block[1] - 0.2f * float(row) - 0.13f, 0.127f, 0.1f);
    };
    // The space backdrop's stars may shine where the invader was.
    const double gone = meanBrightness(*played.after, invader(2, 4));
    EXPECT_LT(3 * gone, meanBrightness(*played.after, invader(1, 4))) << "its neighbour";
    EXPECT_LT(3 * gone, meanBrightness(*played.after, invader(2, 3))) << "the one above";
}

// A disc in full view is swiped through: it falls apart in two halves with a splash, and the
// picture differs from the same game left alone only round that disc.
TEST_F(GameScriptsTest, ASwipeCutsADisc) {
    std::string states;
    for (int i = 0; i < 12; ++i) states += std::to_string(1.5 + 0.25 * i) + " state\n";
    double at = 0;
    float x = 0, y = 0, r = 0;
    unsigned seed = 1;
    for (; seed <= 12 && at == 0; ++seed) {
        const GamePlay watched = play("FruitNinjaEffect", "1 shot BEFORE\n1 shot AFTER\n" + states, 4.5, seed);
        ASSERT_PLAYED(watched, 12);
        for (std::size_t i = 0; i < watched.states.size() && at == 0; ++i) {
            const std::vector<float> discs = numbers(watched.states[i].at("positions"));
            for (std::size_t d = 0; d + 2 < discs.size() && at == 0; d += 3) {
                bool alone = true;
                for (std::size_t o = 0; o + 2 < discs.size(); o += 3)
                    alone = alone && (o == d || std::hypot(discs[o] - discs[d], discs[o + 1] - discs[d + 1]) > 1.5f);
                if (!alone || std::fabs(discs[d]) > 1.2f || std::fabs(discs[d + 1]) > 0.6f) continue;
                at = 1.5 + 0.25 * double(i);
                x = discs[d];
                y = discs[d + 1];
                r = discs[d + 2];
            }
        }
    }
    --seed;
    ASSERT_GT(at, 0) << "no disc came into full view on its own";
    const auto time = [](double t) { return std::to_string(t); };
    const std::string look = time(at) + " state\n" + time(at + 0.15) + " state\n" + time(at + 0.15) + " shot AFTER\n";
    const GamePlay alone = play("FruitNinjaEffect", time(at) + " shot BEFORE\n" + look, at + 0.2, seed);
    const GamePlay cut = play("FruitNinjaEffect",
                          time(at) + " shot BEFORE\n" + time(at) + " drag " + pixelsOf(x - 0.4f, y) + " " +
                              pixelsOf(x + 0.4f, y) + " 0.07\n" + look,
                          at + 0.2, seed);
    ASSERT_PLAYED(alone, 2);
    ASSERT_PLAYED(cut, 2);
    EXPECT_EQ(cut.states[0].at("halves"), "0");
    EXPECT_EQ(cut.states[1].at("halves"), "2");
    EXPECT_EQ(cut.states[1].at("splatter"), "1");
    EXPECT_EQ(std::stoi(cut.states[1].at("discs")), std::stoi(alone.states[1].at("discs")) - 1);
    // Halves and splash spread about a unit in 0.15 s; new throws rise into the bottom rows.
    const PixelRect round = squareAbout(x, y, r + 0.6f);
    EXPECT_GT(meanDifference(*alone.after, *cut.after, round), 8);
    EXPECT_LT(meanDifference(*alone.after, *cut.after,
                             [&](int px, int py) { return !round.contains(px, py) && py < viewHeight * 85 / 100; }),
              1.5);
}

// With six stored pictures every colour of jewels and every row of invaders has a picture of its
// own, shown as it is: no tint tells them apart.
TEST_F(GameScriptsTest, SixStoredPicturesShowUntinted) {
    const std::vector<Colour> colours = {{220, 30, 30}, {30, 200, 40}, {30, 40, 220},
                                         {230, 220, 30}, {200, 40, 200}, {40, 200, 200}};
    storePictures(colours);
    const auto nearestStored = [&](const platform::Image& shot, const PixelRect& r) { return nearestOf(colours, shot, r); };

    const GamePlay jewels = play("BejeweledEffect", "0.1 tap 5 5\n4 state\n4 shot BEFORE\n4 shot AFTER\n", 4.1, 2);
    ASSERT_PLAYED(jewels, 1);
    const std::vector<float> board = numbers(jewels.states[0].at("board"));
    std::map<int, int> storedLooking;
    for (int row = 0; row < jewelRows; ++row)
        for (int column = 0; column < jewelColumns; ++column)
            if (nearestStored(*jewels.after, jewelRect(column, row, 0.25f)) < 12)
                ++storedLooking[int(board[std::size_t(column + jewelColumns * row)])];
    // The live picture is one of the seven while fewer than seven are stored: five or six of the
    // jewels' colours show a stored picture.
    EXPECT_GE(storedLooking.size(), 5u);

    const GamePlay block = play("SpaceInvadersEffect", "2.5 state\n2.5 shot BEFORE\n2.5 shot AFTER\n", 2.6);
    ASSERT_PLAYED(block, 1);
    const std::vector<float> at = numbers(block.states[0].at("block"));
    for (int row = 0; row < 5; ++row)
        for (int column : {0, 5}) {
            const PixelRect r = invaderFieldRect(at[0] + 0.233f * float(column) + 0.04f, at[1] - 0.2f * float(row) - 0.12f,
                                                 0.1f, 0.08f);
            EXPECT_LT(nearestStored(*block.after, r), 12) << "row " << row << " column " << column;
        }
}

// Flaps 16 frames apart keep the bird about its height; with a seed whose first pillar leaves
// the gap there, the bird flies through: the pillar passes it and it is still flying.
TEST_F(GameScriptsTest, FlapsCarryTheBirdPastAPillar) {
    std::string flaps;
    for (int k = 0; k < 11; ++k) flaps += std::to_string(0.5 + k * 16 / 30.0) + " tap 160 100\n";
    const std::string script = "0.4 state\n0.4 shot BEFORE\n" + flaps + "5.9 state\n5.9 shot AFTER\n";
    GamePlay played;
    unsigned seed = 1;
    for (; seed <= 30; ++seed) {
        played = play("FlappyBirdEffect", script, 6, seed);
        ASSERT_PLAYED(played, 2);
        // Still flying, and not in a game restarted after a crash: a pillar has come past.
        const std::string list = played.states[1].at("pillars");
        if (played.states[1].at("state") != "1" || list.empty()) continue;
        const std::vector<float> passing = numbers(list);
        if (*std::min_element(passing.begin(), passing.end()) < -0.35f) break;
    }
    ASSERT_LE(seed, 30u) << "no seed's first pillar lets the bird through";
    EXPECT_EQ(played.states[0].at("state"), "0");
    const std::vector<float> pillars = numbers(played.states[1].at("pillars"));
    ASSERT_FALSE(pillars.empty());
    EXPECT_LT(*std::min_element(pillars.begin(), pillars.end()), -0.35f) << "a pillar has passed the bird";
    // The sky beside the bird's path above the ground is sky in both shots; the passed pillar shows
    // left of the bird.
    const float pillar = *std::min_element(pillars.begin(), pillars.end());
    const float gap = numbers(played.states[1].at("gaps"))[std::size_t(
        std::min_element(pillars.begin(), pillars.end()) - pillars.begin())];
    const PixelRect upper = squareAbout(pillar, (gap + 0.5f + 1) / 2, 0.1f);
    EXPECT_GT(meanDifference(*played.before, *played.after, upper), 20) << "the pillar stands where the sky was";
    const float y = std::stof(played.states[1].at("y"));
    EXPECT_GT(meanDifference(*played.before, *played.after, squareAbout(0, y, 0.08f)), 8) << "the bird";
}

// A tap stops the walker on its first square; a drag down the view walks on, and the release
// glides to the next square: one square further, the view seen from there.
TEST_F(GameScriptsTest, MazeDragWalksOneSquare) {
    const std::string stop = "0 tap 160 100\n0.5 state\n0.5 shot BEFORE\n";
    GamePlay stopped;
    unsigned seed = 1;
    for (; seed <= 20; ++seed) {
        stopped = play("MazeEffect", stop + "0.5 shot AFTER\n", 0.6, seed);
        ASSERT_PLAYED(stopped, 1);
        if (stopped.states[0].at("ahead") == "yes" && stopped.states[0].at("step") == "0") break;
    }
    ASSERT_LE(seed, 20u) << "no seed leaves the walker facing an open corridor";
    EXPECT_EQ(stopped.states[0].at("auto"), "no");
    const GamePlay played = play("MazeEffect", stop + "1 drag 160 100 160 130 0.5\n3 state\n3 shot AFTER\n", 3.1, seed);
    ASSERT_PLAYED(played, 2);
    const int moved = std::abs(std::stoi(played.states[1].at("x")) - std::stoi(played.states[0].at("x"))) +
                      std::abs(std::stoi(played.states[1].at("y")) - std::stoi(played.states[0].at("y")));
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(played.states[1].at("step"), "0");
    EXPECT_EQ(played.states[1].at("rotation"), played.states[0].at("rotation"));
    EXPECT_GT(meanDifference(*played.before, *played.after, PixelRect{0, 0, viewWidth, viewHeight}), 8);
}

} // namespace
