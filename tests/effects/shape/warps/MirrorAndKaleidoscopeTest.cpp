#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "effects/shape/warps/BetterKaleidoscopeEffect.h"
#include "effects/shape/warps/HorizontalMirrorEffect.h"
#include "effects/shape/warps/KaleidoscopeEffect.h"
#include "effects/shape/warps/MirrorEffect.h"
#include "engine/effect/MultiEffect.h"
#include "engine/effect/PictureCoordinates.h"
#include "tests/support/WarpFixture.h"

// The mirrors and the kaleidoscopes.

namespace {

using platform::Point;

constexpr float sinSixty = 0.8660254f;

float fraction(float x) { return x - std::floor(x); }
int positive(int value, int modulus) { return ((value % modulus) + modulus) % modulus; }

// A one-strip mirror folded at `line` along the axis (0: x, 1: y): the wider part shows itself
// and the narrower one its mirror image.
DrawnFrame::Expected mirroredAbout(float line, int axis, float maxX, float maxY) {
    return [=](Point p) -> std::optional<Point> {
        const float along = axis == 0 ? p.x : p.y;
        if (std::fabs(along - line) < 0.04f) return std::nullopt;
        const bool narrowSide = line >= 0 ? along > line : along < line;
        const float shown = narrowSide ? 2 * line - along : along;
        return pictureCoordinateOf(axis == 0 ? Point{shown, p.y} : Point{p.x, shown}, maxX, maxY);
    };
}

// Strips of width 2 maxX / count from the left edge, each showing the central 1/count of the
// picture at natural scale: folded about its middle, or as an unmirrored panel.
DrawnFrame::Expected stripsShow(float count, bool panel, float maxX, float maxY) {
    return [=](Point p) -> std::optional<Point> {
        const float width = 2 * maxX / count;
        const float a = fraction((p.x + maxX) / width);
        if (panel && (a < 0.04f || a > 0.96f)) return std::nullopt;
        const float low = 0.5f - 0.5f / count;
        const float across = panel ? a / 1.001f : (a <= 0.5f ? a : 1 - a);
        return Point{low + across / count, pictureCoordinateOf(p, maxX, maxY).y};
    };
}

// The triangle kaleidoscope at p: p's lattice triangle shows the template triangle with the same
// barycentric weights, each lattice point showing the template corner of its label.
DrawnFrame::Expected kaleidoscopeShows(Point origin, float side, float maxX, float maxY) {
    const float height = side * sinSixty, half = side / 2;
    const Point corner0{origin.x + maxX - half, origin.y + maxY - height / 3};
    const std::array<Point, 3> corners = {corner0, corner0 + Point{half, height}, corner0 + Point{side, 0}};
    return [=](Point p) -> std::optional<Point> {
        const Point q = p + Point{maxX, maxY};
        // q = corner0 + alpha (side, 0) + beta (half, height); lattice point (n, b) has label
        // (-2b - n) mod 3.
        const float beta = (q.y - corner0.y) / height;
        const float alpha = (q.x - corner0.x - beta * half) / side;
        const int n = static_cast<int>(std::floor(alpha)), b = static_cast<int>(std::floor(beta));
        const float fa = alpha - static_cast<float>(n), fb = beta - static_cast<float>(b);
        auto label = [](int column, int row) { return positive(-2 * row - column, 3); };
        struct Weighted {
            int column, row;
            float weight;
        };
        const std::array<Weighted, 3> points =
            fa + fb < 1 ? std::array<Weighted, 3>{{{n, b, 1 - fa - fb}, {n + 1, b, fa}, {n, b + 1, fb}}}
                        : std::array<Weighted, 3>{{{n + 1, b, 1 - fb}, {n, b + 1, 1 - fa}, {n + 1, b + 1, fa + fb - 1}}};
        Point shown{0, 0};
        for (const Weighted& w : points) shown = shown + corners[std::size_t(label(w.column, w.row))] * w.weight;
        return Point{shown.x / (2 * maxX), shown.y / (2 * maxY)};
    };
}

// Which template corner each cell corner (V0 .. V3) shows.
using Assignment = std::array<int, 4>;
constexpr Assignment same{0, 1, 2, 3}, halfTurn{3, 2, 1, 0}, leftRight{2, 3, 0, 1}, topBottom{1, 0, 3, 2},
    quarterAnticlockwise{1, 3, 0, 2}, quarterClockwise{2, 0, 3, 1};
// By type: even row even cell, even row odd cell, odd row even cell, odd row odd cell.
const std::array<std::array<Assignment, 4>, 7> patterns = {{
    {same, same, same, same},
    {same, same, halfTurn, halfTurn},
    {same, same, topBottom, topBottom},
    {same, topBottom, same, topBottom},
    {same, leftRight, topBottom, halfTurn},
    {same, halfTurn, topBottom, leftRight},
    {same, quarterAnticlockwise, quarterClockwise, halfTurn},
}};

// The tiling at p: p's cell, by its place in the cell, shows the template cell (at least 1 on
// its shorter side, its first triangle's centroid on the origin) through the cell's assignment.
// Cell edges, where neighbouring cells may show different places, are not asserted.
DrawnFrame::Expected tilingShows(int type, Point origin, float scaleX, float scaleY, const DrawnFrame& frame) {
    const float maxX = frame.maxX, maxY = frame.maxY;
    const float c = scaleX;
    const float f = type <= 1 ? c / 2 : 0;
    const float e = type <= 1 ? scaleY * sinSixty : type == 6 ? c : scaleY;
    const float smaller = std::min(scaleX, scaleY);
    const float k = smaller < 1 ? 1 / smaller : 1;
    const Point p0{origin.x + maxX - k * (c + f) / 3, origin.y + maxY - k * e / 3};
    const std::array<Point, 4> template_ = {p0, p0 + Point{k * f, k * e}, p0 + Point{k * c, 0},
                                            p0 + Point{k * (c + f), k * e}};
    const float g = origin.y + maxY - e / 3, a = origin.x + maxX - c / 3 - f / 3;
    const float pixel = 2 * maxX / static_cast<float>(frame.width);
    return [=](Point p) -> std::optional<Point> {
        const Point q = p + Point{maxX, maxY};
        const float rows = (q.y - g) / e;
        const int row = -static_cast<int>(std::floor(rows));
        const float beta = fraction(rows);
        const float cells = (q.x - (a - f * static_cast<float>(row)) - beta * f) / c;
        const int cell = static_cast<int>(std::floor(cells));
        const float alpha = fraction(cells);
        const float marginX = 1.5f * pixel / c, marginY = 1.5f * pixel / e;
        if (alpha < marginX || alpha > 1 - marginX || beta < marginY || beta > 1 - marginY) return std::nullopt;
        const Assignment& shows = patterns[std::size_t(type)][std::size_t(2 * (row & 1) + (cell & 1))];
        const std::array<float, 4> weights = alpha + beta <= 1
                                                 ? std::array<float, 4>{1 - alpha - beta, beta, alpha, 0}
                                                 : std::array<float, 4>{0, 1 - alpha, 1 - beta, alpha + beta - 1};
        Point shown{0, 0};
        for (int corner = 0; corner < 4; ++corner)
            shown = shown + template_[std::size_t(shows[std::size_t(corner)])] * weights[std::size_t(corner)];
        return Point{shown.x / (2 * maxX), shown.y / (2 * maxY)};
    };
}

// The two frames are each other's vertical mirror image.
bool upsideDown(const DrawnFrame& a, const DrawnFrame& b) {
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const Rgba p = a.pixel(x, y), q = b.pixel(x, a.height - 1 - y);
            // A texel apart where a pixel's middle falls on a texel edge.
            if (std::abs(p.r - q.r) > 1 || std::abs(p.g - q.g) > 1 || p.b != q.b || p.a != q.a) return false;
        }
    return true;
}

class MirrorAndKaleidoscopeTest : public WarpTest {};

TEST_F(MirrorAndKaleidoscopeTest, AOneStripMirrorIsSymmetricAboutTheTappedLine) {
    auto group = makeGroup("MirrorEffect", landscape);
    ASSERT_EQ(group->effects().size(), 13u);
    // Never tapped, the line stands in the middle.
    const DrawnFrame middle = draw(*group);
    EXPECT_TRUE(middle.showsEverywhere(mirroredAbout(0, 0, middle.maxX, middle.maxY)));
    for (float line : {0.35f, -0.5f}) {
        tap(*group, {line, 0.3f});
        for (const DrawCondition& condition : drawConditions()) {
            SCOPED_TRACE(testing::Message() << condition.name << ", line at " << line);
            const DrawnFrame frame = drawUnder(*group, condition);
            EXPECT_TRUE(frame.showsEverywhere(mirroredAbout(line, 0, frame.maxX, frame.maxY)));
        }
    }
    // Only the shown variant heard the taps.
    EXPECT_EQ(std::dynamic_pointer_cast<MirrorEffect>(group->effects()[2])->x(), MirrorEffect::notPlaced);
}

TEST_F(MirrorAndKaleidoscopeTest, StripsFoldAtTheirMiddlesOrStandSideBySide) {
    struct Case {
        int child;
        float count;
        bool panel;
    };
    auto group = makeGroup("MirrorEffect", landscape);
    for (const Case& c : {Case{1, 1.5f, false}, Case{3, 2.5f, false}, Case{4, 3, false}, Case{7, 3, true},
                          Case{10, 8, true}}) {
        group->setCurrentEffect(group->effects()[std::size_t(c.child)]);
        // A fractional count keeps its lines in the middles whatever the tap.
        if (c.count != std::floor(c.count)) tap(*group, {0.9f, 0});
        for (const DrawCondition& condition : drawConditions()) {
            SCOPED_TRACE(testing::Message() << condition.name << ", child " << c.child);
            const DrawnFrame frame = drawUnder(*group, condition);
            EXPECT_TRUE(frame.showsEverywhere(stripsShow(c.count, c.panel, frame.maxX, frame.maxY)));
        }
    }
}

TEST_F(MirrorAndKaleidoscopeTest, AnimatedPanelsStepFromOneToEightCopies) {
    auto group = makeGroup("MirrorEffect", landscape);
    group->setCurrentEffect(group->effects()[11]);
    struct Case {
        float dt, count;
    };
    // t = 0.25, 2.4 and 3.75.
    for (const Case& c : {Case{0.25f, 1}, Case{2.15f, 5}, Case{1.35f, 8}}) {
        const DrawnFrame frame = draw(*group, c.dt);
        EXPECT_TRUE(frame.showsEverywhere(stripsShow(c.count, true, frame.maxX, frame.maxY))) << c.count << " copies";
    }
}

TEST_F(MirrorAndKaleidoscopeTest, TheHorizontalMirrorFoldsAtALineAcross) {
    auto mirror = make<HorizontalMirrorEffect>(landscape);
    for (const DrawCondition& condition : drawConditions()) {
        SCOPED_TRACE(condition.name);
        const DrawnFrame frame = drawUnder(*mirror, condition);
        EXPECT_TRUE(frame.showsEverywhere(mirroredAbout(-0.64f, 1, frame.maxX, frame.maxY)));
    }
    tap(*mirror, {0.8f, 0.3f});
    const DrawnFrame frame = drawUnder(*mirror, drawConditions().front());
    EXPECT_TRUE(frame.showsEverywhere(mirroredAbout(0.3f, 1, frame.maxX, frame.maxY)));
}

TEST_F(MirrorAndKaleidoscopeTest, EveryKaleidoscopeTriangleHasOneCornerOfEachLabel) {
    // Labels over a window of rows and columns either side of zero.
    for (int m = -7; m <= 7; ++m)
        for (int n = -7; n <= 7; ++n) {
            using L = KaleidoscopeEffect::Lattice;
            const int lower = L::label(m, n), upper = L::label(m - 1, n), next = L::label(m, n + 1),
                      upperNext = L::label(m - 1, n + 1);
            ASSERT_TRUE(lower >= 0 && lower < 3) << m << ", " << n;
            EXPECT_EQ(lower + upper + next, 3) << m << ", " << n;
            EXPECT_NE(lower, upper);
            EXPECT_EQ(upper + next + upperNext, 3) << m << ", " << n;
            EXPECT_NE(upper, upperNext);
        }
    // Every triangle of every row drawn, negative rows and columns included, shows all three
    // template corners.
    const auto lattice = KaleidoscopeEffect::Lattice::make({0.4f, -0.3f}, 0.3f, 1.5f, 1);
    std::vector<float> positions, tcoords;
    for (int m = lattice.firstRow(); lattice.rowVisible(m); ++m) {
        KaleidoscopeEffect::buildRow(lattice, m, positions, tcoords);
        for (std::size_t i = 2; i < tcoords.size() / 2; ++i) {
            const Point a{tcoords[2 * i - 4], tcoords[2 * i - 3]}, b{tcoords[2 * i - 2], tcoords[2 * i - 1]},
                        c{tcoords[2 * i], tcoords[2 * i + 1]};
            EXPECT_TRUE(a != b && b != c && a != c) << "row " << m << ", vertex " << i;
        }
    }
}

TEST_F(MirrorAndKaleidoscopeTest, TheKaleidoscopeReflectsTheTemplateAcrossEveryEdge) {
    auto kaleidoscope = make<KaleidoscopeEffect>(landscape);
    const Point origin{-0.3f, 0.2f};
    tap(*kaleidoscope, origin);
    for (const DrawCondition& condition : drawConditions()) {
        SCOPED_TRACE(condition.name);
        const DrawnFrame frame = drawUnder(*kaleidoscope, condition);
        EXPECT_TRUE(frame.showsEverywhere(kaleidoscopeShows(origin, 1.152f, frame.maxX, frame.maxY), 0.01f));
    }
    // Rotating changes nothing on screen; pinching stops at 0.11.
    const DrawnFrame before = draw(*kaleidoscope);
    kaleidoscope->rotateBy(1, 0);
    EXPECT_EQ(draw(*kaleidoscope).rgba, before.rgba);
    kaleidoscope->rotateBy(0, -5);
    EXPECT_FLOAT_EQ(kaleidoscope->scale(), 0.11f);
}

// At the smallest triangles a row needs more vertices the wider the area is; every row reaches
// the right edge however wide.
TEST_F(MirrorAndKaleidoscopeTest, KaleidoscopeRowsCoverWideAreas) {
    for (const platform::Size size : {platform::Size{160, 90}, platform::Size{256, 64}}) {
        SCOPED_TRACE(testing::Message() << size.width << " x " << size.height);
        auto kaleidoscope = make<KaleidoscopeEffect>(size);
        kaleidoscope->rotateBy(0, -5);
        const DrawnFrame frame = draw(*kaleidoscope);
        EXPECT_TRUE(frame.drawnEverywhere());
        EXPECT_TRUE(frame.showsEverywhere(kaleidoscopeShows({0, 0}, 0.11f, frame.maxX, frame.maxY), 0.012f));
    }
}

TEST_F(MirrorAndKaleidoscopeTest, EachTilingTurnsAndMirrorsItsCellsByRowAndCell) {
    auto group = makeGroup("BetterKaleidoscopeEffect", landscape);
    ASSERT_EQ(group->effects().size(), 7u);
    const Point origin{0.2f, -0.15f};
    tap(*group, origin);
    for (const auto& child : group->effects()) {
        auto tiling = std::dynamic_pointer_cast<BetterKaleidoscopeEffect>(child);
        ASSERT_TRUE(tiling);
        // The tap reached every variant.
        EXPECT_EQ(tiling->origin(), origin);
        group->setCurrentEffect(child);
        for (const DrawCondition& condition : drawConditions()) {
            SCOPED_TRACE(testing::Message() << "type " << tiling->type() << ", " << condition.name);
            const DrawnFrame frame = drawUnder(*group, condition);
            EXPECT_TRUE(frame.showsEverywhere(tilingShows(tiling->type(), origin, 0.3456f, 0.3456f, frame), 0.012f));
        }
    }
}

// At unit scale the template is the origin's own cell: a plain tiling repeats the picture around
// it cell by cell, the origin's cell showing its own part.
TEST_F(MirrorAndKaleidoscopeTest, AtUnitScaleThePlainTilingShowsTheOriginsOwnCell) {
    auto group = makeGroup("BetterKaleidoscopeEffect", landscape);
    auto plain = group->effects()[1];
    group->setCurrentEffect(plain);
    const Point origin{0.3f, 0.1f};
    tap(*group, origin);
    // Spread to 1.2 across and 1.0 up: only the shown variant grows, and not below 0.11.
    group->zoomByX(2 * (1.2f - 0.3456f), 2 * (1.0f - 0.3456f));
    auto shown = std::dynamic_pointer_cast<BetterKaleidoscopeEffect>(plain);
    ASSERT_NEAR(shown->scaleX(), 1.2f, 1e-5f);
    EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<BetterKaleidoscopeEffect>(group->effects()[0])->scaleX(), 0.3456f);
    const DrawnFrame frame = draw(*group);
    EXPECT_TRUE(frame.showsEverywhere(tilingShows(0, origin, 1.2f, 1.0f, frame), 0.012f));
    EXPECT_TRUE(frame.showsEverywhere([&](Point p) -> std::optional<Point> {
        if (std::hypot(p.x - origin.x, p.y - origin.y) > 0.15f) return std::nullopt;
        return pictureCoordinateOf(p, frame.maxX, frame.maxY);
    }));
    group->zoomByX(-10, -10);
    EXPECT_FLOAT_EQ(shown->scaleX(), 0.11f);
    EXPECT_FLOAT_EQ(shown->scaleY(), 0.11f);
}

// A row of the smallest cells on a very wide area needs more than the 100 cells one draw holds.
TEST_F(MirrorAndKaleidoscopeTest, TilingRowsLongerThanOneDrawAreDrawnInParts) {
    auto tiling = make<BetterKaleidoscopeEffect>(platform::Size{384, 64}, 0);
    tiling->zoomByX(-10, -10);
    int parts = 0, cells = 0;
    float reach = 0;
    const auto layout = BetterKaleidoscopeEffect::Tiling::make(0, {0, 0}, 0.11f, 0.11f, 6, 1);
    BetterKaleidoscopeEffect::forEachRowPart(layout, layout.firstRow(), [&](const auto& vertices) {
        ++parts;
        cells += vertices.count / 6;
        for (int i = 0; i < vertices.count; ++i) reach = std::max(reach, vertices.position(i).x);
    });
    EXPECT_GT(cells, BetterKaleidoscopeEffect::cellsPerDraw);
    EXPECT_EQ(parts, 2);
    EXPECT_GT(reach, 12);
    const DrawnFrame frame = draw(*tiling);
    EXPECT_TRUE(frame.drawnEverywhere());
    EXPECT_TRUE(frame.showsEverywhere(tilingShows(0, {0, 0}, 0.11f, 0.11f, frame), 0.012f));
}

// A picture pass fills its target upside down; the kaleidoscopes' own projection does so too, as
// the plain picture does, so the saved picture comes out upright.
TEST_F(MirrorAndKaleidoscopeTest, KaleidoscopesDrawIntoAPictureTargetAsThePlainPictureDoes) {
    auto plain = make<StandardEffect>(landscape);
    auto kaleidoscope = make<KaleidoscopeEffect>(landscape);
    auto tiling = make<BetterKaleidoscopeEffect>(landscape, 4);
    for (Effect* effect : {static_cast<Effect*>(plain.get()), static_cast<Effect*>(kaleidoscope.get()),
                           static_cast<Effect*>(tiling.get())}) {
        SCOPED_TRACE(effect->className());
        const DrawnFrame screen = draw(*effect);
        const DrawnFrame picturePass = drawIntoPictureTarget(*effect);
        EXPECT_TRUE(upsideDown(screen, picturePass));
        EXPECT_NE(screen.rgba, picturePass.rgba);
    }
}

} // namespace
