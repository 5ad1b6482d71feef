// Native outline buffers: their layout on small hand-made outlines, their agreement
// with FreeType's own outlines of real glyphs, and the GetGlyphOutline conventions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fonts/face.h"
#include "fonts/native_outline.h"
#include "plat/record.h"
#include "platform/fonts/outline_decoder.h"
#include "platform/fonts/pinned_fonts.h"

namespace {

using namespace plat;
using testing_support::Contour;

constexpr char kOn = FT_CURVE_TAG_ON;
constexpr char kOff = FT_CURVE_TAG_CONIC;
constexpr char kCubic = FT_CURVE_TAG_CUBIC;

// A hand-made outline in design units.
struct TestOutline {
  std::vector<FT_Vector> points;
  std::vector<char> tags;
  // Index of each contour's last point, so a lone four-point contour ends at 3.
  std::vector<short> ends;

  // The view borrows the three vectors, so it holds while this object lives and its vectors keep
  // their size. Tags are not counted: there must be as many as points.
  FT_Outline view() {
    FT_Outline o{};
    o.n_points = static_cast<short>(points.size());
    o.n_contours = static_cast<short>(ends.size());
    o.points = points.data();
    o.tags = tags.data();
    o.contours = ends.data();
    return o;
  }
};

// Checks the result code here instead of returning it, so a test of a refused outline passes the
// code it expects and drops the bytes. The default placement leaves design units as they are.
std::vector<uint8_t> Synthesise(TestOutline& outline, NativeOutlineResult expected = NativeOutlineResult::ok,
                                OutlinePlacement placement = {}) {
  std::vector<uint8_t> out;
  OutlineBox box;
  EXPECT_EQ(AppendNativeOutline(outline.view(), placement, out, box), expected);
  return out;
}

// A decoding failure is recorded but does not stop the test; the caller goes on with the contours
// read before the bad one.
std::vector<Contour> Decode(const std::vector<uint8_t>& bytes) {
  std::vector<Contour> contours;
  std::string why;
  EXPECT_TRUE(testing_support::DecodeNative(bytes.data(), bytes.size(), contours, why)) << why;
  return contours;
}

struct Record {
  uint16_t type;
  std::vector<std::pair<double, double>> points;
};

// Contour headers and records as written, for layout checks.
std::vector<std::pair<std::pair<double, double>, std::vector<Record>>> Layout(const std::vector<uint8_t>& bytes) {
  std::vector<std::pair<std::pair<double, double>, std::vector<Record>>> contours;
  RecordReader in(bytes.data(), bytes.size());
  while (in.remaining() > 0) {
    const size_t at = in.position();
    // The byte count covers the contour header too, so at + cb is where the next contour begins.
    const uint32_t cb = in.u32();
    EXPECT_EQ(in.u32(), TT_POLYGON_TYPE);
    // Coordinates are 16.16 fixed point: 65536 is one unit and 98304 is 1.5.
    const double sx = in.i32() / 65536.0, sy = in.i32() / 65536.0;
    contours.push_back({{sx, sy}, {}});
    while (in.position() < at + cb && in.ok()) {
      Record r{in.u16(), {}};
      const uint16_t n = in.u16();
      for (uint16_t i = 0; i < n; ++i) {
        const double x = in.i32() / 65536.0, y = in.i32() / 65536.0;
        r.points.push_back({x, y});
      }
      contours.back().second.push_back(r);
    }
    EXPECT_EQ(in.position(), at + cb);
  }
  return contours;
}

// The first point goes into the header and the other three into one line record; the edge from (0,
// 100) back to (0, 0) is implied and takes no bytes. That makes 16 + 4 + 3 * 8 = 44 bytes.
TEST(NativeOutline, ASquareIsOneLineRecordClosedByTheContour) {
  TestOutline square{{{0, 0}, {100, 0}, {100, 100}, {0, 100}}, {kOn, kOn, kOn, kOn}, {3}};
  const std::vector<uint8_t> bytes = Synthesise(square);
  ASSERT_EQ(bytes.size(), kPolygonHeaderSize + kCurveHeaderSize + 3 * kPointFxSize);
  const auto layout = Layout(bytes);
  ASSERT_EQ(layout.size(), 1u);
  EXPECT_EQ(layout[0].first, (std::pair<double, double>{0, 0}));
  ASSERT_EQ(layout[0].second.size(), 1u);
  EXPECT_EQ(layout[0].second[0].type, TT_PRIM_LINE);
  EXPECT_EQ(layout[0].second[0].points, (std::vector<std::pair<double, double>>{{100, 0}, {100, 100}, {0, 100}}));
}

// The on-curve points between neighbouring controls are left out of the buffer because they are
// midpoints: three controls and the end make 4 points, and the decoder puts the two midpoints
// back.
TEST(NativeOutline, ThreeControlPointsAndAnEndMakeOneSplineOfThreeCurves) {
  // start, three off-curve points, an on-curve end, back to the start by a line
  TestOutline curve{{{0, 0}, {0, 300}, {300, 300}, {300, 0}, {600, 0}}, {kOn, kOff, kOff, kOff, kOn}, {4}};
  const std::vector<uint8_t> bytes = Synthesise(curve);
  const auto layout = Layout(bytes);
  ASSERT_EQ(layout[0].second.size(), 1u);
  EXPECT_EQ(layout[0].second[0].type, TT_PRIM_QSPLINE);
  EXPECT_EQ(layout[0].second[0].points.size(), 4u);

  const std::vector<Contour> contours = Decode(bytes);
  ASSERT_EQ(contours[0].segments.size(), 4u);  // three curves and the closing line
  EXPECT_TRUE(contours[0].segments[0].curve);
  EXPECT_DOUBLE_EQ(contours[0].segments[0].end.x, 150);  // midpoint of the first two controls
  EXPECT_DOUBLE_EQ(contours[0].segments[0].end.y, 300);
  EXPECT_DOUBLE_EQ(contours[0].segments[0].c1.y, 200);   // (P + 2B) / 3
  EXPECT_DOUBLE_EQ(contours[0].segments[1].end.x, 300);
  EXPECT_DOUBLE_EQ(contours[0].segments[1].end.y, 150);
  EXPECT_DOUBLE_EQ(contours[0].segments[2].end.x, 600);
  EXPECT_FALSE(contours[0].segments[3].curve);
}

// The list opens with a control point, so the start moves on to (0, 0) and the skipped control
// comes last. A spline cannot leave its end implied as a line does, so the start is written again
// after it.
TEST(NativeOutline, AContourStartsAtItsFirstOnCurvePoint) {
  TestOutline shape{{{0, 100}, {0, 0}, {100, 0}, {100, 100}}, {kOff, kOn, kOn, kOn}, {3}};
  const auto layout = Layout(Synthesise(shape));
  EXPECT_EQ(layout[0].first, (std::pair<double, double>{0, 0}));
  ASSERT_EQ(layout[0].second.size(), 2u);
  EXPECT_EQ(layout[0].second[0].type, TT_PRIM_LINE);  // (100,0), (100,100)
  EXPECT_EQ(layout[0].second[1].type, TT_PRIM_QSPLINE);  // round (0,100) back to the start
  EXPECT_EQ(layout[0].second[1].points, (std::vector<std::pair<double, double>>{{0, 100}, {0, 0}}));
}

// With no on-curve point to start from, the start is the midpoint of (0, 0) and (0, 100). The one
// spline holds the four controls and that midpoint again as its end, hence 5 points.
TEST(NativeOutline, AContourOfControlPointsOnlyStartsBetweenItsLastAndFirst) {
  TestOutline circle{{{0, 100}, {100, 100}, {100, 0}, {0, 0}}, {kOff, kOff, kOff, kOff}, {3}};
  const auto layout = Layout(Synthesise(circle));
  EXPECT_EQ(layout[0].first, (std::pair<double, double>{0, 50}));
  ASSERT_EQ(layout[0].second.size(), 1u);
  EXPECT_EQ(layout[0].second[0].points.size(), 5u);
  EXPECT_EQ(layout[0].second[0].points.back(), (std::pair<double, double>{0, 50}));
}

// The point (100, 0) is also the midpoint of the controls around it, (50, 50) and (150, -50), so
// one merged spline would draw the same shape. The test still wants two records of a control and
// an end each.
TEST(NativeOutline, SplinesSplitAtEveryOnCurvePoint) {
  TestOutline wave{{{0, 0}, {50, 50}, {100, 0}, {150, -50}, {200, 0}, {200, 100}},
                   {kOn, kOff, kOn, kOff, kOn, kOn}, {5}};
  const auto layout = Layout(Synthesise(wave));
  ASSERT_EQ(layout[0].second.size(), 3u);
  EXPECT_EQ(layout[0].second[0].points.size(), 2u);
  EXPECT_EQ(layout[0].second[1].points.size(), 2u);
  EXPECT_EQ(layout[0].second[2].type, TT_PRIM_LINE);
}

// Scaling turns (2048, 1024) into (1000, 500), and m21 then adds half of y to x: 1000 + 250 =
// 1250. The point (2048, 0) has no height, so the matrix leaves it alone.
TEST(NativeOutline, PointsArePlacedInTheEmAndThroughTheMatrix) {
  TestOutline square{{{0, 0}, {2048, 0}, {2048, 1024}}, {kOn, kOn, kOn}, {2}};
  OutlinePlacement placement;
  placement.scale = 1000.0 / 2048;
  placement.m21 = 0.5;  // x' = x + y / 2
  const auto layout = Layout(Synthesise(square, NativeOutlineResult::ok, placement));
  EXPECT_EQ(layout[0].second[0].points,
            (std::vector<std::pair<double, double>>{{1000, 0}, {1250, 500}}));
}

// The ends 0 and 3 make point 0 a contour by itself and points 1 to 3 a triangle, so one contour
// of two is left. An outline of a lone point gives an empty buffer and still counts as ok.
TEST(NativeOutline, SinglePointContoursDrawNothingAndAreLeftOut) {
  TestOutline dot{{{10, 10}, {0, 0}, {5, 0}, {5, 5}}, {kOn, kOn, kOn, kOn}, {0, 3}};
  EXPECT_EQ(Layout(Synthesise(dot)).size(), 1u);
  TestOutline blank{{{10, 10}}, {kOn}, {0}};
  EXPECT_TRUE(Synthesise(blank).empty());
}

// Malformed means here a last index of 5 with two points, or contour ends that go down from 2 to
// 1. Cubic tags have a result code of their own.
TEST(NativeOutline, CubicAndMalformedOutlinesAreRefused) {
  TestOutline cubic{{{0, 0}, {10, 20}, {20, 20}, {30, 0}}, {kOn, kCubic, kCubic, kOn}, {3}};
  Synthesise(cubic, NativeOutlineResult::cubicSegments);
  TestOutline pastEnd{{{0, 0}, {10, 0}}, {kOn, kOn}, {5}};
  Synthesise(pastEnd, NativeOutlineResult::malformed);
  TestOutline backwards{{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {kOn, kOn, kOn, kOn}, {2, 1}};
  Synthesise(backwards, NativeOutlineResult::malformed);
}

// ---- Real glyphs -------------------------------------------------------------------

class GlyphOutlineTest : public ::testing::Test {
 protected:
  // Runs once before the suite's first test, since the catalog must hold the pinned fonts before a
  // face is opened by name.
  static void SetUpTestSuite() { testing_support::UsePinnedFonts(); }

  // Asks twice: without a buffer for the size, then with a buffer of that size, which must return
  // the same number. A default MAT2 serves as the identity. A blank gives an empty vector without
  // a second call.
  static std::vector<uint8_t> Fetch(const FontFace& face, unsigned char ch, GLYPHMETRICS* metrics = nullptr) {
    const MAT2 identity;
    const DWORD size = FaceGlyphOutline(face, ch, GGO_NATIVE, metrics, 0, nullptr, &identity);
    EXPECT_NE(size, GDI_ERROR);
    std::vector<uint8_t> bytes(size == GDI_ERROR ? 0 : size);
    if (size > 0 && size != GDI_ERROR) {
      EXPECT_EQ(FaceGlyphOutline(face, ch, GGO_NATIVE, metrics, size, bytes.data(), &identity), size);
    }
    return bytes;
  }
};

// FreeType's outline of the glyph at 1000 pixels per em, unhinted (26.6 units).
std::vector<Contour> FreeTypeReference(const FontFace& face, unsigned char ch) {
  FT_Face ft = nullptr;
  EXPECT_EQ(FT_New_Face(FreeTypeLibrary(), face.entry().file.c_str(), face.entry().faceIndex, &ft), 0);
  FT_Set_Pixel_Sizes(ft, 0, 1000);
  // The glyph index comes from the face under test, so both sides draw the same glyph. Hinting
  // would move points towards the pixel grid, and an embedded bitmap would bring no outline.
  EXPECT_EQ(FT_Load_Glyph(ft, face.file->glyphs[ch], FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
  // Must come before FT_Done_Face, which frees the glyph slot; the contours hold their own copies.
  std::vector<Contour> contours = testing_support::DecomposeWithFreeType(ft->glyph->outline, 64.0);
  FT_Done_Face(ft);
  return contours;
}

// FreeType rounds scaled points to 1/64 unit; the buffer keeps 1/65536.
constexpr double kTolerance = 1.0 / 64;

TEST_F(GlyphOutlineTest, GlyphsAgreeWithFreeTypesOwnOutlines) {
  for (const char* name : {"DejaVu Sans", "Liberation Serif Bold Italic"}) {
    const auto face = OpenFontFace(name, 1000);
    ASSERT_NE(face, nullptr);
    // Unsigned, because the last three characters lie above 0x7F and could turn negative as plain
    // char, which is no use as an index.
    for (const unsigned char ch : std::string("OAg&@Q8%i\xE9\x80\xDF")) {
      const std::vector<Contour> ours = Decode(Fetch(*face, ch));
      EXPECT_EQ(testing_support::CompareOutlines(ours, FreeTypeReference(*face, ch), kTolerance), "")
          << name << " character " << int{ch};
    }
  }
}

TEST_F(GlyphOutlineTest, TheLetterOIsTwoClosedContoursOfCurves) {
  const auto face = OpenFontFace("Liberation Sans", 1000);
  const std::vector<Contour> o = Decode(Fetch(*face, 'O'));
  ASSERT_EQ(o.size(), 2u);
  for (const Contour& contour : o) {
    EXPECT_TRUE(contour.segments.front().curve);
    EXPECT_DOUBLE_EQ(contour.segments.back().end.x, contour.start.x);
    EXPECT_DOUBLE_EQ(contour.segments.back().end.y, contour.start.y);
  }
}

// The error check has to come before the vector is sized, as GDI_ERROR is the largest DWORD. A
// blank gives size 0, skips the second call and decodes to no contours.
TEST_F(GlyphOutlineTest, EveryCharacterOfEveryFontGivesAWellFormedBuffer) {
  const MAT2 identity;
  for (const FontCatalogEntry& entry : FontCatalog()) {
    const auto face = OpenFontFace(entry.fullName, 1000);
    ASSERT_NE(face, nullptr);
    for (int ch = 0; ch < 256; ++ch) {
      const DWORD size = FaceGlyphOutline(*face, static_cast<UINT>(ch), GGO_NATIVE, nullptr, 0, nullptr, &identity);
      ASSERT_NE(size, GDI_ERROR) << entry.fullName << " " << ch;
      ASSERT_LE(size, 32768u) << entry.fullName << " " << ch;
      std::vector<uint8_t> bytes(size);
      if (size) FaceGlyphOutline(*face, static_cast<UINT>(ch), GGO_NATIVE, nullptr, size, bytes.data(), &identity);
      std::vector<Contour> contours;
      std::string why;
      ASSERT_TRUE(testing_support::DecodeNative(bytes.data(), bytes.size(), contours, why))
          << entry.fullName << " " << ch << ": " << why;
    }
  }
}

// Size 0 means there is nothing to draw and is distinct from GDI_ERROR. The metrics are filled in
// all the same, which gives a space its advance.
TEST_F(GlyphOutlineTest, BlanksHaveSizeZero) {
  const auto face = OpenFontFace("DejaVu Sans", 1000);
  const MAT2 identity;
  GLYPHMETRICS metrics;
  EXPECT_EQ(FaceGlyphOutline(*face, ' ', GGO_NATIVE, &metrics, 0, nullptr, &identity), 0u);
  EXPECT_EQ(metrics.gmCellIncX, face->advances[' ']);
  EXPECT_EQ(FaceGlyphOutline(*face, 0xA0, GGO_NATIVE, nullptr, 0, nullptr, &identity), 0u);  // no-break space
}

TEST_F(GlyphOutlineTest, UnmappedCharactersDrawTheMissingGlyph) {
  const auto face = OpenFontFace("Liberation Sans", 1000);
  const std::vector<uint8_t> missing = Fetch(*face, 0x81);
  EXPECT_FALSE(missing.empty());
  EXPECT_EQ(Fetch(*face, 0x8D), missing);
  EXPECT_EQ(Fetch(*face, 0x01), missing);
}

// The H stands on the baseline, so the top of its box, 688, is also the box height. GGO_METRICS
// has no outline to measure, so it succeeds with 0.
TEST_F(GlyphOutlineTest, MetricsGiveTheBlackBoxAndTheAdvance) {
  const auto face = OpenFontFace("Liberation Sans", 1000);
  GLYPHMETRICS metrics;
  Fetch(*face, 'H', &metrics);
  EXPECT_EQ(metrics.gmCellIncX, 722);
  EXPECT_EQ(metrics.gmCellIncY, 0);
  EXPECT_EQ(metrics.gmptGlyphOrigin.y, 688);  // cap height of the H
  EXPECT_GT(metrics.gmBlackBoxX, 500u);
  EXPECT_EQ(metrics.gmBlackBoxY, 688u);
  const MAT2 identity;
  GLYPHMETRICS only;
  EXPECT_EQ(FaceGlyphOutline(*face, 'H', GGO_METRICS, &only, 0, nullptr, &identity), 0u);
  EXPECT_EQ(only.gmCellIncX, 722);
}

TEST_F(GlyphOutlineTest, BadRequestsFailWithGdiError) {
  const auto face = OpenFontFace("DejaVu Sans", 1000);
  const MAT2 identity;
  // Sixteen bytes would take the contour header and no record, so the last request below has too
  // small a buffer.
  uint8_t small[16];
  EXPECT_EQ(FaceGlyphOutline(*face, 'A', GGO_NATIVE, nullptr, 0, nullptr, nullptr), GDI_ERROR);
  EXPECT_EQ(FaceGlyphOutline(*face, 'A', 1, nullptr, 0, nullptr, &identity), GDI_ERROR);
  EXPECT_EQ(FaceGlyphOutline(*face, 256, GGO_NATIVE, nullptr, 0, nullptr, &identity), GDI_ERROR);
  EXPECT_EQ(FaceGlyphOutline(*face, 'A', GGO_NATIVE, nullptr, sizeof small, small, &identity), GDI_ERROR);
}

TEST_F(GlyphOutlineTest, TheMatrixTransformsTheOutline) {
  const auto face = OpenFontFace("DejaVu Sans", 1000);
  MAT2 mirror;
  // A whole part of -1 with fraction 0 makes x' = -x. The contour still begins at the same point,
  // now mirrored, and the advance changes sign as well.
  mirror.eM11 = FIXED{0, -1};
  GLYPHMETRICS metrics;
  const DWORD size = FaceGlyphOutline(*face, 'L', GGO_NATIVE, &metrics, 0, nullptr, &mirror);
  std::vector<uint8_t> bytes(size);
  FaceGlyphOutline(*face, 'L', GGO_NATIVE, &metrics, size, bytes.data(), &mirror);
  const std::vector<Contour> mirrored = Decode(bytes);
  const std::vector<Contour> plain = Decode(Fetch(*face, 'L'));
  ASSERT_EQ(mirrored.size(), plain.size());
  EXPECT_DOUBLE_EQ(mirrored[0].start.x, -plain[0].start.x);
  EXPECT_DOUBLE_EQ(mirrored[0].start.y, plain[0].start.y);
  EXPECT_EQ(metrics.gmCellIncX, -face->advances['L']);
}

}  // namespace
