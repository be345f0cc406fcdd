/*
 * Checks the rectangle, transform and text helpers by worked numbers. Rectangles may have negative
 * sizes and treat their far edges as outside, transforms combine in reading order, and the text
 * forms must give back exactly the value they were made from. Input that cannot be used gives a
 * fixed result, such as the zero point or the identity, and no error.
 */
#include "platform/foundation/Geometry.h"
#include "platform/foundation/GeometryText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace platform;

namespace {

// Rotations go through single-precision sine and cosine, so results such as 0 are only approximate
// and need a tolerance.
void expectPointNear(Point actual, Point expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
}

} // namespace

TEST(Rect, EdgesOfNegativeSizesCountFromTheFarEdge) {
    // The width of -4 reaches left from x = 10 to 6, and the height of -6 reaches from y = 20 to
    // 14. standardized() describes the same area with positive sizes.
    const Rect r = Rect::make(10, 20, -4, -6);
    EXPECT_EQ(r.minX(), 6);
    EXPECT_EQ(r.maxX(), 10);
    EXPECT_EQ(r.minY(), 14);
    EXPECT_EQ(r.maxY(), 20);
    EXPECT_EQ(r.midX(), 8);
    EXPECT_EQ(r.standardized(), Rect::make(6, 14, 4, 6));
}

TEST(Rect, IntersectionInsetAndContainment) {
    struct Case {
        Rect a, b, intersection;
    } cases[] = {
        {Rect::make(0, 0, 10, 10), Rect::make(5, 5, 10, 10), Rect::make(5, 5, 5, 5)},
        {Rect::make(0, 0, 10, 10), Rect::make(10, 0, 5, 5), Rect{}}, // touching edges do not overlap
        {Rect::make(0, 0, 10, 10), Rect::make(20, 20, 1, 1), Rect{}},
        {Rect::make(0, 0, 10, 10), Rect::make(2, 3, 4, 5), Rect::make(2, 3, 4, 5)},
    };
    for (const Case& c : cases) {
        // Tried in both orders, because the result must not depend on which rectangle is asked.
        EXPECT_EQ(c.a.intersection(c.b), c.intersection);
        EXPECT_EQ(c.b.intersection(c.a), c.intersection);
        EXPECT_EQ(c.a.intersects(c.b), !c.intersection.isEmpty());
    }
    const Rect r = Rect::make(0, 0, 10, 10);
    EXPECT_TRUE(r.contains(Point{0, 0}));
    // Points on the right edge are outside, so two rectangles side by side never both contain a
    // point.
    EXPECT_FALSE(r.contains(Point{10, 5}));
    EXPECT_TRUE(r.contains(Rect::make(2, 2, 8, 8)));
    // Containment of a rectangle may touch the edge: 2 + 8 = 10 still fits, 2 + 9 = 11 does not.
    EXPECT_FALSE(r.contains(Rect::make(2, 2, 9, 8)));
    EXPECT_EQ(r.insetBy(2, 3), Rect::make(2, 3, 6, 4));
    EXPECT_EQ(r.insetBy(-1, -1), Rect::make(-1, -1, 12, 12));
    // Taking 6 from both sides of a width of 10 leaves less than nothing, which must count as
    // empty.
    EXPECT_TRUE(r.insetBy(6, 0).isEmpty());
    // The union spans y from -5 to 10, hence the height of 15.
    EXPECT_EQ(r.unionWith(Rect::make(5, -5, 10, 5)), Rect::make(0, -5, 15, 15));
}

TEST(AffineTransform, ConcatAppliesTheFirstTransformFirst) {
    const AffineTransform scale = AffineTransform::makeScale(2, 3);
    const AffineTransform move = AffineTransform::makeTranslation(10, 20);
    // Scaling first takes (1, 1) to (2, 3), and moving then gives (12, 23). The other order moves
    // to (11, 21) and then scales to (22, 63).
    expectPointNear(scale.concat(move).apply({1, 1}), {12, 23});
    expectPointNear(move.concat(scale).apply({1, 1}), {22, 63});
    // rotated/scaled/translated put the new step before the existing transform.
    expectPointNear(move.scaled(2, 3).apply({1, 1}), {12, 23});
    expectPointNear(AffineTransform::makeRotation(std::numbers::pi_v<float> / 2).apply({1, 0}), {0, 1});
}

TEST(AffineTransform, InverseUndoesTheTransform) {
    // The negative factor adds a mirror image, so the inverse has to cope with a negative
    // determinant too.
    const AffineTransform t = AffineTransform::makeRotation(0.7f).concat(AffineTransform::makeScale(2, -3))
                                  .concat(AffineTransform::makeTranslation(5, -1));
    const Point p{3, -4};
    expectPointNear(t.inverted().apply(t.apply(p)), p);
    const AffineTransform product = t.concat(t.inverted());
    EXPECT_NEAR(product.a, 1, 1e-5f);
    EXPECT_NEAR(product.b, 0, 1e-5f);
    EXPECT_NEAR(product.tx, 0, 1e-5f);
    const AffineTransform singular = AffineTransform::makeScale(0, 1);
    EXPECT_FALSE(singular.isInvertible());
    // A transform that flattens one axis has no inverse and gives itself back. Callers that need a
    // real inverse have to ask isInvertible() first.
    EXPECT_EQ(singular.inverted(), singular);
}

TEST(AffineTransform, ARectsCornersTransformedFitTheRectItAnswers) {
    const Rect r = Rect::make(10, 20, 30, 40);
    EXPECT_EQ(AffineTransform::makeTranslation(5, -5).applyToRect(r), Rect::make(15, 15, 30, 40));
    // The mirrored x range 10 to 40 becomes -40 to -10, so the smallest corner, not the
    // transformed origin, has to become the new origin.
    EXPECT_EQ(AffineTransform::makeScale(-1, 2).applyToRect(r), Rect::make(-40, 40, 30, 80));
    // A quarter turn takes (x, y) to (-y, x): y from 20 to 60 becomes x from -60 to -20, and width
    // and height trade places.
    const Rect turned = AffineTransform::makeRotation(std::numbers::pi_v<float> / 2).applyToRect(r);
    EXPECT_NEAR(turned.minX(), -60, 1e-4);
    EXPECT_NEAR(turned.minY(), 10, 1e-4);
    EXPECT_NEAR(turned.width(), 40, 1e-4);
    EXPECT_NEAR(turned.height(), 30, 1e-4);
}

TEST(GeometryText, PointTextRoundTripsAndRejectsJunk) {
    EXPECT_EQ(stringFromPoint({12.5f, -3}), "{12.5, -3}");
    EXPECT_EQ(pointFromString("{12.5, -3}"), (Point{12.5f, -3}));
    EXPECT_EQ(pointFromString("{0.1,2e3}"), (Point{0.1f, 2000}));
    // A very small value must survive as well, which a fixed number of decimals would turn into 0.
    EXPECT_EQ(pointFromString(stringFromPoint({0.1f, 1e-7f})), (Point{0.1f, 1e-7f}));
    // Junk reads as the zero point, so a caller cannot tell it from a stored "{0, 0}".
    for (const char* junk : {"", "{1}", "1, 2", "{1, 2", "{a, b}", "{1,, 2}"})
        EXPECT_EQ(pointFromString(junk), Point{}) << junk;
}

TEST(GeometryText, AffineTransformTextRoundTripsAndReadsJunkAsIdentity) {
    const AffineTransform turned = AffineTransform::makeRotation(0.5236f).scaled(1.5f, 1.5f);
    // Compared exactly, so the text has to carry enough digits to rebuild each float.
    EXPECT_EQ(affineTransformFromString(stringFromAffineTransform(turned)), turned);
    EXPECT_EQ(stringFromAffineTransform({1, 0.5f, -0.25f, 2, 10, -3}), "[1, 0.5, -0.25, 2, 10, -3]");
    EXPECT_EQ(affineTransformFromString("[1,0.5,-0.25,2,10,-3]"), (AffineTransform{1, 0.5f, -0.25f, 2, 10, -3}));
    // The list must hold exactly six finite numbers in square brackets with nothing after them.
    // One bad entry discards all six, so a half-read transform is never used.
    for (const char* junk : {"", "[1, 0, 0, 1, 0]", "[1, 0, 0, 1, 0, 0, 0]", "{1, 0, 0, 1, 0, 0}", "[1, 0, 0, 1, 0, 0",
                             "[a, 0, 0, 1, 0, 0]", "[nan, 0, 0, 1, 0, 0]", "[1, inf, 0, 1, 0, 0]", "[1, 0, 0, 1, 0, 0] x",
                             "[2,, 0, 1, 0, 0]"})
        EXPECT_EQ(affineTransformFromString(junk), AffineTransform::identity()) << junk;
}
