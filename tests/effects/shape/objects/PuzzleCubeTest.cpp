#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <numbers>
#include <string>

#include "effects/shape/objects/CubeState.h"
#include "effects/shape/objects/RubiksCubeEffect.h"
#include "engine/render/Numeric.h"
#include "tests/effects/shape/objects/SolidPictures.h"
#include "tests/support/WarpFixture.h"

// The puzzle cube: its sticker state under turns and relabellings, the scramble-and-undo cycle
// with its pauses, and what it shows.

namespace {

constexpr float pi = std::numbers::pi_v<float>;

// A state in which every sticker differs, so that any misplaced move shows.
CubeState scrambled() {
    CubeState s = CubeState::solved();
    s.performTurn();
    s.rotateCubeY(1);
    s.performTurn();
    s.rotateCubeZ(-1);
    s.performTurn();
    s.performTurn();
    return s;
}

TEST(CubeStateTest, FourOfEveryTurnAndEveryRelabellingThenItsInverseChangeNothing) {
    const CubeState start = scrambled();
    ASSERT_FALSE(start.isSolved());
    const std::function<void(CubeState&)> ops[] = {
        [](CubeState& s) { s.performTurn(); },   [](CubeState& s) { s.rotateCubeY(1); },
        [](CubeState& s) { s.rotateCubeY(-1); }, [](CubeState& s) { s.rotateCubeZ(1); },
        [](CubeState& s) { s.rotateCubeZ(-1); },
    };
    for (std::size_t k = 0; k < std::size(ops); ++k) {
        CubeState s = start;
        ops[k](s);
        EXPECT_FALSE(s.sameAs(start)) << "operation " << k;
        for (int i = 0; i < 3; ++i) ops[k](s);
        EXPECT_TRUE(s.sameAs(start)) << "operation " << k;
    }
    for (int a : {1, -1}) {
        CubeState s = start;
        s.rotateCubeY(a);
        s.rotateCubeY(-a);
        EXPECT_TRUE(s.sameAs(start));
        s.rotateCubeZ(a);
        s.rotateCubeZ(-a);
        EXPECT_TRUE(s.sameAs(start));
    }
    CubeState::Face face = start.stickers[2];
    EXPECT_EQ(inverseQuarterTurn(quarterTurn(face)), face);
}

TEST(CubeStateTest, AQuarterTurnMovesTheRightLayerOnly) {
    CubeState s = CubeState::solved();
    s.performTurn();
    for (int row = 0; row < 3; ++row) {
        // The front's right column comes from the top, the left columns stay.
        EXPECT_EQ(s.stickers[0][2 + 3 * row].color, 5);
        EXPECT_EQ(s.stickers[0][3 * row].color, 0);
        EXPECT_EQ(s.stickers[4][2 + 3 * row].color, 0);
    }
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(s.stickers[1][k].color, 1) << "the left face never moves";
        EXPECT_EQ(s.stickers[3][k].rotation, 1);
    }
}

class PuzzleCubeTest : public WarpTest {
protected:
    // A seed whose first draw makes the first fixed pattern.
    static unsigned seedForFirstPattern() {
        unsigned seed = 1;
        for (;; ++seed) {
            randomSeed(seed);
            if (randomNext() % 8 == 0) return seed;
        }
    }
    // Runs the cycle in frames of dt until the pattern has been undone (step back at 0, scrambling
    // again) or `limit` seconds have passed; answers the seconds it took.
    float runUntilSolved(RubiksCubeEffect& cube, float dt, float limit) {
        bool undoing = false;
        float t = 0;
        for (; t < limit; t += dt) {
            cube.advanceMoves(dt);
            if (cube.stepDir() == -1) undoing = true;
            if (undoing && cube.stepDir() == 1) return t;
        }
        return t;
    }
};

TEST_F(PuzzleCubeTest, EveryPatternFixedOrSeededIsScrambledAndUndoneToTheSolvedCube) {
    std::vector<std::pair<std::string, bool>> patterns = {
        {"rLfBuDrrdUbFlRuu", false}, {"ffbbuDrrlluD", false}, {"uDrLfBuD", false},
        {"fufrllbDrddlDbrrlfuf", false}, {"ufBlluullFbuullu", false}, {"ffbbrrlluudd", false},
    };
    for (unsigned seed = 1; seed <= 6; ++seed) {
        randomSeed(seed);
        std::string moves;
        for (int i = 0; i < RubiksCubeEffect::randomPatternLength; ++i)
            moves += RubiksCubeEffect::moveLetters[randomNext() % 12];
        patterns.emplace_back(moves, true);
    }
    for (const auto& [pattern, random] : patterns) {
        auto cube = make<RubiksCubeEffect>(landscape);
        cube->setPattern(pattern, random);
        const Mat4 orientation = cube->rotationMatrix();
        cube->setRotationSpeeds(0, 0);
        // The next pattern then begins with a turn of the right-hand layer, which needs no
        // relabelling: what is left at the end is the undone cube itself.
        randomSeed(seedForFirstPattern());
        runUntilSolved(*cube, 0.05f, 400);
        EXPECT_EQ(cube->pattern(), patterns[0].first);
        // At the end of the undo the relabelling is back where it began: solved, in place.
        EXPECT_TRUE(cube->state().isSolved()) << pattern;
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(cube->rotationMatrix()[i], orientation[i], 1e-3f) << pattern;
        EXPECT_EQ(cube->waitDuration(), RubiksCubeEffect::pause) << pattern;
    }
}

TEST_F(PuzzleCubeTest, AFixedPatternPausesAtItsEndAndARandomOneIsUndoneAtOnce) {
    for (bool random : {false, true}) {
        auto cube = make<RubiksCubeEffect>(landscape);
        cube->setPattern("ru", random);
        // Two quarter turns of pi/2 seconds each.
        float t = 0;
        while (cube->stepDir() == 1 && t < 10) {
            cube->advanceMoves(0.01f);
            t += 0.01f;
        }
        EXPECT_NEAR(t, pi, 0.05f);
        EXPECT_EQ(cube->waitDuration(), random ? 0 : RubiksCubeEffect::pause);
        EXPECT_FALSE(cube->state().isSolved());
        // An upper-case letter turns the other way while scrambling; the undo reverses it.
    }
    auto cube = make<RubiksCubeEffect>(landscape);
    cube->setPattern("rR", true);
    cube->advanceMoves(0.1f);
    EXPECT_LT(cube->turn(), 0);
    while (cube->step() == 0) cube->advanceMoves(0.1f);
    cube->advanceMoves(0.1f);
    EXPECT_GT(cube->turn(), 0);
}

TEST_F(PuzzleCubeTest, StickersTakeTheirCellsInsideTheWindowWhateverItsCrop) {
    struct Case {
        float uS, W;
    };
    for (const Case& c : {Case{0, 1}, Case{0.125f, 0.75f}, Case{0.3f, 0.4f}}) {
        for (int p = 0; p < 9; ++p) {
            const auto span = RubiksCubeEffect::stickerSpan(p, c.uS, 0, c.W, 1);
            for (float u : {span[0], span[1]}) {
                EXPECT_GE(u, c.uS - 1e-6f);
                EXPECT_LE(u, c.uS + c.W + 1e-6f);
            }
            EXPECT_NEAR(span[0] - span[1], c.W / 3, 1e-6f);
        }
    }
}

// The solved cube facing the viewer shows the front's picture whole, untinted in red, cell by
// cell as the plain picture, in both orientations; a cropped window included.
TEST_F(PuzzleCubeTest, TheSolvedFrontShowsItsPictureWholeInPortraitAndLandscape) {
    for (platform::Size size : {platform::Size{120, 90}, platform::Size{90, 120}}) {
        auto cube = make<RubiksCubeEffect>(size);
        cube->setRotationSpeeds(0, 0);
        cube->setPattern("", true);
        const DrawnFrame frame = draw(*cube);
        float sq[8];
        cube->getTextureCoords(sq, 1, -1);
        const float uS = sq[0], W = sq[2] - sq[0];
        const float eye = size.width < size.height ? 4.5f : 3.5f;
        // The front face stands 0.75 nearer than the centre.
        const float edge = 0.75f / ((eye - 0.75f) * std::tan(pi / 8)) * frame.maxY;
        int checked = 0, wrong = 0;
        for (int y = 0; y < frame.height; ++y)
            for (int x = 0; x < frame.width; ++x) {
                const platform::Point p = frame.pointOfPixel(x, y);
                const float fx = p.x / edge, fy = p.y / edge;
                if (std::fabs(fx) > 0.9f || std::fabs(fy) > 0.9f) continue;
                // Keep off the seams between the stickers.
                const float cx = (fx + 1) * 1.5f, cy = (fy + 1) * 1.5f;
                if (std::fabs(cx - std::round(cx)) < 0.1f || std::fabs(cy - std::round(cy)) < 0.1f) continue;
                const Rgba c = frame.pixel(x, y);
                const float u = (static_cast<float>(c.r) + 0.5f) / 256;
                // Each cell mirrored across the sticker's x: u runs against x.
                const float expected = uS + W - (fx + 1) / 2 * W;
                ++checked;
                if (std::fabs(u - expected) > 0.03f) ++wrong;
            }
        EXPECT_GT(checked, 500);
        EXPECT_EQ(wrong, 0) << size.width << "x" << size.height;
    }
}

TEST_F(PuzzleCubeTest, StickersAreTintedByFaceOnlyWhileFewerThanSixPicturesDiffer) {
    std::vector<Rgba> colours = SolidPictures::sixColours();
    for (int stored : {6, 4}) {
        colours.resize(static_cast<std::size_t>(stored));
        SolidPictures::install(colours);
        auto cube = make<RubiksCubeEffect>(platform::Size{64, 64});
        cube->setRotationSpeeds(0, 0);
        cube->setPattern("", true);
        const Rgba middle = draw(*cube).pixel(32, 32);
        if (stored == 6) {
            // Picture 0, untinted.
            EXPECT_EQ(SolidPictures::nearest(colours, middle, 4), 0);
        } else {
            // The live picture comes first; the front's tint lifts green and blue by 0.4.
            EXPECT_EQ(SolidPictures::nearest(colours, middle), -1);
            EXPECT_GE(middle.g, 100);
            EXPECT_GE(middle.b, 100);
        }
        SolidPictures::uninstall();
    }
}

// Relabelling the cube and turning its shown orientation to match moves nothing on the screen.
TEST_F(PuzzleCubeTest, ARelabellingLeavesThePictureWhereItWas) {
    const std::function<void(RubiksCubeEffect&)> relabels[] = {
        [](RubiksCubeEffect& c) { c.rotateCubeY(1); }, [](RubiksCubeEffect& c) { c.rotateCubeY(-1); },
        [](RubiksCubeEffect& c) { c.rotateCubeZ(1); }, [](RubiksCubeEffect& c) { c.rotateCubeZ(-1); },
    };
    for (std::size_t k = 0; k < std::size(relabels); ++k) {
        auto cube = make<RubiksCubeEffect>(platform::Size{96, 96});
        cube->setRotationSpeeds(0, 0);
        cube->setPattern("", true);
        cube->setRotationMatrix(mat4Multiply(mat4MakeXRotation(0.5f), mat4MakeYRotation(0.6f)));
        const DrawnFrame before = draw(*cube);
        relabels[k](*cube);
        const DrawnFrame after = draw(*cube);
        int differing = 0;
        for (int y = 0; y < 96; ++y)
            for (int x = 0; x < 96; ++x) {
                const Rgba a = before.pixel(x, y), b = after.pixel(x, y);
                if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 24) ++differing;
            }
        // Only the edges of the stickers may round differently.
        EXPECT_LT(differing, 96 * 96 / 50) << "relabelling " << k;
    }
}

} // namespace
