// Transformation matrices: the elementary matrices, concatenation, inversion and the
// matrix exports.
#include <cmath>

#include "core/context.h"
#include "core/geometry.h"

namespace vx {

VxMat3 Identity3() { return VxMat3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; }

VxMat3 Multiply(const VxMat3& a, const VxMat3& b) {
  VxMat3 c{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) c.e[i][j] += a.e[i][k] * b.e[k][j];
  return c;
}

namespace {

// The cofactor of entry (i, j).
double Cofactor(const VxMat3& a, int i, int j) {
  const int r0 = (i + 1) % 3, r1 = (i + 2) % 3, c0 = (j + 1) % 3, c1 = (j + 2) % 3;
  return a.e[r0][c0] * a.e[r1][c1] - a.e[r0][c1] * a.e[r1][c0];
}

}  // namespace

bool Invert(const VxMat3& a, VxMat3* inverse) {
  const double d = a.e[0][0] * Cofactor(a, 0, 0) + a.e[0][1] * Cofactor(a, 0, 1) + a.e[0][2] * Cofactor(a, 0, 2);
  if (!(std::fabs(d) >= kSingularDeterminant)) return false;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) inverse->e[i][j] = Cofactor(a, j, i) / d;
  return true;
}

VxMat3 InverseOrSelf(const VxMat3& a) {
  VxMat3 inverse = a;
  Invert(a, &inverse);
  return inverse;
}

Matrix IdentityMatrix() { return {Identity3(), Identity3()}; }

Matrix TranslateMatrix(double tx, double ty) {
  Matrix m = IdentityMatrix();
  m.M.e[2][0] = tx;
  m.M.e[2][1] = ty;
  return m;
}

Matrix ScaleMatrix(double sx, double sy) {
  Matrix m = IdentityMatrix();
  m.M.e[0][0] = m.S.e[0][0] = sx;
  m.M.e[1][1] = m.S.e[1][1] = sy;
  return m;
}

Matrix RotateMatrix(double angle) {
  const double r = angle * kRadiansPerDegree;
  Matrix m = IdentityMatrix();
  m.M.e[0][0] = std::cos(r);
  m.M.e[0][1] = std::sin(r);
  m.M.e[1][0] = -std::sin(r);
  m.M.e[1][1] = std::cos(r);
  return m;
}

Matrix SkewXMatrix(double angle) {
  const double r = angle * kRadiansPerDegree;
  Matrix m = IdentityMatrix();
  m.M.e[1][0] = std::sin(r) / std::cos(r);
  return m;
}

Matrix SkewYMatrix(double angle) {
  const double r = angle * kRadiansPerDegree;
  Matrix m = IdentityMatrix();
  m.M.e[0][1] = std::sin(r) / std::cos(r);
  return m;
}

Matrix Concat(const Matrix& a, const Matrix& b) { return {Multiply(a.M, b.M), Multiply(a.S, b.S)}; }

namespace {

// CTM := n × CTM, or *out := n when out is given.
void ApplyOrReturn(int16_t ctx, const Matrix& n, Matrix* out) {
  GState* g = CurrentGState(ctx);
  if (!g) return;
  if (out)
    *out = n;
  else
    g->CTM = Concat(n, g->CTM);
}

// Translations and rotations of the CTM, the hot ones (a walk along a path makes one of
// each per step), skip Multiply's products with the zeros and ones of their matrix. For
// a finite CTM every skipped product is ±0 and a sum begun at +0 never becomes −0, so
// each entry is bit for bit what Multiply gives; other CTMs take Multiply.
bool AllFinite(const VxMat3& m) {
  for (const auto& row : m.e)
    for (const double v : row)
      if (!std::isfinite(v)) return false;
  return true;
}

// The rows of m as Multiply passes them through a row of the identity.
void KeepRow(VxMat3& c, const VxMat3& m, int i) {
  for (int j = 0; j < 3; ++j) c.e[i][j] = 0.0 + m.e[i][j];
}

Matrix AfterIdentityScale(const Matrix& m) {
  Matrix c;
  for (int i = 0; i < 3; ++i) KeepRow(c.S, m.S, i);
  return c;
}

// translate(tx, ty) × m.
Matrix Translated(const Matrix& m, double tx, double ty) {
  Matrix c = AfterIdentityScale(m);
  KeepRow(c.M, m.M, 0);
  KeepRow(c.M, m.M, 1);
  for (int j = 0; j < 3; ++j) c.M.e[2][j] = 0.0 + tx * m.M.e[0][j] + ty * m.M.e[1][j] + m.M.e[2][j];
  return c;
}

// rotate(angle) × m, with RotateMatrix's cosine and sine.
Matrix Rotated(const Matrix& m, double angle) {
  const Matrix r = RotateMatrix(angle);
  const double cs = r.M.e[0][0], sn = r.M.e[0][1], minusSn = r.M.e[1][0];
  Matrix c = AfterIdentityScale(m);
  for (int j = 0; j < 3; ++j) {
    c.M.e[0][j] = 0.0 + cs * m.M.e[0][j] + sn * m.M.e[1][j];
    c.M.e[1][j] = 0.0 + minusSn * m.M.e[0][j] + cs * m.M.e[1][j];
  }
  KeepRow(c.M, m.M, 2);
  return c;
}

bool Quick(const Matrix& ctm) { return AllFinite(ctm.M) && AllFinite(ctm.S); }

void TranslateOrReturn(int16_t ctx, double tx, double ty, Matrix* out) {
  GState* g = CurrentGState(ctx);
  if (g && !out && Quick(g->CTM))
    g->CTM = Translated(g->CTM, tx, ty);
  else
    ApplyOrReturn(ctx, TranslateMatrix(tx, ty), out);
}

void RotateOrReturn(int16_t ctx, double angle, Matrix* out) {
  GState* g = CurrentGState(ctx);
  if (g && !out && Quick(g->CTM))
    g->CTM = Rotated(g->CTM, angle);
  else
    ApplyOrReturn(ctx, RotateMatrix(angle), out);
}

// The M half of m, or of the CTM when m is null; false for a refused handle.
bool PickTransform(int16_t ctx, const Matrix* m, VxMat3* out) {
  const GState* g = CurrentGState(ctx);
  if (!g) return false;
  *out = m ? m->M : g->CTM.M;
  return true;
}

template <class Map>
void TransformExport(int16_t ctx, double x, double y, double* xo, double* yo, const Matrix* m, Map&& map) {
  VxMat3 t;
  if (!PickTransform(ctx, m, &t)) return;
  const Point p = map(t, Point{x, y});
  *xo = p.x;
  *yo = p.y;
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" {

void VX_MATRIX(Matrix* m) { *m = IdentityMatrix(); }

void VX_IDENTMATRIX(Matrix* m) { *m = IdentityMatrix(); }

void VX_INITMATRIX(int16_t ctx) {
  if (GState* g = CurrentGState(ctx)) g->CTM = g->DefaultMatrix;
}

void VX_DEFAULTMATRIX(int16_t ctx, Matrix* m) {
  if (const GState* g = CurrentGState(ctx)) *m = g->DefaultMatrix;
}

void VX_SETDEFAULTMATRIX(int16_t ctx, const Matrix* m) {
  if (GState* g = CurrentGState(ctx)) g->DefaultMatrix = *m;
}

void VX_CURRENTMATRIX(int16_t ctx, Matrix* m) {
  if (const GState* g = CurrentGState(ctx)) *m = g->CTM;
}

void VX_SETMATRIX(int16_t ctx, const Matrix* m) {
  if (GState* g = CurrentGState(ctx)) g->CTM = *m;
}

void VX_TRANSLATE(int16_t ctx, double tx, double ty, Matrix* m) { TranslateOrReturn(ctx, tx, ty, m); }

void VX_SCALE(int16_t ctx, double sx, double sy, Matrix* m) { ApplyOrReturn(ctx, ScaleMatrix(sx, sy), m); }

void VX_ROTATE(int16_t ctx, double angle, Matrix* m) { RotateOrReturn(ctx, angle, m); }

void VX_SKEWX(int16_t ctx, double angle, Matrix* m) { ApplyOrReturn(ctx, SkewXMatrix(angle), m); }

void VX_SKEWY(int16_t ctx, double angle, Matrix* m) { ApplyOrReturn(ctx, SkewYMatrix(angle), m); }

void VX_CONCAT(int16_t ctx, const Matrix* m) {
  if (GState* g = CurrentGState(ctx)) g->CTM = Concat(*m, g->CTM);
}

void VX_CONCATMATRIX(const Matrix* a, const Matrix* b, Matrix* c) { *c = Concat(*a, *b); }

void VX_TRANSFORM(int16_t ctx, double x, double y, double* xo, double* yo, const Matrix* m) {
  TransformExport(ctx, x, y, xo, yo, m, [](const VxMat3& t, Point p) { return Transform(t, p); });
}

void VX_DTRANSFORM(int16_t ctx, double x, double y, double* xo, double* yo, const Matrix* m) {
  TransformExport(ctx, x, y, xo, yo, m, [](const VxMat3& t, Point p) { return TransformDistance(t, p); });
}

void VX_ITRANSFORM(int16_t ctx, double x, double y, double* xo, double* yo, const Matrix* m) {
  TransformExport(ctx, x, y, xo, yo, m, [](const VxMat3& t, Point p) { return Transform(InverseOrSelf(t), p); });
}

void VX_IDTRANSFORM(int16_t ctx, double x, double y, double* xo, double* yo, const Matrix* m) {
  TransformExport(ctx, x, y, xo, yo, m,
                  [](const VxMat3& t, Point p) { return TransformDistance(InverseOrSelf(t), p); });
}

int16_t VX_INVERTMATRIX(const Matrix* a, Matrix* b) {
  Matrix result = *b;
  if (!Invert(a->M, &result.M)) return VX_ERR_SINGULAR;
  Invert(a->S, &result.S);
  *b = result;
  return VX_OK;
}

}  // extern "C"
