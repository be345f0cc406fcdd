#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "effects/games/plain/RadialFifteenEffect.h"
#include "engine/effect/PictureCoordinates.h"
#include "tests/support/GameDriver.h"

namespace {

constexpr float pi = std::numbers::pi_v<float>;
constexpr int sectors = RadialFifteenEffect::sectorCount;

class RadialFifteenEffectTest : public GameTest {
protected:
    // The middle of a ring's sector in effect units.
    static platform::Point placeMiddle(int ring, int sector) {
        const float r = RadialFifteenEffect::innerRadius + (float(ring) + 0.5f) * RadialFifteenEffect::radiusStep;
        const float a = (float(sector) + 0.5f) * pi / 2;
        return {r * std::cos(a), r * std::sin(a)};
    }

    // A puzzle still in its solved start, its shuffle stopped by a touch in the centre.
    GameDriver solvedPuzzle() {
        GameDriver game = play<RadialFifteenEffect>(landscape);
        game.tap(game.fractionOf({0, 0}));
        game.frames(1);
        EXPECT_FALSE(game.as<RadialFifteenEffect>().shuffling());
        return game;
    }

    // Drags round the centre at `ring` by `degrees` (counter-clockwise), starting in `sector`.
    static void turnRing(GameDriver& game, int ring, int sector, float degrees) {
        const platform::Point start = placeMiddle(ring, sector);
        const float radius = std::hypot(start.x, start.y), from = std::atan2(start.y, start.x);
        const int steps = std::max(2, int(std::fabs(degrees) / 10));
        game.press(game.fractionOf(start));
        for (int i = 1; i <= steps; ++i) {
            const float a = from + degrees * pi / 180 * float(i) / float(steps);
            game.frames(1);
            game.moveTo(game.fractionOf({radius * std::cos(a), radius * std::sin(a)}));
        }
        game.release();
        game.run(1);
    }
};

// A ring comes to rest on the nearest quarter turn, whole turns dragged on the way or not.
TEST_F(RadialFifteenEffectTest, AReleasedRingRestsOnTheNearestQuarter) {
    struct Case {
        float degrees;
        int quarters;
    };
    for (const Case c : {Case{44, 0}, Case{46, 1}, Case{-44, 0}, Case{-46, 3}, Case{134, 1}, Case{136, 2},
                         Case{360 + 46, 1}, Case{-720 - 100, 3}}) {
        SCOPED_TRACE(c.degrees);
        GameDriver game = solvedPuzzle();
        auto& puzzle = game.as<RadialFifteenEffect>();
        // The gap's own ring always turns when grabbed: outer ring, last sector.
        turnRing(game, 2, 3, c.degrees);
        EXPECT_FALSE(puzzle.moving());
        EXPECT_FLOAT_EQ(puzzle.circleOffset(2), 0);
        EXPECT_EQ(puzzle.gapPlace(), 2 * sectors + (3 + c.quarters) % sectors) << "the gap turned with its ring";
        const auto places = puzzle.tilePlaces();
        for (int tile = 0; tile < int(places.size()); ++tile) {
            const int ring = tile / sectors, home = tile % sectors;
            const int sector = ring == 2 ? (home + c.quarters) % sectors : home;
            EXPECT_EQ(places[std::size_t(tile)], ring * sectors + sector) << "tile " << tile;
        }
    }
}

// A touch on a tile next to the gap in its sector slides it in; a tile two rings away, or one in
// the gap's own ring, grabs its ring instead.
TEST_F(RadialFifteenEffectTest, ATouchMovesATileBesideTheGapOrGrabsTheRing) {
    struct Case {
        const char* name;
        platform::Point at;
        int gapAfter; // the gap starts in the outer ring's last sector, place 11
        bool grabbed;
    };
    const Case cases[] = {
        {"the middle ring beside the gap", placeMiddle(1, 3), 7, false},
        {"the inner ring, two rings from the gap", placeMiddle(0, 3), 11, true},
        {"the gap's own ring", placeMiddle(2, 1), 11, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver game = solvedPuzzle();
        auto& puzzle = game.as<RadialFifteenEffect>();
        game.press(game.fractionOf(c.at));
        EXPECT_EQ(puzzle.gapPlace(), c.gapAfter);
        EXPECT_EQ(puzzle.stateDescription().find("turning=yes") != std::string::npos, c.grabbed);
        game.release();
        game.run(0.5f);
        EXPECT_FALSE(puzzle.moving());
        EXPECT_EQ(puzzle.gapPlace(), c.gapAfter) << "a release without a turn moves no ring";
    }
}

// A touch in the centre or outside the disc only stops the shuffle: what was moving comes to rest
// at once and nothing else moves.
TEST_F(RadialFifteenEffectTest, ATouchOffTheRingsOnlyStopsTheShuffle) {
    for (const platform::Point at : {platform::Point{0.02f, 0.03f}, platform::Point{0.1f, 1.2f}}) {
        SCOPED_TRACE(testing::Message() << at.x << ", " << at.y);
        GameDriver game = play<RadialFifteenEffect>(landscape);
        auto& puzzle = game.as<RadialFifteenEffect>();
        game.frames(3);
        ASSERT_TRUE(puzzle.shuffling());
        const auto places = puzzle.tilePlaces();
        game.press(game.fractionOf(at));
        EXPECT_FALSE(puzzle.shuffling());
        EXPECT_FALSE(puzzle.moving());
        EXPECT_EQ(puzzle.stateDescription().find("turning=yes"), std::string::npos);
        game.release();
        game.run(0.5f);
        EXPECT_EQ(puzzle.tilePlaces(), places);
    }
}

// Shuffling alternates ring turns and tile moves: every place holds one tile or the gap.
TEST_F(RadialFifteenEffectTest, TheShuffleKeepsEveryPlaceFilledOnce) {
    GameDriver game = play<RadialFifteenEffect>(landscape, false);
    game.step = 0.05f;
    auto& puzzle = game.as<RadialFifteenEffect>();
    std::set<int> gapsSeen;
    for (int frame = 0; frame < 400; ++frame) {
        game.frames(1);
        auto places = puzzle.tilePlaces();
        places.push_back(puzzle.gapPlace());
        ASSERT_EQ(std::set<int>(places.begin(), places.end()).size(), std::size_t(RadialFifteenEffect::slotCount));
        gapsSeen.insert(puzzle.gapPlace());
    }
    EXPECT_GT(gapsSeen.size(), std::size_t(4));
    puzzle.returnToMenu();
    EXPECT_TRUE(puzzle.shuffling());
}

// Solved, each tile shows the part of the picture under it, the gap shows the black ring behind
// the tiles, and the picture shows in full around the disc.
TEST_F(RadialFifteenEffectTest, TilesShowThePictureUnderTheirSectors) {
    GameDriver game = solvedPuzzle();
    const DrawnFrame frame = game.lastFrame();
    const float inner = RadialFifteenEffect::innerRadius, step = RadialFifteenEffect::radiusStep;
    auto polar = [](platform::Point p, float& radius, float& angle) {
        radius = std::hypot(p.x, p.y);
        angle = std::atan2(p.y, p.x);
        if (angle < 0) angle += 2 * pi;
    };
    // Clear of the margins between sectors and rings.
    auto insideTile = [&](platform::Point p, bool& gap) {
        float radius, angle;
        polar(p, radius, angle);
        const float d = (radius - inner) / step;
        const float within = std::fmod(angle, pi / 2) / (pi / 2);
        if (d < 0.1f || d > 2.9f || std::fabs(d - std::round(d)) < 0.1f || within < 0.1f || within > 0.9f) return false;
        gap = int(d) == 2 && int(angle / (pi / 2)) == 3;
        return true;
    };
    EXPECT_TRUE(frame.showsEverywhere([&](platform::Point p) -> std::optional<platform::Point> {
        bool gap = false;
        float radius, angle;
        polar(p, radius, angle);
        if (radius > 1.02f || (insideTile(p, gap) && !gap)) return pictureCoordinateOf(p, frame.maxX, frame.maxY);
        return std::nullopt;
    }));
    int gapPixels = 0, black = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            bool gap = false;
            if (!insideTile(frame.pointOfPixel(x, y), gap) || !gap) continue;
            const Rgba c = frame.pixel(x, y);
            ++gapPixels;
            black += c.r == 0 && c.g == 0 && c.b == 0 && c.a > 0 ? 1 : 0;
        }
    EXPECT_GT(gapPixels, 0);
    EXPECT_EQ(black, gapPixels);
}

} // namespace
