// Points and the 3x3 matrices of the engine's transformations.
#pragma once

#include "vxcore.h"

namespace vx {

struct Point {
  double x = 0;
  double y = 0;
  friend constexpr bool operator==(const Point&, const Point&) = default;
};

constexpr double kPi = 3.14159265358979323846;
constexpr double kRadiansPerDegree = kPi / 180;

// A matrix whose determinant is smaller than this in magnitude cannot be inverted.
constexpr double kSingularDeterminant = 0.0000001;

VxMat3 Identity3();
// a·b as a full 3x3 product.
VxMat3 Multiply(const VxMat3& a, const VxMat3& b);
// inverse := adjugate / determinant; false (inverse untouched) when a is singular.
bool Invert(const VxMat3& a, VxMat3* inverse);
// The inverse of a, or a itself when it is singular.
VxMat3 InverseOrSelf(const VxMat3& a);

inline Point Transform(const VxMat3& m, Point p) {
  return {p.x * m.e[0][0] + p.y * m.e[1][0] + m.e[2][0], p.x * m.e[0][1] + p.y * m.e[1][1] + m.e[2][1]};
}
inline Point TransformDistance(const VxMat3& m, Point p) {
  return {p.x * m.e[0][0] + p.y * m.e[1][0], p.x * m.e[0][1] + p.y * m.e[1][1]};
}

// The elementary matrices; angles in degrees.
Matrix IdentityMatrix();
Matrix TranslateMatrix(double tx, double ty);
Matrix ScaleMatrix(double sx, double sy);
Matrix RotateMatrix(double angle);
Matrix SkewXMatrix(double angle);
Matrix SkewYMatrix(double angle);
// a × b, both halves.
Matrix Concat(const Matrix& a, const Matrix& b);

}  // namespace vx
