// The native outline decoder on hand-made buffers: lines, splines raised to cubics, and
// the buffers it refuses.
#include "text/outline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "plat/record.h"

namespace {

using vx::PathElement;
using vx::Point;

// Builds outline buffers by hand and checks which path elements vx::DecodeNativeOutline delivers
// and which buffers it refuses. Contour() writes a 16-byte header of byte count, a fixed 24 and
// the start point, then records of a 16-bit type, a 16-bit point count and the points; type 1
// holds lines and type 2 a spline. The first record's type is therefore at byte 16 and its count
// at byte 18, which the malformed buffers patch directly.
struct Record {
  uint16_t type;
  std::vector<Point> points;
};

// Writes 16.16 fixed point, so 100.5 becomes 6586368 and -2.25 becomes -147456. The cast cuts off
// finer fractions, so tests that compare exactly use values that fit.
void WriteFixed(plat::RecordWriter& w, double v) { w.i32(static_cast<int32_t>(v * 65536)); }

// One contour; byteCount 0 writes the true one.
std::vector<uint8_t> Contour(Point start, const std::vector<Record>& records, uint32_t byteCount = 0) {
  std::vector<uint8_t> body;
  // The body comes first because the header needs its size.
  plat::RecordWriter w(body);
  for (const Record& r : records) {
    w.u16(r.type);
    w.u16(static_cast<uint16_t>(r.points.size()));
    for (const Point& p : r.points) {
      WriteFixed(w, p.x);
      WriteFixed(w, p.y);
    }
  }
  std::vector<uint8_t> out;
  plat::RecordWriter h(out);
  // One record of two points takes 4 + 2 * 8 = 20 bytes, which makes the true count 36.
  h.u32(byteCount ? byteCount : static_cast<uint32_t>(16 + body.size()));
  h.u32(24);
  WriteFixed(h, start.x);
  WriteFixed(h, start.y);
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

// Decodes a copy of exactly the buffer's size, so that a read past it is caught.
bool Decode(const std::vector<uint8_t>& bytes, std::vector<PathElement>* elements = nullptr) {
  auto copy = std::make_unique<uint8_t[]>(bytes.size());
  std::copy(bytes.begin(), bytes.end(), copy.get());
  std::vector<PathElement> out;
  const bool ok = vx::DecodeNativeOutline(copy.get(), bytes.size(), [&](const PathElement& e) { out.push_back(e); });
  // Elements delivered before a refusal are handed over too, so the result must be checked first.
  if (elements) *elements = out;
  return ok;
}

// Contours need nothing between them, since each header tells where its contour ends.
std::vector<uint8_t> operator+(std::vector<uint8_t> a, const std::vector<uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

TEST(NativeOutlineDecoder, APolylineContourIsMovesLinesAndAClose) {
  std::vector<PathElement> e;
  ASSERT_TRUE(Decode(Contour({0, 0}, {{1, {{100, 0}, {100, 100.5}}}}) + Contour({-2.25, 3}, {{1, {{7, 7}}}}), &e));
  // The first contour gives a move, two lines and a close, the second a move, a line and a close.
  ASSERT_EQ(e.size(), 7u);
  EXPECT_EQ(e[0].kind, vx::kMoveTo);
  EXPECT_EQ(e[2].kind, vx::kLineTo);
  EXPECT_EQ(e[2].points[0], (Point{100, 100.5}));
  EXPECT_EQ(e[3].kind, vx::kClosePath);
  EXPECT_EQ(e[4].points[0], (Point{-2.25, 3})) << "negative fixed-point numbers";
  EXPECT_EQ(e[6].kind, vx::kClosePath);
}

TEST(NativeOutlineDecoder, ThreeControlPointsAndAnEndMakeThreeCubicsThroughTheMidpoints) {
  std::vector<PathElement> e;
  ASSERT_TRUE(Decode(Contour({0, 0}, {{2, {{0, 300}, {300, 300}, {300, 0}, {600, 0}}}}), &e));
  ASSERT_EQ(e.size(), 5u);
  // The first two ends are midpoints of neighbouring control points: (0, 300) and (300, 300) give
  // (150, 300). The last is the record's own end point.
  const Point ends[3] = {{150, 300}, {300, 150}, {600, 0}};
  Point p{0, 0};
  const Point controls[3] = {{0, 300}, {300, 300}, {300, 0}};
  for (int i = 0; i < 3; ++i) {
    const PathElement& c = e[static_cast<size_t>(i) + 1];
    ASSERT_EQ(c.kind, vx::kCurveTo);
    const Point b = controls[i], end = ends[i];
    EXPECT_EQ(c.points[2], end);
    // A quadratic becomes a cubic whose controls lie two thirds of the way from each end to its
    // control point. The first has (0, 200) and (50, 300).
    EXPECT_DOUBLE_EQ(c.points[0].x, (p.x + 2 * b.x) / 3);
    EXPECT_DOUBLE_EQ(c.points[0].y, (p.y + 2 * b.y) / 3);
    EXPECT_DOUBLE_EQ(c.points[1].x, (end.x + 2 * b.x) / 3);
    EXPECT_DOUBLE_EQ(c.points[1].y, (end.y + 2 * b.y) / 3);
    p = end;
  }
}

TEST(NativeOutlineDecoder, AnEmptyBufferIsNoContourAndAHeaderOnlyContourIsMoveAndClose) {
  std::vector<PathElement> e;
  EXPECT_TRUE(Decode({}, &e));
  EXPECT_TRUE(e.empty());
  ASSERT_TRUE(Decode(Contour({5, 5}, {}), &e));
  ASSERT_EQ(e.size(), 2u);
  EXPECT_EQ(e[1].kind, vx::kClosePath);
}

TEST(NativeOutlineDecoder, MalformedBuffersAreRefusedWithoutReadingPastThem) {
  const std::vector<uint8_t> good = Contour({0, 0}, {{1, {{1, 1}, {2, 2}}}});
  std::vector<uint8_t> zeroPoints = Contour({0, 0}, {{1, {}}});
  std::vector<uint8_t> tooManyPoints = good;
  // Three points need 24 bytes where the contour has 16 left. The count is little-endian, so this
  // byte is its low half.
  tooManyPoints[18] = 3;  // the count of the record claims 3 points where 2 are
  std::vector<uint8_t> hugeCount = good;
  hugeCount[18] = 0xFF;
  hugeCount[19] = 0xFF;
  std::vector<uint8_t> unknownType = good;
  unknownType[16] = 3;
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  // One record of one point makes a true count of 28, so 12 is less than the header, 40 runs past
  // the buffer and 18 leaves two bytes for a four-byte record header. Adding 16 to 0xFFFFFFF0
  // would wrap to 0 in 32 bits.
  const Case cases[] = {
      {"a contour of byte count 0", std::vector<uint8_t>(16, 0)},
      {"a byte count below the header", Contour({0, 0}, {{1, {{1, 1}}}}, 12)},
      {"a byte count past the buffer", Contour({0, 0}, {{1, {{1, 1}}}}, 40)},
      {"a byte count of 4 GB", Contour({0, 0}, {{1, {{1, 1}}}}, 0xFFFFFFF0)},
      {"less than a header left", good + std::vector<uint8_t>(15, 0)},
      {"a record header cut by the contour", Contour({0, 0}, {{1, {{1, 1}}}}, 18)},
      {"a record of no points", zeroPoints},
      {"a record of more points than the contour holds", tooManyPoints},
      {"a record of 65535 points", hugeCount},
      {"a spline of one point", Contour({0, 0}, {{2, {{1, 1}}}})},
      {"an unknown record type", unknownType},
  };
  for (const Case& c : cases) EXPECT_FALSE(Decode(c.bytes)) << c.what;
  // The unpatched buffer decodes, so the refusals of its altered copies come from the changed
  // bytes.
  EXPECT_TRUE(Decode(good));
}

}  // namespace
