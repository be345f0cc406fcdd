/*
 * Moves the sheets and squares by touches and small time steps, then compares their positions,
 * speeds and held flags with rest, or compares a drawn frame with what those positions imply. The
 * two-dimensional sheet is a 10 by 10 grid in units from -1 to 1 that stretch to any frame; the
 * twanging squares are 54 cells whose layout follows the frame's shape. Where only the simulation
 * matters, the clock is advanced and the effect updated without a draw, in that order. Both
 * effects also move by themselves, so tests that need stillness first touch the sheet or rest the
 * squares.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "effects/shape/warps/DeformEffect.h"
#include "effects/shape/warps/SpringSheet.h"
#include "effects/shape/warps/TwangEffect.h"
#include "effects/shape/warps/VerticalDeformEffect.h"
#include "engine/effect/PictureCoordinates.h"
#include "platform/runloop/TouchInput.h"
#include "tests/support/WarpFixture.h"

// The warps driven by springs: the rubber sheet and its one-dimensional cousin, and the twanging
// squares: their steps, their fingers, and what they show through the coordinate picture.

namespace {

using platform::Point;

// Moves and releases are matched to a touch by this identity, so building the same number again
// stands for the same finger.
platform::Touch finger(std::uintptr_t identity) {
    platform::Touch touch;
    touch.identity = identity;
    return touch;
}

// Indices 0 to 9 spread evenly from -1 to 1: point 3, 5 rests at about -0.333, 0.111. The sheet
// computes in double; touches and drawn points take float.
Point sheetPoint(int i, int j) {
    const SpringSheet::Vector v = SpringSheet::restPosition(i, j);
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

// Stays in double, so a point that was never moved gives exactly zero. Going through sheetPoint
// would add rounding.
double offRest(const SpringSheet& sheet, int i, int j) {
    const SpringSheet::Vector rest = SpringSheet::restPosition(i, j);
    return std::hypot(sheet.pos[i][j].x - rest.x, sheet.pos[i][j].y - rest.y);
}

// Asks for exactly zero rather than a small distance: rim points must not take part in the motion
// at all, and a slow drift would show at once.
bool rimAtRest(const SpringSheet& sheet) {
    for (int i = 0; i < SpringSheet::side; ++i)
        for (int j = 0; j < SpringSheet::side; ++j)
            if (!SpringSheet::interior(i, j) && offRest(sheet, i, j) != 0) return false;
    return true;
}

class SpringWarpsTest : public WarpTest {
protected:
    // Steps the effect's clock and its simulation without drawing.
    void step(DeformEffect& effect, float dt) {
        // The clock must move before the update, which works with the time step set here.
        effect.advanceTime(dt, ++frame);
        effect.update();
    }
    // Rises with each step, so no two steps of a test pass the same frame number.
    std::int64_t frame = 1000;
};

TEST_F(SpringWarpsTest, AReleasedPullSwingsThroughAndComesToRestWithTheRimStill) {
    auto deform = make<DeformEffect>(landscape);
    deform->touch(finger(1), sheetPoint(4, 5));
    // The pull of 0.3 is longer than a cell, which is 2/9 or about 0.22 wide.
    deform->touchMoved(finger(1), {sheetPoint(4, 5).x + 0.3f, sheetPoint(4, 5).y});
    step(*deform, 0.03f);
    deform->touchDone(finger(1));
    bool swungThrough = false;
    // Twenty seconds in all. The sheet must first overshoot and then have time to settle to within
    // a thousandth.
    for (int i = 0; i < 600; ++i) {
        step(*deform, 1.0f / 30);
        // The pull went to the right, so a place more than 0.02 left of rest means the point swung
        // through instead of creeping back.
        swungThrough = swungThrough || deform->sheet().pos[4][5].x < sheetPoint(4, 5).x - 0.02;
        ASSERT_TRUE(rimAtRest(deform->sheet())) << "frame " << i;
    }
    EXPECT_TRUE(swungThrough);
    for (int i = 1; i < 9; ++i)
        for (int j = 1; j < 9; ++j) EXPECT_LT(offRest(deform->sheet(), i, j), 1e-3) << i << " " << j;
    // The touch has switched off the sheet's own pulling; otherwise a later pull would disturb the
    // rest checked above.
    EXPECT_FALSE(deform->autoRun());
}

TEST_F(SpringWarpsTest, TwoHeldPointsRelaxTheRestBetweenThem) {
    auto deform = make<DeformEffect>(landscape);
    deform->touch(finger(1), sheetPoint(2, 4));
    deform->touch(finger(2), sheetPoint(6, 4));
    // Both points go from a resting height of about -0.11 up to 0.5, and stay held through the
    // steps below.
    deform->touchMoved(finger(1), {sheetPoint(2, 4).x, 0.5f});
    deform->touchMoved(finger(2), {sheetPoint(6, 4).x, 0.5f});
    for (int i = 0; i < 200; ++i) step(*deform, 1.0f / 30);
    const SpringSheet& sheet = deform->sheet();
    EXPECT_FLOAT_EQ(static_cast<float>(sheet.pos[2][4].y), 0.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(sheet.pos[6][4].y), 0.5f);
    EXPECT_EQ(sheet.zpos[2][4], SpringSheet::heldDepth);
    const double rest = SpringSheet::restPosition(4, 4).y;
    for (int i = 3; i < 6; ++i) {
        // The points between must be drawn well along, yet stay short of the held ones.
        EXPECT_GT(sheet.pos[i][4].y, rest + 0.1) << i;
        EXPECT_LT(sheet.pos[i][4].y, 0.5) << i;
        // Exactly zero, which tells points placed by relaxation from points that springs are still
        // swinging.
        EXPECT_EQ(sheet.vel[i][4].y, 0) << i;
    }
    EXPECT_TRUE(rimAtRest(sheet));
}

TEST_F(SpringWarpsTest, EachFingerHoldsAPointOfItsOwnAndASixthIsIgnored) {
    auto deform = make<DeformEffect>(landscape);
    // Each held point adds one to its flag, so the sum counts the points held by all fingers
    // together.
    auto heldCount = [&] {
        int n = 0;
        for (const auto& column : deform->sheet().selected)
            for (int s : column) n += s;
        return n;
    };
    const Point p = sheetPoint(4, 4);
    deform->touch(finger(1), p);
    EXPECT_EQ(deform->sheet().selected[4][4], 1);
    // The second finger on the same point takes the nearest free one.
    deform->touch(finger(2), p);
    EXPECT_EQ(heldCount(), 2);
    deform->touchDone(finger(2));
    EXPECT_EQ(deform->sheet().selected[4][4], 1) << "a lifted finger frees only its own point";
    EXPECT_EQ(heldCount(), 1);
    // Finger 1 still holds its point, so fingers 2 to 5 fill the remaining four places and finger
    // 6 finds none.
    for (std::uintptr_t f = 2; f <= 6; ++f) deform->touch(finger(f), {0.1f * static_cast<float>(f), -0.2f});
    EXPECT_EQ(heldCount(), 5);
    // A finger without a slot neither moves nor frees anything.
    const SpringSheet before = deform->sheet();
    deform->touchMoved(finger(6), {0.9f, 0.9f});
    deform->touchDone(finger(6));
    // This finger never touched down, unlike finger 6, which did but got no point.
    deform->touchMoved(finger(42), {0.9f, 0.9f});
    EXPECT_EQ(heldCount(), 5);
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 10; ++j) EXPECT_EQ(deform->sheet().pos[i][j].x, before.pos[i][j].x);
}

TEST_F(SpringWarpsTest, AnUntouchedSheetPullsAPointForAFractionOfASecondEveryTwoSeconds) {
    auto deform = make<DeformEffect>(landscape);
    std::vector<float> starts, ends;
    float clock = 0;
    bool pulling = false;
    // Six seconds, enough for three pulls beginning near 0.03, 2.43 and 4.83 s.
    for (int i = 0; i < 30 * 6; ++i) {
        step(*deform, 1.0f / 30);
        clock += 1.0f / 30;
        const auto [x, y] = deform->autoSelection();
        // A column of -1 means nothing is being pulled. Only a change counts: from idle to pulling
        // it records a start, from pulling to idle an end. The flag is updated afterwards, so the
        // comparison still sees the previous frame.
        if ((x >= 0) != pulling) (pulling ? ends : starts).push_back(clock);
        pulling = x >= 0;
        if (pulling) {
            EXPECT_TRUE(SpringSheet::interior(x, y));
        }
        ASSERT_TRUE(rimAtRest(deform->sheet()));
    }
    // Straight away (the clock starts past the interval), then 0.4 s on and 2 s off.
    ASSERT_GE(starts.size(), 3u);
    ASSERT_GE(ends.size(), 2u);
    // The clock is advanced after the step, so a pull that begins in the first step is recorded at
    // 1/30 s. The wider tolerances below cover changes that can only fall on a frame.
    EXPECT_NEAR(starts[0], 1.0f / 30, 1e-4f);
    EXPECT_NEAR(ends[0] - starts[0], 0.4f, 0.05f);
    EXPECT_NEAR(starts[1] - ends[0], 2.0f, 0.05f);
    // A touch ends the show and lets go of the pulled point; back from the menu it starts again.
    deform->touch(finger(1), {0, 0});
    deform->touchDone(finger(1));
    EXPECT_EQ(deform->autoSelection().first, -1);
    // Ten seconds, in which an untouched sheet would have begun several pulls.
    for (int i = 0; i < 100; ++i) step(*deform, 0.1f);
    EXPECT_EQ(deform->autoSelection().first, -1);
    deform->returnToMenu();
    step(*deform, 1.0f / 30);
    // Columns 1 to 8 are interior, so 1 is the lowest a pulled point can have.
    EXPECT_GE(deform->autoSelection().first, 1);
}

TEST_F(SpringWarpsTest, TheSheetAtRestShowsThePictureUnchanged) {
    for (const DrawCondition& condition : drawConditions()) {
        SCOPED_TRACE(condition.name);
        auto deform = make<DeformEffect>(condition.size);
        const DrawnFrame frame = drawUnder(*deform, condition);
        EXPECT_TRUE(frame.showsEverywhere(
            [&](Point p) -> std::optional<Point> { return pictureCoordinateOf(p, frame.maxX, frame.maxY); }));
    }
}

// Sheet units fill the frame, whatever its shape.
Point frameP(const DrawnFrame& frame, Point sheet) { return {sheet.x * frame.maxX, sheet.y * frame.maxY}; }

TEST_F(SpringWarpsTest, AHeldPointShowsItsOwnPlaceOfThePictureUnderTheFinger) {
    auto deform = make<DeformEffect>(landscape);
    draw(*deform);
    deform->touch(finger(1), sheetPoint(3, 5));
    // Less than a cell away: a longer pull folds the sheet over the point, which then hides.
    const Point target = sheetPoint(3, 5) + Point{0.1f, 0.08f};
    deform->touchMoved(finger(1), target);
    // The finger stays down, which leaves more than three seconds for the sheet round the held
    // point to settle.
    for (int i = 0; i < 100; ++i) step(*deform, 1.0f / 30);
    const DrawnFrame frame = draw(*deform, 0.03f);
    const std::optional<Point> shown = frame.shownAt(frameP(frame, target));
    ASSERT_TRUE(shown);
    // The held point carries its own piece of the picture along, so the target shows 3/9, 5/9 and
    // not the coordinates of the place it was moved to.
    EXPECT_NEAR(shown->x, 3.0f / 9, 0.03f);
    EXPECT_NEAR(shown->y, 5.0f / 9, 0.03f);
    // The corners do not move.
    const std::optional<Point> corner = frame.shownAt(frameP(frame, {-0.97f, -0.97f}));
    ASSERT_TRUE(corner);
    // A point at -0.97 lies (1 - 0.97) / 2 = 0.015 into the picture when nothing there has moved.
    EXPECT_NEAR(corner->x, 0.015f, 0.02f);
}

// Twice the signed area of the triangle a, b, c. The sign tells which way round its corners run,
// and it is zero when they lie on a line; the tests for inside and folded and the weights below
// all build on this.
float cross(Point a, Point b, Point c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); }

// Accepts either way round, so turned-over triangles are found too. A point exactly on an edge
// belongs to no triangle, which also keeps triangles without area out.
bool inside(Point p, Point a, Point b, Point c) {
    const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    return (d1 > 0 && d2 > 0 && d3 > 0) || (d1 < 0 && d2 < 0 && d3 < 0);
}

TEST_F(SpringWarpsTest, FoldedTrianglesAreNotDrawnOnScreenNorIntoAPicture) {
    auto deform = make<DeformEffect>(landscape);
    draw(*deform);
    // Two fingers swap neighbouring points: the cells between them turn over, held in front.
    deform->touch(finger(1), sheetPoint(4, 4));
    deform->touch(finger(2), sheetPoint(4, 5));
    // The points rest at heights of about -0.11 and 0.11 and end at 0.16 and -0.16, each just past
    // the other's place.
    deform->touchMoved(finger(1), sheetPoint(4, 5) + Point{0, 0.05f});
    deform->touchMoved(finger(2), sheetPoint(4, 4) - Point{0, 0.05f});
    for (int i = 0; i < 100; ++i) step(*deform, 1.0f / 30);
    const DrawnFrame screen = draw(*deform);
    // A reference to the live sheet: nothing may step it between the draw above and the building
    // of the triangles, or they would no longer match the frame.
    const SpringSheet& sheet = deform->sheet();
    auto at = [&](int i, int j) { return Point{float(sheet.pos[i][j].x), float(sheet.pos[i][j].y)}; };
    // Each cell's two triangles as the strips make them, and whether they turned over.
    struct Triangle {
        Point a, b, c;     // where they lie now, sheet units
        Point ta, tb, tc;  // the picture they show
        bool folded;
        float za = 0, zb = 0, zc = 0;  // depth, nearer the larger
    };
    std::vector<Triangle> triangles;
    for (int i = 0; i < 9; ++i)
        for (int j = 0; j < 9; ++j) {
            // Both triangles share the diagonal from i, j+1 to i+1, j. Splitting the cell along
            // the other one would predict different places and folds as soon as the cell is bent.
            for (const auto& corners : {std::array{std::pair{i, j}, std::pair{i, j + 1}, std::pair{i + 1, j}},
                                        std::array{std::pair{i, j + 1}, std::pair{i + 1, j}, std::pair{i + 1, j + 1}}}) {
                Point now[3], rest[3];
                for (int k = 0; k < 3; ++k) {
                    now[k] = at(corners[k].first, corners[k].second);
                    rest[k] = sheetPoint(corners[k].first, corners[k].second);
                }
                // The two triangles of a cell run opposite ways round even at rest, so folding is
                // a change of sign against the resting shape, not one fixed sign. Sheet units
                // already reach 1 on both axes, hence the 1, 1 in the picture coordinates.
                triangles.push_back({now[0], now[1], now[2], pictureCoordinateOf(rest[0], 1, 1),
                                     pictureCoordinateOf(rest[1], 1, 1), pictureCoordinateOf(rest[2], 1, 1),
                                     (cross(now[0], now[1], now[2]) > 0) != (cross(rest[0], rest[1], rest[2]) > 0),
                                     sheet.zpos[corners[0].first][corners[0].second],
                                     sheet.zpos[corners[1].first][corners[1].second],
                                     sheet.zpos[corners[2].first][corners[2].second]});
            }
        }
    // Where a turned-over triangle lies over or under flat ones, the nearest flat one shows.
    struct Weights {
        float a, b, c;
    };
    auto weightsOf = [](const Triangle& t, Point s) {
        const float area = cross(t.a, t.b, t.c);
        // Each weight is the part of the area opposite its corner, so s at corner a gives 1, 0, 0.
        // As both areas carry a sign, the quotient holds whichever way round the triangle runs.
        // Callers pass only triangles that contain s, so the area is not zero.
        const float wa = cross(s, t.b, t.c) / area, wb = cross(t.a, s, t.c) / area;
        return Weights{wa, wb, 1 - wa - wb};
    };
    int overlapped = 0;
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) {
            const Point p = screen.pointOfPixel(x, y);
            const Point s{p.x / screen.maxX, p.y / screen.maxY};
            bool inFolded = false;
            const Triangle* nearest = nullptr;
            // Starts far behind the sheet. Where a single flat triangle covers the pixel, the
            // second depth stays at -10 and the check for close layers lets the pixel through.
            float nearestZ = -10, secondZ = -10;
            for (const Triangle& t : triangles) {
                if (!inside(s, t.a, t.b, t.c)) continue;
                if (t.folded) {
                    inFolded = true;
                    continue;
                }
                const Weights w = weightsOf(t, s);
                // Depth varies across a triangle as the picture does, so the same weights blend
                // the corners' depths at this point.
                const float z = w.a * t.za + w.b * t.zb + w.c * t.zc;
                if (z > nearestZ) {
                    // The former nearest becomes the second, which keeps the two front depths
                    // whatever order the triangles come in.
                    secondZ = nearestZ;
                    nearestZ = z;
                    nearest = &t;
                } else {
                    secondZ = std::max(secondZ, z);
                }
            }
            // Only pixels under a folded triangle can tell whether it was left out.
            if (!inFolded) continue;
            if (!nearest) {
                // Nothing but folded triangles lies here, so the pixel must have stayed clear.
                EXPECT_EQ(screen.pixel(x, y).a, 0) << x << " " << y;
                continue;
            }
            // Layers this close in depth may be ordered either way at a pixel, so neither is
            // expected.
            if (nearestZ - secondZ < 0.05f) continue;
            const Triangle& t = *nearest;
            const Weights w = weightsOf(t, s);
            // The place of the picture that the front triangle carries here, blended from its
            // corners' resting coordinates.
            const Point want{w.a * t.ta.x + w.b * t.tb.x + w.c * t.tc.x, w.a * t.ta.y + w.b * t.tb.y + w.c * t.tc.y};
            const std::optional<Point> shown = screen.shownAt(p);
            ASSERT_TRUE(shown) << x << " " << y;
            EXPECT_NEAR(shown->x, want.x, 0.03f) << x << " " << y;
            EXPECT_NEAR(shown->y, want.y, 0.03f) << x << " " << y;
            ++overlapped;
        }
    // Guards against a fold too small to test anything; on failure the message gives the number of
    // folded triangles.
    EXPECT_GT(overlapped, 10) << std::count_if(triangles.begin(), triangles.end(), [](const Triangle& t) { return t.folded; });
    const DrawnFrame picturePass = drawIntoPictureTarget(*deform);
    // The picture target has its rows the other way up, so row 0 on the screen matches its last
    // row. Such a flip also reverses which way round every triangle runs, so flat and folded ones
    // could change roles there. Comparing alpha shows whether the same pixels were covered.
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x)
            ASSERT_EQ(screen.pixel(x, y).a, picturePass.pixel(x, screen.height - 1 - y).a) << x << " " << y;
}

TEST_F(SpringWarpsTest, TheOneDimensionalSheetKeepsItsLinesInOrder) {
    auto lines = make<VerticalDeformEffect>(landscape);
    lines->touch(finger(1), {0, 0.1f});
    // Drags a line from near the middle close to the fixed end at 1, crowding the lines in
    // between.
    lines->touchMoved(finger(1), {0, 0.9f});
    lines->advanceTime(0.1f, 1);
    lines->update();
    lines->touchDone(finger(1));
    // Frame numbers go on from the 1 used above, so they begin at 2 here.
    for (int i = 0; i < 100; ++i) {
        // A stalled frame of 5 s counts as half a second.
        lines->advanceTime(5, i + 2);
        lines->update();
        EXPECT_LE(lines->dt(), VerticalDeformEffect::maxStep);
        const auto& pos = lines->sheet().pos;
        // Lines may meet but not pass each other. The two ends are checked for exact values, as
        // they are fixed.
        for (int j = 1; j < VerticalDeformEffect::lines; ++j) ASSERT_LE(pos[j - 1], pos[j]) << "frame " << i;
        ASSERT_EQ(pos[0], -1);
        ASSERT_EQ(pos[9], 1);
    }
}

TEST_F(SpringWarpsTest, SquaresFollowTheFullSizesShapeAndEveryPointMapsIntoTheGrid) {
    EXPECT_EQ(TwangEffect::gridShapeFor({64, 96}).columns, 6);
    EXPECT_EQ(TwangEffect::gridShapeFor({96, 64}).columns, 9);
    // A size of zero has no shape to follow, yet must still yield all 54 squares and no empty
    // grid.
    EXPECT_EQ(TwangEffect::gridShapeFor({0, 0}).columns * TwangEffect::gridShapeFor({0, 0}).rows, 54);
    for (const platform::Size size : {platform::Size{64, 96}, platform::Size{96, 64}}) {
        const TwangEffect::GridShape shape = TwangEffect::gridShapeFor(size);
        struct Case {
            Point p;
            int square;
        };
        // Squares are numbered along rows from the corner with the lowest x and y, and points far
        // outside fall into the nearest corner square. Just past the middle, 9 columns and 6 rows
        // give 3 * 9 + 4 = 31, while 6 columns and 9 rows give 4 * 6 + 3 = 27.
        for (const Case& c : {Case{{-5, -5}, 0}, Case{{5, 5}, 53}, Case{{5, -5}, shape.columns - 1},
                              Case{{-5, 5}, 54 - shape.columns}, Case{{0.01f, 0.01f}, shape.rows / 2 * shape.columns + shape.columns / 2}}) {
            EXPECT_EQ(TwangEffect::squareAt(c.p, shape), c.square) << size.width << " " << c.p.x << " " << c.p.y;
        }
    }
}

// The squares whose state changed from `before`.
std::set<int> changed(const TwangEffect& twang, const std::array<TwangEffect::Square, 54>& before) {
    std::set<int> indices;
    for (int i = 0; i < 54; ++i) {
        const TwangEffect::Square &a = before[i], &b = twang.squares()[i];
        // Compares exactly: a kick alters at least one of the four values, while a square nobody
        // touched keeps them bit for bit. Spring steps change values too, so a caller that counts
        // kicks must not let moving squares step in between.
        if (a.ang != b.ang || a.size != b.size || a.angvel != b.angvel || a.sizevel != b.sizevel) indices.insert(i);
    }
    return indices;
}

TEST_F(SpringWarpsTest, AFingerBeforeAnyDrawKicksASquareOfTheGrid) {
    // Goes through the set-up by hand, in order, so that the first touch comes before any frame
    // has been drawn.
    auto twang = std::make_shared<TwangEffect>();
    resize(*twang, portrait, true);
    twang->createShader();
    twang->setup();
    twang->restAllSquares();
    const auto before = twang->squares();
    tap(*twang, {-5, -5});
    EXPECT_EQ(changed(*twang, before), std::set<int>{0});
    tap(*twang, {5, 5});
    // No time passes between the taps, so the first square still differs from rest and is listed
    // again.
    EXPECT_EQ(changed(*twang, before), (std::set<int>{0, 53}));
}

TEST_F(SpringWarpsTest, ASweepKicksEachSquareItEntersOnceAndADoubleTapAll) {
    auto twang = make<TwangEffect>(landscape);
    draw(*twang);
    twang->restAllSquares();
    std::vector<int> kicks(54, 0);
    // Kept as a copy, since the squares change in place.
    auto previous = twang->squares();
    std::vector<Point> path;
    // The 301 points lie about 0.01 apart and a square is about 0.33 wide, so the sweep has some
    // thirty points in each and skips none.
    for (int i = 0; i <= 300; ++i) path.push_back({-1.49f + 2.98f * float(i) / 300, 0.1f});
    twang->setTapCount(1);
    twang->tapAtPoint(path.front());
    for (int k : changed(*twang, previous)) ++kicks[k];
    for (std::size_t i = 1; i < path.size(); ++i) {
        previous = twang->squares();
        // Nothing is drawn during the sweep, so each change found is a kick and not a spring at
        // work. Points that stay within a square must leave it alone.
        twang->dragToPoint(path[i]);
        for (int k : changed(*twang, previous)) ++kicks[k];
    }
    // The row above the middle of a 9 × 6 grid.
    for (int k = 0; k < 54; ++k) EXPECT_EQ(kicks[k], k >= 27 && k < 36 ? 1 : 0) << k;
    twang->restAllSquares();
    const auto rest = twang->squares();
    tap(*twang, {0, 0}, 2);
    EXPECT_EQ(changed(*twang, rest).size(), 54u);
}

TEST_F(SpringWarpsTest, AKickedSquareSwingsBackUprightAtItsCellsSize) {
    TwangEffect::Square square{1.2f, 0, 1.8f, 0};
    bool crossed = false;
    // Forty seconds at sixty steps a second, for the swing to pass upright at least once and then
    // die down.
    for (int i = 0; i < 60 * 40; ++i) {
        TwangEffect::stepSquare(square, 1.0f / 60);
        crossed = crossed || square.ang < 0;
    }
    EXPECT_TRUE(crossed);
    EXPECT_NEAR(square.ang, 0, 1e-3f);
    EXPECT_NEAR(square.size, 1, 1e-3f);
}

TEST_F(SpringWarpsTest, SquaresAtRestShowThePictureUnchangedAndThumbnailsKickEveryFourSeconds) {
    for (const platform::Size size : {landscape, portrait}) {
        auto twang = make<TwangEffect>(size);
        // Clears any motion left from the set-up, which would show as turned or enlarged squares.
        twang->restAllSquares();
        const DrawnFrame frame = draw(*twang);
        EXPECT_TRUE(frame.showsEverywhere(
            [&](Point p) -> std::optional<Point> { return pictureCoordinateOf(p, frame.maxX, frame.maxY); }));
    }
    auto thumbnail = make<TwangEffect>(landscape);
    resize(*thumbnail, landscape, false);
    int kicks = 0;
    // Nine seconds of frames: three kicks four seconds apart fit only if the first comes within
    // the first second.
    for (int i = 0; i < 90; ++i) {
        // Resting the squares before each frame takes away the swing of an earlier kick, which
        // would otherwise count as a change in every frame after it.
        thumbnail->restAllSquares();
        const auto rest = thumbnail->squares();
        draw(*thumbnail, 0.1f);
        // A frame's spring step moves nothing that was at rest.
        if (changed(*thumbnail, rest).size() == 54) ++kicks;
    }
    EXPECT_EQ(kicks, 3);
}

} // namespace
