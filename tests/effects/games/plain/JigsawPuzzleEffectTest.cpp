#include <gtest/gtest.h>

#include <cmath>

#include "effects/games/plain/JigsawOutline.h"
#include "effects/games/plain/JigsawPuzzleEffect.h"
#include "effects/games/plain/PolygonTriangulation.h"
#include "engine/render/Numeric.h"
#include "tests/support/GameDriver.h"

namespace {

using platform::Point;

float triangleArea(Point a, Point b, Point c) { return ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2; }

// The triangles cover the outline exactly: every one turns counter-clockwise and together they
// have its area.
testing::AssertionResult coversOutline(const std::vector<Point>& outline) {
    std::vector<Point> triangles;
    if (!triangulatePolygon(outline, triangles)) return testing::AssertionFailure() << "no triangulation";
    if (triangles.size() % 3 != 0) return testing::AssertionFailure() << triangles.size() << " points";
    double sum = 0;
    for (std::size_t i = 0; i < triangles.size(); i += 3) {
        const float area = triangleArea(triangles[i], triangles[i + 1], triangles[i + 2]);
        if (area < 0) return testing::AssertionFailure() << "triangle " << i / 3 << " turns clockwise";
        sum += area;
    }
    const double wanted = std::fabs(polygonArea(outline));
    if (std::fabs(sum - wanted) > 1e-4 * wanted)
        return testing::AssertionFailure() << "triangles cover " << sum << " of " << wanted;
    return testing::AssertionSuccess();
}

TEST(PolygonTriangulation, CoversSimplePolygonsEitherWayRound) {
    struct Case {
        const char* name;
        std::vector<Point> outline;
    };
    const Case cases[] = {
        {"a square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"a square clockwise", {{0, 1}, {1, 1}, {1, 0}, {0, 0}}},
        {"an L", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
        {"points along an edge", {{0, 0}, {0.25f, 0}, {0.5f, 0}, {0.75f, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"a repeated point", {{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"a comb", {{0, 0}, {3, 0}, {3, 2}, {2.5f, 2}, {2.5f, 0.5f}, {2, 0.5f}, {2, 2}, {1, 2}, {1, 0.5f},
                    {0.5f, 0.5f}, {0.5f, 2}, {0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(coversOutline(c.outline));
    }
    std::vector<Point> triangles;
    EXPECT_FALSE(triangulatePolygon({{0, 0}, {1, 1}}, triangles));
    EXPECT_FALSE(triangulatePolygon({{0, 0}, {1, 1}, {2, 2}}, triangles)) << "a straight line has no inside";
}

TEST(PolygonTriangulation, ATriangleHoldsThePointsOnItsEdges) {
    EXPECT_TRUE(isInsideTriangle({0, 0}, {2, 0}, {0, 2}, {0.5f, 0.5f}));
    EXPECT_TRUE(isInsideTriangle({0, 0}, {2, 0}, {0, 2}, {1, 0}));
    EXPECT_TRUE(isInsideTriangle({0, 0}, {2, 0}, {0, 2}, {1, 1}));
    EXPECT_FALSE(isInsideTriangle({0, 0}, {2, 0}, {0, 2}, {1.1f, 1}));
    EXPECT_FALSE(isInsideTriangle({0, 0}, {2, 0}, {0, 2}, {-0.01f, 1}));
}

// No piece is ever drawn with holes: over many puzzles of both aspects every outline triangulates
// whole.
TEST(JigsawOutline, EveryPieceTriangulatesWholeOverManyPuzzles) {
    for (unsigned seed = 1; seed <= 300; ++seed) {
        randomSeed(seed);
        const jigsaw::Edges edges = jigsaw::Edges::random();
        for (const Point extents : {Point{1.5f, 1}, Point{1, 1.5f}, Point{1, 1}, Point{2.2f, 1}})
            for (int c = 0; c < jigsaw::columns; ++c)
                for (int r = 0; r < jigsaw::rows; ++r) {
                    SCOPED_TRACE(testing::Message() << "seed " << seed << " extents " << extents.x << " x "
                                                    << extents.y << " piece " << c << ", " << r);
                    ASSERT_TRUE(coversOutline(jigsaw::pieceOutline(edges, c, r, extents.x, extents.y)));
                }
    }
}

// Outer edges are straight; an inner edge is a tab of one piece and the socket of the same radius
// in its neighbour, the same arc on both.
TEST(JigsawOutline, NeighboursShareEachTabAsASocket) {
    randomSeed(3);
    const jigsaw::Edges edges = jigsaw::Edges::random();
    const float maxX = 1.5f, maxY = 1;
    auto outside = [](const platform::Rect& cell, Point p) {
        constexpr float e = 1e-5f;
        return p.x < cell.minX() - e || p.x > cell.maxX() + e || p.y < cell.minY() - e || p.y > cell.maxY() + e;
    };
    for (int c = 0; c < jigsaw::columns; ++c)
        for (int r = 0; r < jigsaw::rows; ++r) {
            SCOPED_TRACE(testing::Message() << "piece " << c << ", " << r);
            const platform::Rect cell = jigsaw::cellRect(c, r, maxX, maxY);
            for (const Point p : jigsaw::pieceOutline(edges, c, r, maxX, maxY)) {
                if (!outside(cell, p)) continue;
                // A tab: it pokes into a neighbour, never out of the puzzle.
                EXPECT_TRUE(p.x > cell.minX() || c > 0);
                EXPECT_TRUE(p.x < cell.maxX() || c < jigsaw::columns - 1);
                EXPECT_TRUE(p.y > cell.minY() || r > 0);
                EXPECT_TRUE(p.y < cell.maxY() || r < jigsaw::rows - 1);
            }
            // The edge to the right, as both pieces draw it.
            if (c == jigsaw::columns - 1) continue;
            const auto mine = jigsaw::pieceOutline(edges, c, r, maxX, maxY);
            const auto theirs = jigsaw::pieceOutline(edges, c + 1, r, maxX, maxY);
            const platform::Rect next = jigsaw::cellRect(c + 1, r, maxX, maxY);
            int shared = 0;
            for (const Point p : mine) {
                if (std::fabs(p.x - cell.maxX()) < 1e-5f && (std::fabs(p.y - cell.minY()) < 1e-5f ||
                                                              std::fabs(p.y - cell.maxY()) < 1e-5f))
                    continue; // the corners
                bool onEdgeArc = false;
                for (const Point q : theirs) onEdgeArc = onEdgeArc || (std::fabs(p.x - q.x) < 1e-5f && std::fabs(p.y - q.y) < 1e-5f);
                if (!onEdgeArc) continue;
                ++shared;
                // The arc's ends lie on the edge itself, in both cells.
                if (std::fabs(p.x - cell.maxX()) < 1e-5f) continue;
                // The bulge lies outside one of the two cells and inside the other.
                const bool tabOfMine = outside(cell, p), socketOfTheirs = !outside(next, p);
                EXPECT_EQ(tabOfMine, socketOfTheirs);
            }
            EXPECT_EQ(shared, jigsaw::arcPoints);
        }
}

class JigsawPuzzleEffectTest : public GameTest {
protected:
    // A puzzle at the size with every piece moved out of the way except those named, which lie
    // at their home places; the view's extents are those of the standard effect.
    GameDriver clearedPuzzle(std::initializer_list<std::pair<int, int>> kept) {
        GameDriver game = play<JigsawPuzzleEffect>(landscape);
        game.frames(1);
        auto& puzzle = game.as<JigsawPuzzleEffect>();
        for (int c = 0; c < jigsaw::columns; ++c)
            for (int r = 0; r < jigsaw::rows; ++r) puzzle.placeGroupOf(c, r, 10, 10);
        for (const auto& [c, r] : kept) puzzle.placeGroupOf(c, r, 0, 0);
        return game;
    }

    // Takes the piece at its middle and puts it down again where it is.
    static void pickAndDrop(GameDriver& game, int column, int row) {
        const auto* piece = game.as<JigsawPuzzleEffect>().piece(column, row);
        ASSERT_TRUE(piece);
        game.tap(game.fractionOf({piece->rect.midX() + piece->transX, piece->rect.midY() + piece->transY}));
    }
};

// A dropped piece snaps onto a grid neighbour whose translation is within 0.05 on each axis, and
// never onto a piece that is not its neighbour, however close.
TEST_F(JigsawPuzzleEffectTest, ADropSnapsOnlyNearANeighbour) {
    struct Case {
        const char* name;
        int column, row; // the piece dropped beside (2, 2)
        float dx, dy;
        bool snaps;
    };
    const Case cases[] = {
        {"a neighbour 0.04 off", 3, 2, 0.04f, 0.04f, true},
        {"a neighbour above 0.04 off", 2, 3, -0.04f, 0.04f, true},
        {"a neighbour 0.06 off in x", 3, 2, 0.06f, 0, false},
        {"a neighbour 0.06 off in y", 2, 1, 0, -0.06f, false},
        {"a diagonal piece in place", 3, 3, 0, 0, false},
        {"a piece two rows up in place", 2, 4, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver game = clearedPuzzle({{2, 2}});
        auto& puzzle = game.as<JigsawPuzzleEffect>();
        puzzle.placeGroupOf(c.column, c.row, c.dx, c.dy);
        pickAndDrop(game, c.column, c.row);
        EXPECT_FALSE(puzzle.dragging());
        EXPECT_EQ(puzzle.groupCount(), std::size_t(c.snaps ? 29 : 30));
        if (!c.snaps) continue;
        // The resting piece moved onto the dropped one.
        EXPECT_FLOAT_EQ(puzzle.piece(2, 2)->transX, c.dx);
        EXPECT_FLOAT_EQ(puzzle.piece(2, 2)->transY, c.dy);
    }
}

// A drag moves the whole group of the piece under the finger, tabs not counting.
TEST_F(JigsawPuzzleEffectTest, ADragMovesTheGroupUnderTheFinger) {
    GameDriver game = clearedPuzzle({{1, 1}, {2, 1}});
    auto& puzzle = game.as<JigsawPuzzleEffect>();
    pickAndDrop(game, 2, 1);
    ASSERT_EQ(puzzle.groupCount(), std::size_t(29));
    const auto* piece = puzzle.piece(1, 1);
    const Point from{piece->rect.midX(), piece->rect.midY()};
    game.drag(game.fractionOf(from), game.fractionOf({from.x + 0.3f, from.y - 0.2f}), 0.2f);
    for (const auto& [c, r] : {std::pair{1, 1}, {2, 1}}) {
        EXPECT_NEAR(puzzle.piece(c, r)->transX, 0.3f, 1e-3f);
        EXPECT_NEAR(puzzle.piece(c, r)->transY, -0.2f, 1e-3f);
    }
    // Well outside every cell of the moved pair: nothing is grabbed.
    game.drag(game.fractionOf({-1.4f, 0.95f}), game.fractionOf({0, 0}), 0.2f);
    EXPECT_NEAR(puzzle.piece(1, 1)->transX, 0.3f, 1e-3f);
}

// Solved, the pieces show the picture as the whole view would, shrunk to the puzzle's 80 %, with
// no pixel of it left undrawn.
TEST_F(JigsawPuzzleEffectTest, TheSolvedPuzzleShowsThePictureWhole) {
    for (const platform::Size size : {landscape, portrait}) {
        SCOPED_TRACE(size.width > size.height ? "landscape" : "portrait");
        GameDriver game = play<JigsawPuzzleEffect>(size);
        game.frames(1);
        auto& puzzle = game.as<JigsawPuzzleEffect>();
        for (int c = 0; c < jigsaw::columns; ++c)
            for (int r = 0; r < jigsaw::rows; ++r) puzzle.placeGroupOf(c, r, 0, 0);
        game.frames(1);
        const DrawnFrame frame = game.lastFrame();
        auto inPuzzle = [&](Point p) { return std::fabs(p.x) < 0.79f * frame.maxX && std::fabs(p.y) < 0.79f * frame.maxY; };
        EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
            if (!inPuzzle(p)) return std::nullopt;
            return Point{0.5f + 0.5f * p.x / (0.8f * frame.maxX), 0.5f + 0.5f * p.y / (0.8f * frame.maxY)};
        }));
        EXPECT_TRUE(frame.clearWhere([&](Point p) {
            return std::fabs(p.x) > 0.81f * frame.maxX + 0.1f || std::fabs(p.y) > 0.81f * frame.maxY + 0.1f;
        }));
    }
}

// Leaving the effect keeps an unsolved puzzle and replaces a solved one; a new aspect ratio
// starts a new puzzle at once.
TEST_F(JigsawPuzzleEffectTest, ANewPuzzleComesOnceSolvedOrTurned) {
    GameDriver game = clearedPuzzle({});
    auto& puzzle = game.as<JigsawPuzzleEffect>();
    for (int c = 0; c < jigsaw::columns; ++c)
        for (int r = 0; r < jigsaw::rows; ++r) puzzle.placeGroupOf(c, r, 0, 0);
    for (int c = 0; c < jigsaw::columns; ++c)
        for (int r = 0; r < jigsaw::rows; ++r) {
            if (c == 0 && r == 0) continue;
            pickAndDrop(game, c, r);
            if (c == 0 && r == 1) {
                puzzle.returnToMenu();
                EXPECT_EQ(puzzle.groupCount(), std::size_t(29)) << "an unsolved puzzle waits";
            }
        }
    ASSERT_EQ(puzzle.groupCount(), std::size_t(1));
    puzzle.returnToMenu();
    EXPECT_EQ(puzzle.groupCount(), std::size_t(30));

    pickAndDrop(game, 0, 0);
    const float before = puzzle.aspect();
    puzzle.setSize(portrait);
    puzzle.setStableSize(portrait);
    game.frames(1);
    EXPECT_NE(puzzle.aspect(), before);
    EXPECT_EQ(puzzle.groupCount(), std::size_t(30));
}

} // namespace
