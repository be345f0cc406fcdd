/*
 * Checks the matrix helpers by applying them to points with known images, or by comparing
 * elements. Matrices are stored column by column and multiply column vectors from the left, so a
 * translation sits in the last column and the right-hand factor of a product acts first. Angles
 * are in radians.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/render/Matrix.h"

namespace {

constexpr float tolerance = 1e-5f;

// Serves vectors and matrices alike, since all of them are std::array<float, N>. For a 4 x 4
// matrix the index printed counts down the columns: 13 is row 1 of column 3.
template <std::size_t N>
void expectNear(const std::array<float, N>& actual, const std::array<float, N>& expected)
{
    for (std::size_t i = 0; i < N; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "index " << i;
}

TEST(Matrix, PerspectiveMapsNearToDepthZeroAndFarToDepthOne)
{
    // The field of view is 90 degrees, near 1 and far 10. The view looks down negative z, so the
    // near plane is at z = -1. At z = -10 both clip z and w are 10, which gives depth 1 after the
    // divide.
    const Mat4 m = mat4MakePerspective(std::numbers::pi_v<float> / 2, 1.0f, 1.0f, 10.0f);
    const Vec4 nearPoint = mat4MultiplyVec4(m, {0, 0, -1, 1});
    EXPECT_NEAR(nearPoint[2], 0.0f, tolerance);
    EXPECT_NEAR(nearPoint[3], 1.0f, tolerance);
    const Vec4 farPoint = mat4MultiplyVec4(m, {0, 0, -10, 1});
    EXPECT_NEAR(farPoint[2], 10.0f, tolerance);
    EXPECT_NEAR(farPoint[3], 10.0f, tolerance);
    EXPECT_NEAR(farPoint[2] / farPoint[3], 1.0f, tolerance);
    // A 1 left over here from an identity matrix would be added to w and spoil the divide.
    EXPECT_EQ(m[15], 0.0f);
}

TEST(Matrix, OrthoMapsTheBoxOntoClipSpace)
{
    // Near 1 and far 5 are distances along negative z. Here depth runs from -1 to 1, unlike the
    // perspective matrix above, which starts at 0.
    const Mat4 m = mat4MakeOrtho(-2, 6, -1, 3, 1, 5);
    expectNear(mat4MultiplyVec4(m, {-2, -1, -1, 1}), Vec4{-1, -1, -1, 1});
    expectNear(mat4MultiplyVec4(m, {6, 3, -5, 1}), Vec4{1, 1, 1, 1});
}

TEST(Matrix, RotationsTurnCounterClockwiseAboutTheirAxis)
{
    const float quarter = std::numbers::pi_v<float> / 2;
    struct Case {
        const char* name;
        Mat4 rotation;
        Vec4 in, out;
    };
    // A quarter turn about x takes y to z, about y takes z to x, and about z takes x to y. The
    // axis of length 5 must turn exactly like the unit z axis.
    const Case cases[] = {
        {"x", mat4MakeXRotation(quarter), {0, 1, 0, 1}, {0, 0, 1, 1}},
        {"y", mat4MakeYRotation(quarter), {0, 0, 1, 1}, {1, 0, 0, 1}},
        {"z", mat4MakeZRotation(quarter), {1, 0, 0, 1}, {0, 1, 0, 1}},
        {"axis", mat4MakeAxisRotation({0, 0, 5}, quarter), {1, 0, 0, 1}, {0, 1, 0, 1}},
        {"rotateZ of identity", mat4RotateZ(mat4Identity(), quarter), {1, 0, 0, 1}, {0, 1, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectNear(mat4MultiplyVec4(c.rotation, c.in), c.out);
    }
}

TEST(Matrix, AxisRotationNormalisesTheAxis)
{
    const float angle = 0.7f;
    expectNear(mat4RotateAxis(mat4Identity(), {0, 0, 2}, angle), mat4RotateZ(mat4Identity(), angle));
    // A general axis: rotating by the angle and back gives the identity, and the axis stays put.
    const Vec3 axis{1, 2, 3};
    const Mat4 there = mat4MakeAxisRotation(axis, angle);
    expectNear(mat4Multiply(there, mat4MakeAxisRotation(axis, -angle)), mat4Identity());
    expectNear(mat4MultiplyVec4(there, {1, 2, 3, 1}), Vec4{1, 2, 3, 1});
}

TEST(Matrix, TranslateAppliesAlongTheAxesAlreadyInTheMatrix)
{
    expectNear(mat4Translate(mat4Identity(), 1, 2, 3), mat4MakeTranslation(1, 2, 3));
    const Mat4 turnedThenMoved = mat4Translate(mat4MakeZRotation(std::numbers::pi_v<float> / 2), 1, 0, 0);
    // The translation happens in the rotated frame: x becomes y.
    expectNear(mat4MultiplyVec4(turnedThenMoved, {0, 0, 0, 1}), Vec4{0, 1, 0, 1});
}

TEST(Matrix, ScaleMultipliesTheFirstThreeColumns)
{
    // Scaling multiplies on the right, so the translation 5, 6, 7 in the last column stays as it
    // was.
    const Mat4 m = mat4Scale(mat4MakeTranslation(5, 6, 7), 2, 3, 4);
    expectNear(m, Mat4{2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 5, 6, 7, 1});
}

TEST(Matrix, MultiplyOrderIsLeftTimesRight)
{
    const Mat4 translation = mat4MakeTranslation(1, 0, 0);
    const Mat4 scale = mat4Scale(mat4Identity(), 2, 2, 2);
    // translation x scale scales first: (1,0,0) -> (2,0,0) -> (3,0,0).
    expectNear(mat4MultiplyVec4(mat4Multiply(translation, scale), {1, 0, 0, 1}), Vec4{3, 0, 0, 1});
    // The other order moves first: (1,0,0) -> (2,0,0) -> (4,0,0).
    expectNear(mat4MultiplyVec4(mat4Multiply(scale, translation), {1, 0, 0, 1}), Vec4{4, 0, 0, 1});
    // The left operand is also where the result goes, and it must still equal the ordinary
    // product.
    Mat4 aliased = translation;
    aliased = mat4MultiplyInPlace(aliased, scale);
    expectNear(aliased, mat4Multiply(translation, scale));
}

TEST(Matrix, Mat3InvertOfATextureMatrix)
{
    // Scale by 2, translate by (0.5, 0.25).
    const Mat3 m{2, 0, 0, 0, 2, 0, 0.5f, 0.25f, 1};
    // The inverse scales by 0.5, and its translation is the old one negated and scaled: -0.5 x 0.5
    // = -0.25 and -0.25 x 0.5 = -0.125.
    expectNear(mat3Invert(m), Mat3{0.5f, 0, 0, 0, 0.5f, 0, -0.25f, -0.125f, 1});
    // Not symmetric, so a mix-up of rows and columns would show. Its determinant is 24, so an
    // inverse exists.
    const Mat3 general{1, 2, 0, -1, 3, 1, 2, 0, 4};
    expectNear(mat3Multiply(general, mat3Invert(general)), mat3Identity());
}

TEST(Matrix, Mat3ActsOnTextureCoordinates)
{
    const Mat3 m{2, 0, 0, 0, 2, 0, 0.5f, 0.25f, 1};
    expectNear(mat3MultiplyVec3(m, {1, 1, 1}), Vec3{2.5f, 2.25f, 1});
    // Exchanges the two coordinates. As the right-hand factor it acts first: (1,0) -> (0,1), then
    // scale and offset give (0.5, 2.25).
    const Mat3 swapAxes{0, 1, 0, 1, 0, 0, 0, 0, 1};
    expectNear(mat3MultiplyVec3(mat3Multiply(m, swapAxes), {1, 0, 1}), Vec3{0.5f, 2.25f, 1});
}

} // namespace
