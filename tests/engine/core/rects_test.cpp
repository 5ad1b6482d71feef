/*
 * Tests the vxcore rectangle helpers on fixed tables of input and expected output. The helpers
 * come in pairs for two conventions: in the PS ones y grows upwards, so top is the larger number,
 * while in the GDI ones y grows downwards and top is the smaller. Integer rectangles are compared
 * whole through the equality operator below and real ones side by side. The parameterized suites
 * take a row of their table, call the helper and compare what it leaves behind.
 */
#include <gtest/gtest.h>

#include "vxcore.h"

// Stands in the global namespace beside IntRect so that argument-dependent lookup finds it from
// inside gtest's own templates; the same holds for PrintTo. In the unnamed namespace below,
// EXPECT_EQ would not see either.
inline bool operator==(const IntRect& a, const IntRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline void PrintTo(const IntRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

struct UnaryCase {
  // Becomes the last part of the gtest test name, so it must be unique within the table and hold
  // nothing but letters, digits and underscores.
  const char* name;
  void (*op)(IntRect*);
  IntRect in, out;
};

class IntRectUnary : public ::testing::TestWithParam<UnaryCase> {};

TEST_P(IntRectUnary, Transforms) {
  // The helpers work in place and the parameter is const, hence the copy.
  IntRect r = GetParam().in;
  GetParam().op(&r);
  EXPECT_EQ(r, GetParam().out);
}

// Fits a helper that returns a value to the void signature of UnaryCase::op, and checks that value
// for 0 on the way.
void ByteAlign(IntRect* r) { EXPECT_EQ(VX_PS_BYTEALIGNBBOX(r), 0); }

// Byte alignment widens to multiples of 8: left and top go down, right and bottom up, so 3, 9, 17,
// 16 becomes 0, 8, 24, 16, and -3 goes to -8 rather than 0. At the limit, 32767 would round up to
// 32768, which a 16-bit side cannot hold, so 32760 is expected instead.
INSTANTIATE_TEST_SUITE_P(
    Table, IntRectUnary,
    ::testing::Values(UnaryCase{"ZeroNeg", VX_PS_ZERONEGBBOX, {-1, 5, -7, -8}, {0, 5, 0, 0}},
                      UnaryCase{"PsOrigin", VX_PS_BBOXORIG, {10, 0, 0, 20}, {0, 20, 10, 0}},
                      UnaryCase{"PsOriginKept", VX_PS_BBOXORIG, {0, 20, 10, 0}, {0, 20, 10, 0}},
                      UnaryCase{"GdiOrigin", VX_GDI_BBOXORIG, {10, 20, 0, 0}, {0, 0, 10, 20}},
                      UnaryCase{"Reverse", VX_PS_REVERSEBBOXORIGIN, {1, 2, 3, 4}, {1, 4, 3, 2}},
                      UnaryCase{"ByteAlign", ByteAlign, {3, 9, 17, 16}, {0, 8, 24, 16}},
                      UnaryCase{"ByteAlignNegative", ByteAlign, {-3, 0, 8, 1}, {-8, 0, 8, 8}},
                      UnaryCase{"ByteAlignAtTheLimit", ByteAlign, {-32768, -32767, 32767, 32761},
                                {-32768, -32768, 32760, 32760}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(Rects, RealOrigins) {
  RealRect r{5.5, 1, -2, 3};
  VX_PS_RBBOXORIG(&r);
  EXPECT_EQ(r.left, -2);
  EXPECT_EQ(r.right, 5.5);
  EXPECT_EQ(r.top, 3);
  EXPECT_EQ(r.bottom, 1);
  // Starts from the result of the PS call, whose left and right are already in order, so just top
  // and bottom change places.
  VX_GDI_RBBOXORIG(&r);
  EXPECT_EQ(r.top, 1);
  EXPECT_EQ(r.bottom, 3);
}

TEST(Rects, Unions) {
  const IntRect a{0, 10, 5, 0}, b{-2, 4, 3, -6};
  IntRect out{};
  VX_PS_UNIONTRECT(&a, &b, &out);
  EXPECT_EQ(out, (IntRect{-2, 10, 5, -6}));
  const IntRect c{0, 0, 5, 10}, d{-2, -6, 3, 4};
  VX_GDI_UNIONTRECT(&c, &d, &out);
  EXPECT_EQ(out, (IntRect{-2, -6, 5, 10}));

  const RealRect e{0, 10, 5, 0}, f{-2, 4, 3, -6};
  RealRect r{};
  VX_PS_UNIONRRECT(&e, &f, &r);
  EXPECT_EQ(r.left, -2);
  EXPECT_EQ(r.top, 10);
  EXPECT_EQ(r.right, 5);
  EXPECT_EQ(r.bottom, -6);
  // The GDI union must look at both x values of a rectangle: comparing the left sides alone, 10
  // and 20, would give 10 instead of 0.
  const RealRect backwards{10, 0, 0, 10}, forwards{20, 5, 30, 15};  // right to left, then left to right
  VX_GDI_UNIONRRECT(&backwards, &forwards, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 30);
  EXPECT_EQ(r.bottom, 15);
}

struct PairCase {
  IntRect a, b, intersection;
};

class IntersectNonNeg : public ::testing::TestWithParam<PairCase> {};

TEST_P(IntersectNonNeg, GivesTheOverlapOrZeros) {
  // Starts with nines so that a helper that leaves out alone when nothing overlaps fails the rows
  // expecting zeros.
  IntRect out{9, 9, 9, 9};
  VX_PS_INTERSECTRECTNONNEG(&out, &GetParam().a, &GetParam().b);
  EXPECT_EQ(out, GetParam().intersection);
}

// A shared edge is no overlap: where the two meet at x = 10 the answer is all zeros, not the empty
// strip from 10 to 10.
INSTANTIATE_TEST_SUITE_P(Table, IntersectNonNeg,
                         ::testing::Values(PairCase{{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}},  // touching
                                           PairCase{{-5, -5, 10, 10}, {0, 0, 4, 4}, {0, 0, 4, 4}},
                                           PairCase{{0, 0, 4, 4}, {-5, -5, 10, 10}, {0, 0, 4, 4}},
                                           PairCase{{0, 0, 10, 10}, {5, 5, 15, 15}, {5, 5, 10, 10}},
                                           PairCase{{0, 0, 10, 10}, {0, 10, 10, 20}, {0, 0, 0, 0}},
                                           PairCase{{0, 0, 10, 10}, {20, 20, 30, 30}, {0, 0, 0, 0}}));

struct MeetCase {
  IntRect a, b;
  int16_t meet;
};

class AnyIntersect : public ::testing::TestWithParam<MeetCase> {};

// Asked in both orders, since the answer must not depend on which rectangle comes first.
TEST_P(AnyIntersect, TellsWhetherPsRectanglesMeet) {
  EXPECT_EQ(VX_PS_ANYTRECTINTERSECT(&GetParam().a, &GetParam().b), GetParam().meet);
  EXPECT_EQ(VX_PS_ANYTRECTINTERSECT(&GetParam().b, &GetParam().a), GetParam().meet);
}

INSTANTIATE_TEST_SUITE_P(Table, AnyIntersect,
                         ::testing::Values(MeetCase{{0, 10, 10, 0}, {0, 10, 10, 0}, 1},    // equal
                                           MeetCase{{0, 10, 10, 0}, {2, 8, 4, 2}, 1},     // inside
                                           MeetCase{{0, 10, 10, 0}, {5, 15, 15, 5}, 1},   // overlap
                                           MeetCase{{0, 10, 10, 0}, {10, 10, 20, 0}, 0},  // touching
                                           MeetCase{{0, 10, 10, 0}, {0, 20, 10, 10}, 0},  // touching
                                           MeetCase{{0, 10, 10, 0}, {0, 30, 10, 20}, 0}));

}  // namespace
