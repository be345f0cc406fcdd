#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "effects/shape/objects/GearsEffect.h"
#include "engine/render/VertexList.h"
#include "tests/effects/shape/objects/SolidPictures.h"
#include "tests/support/WarpFixture.h"

// The picture gears: the tooth geometry, which picture each gear carries, and where they stand.

namespace {

constexpr float pi = std::numbers::pi_v<float>;

class GearsTest : public WarpTest {
protected:
    void TearDown() override {
        SolidPictures::uninstall();
        WarpTest::TearDown();
    }
    // Where a point of the gears' front plane shows in effect units, the assembly at rest.
    static platform::Point shownAt(platform::Point p, float maxY) {
        const float k = maxY / (3.5f * std::tan(pi / 8));
        return {p.x * k, p.y * k};
    }
};

TEST_F(GearsTest, AGearIsTwelveTeethOfRootAndTipWallsFromItsFaceToItsBack) {
    VertexList positions, tcoords;
    vertexListInit(positions, 3);
    vertexListInit(tcoords, 2);
    vertexListSetOffset(positions, 0.65f, -0.65f, 0);
    GearsEffect::buildGear(positions, tcoords, 0.3f, 1, -1);
    ASSERT_EQ(positions.count, GearsEffect::verticesPerGear);
    ASSERT_EQ(tcoords.count, GearsEffect::verticesPerGear);
    std::set<int> radii, depths;
    for (int v = 0; v < positions.count; ++v) {
        const float x = positions.data[3 * v] - 0.65f, y = positions.data[3 * v + 1] + 0.65f;
        radii.insert(static_cast<int>(std::lround(std::hypot(x, y) * 100)));
        depths.insert(static_cast<int>(std::lround(positions.data[3 * v + 2] * 100)));
        // The picture stays inside the window's circle of half its size.
        const float u = tcoords.data[2 * v] - 0.5f, w = tcoords.data[2 * v + 1] - 0.5f;
        EXPECT_LE(std::hypot(u, w), 0.5f + 1e-5f);
    }
    EXPECT_EQ(radii, (std::set<int>{0, 60, 70}));
    EXPECT_EQ(depths, (std::set<int>{-20, 0}));
}

TEST_F(GearsTest, TheAssemblyStartsAtRestWhileTheGearsKeepTurning) {
    auto gears = make<GearsEffect>(landscape);
    EXPECT_EQ(gears->xRotationSpeed(), 0);
    EXPECT_EQ(gears->yRotationSpeed(), 0);
    // Neighbours turn in opposite senses and mesh: centres 1.3 apart, the root and tip radii.
    for (int g = 0; g < 4; ++g)
        for (int h : {g ^ 1, g ^ 2}) {
            const platform::Point a = GearsEffect::gearCentre(g), b = GearsEffect::gearCentre(h);
            EXPECT_FLOAT_EQ(std::hypot(a.x - b.x, a.y - b.y), GearsEffect::rootRadius + GearsEffect::tipRadius);
            EXPECT_EQ(GearsEffect::gearSense(g), -GearsEffect::gearSense(h));
        }
    EXPECT_EQ(gears->eyePositionForPortrait(false), -3.5f);
    EXPECT_EQ(gears->eyePositionForPortrait(true), -5);
}

// Each gear's disc stands at the middle of its quadrant with the middle of its picture there:
// the live picture with no stored pictures; with one to three stored the live one first and the
// stored ones after it, wrapping; four stored, one each.
TEST_F(GearsTest, EachGearCarriesItsPictureAtItsQuadrantsCentre) {
    const std::vector<Rgba> colours = SolidPictures::sixColours();
    struct Case {
        int stored;
        int expected[4];  // -1 for the live picture
    };
    const Case cases[] = {
        {0, {-1, -1, -1, -1}},
        {2, {-1, 0, 1, -1}},
        {4, {0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        if (c.stored > 0) SolidPictures::install({colours.begin(), colours.begin() + c.stored});
        auto gears = make<GearsEffect>(platform::Size{120, 120});
        const DrawnFrame frame = draw(*gears);
        for (int g = 0; g < 4; ++g) {
            const platform::Point centre = shownAt(GearsEffect::gearCentre(g), frame.maxY);
            if (c.expected[g] < 0) {
                const std::optional<platform::Point> shown = frame.shownAt(centre);
                ASSERT_TRUE(shown) << c.stored << " stored, gear " << g;
                EXPECT_NEAR(shown->x, 0.5f, 0.03f);
                EXPECT_NEAR(shown->y, 0.5f, 0.03f);
            } else {
                EXPECT_EQ(SolidPictures::nearest(colours, frame.pixelAt(centre)), c.expected[g])
                    << c.stored << " stored, gear " << g;
            }
        }
        // Past the outer gears' tips, in the corners, nothing is drawn.
        EXPECT_TRUE(frame.clearWhere([&](platform::Point p) {
            const platform::Point far = shownAt({1.38f, 1.38f}, frame.maxY);
            return std::fabs(p.x) > far.x && std::fabs(p.y) > far.y;
        }));
        SolidPictures::uninstall();
    }
}

} // namespace
