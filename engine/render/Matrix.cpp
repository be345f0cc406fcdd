/*
 * Builds and combines the column-major matrices for the GL uniforms. Each function works on values
 * and returns a new matrix, with no shared state. The translate and rotate functions make an
 * elementary matrix and hand it to mat4Multiply as the right factor, so the last transform added
 * is the first to reach a vector.
 */
#include "engine/render/Matrix.h"

#include <cmath>

Mat4 mat4Identity()
{
    Mat4 m{};
    m[0] = m[5] = m[10] = m[15] = 1.0f;
    return m;
}

Mat3 mat3Identity()
{
    Mat3 m{};
    m[0] = m[4] = m[8] = 1.0f;
    return m;
}

Mat4 mat4MakeXRotation(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    Mat4 m = mat4Identity();
    m[5] = c;
    m[6] = s;
    // Column 1 is where the y axis goes: (0, c, s). At a quarter turn that is (0, 0, 1), so y
    // turns to z.
    m[9] = -s;
    m[10] = c;
    return m;
}

Mat4 mat4MakeYRotation(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    Mat4 m = mat4Identity();
    m[0] = c;
    // The minus sits below the diagonal here, unlike in the X and Z rotations, because a positive
    // turn about y takes z to x and x to -z.
    m[2] = -s;
    m[8] = s;
    m[10] = c;
    return m;
}

Mat4 mat4MakeZRotation(float angle)
{
    const float c = std::cos(angle), s = std::sin(angle);
    Mat4 m = mat4Identity();
    m[0] = c;
    m[1] = s;
    m[4] = -s;
    m[5] = c;
    return m;
}

Mat4 mat4MakeTranslation(float x, float y, float z)
{
    Mat4 m = mat4Identity();
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

Mat4 mat4MakeAxisRotation(const Vec3& axis, float angle)
{
    const float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    const float x = axis[0] / length, y = axis[1] / length, z = axis[2] / length;
    const float c = std::cos(angle), s = std::sin(angle), k = 1.0f - c;
    // Each line of the initialiser is one column, not one row. With the axis (0, 0, 1) the k terms
    // vanish off the diagonal and the result equals mat4MakeZRotation.
    return Mat4{
        x * x * k + c,     x * y * k + s * z, x * z * k - s * y, 0.0f,
        x * y * k - s * z, y * y * k + c,     y * z * k + s * x, 0.0f,
        x * z * k + s * y, y * z * k - s * x, z * z * k + c,     0.0f,
        0.0f,              0.0f,              0.0f,              1.0f,
    };
}

Mat4 mat4MakePerspective(float fovy, float aspect, float nearZ, float farZ)
{
    const float f = 1.0f / std::tan(fovy / 2.0f);
    Mat4 m{};
    m[0] = f / aspect;
    m[5] = f;
    // With near 1 and far 3, m[10] and m[14] are both -1.5. A point at z = -1 gives depth 0 over w
    // 1, which is 0; at z = -3 it gives 3 over w 3, which is 1.
    m[10] = farZ / (nearZ - farZ);
    m[11] = -1.0f;
    m[14] = nearZ * farZ / (nearZ - farZ);
    return m;
}

Mat4 mat4MakeOrtho(float left, float right, float bottom, float top, float nearZ, float farZ)
{
    Mat4 m{};
    m[0] = 2.0f / (right - left);
    m[5] = 2.0f / (top - bottom);
    // Depth runs from -1 to 1 here, unlike in mat4MakePerspective: near 1 and far 3 give -z - 2,
    // so z = -1 maps to -1 and z = -3 to 1.
    m[10] = -2.0f / (farZ - nearZ);
    m[12] = -(right + left) / (right - left);
    m[13] = -(top + bottom) / (top - bottom);
    m[14] = -(farZ + nearZ) / (farZ - nearZ);
    m[15] = 1.0f;
    return m;
}

Mat4 mat4Multiply(const Mat4& a, const Mat4& b)
{
    Mat4 out{};
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += a[4 * k + r] * b[4 * c + k];
            // Column c of the product is a applied to column c of b.
            out[4 * c + r] = sum;
        }
    }
    return out;
}

Mat4 mat4MultiplyInPlace(const Mat4& m, const Mat4& other)
{
    return mat4Multiply(m, other);
}

Mat4 mat4Translate(const Mat4& m, float x, float y, float z)
{
    return mat4Multiply(m, mat4MakeTranslation(x, y, z));
}

Mat4 mat4Scale(const Mat4& m, float sx, float sy, float sz)
{
    // Same as multiplying by a scale matrix on the right: the first three columns are stretched
    // and the translation in column 3 stays as it was.
    Mat4 out = m;
    for (int r = 0; r < 4; ++r) {
        out[r] *= sx;
        out[4 + r] *= sy;
        out[8 + r] *= sz;
    }
    return out;
}

Mat4 mat4RotateX(const Mat4& m, float angle)
{
    return mat4Multiply(m, mat4MakeXRotation(angle));
}

Mat4 mat4RotateY(const Mat4& m, float angle)
{
    return mat4Multiply(m, mat4MakeYRotation(angle));
}

Mat4 mat4RotateZ(const Mat4& m, float angle)
{
    return mat4Multiply(m, mat4MakeZRotation(angle));
}

Mat4 mat4RotateAxis(const Mat4& m, const Vec3& axis, float angle)
{
    return mat4Multiply(m, mat4MakeAxisRotation(axis, angle));
}

Vec4 mat4MultiplyVec4(const Mat4& m, const Vec4& v)
{
    Vec4 out{};
    // v[3] weights the translation: 1 moves a point, 0 leaves a direction unmoved.
    for (int r = 0; r < 4; ++r)
        out[r] = m[r] * v[0] + m[4 + r] * v[1] + m[8 + r] * v[2] + m[12 + r] * v[3];
    return out;
}

Mat4 mat4Copy(const Mat4& src)
{
    return src;
}

Mat3 mat3Multiply(const Mat3& a, const Mat3& b)
{
    Mat3 out{};
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r)
            out[3 * c + r] = a[r] * b[3 * c] + a[3 + r] * b[3 * c + 1] + a[6 + r] * b[3 * c + 2];
    }
    return out;
}

Vec3 mat3MultiplyVec3(const Mat3& m, const Vec3& v)
{
    Vec3 out{};
    for (int r = 0; r < 3; ++r)
        out[r] = m[r] * v[0] + m[3 + r] * v[1] + m[6 + r] * v[2];
    return out;
}

Mat3 mat3Invert(const Mat3& a)
{
    // The determinant. For a scale of 2 with a shift of 3 in s, d is 4; element 0 becomes 2 / 4 =
    // 0.5 and element 6 becomes -6 / 4 = -1.5, which undoes 2s + 3.
    const float d = a[0] * (a[4] * a[8] - a[5] * a[7]) + a[1] * (a[5] * a[6] - a[3] * a[8])
                    + a[2] * (a[3] * a[7] - a[4] * a[6]);
    // dst(i, j) = cofactor of src at (j, i) / d, written directly in column-major order.
    return Mat3{
        (a[4] * a[8] - a[7] * a[5]) / d,
        (a[7] * a[2] - a[1] * a[8]) / d,
        (a[1] * a[5] - a[4] * a[2]) / d,
        (a[6] * a[5] - a[3] * a[8]) / d,
        (a[0] * a[8] - a[6] * a[2]) / d,
        (a[3] * a[2] - a[0] * a[5]) / d,
        (a[3] * a[7] - a[6] * a[4]) / d,
        (a[6] * a[1] - a[0] * a[7]) / d,
        (a[0] * a[4] - a[3] * a[1]) / d,
    };
}
