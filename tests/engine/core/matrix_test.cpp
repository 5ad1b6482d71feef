/*
 * Checks the engine's matrix calls: building translations, scales, rotations and skews,
 * concatenating and inverting them, and carrying points and distances through them and back. With
 * a null matrix argument a call works on the CTM of the context; with a matrix given, it fills or
 * uses that one instead. A Matrix has two halves, M for the whole transformation and S, a twin
 * that gathers scales alone. Expected results are worked by hand, printed by Ghostscript, or
 * reached by a second route through the engine and compared byte by byte.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine_fixture.h"
#include "support/ghostscript.h"

namespace engine_test {
namespace {

constexpr double kEps = 1e-9;

// A matrix from the six numbers [a b c d tx ty], with an identity twin.
Matrix SixNumbers(double a, double b, double c, double d, double tx, double ty) {
  Matrix m{};
  // Points are row vectors: x' = a x + c y + tx and y' = b x + d y + ty, so the translation sits
  // in the third row.
  m.M = VxMat3{{{a, b, 0}, {c, d, 0}, {tx, ty, 1}}};
  m.S = VxMat3{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
  return m;
}

void ExpectMat3Near(const VxMat3& a, const VxMat3& b, double eps) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) EXPECT_NEAR(a.e[i][j], b.e[i][j], eps) << "entry " << i + 1 << j + 1;
}

void ExpectScaleTwin(const Matrix& m, double sx, double sy) {
  ExpectMat3Near(m.S, VxMat3{{{sx, 0, 0}, {0, sy, 0}, {0, 0, 1}}}, kEps);
}

using Matrices = EngineTest;

TEST_F(Matrices, RotateByNinetyTurnsTheAxes) {
  VX_ROTATE(ctx_, 90, nullptr);
  double x = 0, y = 0;
  VX_TRANSFORM(ctx_, 1, 0, &x, &y, nullptr);
  EXPECT_NEAR(x, 0, kEps);
  EXPECT_NEAR(y, 1, kEps);
  VX_TRANSFORM(ctx_, 0, 1, &x, &y, nullptr);
  EXPECT_NEAR(x, -1, kEps);
  EXPECT_NEAR(y, 0, kEps);
}

TEST_F(Matrices, AGivenMatrixIsFilledAndTheCtmLeftAlone) {
  VX_SCALE(ctx_, 2, 2, nullptr);
  Matrix m{};
  VX_TRANSLATE(ctx_, 5, -7, &m);
  Matrix expected{};
  VX_MATRIX(&expected);
  expected.M.e[2][0] = 5;
  expected.M.e[2][1] = -7;
  // Comparing bytes covers the twin as well, and tells 0 from -0, which a comparison of values
  // does not.
  EXPECT_EQ(std::memcmp(&m, &expected, sizeof m), 0);
  Matrix ctm{};
  VX_CURRENTMATRIX(ctx_, &ctm);
  EXPECT_EQ(ctm.M.e[0][0], 2);
  EXPECT_EQ(ctm.M.e[2][0], 0);
}

// The new matrix goes in front of the CTM, so a point is translated before it is scaled: (0, 0)
// becomes (10, 0) and then (20, 0). In the other order x would be 10.
TEST_F(Matrices, ANewTransformationActsFirstInTheCurrentUserSpace) {
  VX_SCALE(ctx_, 2, 3, nullptr);
  VX_TRANSLATE(ctx_, 10, 0, nullptr);
  double x = -1, y = -1;
  VX_TRANSFORM(ctx_, 0, 0, &x, &y, nullptr);
  EXPECT_EQ(x, 20);
  EXPECT_EQ(y, 0);
  VX_DTRANSFORM(ctx_, 1, 1, &x, &y, nullptr);
  EXPECT_EQ(x, 2) << "no translation in a distance";
  EXPECT_EQ(y, 3);
}

// Rotation, skew and translation leave S alone, and scales multiply axis by axis: 2 x 0.5 = 1 for
// x and 2 x 3 = 6 for y.
TEST_F(Matrices, TheTwinGathersOnlyScales) {
  VX_ROTATE(ctx_, 45, nullptr);
  ExpectScaleTwin(gstate().CTM, 1, 1);
  VX_SCALE(ctx_, 2, 2, nullptr);
  ExpectScaleTwin(gstate().CTM, 2, 2);
  VX_SKEWX(ctx_, 20, nullptr);
  VX_TRANSLATE(ctx_, 4, 4, nullptr);
  VX_SCALE(ctx_, 0.5, 3, nullptr);
  ExpectScaleTwin(gstate().CTM, 1, 6);
}

TEST_F(Matrices, SkewsShearOneAxisByTheOther) {
  Matrix m{};
  VX_SKEWX(ctx_, 45, &m);
  double x = 0, y = 0;
  VX_TRANSFORM(ctx_, 0, 2, &x, &y, &m);
  EXPECT_NEAR(x, 2, kEps);
  EXPECT_NEAR(y, 2, kEps);
  // The filled matrix replaces what m held. Were it concatenated with the earlier skew, (3, 0)
  // would end at (6, 3) instead of (3, 3).
  VX_SKEWY(ctx_, 45, &m);
  VX_TRANSFORM(ctx_, 3, 0, &x, &y, &m);
  EXPECT_NEAR(x, 3, kEps);
  EXPECT_NEAR(y, 3, kEps);
}

// The output may be the first or the second operand, so no entry may be overwritten while the
// product still needs it.
TEST(MatrixAlgebra, ConcatenationMayWriteIntoAnOperand) {
  Matrix a = SixNumbers(1.5, 0.3, -0.7, 2, 10, -4), b = SixNumbers(0.8, -1.1, 0.4, 0.9, -3, 7);
  a.S.e[0][0] = 2;
  b.S.e[1][1] = 5;
  Matrix c{};
  VX_CONCATMATRIX(&a, &b, &c);
  Matrix intoA = a, intoB = b;
  VX_CONCATMATRIX(&intoA, &b, &intoA);
  VX_CONCATMATRIX(&a, &intoB, &intoB);
  EXPECT_EQ(std::memcmp(&intoA, &c, sizeof c), 0);
  EXPECT_EQ(std::memcmp(&intoB, &c, sizeof c), 0);
  // The translation of a goes through b: 8 - 1.6 - 3 = 3.4. With b first it would be 0.6.
  EXPECT_NEAR(c.M.e[2][0], 10 * 0.8 + -4 * 0.4 - 3, kEps) << "a acts first";
  EXPECT_EQ(c.S.e[0][0], 2);
  EXPECT_EQ(c.S.e[1][1], 5);
}

// The halves are inverted separately. A singular M returns an error and writes nothing, while a
// singular S still gives VX_OK and an inverted M, with the S of the output kept.
TEST(MatrixAlgebra, InversionOfBothHalves) {
  Matrix singular{};
  VX_MATRIX(&singular);
  singular.M.e[0][0] = 0;
  Matrix b = SixNumbers(9, 9, 9, 9, 9, 9);
  const Matrix before = b;
  EXPECT_EQ(VX_INVERTMATRIX(&singular, &b), VX_ERR_SINGULAR);
  EXPECT_EQ(std::memcmp(&b, &before, sizeof b), 0) << "untouched";

  Matrix s{};
  VX_MATRIX(&s);
  s.M.e[0][0] = s.S.e[0][0] = 2;
  s.M.e[1][1] = s.S.e[1][1] = 4;
  EXPECT_EQ(VX_INVERTMATRIX(&s, &b), VX_OK);
  ExpectMat3Near(b.M, VxMat3{{{0.5, 0, 0}, {0, 0.25, 0}, {0, 0, 1}}}, kEps);
  ExpectScaleTwin(b, 0.5, 0.25);

  Matrix singularTwin = SixNumbers(2, 0, 0, 2, 1, 1);
  singularTwin.S.e[1][1] = 0;
  Matrix out = before;
  EXPECT_EQ(VX_INVERTMATRIX(&singularTwin, &out), VX_OK);
  // M doubles and adds 1, so its inverse halves and subtracts 0.5.
  EXPECT_NEAR(out.M.e[2][0], -0.5, kEps);
  EXPECT_EQ(std::memcmp(&out.S, &before.S, sizeof out.S), 0) << "a singular twin is left as it was";
}

TEST_F(Matrices, InverseTransformsUndoTheCtmAndFallBackToItWhenSingular) {
  // The fake device reports 640 by 480 for handle 5, the same handle that VX_AUTOSETUP gets below.
  engine_test::FakeDevice::Current().caps[5] = {{vx::HORZRES, 640}, {vx::VERTRES, 480}};
  VX_AUTOSETUP(ctx_, plat::HWND{}, plat::HDC{5}, 0, 0, 0, nullptr, 30, 40);
  VX_ROTATE(ctx_, 17, nullptr);
  VX_SCALE(ctx_, 1.5, 0.75, nullptr);
  double dx = 0, dy = 0, ux = 0, uy = 0;
  VX_TRANSFORM(ctx_, 123.25, -45.5, &dx, &dy, nullptr);
  VX_ITRANSFORM(ctx_, dx, dy, &ux, &uy, nullptr);
  EXPECT_NEAR(ux, 123.25, 1e-9);
  EXPECT_NEAR(uy, -45.5, 1e-9);
  VX_DTRANSFORM(ctx_, 3, 4, &dx, &dy, nullptr);
  VX_IDTRANSFORM(ctx_, dx, dy, &ux, &uy, nullptr);
  EXPECT_NEAR(ux, 3, 1e-12);
  EXPECT_NEAR(uy, 4, 1e-12);

  // Scaling y by 0 leaves no inverse, so the matrix is applied forwards: 5 becomes 10 rather than
  // 2.5, and y becomes 0.
  Matrix flat{};
  VX_SCALE(ctx_, 2, 0, &flat);
  VX_ITRANSFORM(ctx_, 5, 5, &ux, &uy, &flat);
  EXPECT_EQ(ux, 10) << "a singular matrix transforms by itself";
  EXPECT_EQ(uy, 0);
}

// The six numbers of M.
std::vector<double> Six(const Matrix& m) {
  return {m.M.e[0][0], m.M.e[0][1], m.M.e[1][0], m.M.e[1][1], m.M.e[2][0], m.M.e[2][1]};
}

// Compares ours with the stretch of gs that begins at index from; gs may hold more numbers after
// it. The tolerance is relative above 1 and absolute below, so 10 may differ by 5e-4 and 0.1 by
// 5e-5.
void ExpectSameNumbers(const std::vector<double>& ours, const std::vector<double>& gs, size_t from) {
  ASSERT_GE(gs.size(), from + ours.size());
  // Ghostscript computes in single precision and prints six digits.
  for (size_t i = 0; i < ours.size(); ++i)
    EXPECT_NEAR(ours[i], gs[from + i], 5e-5 * std::max(1.0, std::fabs(ours[i]))) << "number " << from + i;
}

// The program prints 26 numbers: the product from index 0, the inverse from 6, the CTM from 12 and
// four points from 18. Since = prints the top of the stack, which is y, the exch before it brings
// x out first.
TEST_F(Matrices, AgreeWithGhostscript) {
  SKIP_WITHOUT_GHOSTSCRIPT();
  const auto gs = testing_support::RunGhostscript(R"(
    /m1 [1.5 0.3 -0.7 2 10 -4] def  /m2 [0.8 -1.1 0.4 0.9 -3 7] def
    m1 m2 matrix concatmatrix { = } forall
    m1 matrix invertmatrix { = } forall
    [1 0 0 1 0 0] setmatrix 10 20 translate 30 rotate 2 3 scale -1.5 0.5 translate 200 rotate
    matrix currentmatrix { = } forall
    3.5 -2 transform exch = =
    3.5 -2 itransform exch = =
    3.5 -2 dtransform exch = =
    3.5 -2 idtransform exch = =
  )");
  ASSERT_TRUE(gs.has_value()) << "gs failed";

  const Matrix m1 = SixNumbers(1.5, 0.3, -0.7, 2, 10, -4), m2 = SixNumbers(0.8, -1.1, 0.4, 0.9, -3, 7);
  Matrix product{}, inverse{};
  VX_CONCATMATRIX(&m1, &m2, &product);
  ASSERT_EQ(VX_INVERTMATRIX(&m1, &inverse), VX_OK);
  ExpectSameNumbers(Six(product), *gs, 0);
  ExpectSameNumbers(Six(inverse), *gs, 6);

  // Matches the setmatrix in the program. Without it, any CTM left by the fixture would enter our
  // numbers but not those of Ghostscript.
  Matrix identity{};
  VX_MATRIX(&identity);
  VX_SETMATRIX(ctx_, &identity);
  VX_TRANSLATE(ctx_, 10, 20, nullptr);
  VX_ROTATE(ctx_, 30, nullptr);
  VX_SCALE(ctx_, 2, 3, nullptr);
  VX_TRANSLATE(ctx_, -1.5, 0.5, nullptr);
  VX_ROTATE(ctx_, 200, nullptr);
  ExpectSameNumbers(Six(gstate().CTM), *gs, 12);
  std::vector<double> points(8);
  VX_TRANSFORM(ctx_, 3.5, -2, &points[0], &points[1], nullptr);
  VX_ITRANSFORM(ctx_, 3.5, -2, &points[2], &points[3], nullptr);
  VX_DTRANSFORM(ctx_, 3.5, -2, &points[4], &points[5], nullptr);
  VX_IDTRANSFORM(ctx_, 3.5, -2, &points[6], &points[7], nullptr);
  ExpectSameNumbers(points, *gs, 18);
}


// CTMs for the bit-for-bit check of translate and rotate: signed zeros, values far apart
// in size, a singular one, and infinite and NaN entries (which Multiply turns to NaN).
std::vector<Matrix> AwkwardCtms() {
  const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
  std::vector<Matrix> ctms = {SixNumbers(1, 0, 0, 1, 0, 0),        SixNumbers(-0.0, 1, -1, -0.0, -0.0, 3),
                              SixNumbers(1e300, -1e-300, 3, 0, 1e-310, -5), SixNumbers(0, 0, 0, 0, 0, 0),
                              SixNumbers(inf, 0, 0, 1, 0, 0),      SixNumbers(1, 0, 0, 1, nan, 0)};
  std::mt19937 random(7);
  std::uniform_real_distribution<double> value(-1000, 1000);
  for (int i = 0; i < 200; ++i) {
    Matrix m = SixNumbers(value(random), value(random), value(random), value(random), value(random), value(random));
    // Two matrices in three get a random twin in all nine entries; the others keep the identity.
    for (auto& row : m.S.e)
      for (double& v : row) v = i % 3 == 0 ? v : value(random);
    // Even i puts the negative zero in M.e[0][1], odd i in M.e[1][0].
    if (i % 5 == 0) m.M.e[i % 2][1 - i % 2] = -0.0;
    ctms.push_back(m);
  }
  return ctms;
}

// Translating or rotating the CTM gives exactly what concatenating the same matrix does.
TEST_F(Matrices, TranslateAndRotateMatchConcatenationBitForBit) {
  const double angles[] = {0, 90, -30, 1e-9, 180, 12345.678};
  int k = 0;
  for (const Matrix& ctm : AwkwardCtms()) {
    // For k = 5 the angle is 12345.678, tx is 1.85 - 20 = -18.15 and ty is 5.5. When k is a
    // multiple of 4, ty is -0.0, as the sum of two negative zeros keeps its sign.
    const double angle = angles[k % 6], tx = k * 0.37 - 20, ty = -0.0 + (k % 4 == 0 ? -0.0 : k * 1.1);
    ++k;
    for (const bool rotate : {false, true}) {
      // The operation runs once on the CTM and once into n. The CTM is then set back and n
      // concatenated with it, which must give the same bytes.
      Matrix n{}, direct{}, concatenated{};
      VX_SETMATRIX(ctx_, &ctm);
      if (rotate) {
        VX_ROTATE(ctx_, angle, nullptr);
        VX_ROTATE(ctx_, angle, &n);
      } else {
        VX_TRANSLATE(ctx_, tx, ty, nullptr);
        VX_TRANSLATE(ctx_, tx, ty, &n);
      }
      VX_CURRENTMATRIX(ctx_, &direct);
      VX_SETMATRIX(ctx_, &ctm);
      VX_CONCAT(ctx_, &n);
      VX_CURRENTMATRIX(ctx_, &concatenated);
      // Values would not do here: a NaN is unequal to itself, and 0 == -0 would hide a lost sign.
      EXPECT_EQ(std::memcmp(&direct, &concatenated, sizeof direct), 0) << "ctm " << k << (rotate ? " rotate" : " translate");
    }
  }
}

}  // namespace
}  // namespace engine_test
