#pragma once
// Column-major float matrices as GL's matrix uniforms take them (transpose off).
//
// 4 x 4: element (row r, column c) at index 4c + r; translation at 12, 13, 14.
// 3 x 3: element (row r, column c) at index 3c + r; it acts on (s, t, 1), so the
//        translation of a texture matrix is at 6 and 7.
// Angles in radians, counter-clockwise about the axis (right-handed).
//
// Argument order, the same for every function: inputs first, in the order in which
// they appear in the product; the result is always the return value. So
//   mat4Multiply(a, b)          = a x b
//   mat4MultiplyVec4(m, v)      = m x v
//   mat4Translate(m, x, y, z)   = m x translation(x, y, z)
//   mat4MakeAxisRotation(axis, angle)
// Functions that "change m" return m x T: the new transform acts on a vector first,
// before the transforms already in m. Nothing aliases, so any input may also receive
// the result (m = mat4RotateZ(m, a)).

#include <array>

using Mat4 = std::array<float, 16>;
using Mat3 = std::array<float, 9>;
using Vec3 = std::array<float, 3>;
using Vec4 = std::array<float, 4>;

Mat4 mat4Identity();
Mat3 mat3Identity();

Mat4 mat4MakeXRotation(float angle);
Mat4 mat4MakeYRotation(float angle);
Mat4 mat4MakeZRotation(float angle);
Mat4 mat4MakeTranslation(float x, float y, float z);
// The axis is normalised here; a zero axis has no direction and gives NaNs.
Mat4 mat4MakeAxisRotation(const Vec3& axis, float angle);

// Perspective whose depth after the division runs 0 (at near) .. 1 (at far),
// unlike the usual GL form's -1 .. 1.
Mat4 mat4MakePerspective(float fovy, float aspect, float nearZ, float farZ);
Mat4 mat4MakeOrtho(float left, float right, float bottom, float top, float nearZ, float farZ);

Mat4 mat4Multiply(const Mat4& a, const Mat4& b);
Mat4 mat4MultiplyInPlace(const Mat4& m, const Mat4& other);  // m x other, same as mat4Multiply
Mat4 mat4Translate(const Mat4& m, float x, float y, float z);
Mat4 mat4Scale(const Mat4& m, float sx, float sy, float sz);
Mat4 mat4RotateX(const Mat4& m, float angle);
Mat4 mat4RotateY(const Mat4& m, float angle);
Mat4 mat4RotateZ(const Mat4& m, float angle);
Mat4 mat4RotateAxis(const Mat4& m, const Vec3& axis, float angle);
Vec4 mat4MultiplyVec4(const Mat4& m, const Vec4& v);
Mat4 mat4Copy(const Mat4& src);

Mat3 mat3Multiply(const Mat3& a, const Mat3& b);
Vec3 mat3MultiplyVec3(const Mat3& m, const Vec3& v);
// Inverse by the adjugate. A singular matrix has none: the result is then inf/NaN.
Mat3 mat3Invert(const Mat3& src);
