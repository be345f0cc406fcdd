#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <set>

#include "effects/shape/slices/PieSectionsEffect.h"
#include "effects/shape/slices/TiledBorderEffect.h"
#include "engine/effect/PictureCoordinates.h"
#include "tests/support/WarpFixture.h"

// The pie: its wedge, its strobe, a finger's turn and fling, and that every piece shows the same
// wedge. The tiled border: how its ring is shortened to its colour scheme, the colours round the
// ring and their steps, and what the tiles and the inside show.

namespace {

using platform::Point;
constexpr float pi = std::numbers::pi_v<float>;

class PieSectionsTest : public WarpTest {};

TEST_F(PieSectionsTest, TheWedgeFitsTheViewAndTurningContentFitsTheShorterSide) {
    struct Case {
        int n;
        bool rotating;
        float maxX, maxY, size;
    };
    const Case cases[] = {
        {4, false, 1.5f, 1, 1.5f},  // tan(pi / 4) = 1: min(2 maxY, maxX)
        {4, false, 3, 1, 2},
        {4, false, 1, 1.5f, 1},
        {6, false, 1, 1.5f, 1 / std::tan(pi / 6)},
        {20, false, 1.5f, 1, 2},
        {6, true, 1.5f, 1, 1},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(PieSectionsEffect::wedgeSize(c.n, c.rotating, c.maxX, c.maxY), c.size, 1e-5f) << c.n << " " << c.maxX;
}

TEST_F(PieSectionsTest, TheStrobeVisitsAllTwentyPiecesEveryTwoUnits) {
    std::set<int> seen;
    for (int k = 0; k < 200; ++k) {
        const float t = 0.01f * static_cast<float>(k) + 0.005f;
        const int piece = PieSectionsEffect::strobedPiece(t, 20);
        seen.insert(piece);
        EXPECT_EQ(PieSectionsEffect::strobedPiece(t + 2, 20), piece) << t;
    }
    EXPECT_EQ(seen.size(), 20u);
    // The strobed piece is collapsed to its centre: it covers nothing.
    PieSectionsEffect::Options options;
    options.pieceCount = 20;
    options.strobe = true;
    const auto pie = PieSectionsEffect::pie(options, 0, 0.35f, 1.5f, 1);
    ASSERT_EQ(pie.positions.size(), 20u * 6);
    const int strobed = PieSectionsEffect::strobedPiece(0.35f, 20);
    EXPECT_EQ(pie.positions[std::size_t(6 * strobed)], pie.positions[std::size_t(6 * strobed + 2)]);
    EXPECT_EQ(pie.positions[std::size_t(6 * strobed + 3)], pie.positions[std::size_t(6 * strobed + 5)]);
}

TEST_F(PieSectionsTest, AFingerSetsTheFirstBorderAndAFlingTurnsThePie) {
    auto pie = make<PieSectionsEffect>(landscape);
    EXPECT_FLOAT_EQ(pie->angleVel(), 0.3f);
    drag(*pie, {{0.5f, 0}, {0, 0.5f}});
    EXPECT_FLOAT_EQ(pie->angle(), pi / 2);
    EXPECT_FLOAT_EQ(pie->angleVel(), 0);
    pie->dragDoneWithDx(-0.4f, 0.1f);  // across the finger's radius, counter-clockwise
    EXPECT_FLOAT_EQ(pie->angleVel(), 0.4f);
    EXPECT_FALSE(pie->dragging());
    // Lifted at the centre: no direction to fling in.
    tap(*pie, {0, 0});
    pie->dragDoneWithDx(1, 1);
    EXPECT_FLOAT_EQ(pie->angleVel(), 0);
}

TEST_F(PieSectionsTest, EveryPieceShowsTheSameWedge) {
    for (int n : {4, 6}) {
        SCOPED_TRACE(n);
        auto pie = make<PieSectionsEffect>(landscape);
        pie->setAttributes({{"pieceCount", n}, {"moving", "yes"}, {"rotating", "no"}, {"strobe", "no"}, {"offset", "no"}});
        tap(*pie, {1, 0});  // the first border along x, standing still
        const DrawnFrame frame = draw(*pie);
        const float step = 2 * pi / static_cast<float>(n);
        const float o = PieSectionsEffect::wedgeSize(n, false, frame.maxX, frame.maxY);
        const float m = std::tan(pi / static_cast<float>(n));
        EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
            const float r = std::hypot(p.x, p.y);
            float phi = std::atan2(p.y, p.x);
            if (phi < 0) phi += 2 * pi;
            const float within = std::fmod(phi, step);
            if (r > 0.95f * std::cos(step / 2) || r < 0.05f || within < 0.05f || within > step - 0.05f) return std::nullopt;
            // The point in the piece's own frame: its first border along x.
            const float c = std::cos(phi - within), s = std::sin(phi - within);
            const float x = c * p.x + s * p.y, y = -s * p.x + c * p.y;
            // As weights of the centre and the two rim corners (1, 0) and (cos step, sin step).
            const float b = y / std::sin(step);
            const float a = x - b * std::cos(step);
            const Point w{(-m * o) * a + (m * o) * b, o / 2 * (1 - a - b) - o / 2 * (a + b)};
            return Point{w.x * 0.5f / frame.maxX + 0.5f, w.y * 0.5f / frame.maxY + 0.5f};
        }));
    }
}

class TiledBorderTest : public WarpTest {};

TEST_F(TiledBorderTest, TheRingIsShortenedOnTheDenserSideToAMultipleOfTheScheme) {
    struct Case {
        float maxX, maxY;
        int schemeSize, nx, ny;
    };
    const Case cases[] = {
        {1.5f, 1, 1, 7, 5}, {1.5f, 1, 2, 7, 5}, {1.5f, 1, 3, 7, 4},  // 7 / 1.5 <= 5 / 1: the rows lose one
        {1, 1.5f, 3, 4, 7},                                          // and upright the columns
        {1, 1, 3, 4, 4},  // both as dense: the rows, then the columns
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxX << " x " << c.maxY << " scheme of " << c.schemeSize);
        const auto counts = TiledBorderEffect::tileCounts(c.maxX, c.maxY, c.schemeSize);
        EXPECT_EQ(counts.nx, c.nx);
        EXPECT_EQ(counts.ny, c.ny);
        EXPECT_EQ(((counts.nx + counts.ny) * 2 - 4) % c.schemeSize, 0);
    }
}

TEST_F(TiledBorderTest, ColoursRunCounterClockwiseAndStepOnePlaceAUnit) {
    for (const auto& [maxX, maxY] : {std::pair{1.5f, 1.0f}, std::pair{1.0f, 1.5f}})
        for (int s : {0, 1, 5}) {
            SCOPED_TRACE(testing::Message() << maxX << " x " << maxY << ", step " << s);
            auto tiles = TiledBorderEffect::ring(maxX, maxY, 3, 0, s);
            const auto counts = TiledBorderEffect::tileCounts(maxX, maxY, 3);
            ASSERT_EQ(int(tiles.size()), (counts.nx + counts.ny) * 2 - 4);
            const auto angle = [](const TiledBorderEffect::Tile& t) {
                return std::atan2(t.place.midY(), t.place.midX());
            };
            std::sort(tiles.begin(), tiles.end(), [&](auto& a, auto& b) { return angle(a) < angle(b); });
            std::map<int, int> perColour;
            for (std::size_t i = 0; i < tiles.size(); ++i) {
                // Indices below zero (a step past the start) still land on a matrix.
                ASSERT_GE(tiles[i].colorIndex, 0);
                ASSERT_LT(tiles[i].colorIndex, 3);
                ++perColour[tiles[i].colorIndex];
                const int next = tiles[(i + 1) % tiles.size()].colorIndex;
                EXPECT_EQ(next, (tiles[i].colorIndex + 1) % 3) << "around position " << i;
            }
            EXPECT_EQ(perColour[0], perColour[1]);
            EXPECT_EQ(perColour[1], perColour[2]);
            // A step later every place shows the colour of the place behind it.
            const auto later = TiledBorderEffect::ring(maxX, maxY, 3, 0, s + 1);
            const auto now = TiledBorderEffect::ring(maxX, maxY, 3, 0, s);
            for (std::size_t i = 0; i < now.size(); ++i) EXPECT_EQ(later[i].colorIndex, (now[i].colorIndex + 2) % 3);
        }
}

TEST_F(TiledBorderTest, TheMotionModes) {
    struct Case {
        const char* moving;
        float slide;
        int step;
    };
    for (const Case& c : {Case{"yes", 0.25f, 2}, Case{"justColors", 0, 2}, Case{"no", 0, 0}}) {
        const auto motion = TiledBorderEffect::motion(c.moving, 2.25f);
        EXPECT_FLOAT_EQ(motion.slide, c.slide) << c.moving;
        EXPECT_EQ(motion.step, c.step) << c.moving;
    }
    // Sliding a whole place ends where the next tile started.
    const auto start = TiledBorderEffect::ring(1.5f, 1, 1, 0, 0);
    const auto end = TiledBorderEffect::ring(1.5f, 1, 1, 1, 0);
    EXPECT_NEAR(end[0].place.origin.x, start[2].place.origin.x, 1e-5f);  // the bottom row moves right
}

TEST_F(TiledBorderTest, TilesShowTheirMatrixOpaqueAtTheCentreAndTheInsideIsLeftClear) {
    for (int scheme : {0, 3}) {
        SCOPED_TRACE(scheme);
        auto border = make<TiledBorderEffect>(landscape);
        border->setAttributes({{"colorScheme", scheme}, {"moving", "no"}});
        const DrawnFrame frame = draw(*border);
        EXPECT_TRUE(frame.clearWhere([&](Point p) {
            return std::fabs(p.x) < frame.maxX - 0.45f && std::fabs(p.y) < frame.maxY - 0.45f;
        }));
        const auto matrices = TiledBorderEffect::scheme(scheme);
        for (const auto& tile : TiledBorderEffect::ring(frame.maxX, frame.maxY, int(matrices.size()), 0, 0)) {
            const Point middle = tile.place.mid();
            const Rgba c = frame.pixelAt(middle);
            SCOPED_TRACE(testing::Message() << "tile at " << middle.x << ", " << middle.y);
            EXPECT_EQ(c.a, 255);
            if (scheme == 0) {
                // The square crop's middle: the picture's.
                const auto shown = frame.shownAt(middle);
                ASSERT_TRUE(shown);
                EXPECT_NEAR(shown->x, 0.5f, 0.05f);
                EXPECT_NEAR(shown->y, 0.5f, 0.05f);
            } else {
                // Red, green or blue only, as its place along the ring says.
                const int kept = tile.colorIndex;
                EXPECT_EQ(c.r > 0, kept == 0);
                EXPECT_EQ(c.g > 0, kept == 1);
                EXPECT_EQ(c.b > 0, kept == 2);
            }
        }
    }
}

} // namespace
