#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "effects/shape/panels/ShapeCode.h"
#include "effects/shape/panels/ShapeRenderer.h"

// The renderer's batching and its fans, read through the flush block; and the shape codes.

namespace {

constexpr float pi = std::numbers::pi_v<float>;

struct Batch {
    unsigned count;
    std::vector<float> vertices, tcoords;
};

// A renderer whose batches are copied out as they are handed on.
struct RecordingRenderer {
    explicit RecordingRenderer(int dimension) : renderer(dimension) {
        renderer.setFlushBlock([this](unsigned count, const float* v, const float* t) {
            batches.push_back({count, std::vector<float>(v, v + count * renderer.triangleSize()),
                               std::vector<float>(t, t + count * 6)});
        });
    }
    ShapeRenderer renderer;
    std::vector<Batch> batches;
};

// A texture quad whose window spans u 0.25 .. 0.75 and v 0.25 .. 0.75, the picture's top at the
// larger v (the live picture's quad).
constexpr float window[8] = {0.25f, 0.75f, 0.75f, 0.75f, 0.25f, 0.25f, 0.75f, 0.25f};

std::vector<float> triangle(float value, int size) { return std::vector<float>(static_cast<std::size_t>(size), value); }

} // namespace

TEST(ShapeRenderer, FinishHandsOnEvenAnEmptyBatch) {
    RecordingRenderer r(3);
    r.renderer.finish();
    ASSERT_EQ(r.batches.size(), 1u);
    EXPECT_EQ(r.batches[0].count, 0u);
}

TEST(ShapeRenderer, AFullBufferIsHandedOnRightAfterItsLastTriangle) {
    for (const auto& [dimension, perBatch] : {std::pair{3, 1111u}, std::pair{2, 1666u}}) {
        RecordingRenderer r(dimension);
        const int size = r.renderer.triangleSize();
        const std::vector<float> tcoords = triangle(0.5f, 6);
        for (unsigned i = 0; i < perBatch - 1; ++i) r.renderer.addTriangles(triangle(1, size).data(), tcoords.data(), 1);
        EXPECT_TRUE(r.batches.empty()) << dimension;
        r.renderer.addTriangles(triangle(2, size).data(), tcoords.data(), 1);
        ASSERT_EQ(r.batches.size(), 1u) << dimension;
        EXPECT_EQ(r.batches[0].count, perBatch);
        EXPECT_EQ(r.batches[0].vertices.back(), 2);
        // The next triangle starts a batch of its own at the start of the buffers.
        r.renderer.addTriangles(triangle(3, size).data(), tcoords.data(), 1);
        r.renderer.finish();
        ASSERT_EQ(r.batches.size(), 2u);
        EXPECT_EQ(r.batches[1].count, 1u);
        EXPECT_EQ(r.batches[1].vertices.front(), 3);
    }
}

TEST(ShapeRenderer, AddTrianglesReadsEachTriangleAtItsPlace) {
    RecordingRenderer r(3);
    std::vector<float> vertices(18), tcoords(12);
    for (std::size_t i = 0; i < 18; ++i) vertices[i] = static_cast<float>(i);
    for (std::size_t i = 0; i < 12; ++i) tcoords[i] = static_cast<float>(i) / 12;
    r.renderer.addTriangles(vertices.data(), tcoords.data(), 2);
    r.renderer.finish();
    ASSERT_EQ(r.batches.size(), 1u);
    EXPECT_EQ(r.batches[0].vertices, vertices);
    EXPECT_EQ(r.batches[0].tcoords, tcoords);
}

TEST(ShapeRenderer, ShapesAreClosedFansAboutTheirCentre) {
    struct Case {
        const char* name;
        unsigned triangles;
        std::function<void(ShapeRenderer&)> draw;
    };
    const Case cases[] = {
        {"circle", 60, [](ShapeRenderer& s) { s.drawCircleAt(1, 2, 0.5f, 1, 0.3f, 0, window, -3); }},
        {"spinning circle", 60, [](ShapeRenderer& s) { s.drawCircleAt(1, 2, 0.5f, 1, 0.3f, 2, window, -3); }},
        {"star", 10, [](ShapeRenderer& s) { s.drawStarAt(1, 2, 0.5f, 1, 0.3f, 0, window, -3); }},
        {"triangle", 3, [](ShapeRenderer& s) { s.drawPolygonAt(1, 2, 0.5f, 1, 0.3f, 0, window, -3, 3); }},
        {"hexagon", 6, [](ShapeRenderer& s) { s.drawPolygonAt(1, 2, 0.5f, 1, 0.3f, 2, window, -3, 6); }},
    };
    for (const Case& c : cases) {
        RecordingRenderer r(3);
        c.draw(r.renderer);
        r.renderer.finish();
        ASSERT_EQ(r.batches.size(), 1u) << c.name;
        const Batch& b = r.batches[0];
        ASSERT_EQ(b.count, c.triangles) << c.name;
        for (unsigned k = 0; k < b.count; ++k) {
            const float* t = b.vertices.data() + k * 9;
            EXPECT_EQ(t[0], 1) << c.name;
            EXPECT_EQ(t[1], 2) << c.name;
            EXPECT_EQ(t[2], -3) << c.name;
            EXPECT_EQ(b.tcoords[k * 6], 0.5f) << c.name;
            // Each triangle ends where the next begins; the last at the first corner.
            const float* next = b.vertices.data() + ((k + 1) % b.count) * 9;
            for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(t[6 + i], next[3 + i]) << c.name << " triangle " << k;
            for (int i = 2; i < 6; ++i) {
                EXPECT_GE(b.tcoords[k * 6 + i], 0.25f - 1e-5f) << c.name;
                EXPECT_LE(b.tcoords[k * 6 + i], 0.75f + 1e-5f) << c.name;
            }
        }
    }
}

TEST(ShapeRenderer, ADiscHasCornersEnoughForItsSizeOnScreen) {
    // Unknown sizes get every corner; tiny ones the fewest.
    for (float unknown : {0.0f, -3.0f, NAN}) EXPECT_EQ(ShapeRenderer::circleCornersForRadius(unknown), 60) << unknown;
    EXPECT_EQ(ShapeRenderer::circleCornersForRadius(0.1f), ShapeRenderer::fewestCircleCorners);
    EXPECT_EQ(ShapeRenderer::circleCornersForRadius(5000), 60);
    // Between them the rim strays by at most an eighth of a pixel, and one corner fewer would stray further.
    const auto straying = [](float r, int corners) { return r * (1 - std::cos(pi / static_cast<float>(corners))); };
    for (float r : {2.0f, 5.0f, 14.4f, 40.0f}) {
        const int corners = ShapeRenderer::circleCornersForRadius(r);
        EXPECT_LT(corners, 60) << r;
        EXPECT_LE(straying(r, corners), 0.125f + 1e-6f) << r;
        if (corners > ShapeRenderer::fewestCircleCorners) {
            EXPECT_GT(straying(r, corners - 1), 0.125f) << r;
        }
    }
    // The disc is a closed fan of that many triangles; the count stays within its bounds.
    for (const auto& [asked, drawn] : {std::pair{17, 17}, {3, 8}, {500, 60}}) {
        RecordingRenderer r(3);
        r.renderer.setCircleCorners(asked);
        r.renderer.drawCircleAt(0, 0, 1, 1, 0, 0, window, 0);
        r.renderer.finish();
        ASSERT_EQ(r.batches.size(), 1u);
        ASSERT_EQ(r.batches[0].count, unsigned(drawn)) << asked;
        const float* last = r.batches[0].vertices.data() + (drawn - 1) * 9;
        EXPECT_NEAR(last[6], 1, 1e-5) << asked;
        EXPECT_NEAR(last[7], 0, 1e-5) << asked;
    }
}

TEST(ShapeRenderer, StarCornersAndTheirPicture) {
    RecordingRenderer r(3);
    r.renderer.drawStarAt(0, 0, 1, 1, 0, 0, window, 0);
    r.renderer.finish();
    const Batch& b = r.batches[0];
    // The first corner is the top tip; the second an inner corner; the picture's top is at its tip.
    EXPECT_NEAR(b.vertices[3], 0, 1e-6);
    EXPECT_NEAR(b.vertices[4], 1, 1e-6);
    EXPECT_NEAR(std::hypot(b.vertices[6], b.vertices[7]), ShapeRenderer::starInnerRatio, 1e-6);
    EXPECT_NEAR(b.tcoords[2], 0.5f, 1e-6);
    EXPECT_NEAR(b.tcoords[3], 0.75f, 1e-6);
    // The inner corner's picture lies as far in as the corner.
    EXPECT_NEAR(std::hypot(b.tcoords[4] - 0.5f, b.tcoords[5] - 0.5f), 0.25f * ShapeRenderer::starInnerRatio, 1e-6);
}

TEST(ShapeRenderer, AStarSpunAQuarterTurnIsSeenEdgeOn) {
    RecordingRenderer r(3);
    r.renderer.drawStarAt(0.7, 0.2, 1, 1, pi / 2, 2, window, -5);
    r.renderer.finish();
    const Batch& b = r.batches[0];
    for (unsigned k = 0; k < b.count * 3; ++k) EXPECT_NEAR(b.vertices[k * 3], 0.7f, 1e-5f) << "vertex " << k;
    // The depth carries what the spin took from x.
    float deepest = 0;
    for (unsigned k = 0; k < b.count * 3; ++k) deepest = std::max(deepest, std::fabs(b.vertices[k * 3 + 2] + 5));
    EXPECT_NEAR(deepest, std::sin(2 * pi / 5), 1e-5);
}

TEST(ShapeRenderer, AnInPlaneTurnTurnsAStarButOnlyACirclesPicture) {
    RecordingRenderer stars(3), circles(3);
    stars.renderer.drawStarAt(0, 0, 1, 1, pi / 2, 0, window, 0);
    circles.renderer.drawCircleAt(0, 0, 1, 1, pi / 2, 0, window, 0);
    stars.renderer.finish();
    circles.renderer.finish();
    // The star's tip turned from the top to the left, its picture with it.
    EXPECT_NEAR(stars.batches[0].vertices[3], -1, 1e-5);
    EXPECT_NEAR(stars.batches[0].vertices[4], 0, 1e-5);
    EXPECT_NEAR(stars.batches[0].tcoords[2], 0.25f, 1e-5);
    EXPECT_NEAR(stars.batches[0].tcoords[3], 0.5f, 1e-5);
    // The circle's first corner stays on +x, showing the picture's top.
    EXPECT_NEAR(circles.batches[0].vertices[3], 1, 1e-5);
    EXPECT_NEAR(circles.batches[0].tcoords[2], 0.5f, 1e-5);
    EXPECT_NEAR(circles.batches[0].tcoords[3], 0.75f, 1e-5);
}

TEST(ShapeRenderer, ShapesNeedThreeCoordinatesAndThreeSides) {
    RecordingRenderer flat(2), solid(3);
    flat.renderer.drawCircleAt(0, 0, 1, 1, 0, 0, window, 0);
    flat.renderer.drawStarAt(0, 0, 1, 1, 0, 0, window, 0);
    solid.renderer.drawPolygonAt(0, 0, 1, 1, 0, 0, window, 0, 2);
    solid.renderer.drawPolygonAt(0, 0, 1, 1, 0, 0, window, 0, -4);
    flat.renderer.finish();
    solid.renderer.finish();
    EXPECT_EQ(flat.batches[0].count, 0u);
    EXPECT_EQ(solid.batches[0].count, 0u);
}

TEST(ShapeCode, TheVariantCodesDecodeToTheirShapes) {
    using K = ShapeCode::Kind;
    struct Row {
        int code;
        K kind;
        int sides;
        bool turnsInPlane;
        int axis;
    };
    const Row rows[] = {
        {17, K::Star, 0, true, 0},     {49, K::Star, 0, true, 2},     {1, K::Star, 0, false, 0},
        {2, K::Circle, 0, false, 0},   {34, K::Circle, 0, true, 2},   {3, K::Polygon, 3, false, 0},
        {67, K::Polygon, 4, false, 0}, {131, K::Polygon, 5, false, 0}, {195, K::Polygon, 6, false, 0},
        {19, K::Polygon, 3, true, 0},  {83, K::Polygon, 4, true, 0},  {147, K::Polygon, 5, true, 0},
        {211, K::Polygon, 6, true, 0}, {51, K::Polygon, 3, true, 2},  {115, K::Polygon, 4, true, 2},
        {179, K::Polygon, 5, true, 2}, {243, K::Polygon, 6, true, 2}, {0, K::Rectangle, 0, false, 0},
    };
    std::vector<int> listed;
    for (const Row& row : rows) {
        const ShapeCode code = ShapeCode::decode(row.code);
        EXPECT_EQ(code.kind, row.kind) << row.code;
        EXPECT_EQ(code.sides, row.sides) << row.code;
        EXPECT_EQ(code.rotation(2) == 2, row.turnsInPlane) << row.code;
        EXPECT_EQ(code.axis(), row.axis) << row.code;
        if (row.code != 0) listed.push_back(row.code);
    }
    EXPECT_EQ(listed, std::vector<int>(ShapeCode::variants.begin(), ShapeCode::variants.end()));
    // A circle turns only when it spins: a turning bit alone leaves it still.
    EXPECT_EQ(ShapeCode::decode(18).rotation(2), 0);
}
