// Engine strokes against the winding-rule filler the device used for wide pens before
// its union filler: the same pixels for lines, curves, arcs, dashes and self-crossing
// paths under turned, scaled and skewed matrices, from hairline-like to wide lines, on
// every device depth.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/color.h"
#include "core/context.h"
#include "core/output.h"
#include "core/path.h"
#include "core/polygons.h"
#include "plat/gdi.h"
#include "vxcore.h"
#include "winding_stroke.h"

namespace engine_test {
namespace {

constexpr int kWidth = 80, kHeight = 64;

struct PathCase {
  const char* name;
  std::function<void(int16_t)> build;
};

const PathCase kPaths[] = {
    {"zig-zag",
     [](int16_t ctx) {
       VX_MOVETO(ctx, 4, 6);
       VX_LINETO(ctx, 30, 50);
       VX_LINETO(ctx, 44, 8);
       VX_LINETO(ctx, 60, 40);
     }},
    {"looping curve",
     [](int16_t ctx) {
       VX_MOVETO(ctx, 8, 10);
       VX_CURVETO(ctx, 90, 70, -20, 60, 50, 6);
     }},
    {"closed star",
     [](int16_t ctx) {
       VX_MOVETO(ctx, 40, 58);
       VX_LINETO(ctx, 52, 8);
       VX_LINETO(ctx, 10, 40);
       VX_LINETO(ctx, 70, 40);
       VX_LINETO(ctx, 28, 8);
       VX_CLOSEPATH(ctx);
     }},
    {"arc",
     [](int16_t ctx) {
       VX_NEWPATH(ctx);
       VX_ARC(ctx, 40, 30, 22, 20, 320);
     }},
    {"dashes",
     [](int16_t ctx) {
       // Eight separate pieces of 5 by 3 units in one path, so the polygon list holds several
       // polylines and the splitting in strokeByWindingRule is put to use.
       for (int i = 0; i < 8; ++i) {
         VX_MOVETO(ctx, 6 + 8 * i, 10 + 4 * i);
         VX_LINETO(ctx, 11 + 8 * i, 13 + 4 * i);
       }
     }},
    {"dot and short pieces",
     [](int16_t ctx) {
       // A piece of no length, then one of 0.4 by 0.3, which is half a unit long: the line's ends
       // make up nearly all that is painted.
       VX_MOVETO(ctx, 20, 20);
       VX_LINETO(ctx, 20, 20);
       VX_MOVETO(ctx, 50, 30);
       VX_LINETO(ctx, 50.4, 30.3);
     }},
};

struct MatrixCase {
  const char* name;
  std::function<void(int16_t)> apply;
};

const MatrixCase kMatrices[] = {
    {"identity", [](int16_t) {}},
    {"turned", [](int16_t ctx) {
       // Turns about (40, 32), the middle of the 80 by 64 page, so that the paths stay largely on
       // the bitmap.
       VX_TRANSLATE(ctx, 40, 32, nullptr);
       VX_ROTATE(ctx, 33, nullptr);
       VX_TRANSLATE(ctx, -40, -32, nullptr);
     }},
    {"scaled", [](int16_t ctx) { VX_SCALE(ctx, 0.6, 1.3, nullptr); }},
    {"skewed", [](int16_t ctx) {
       VX_SKEWX(ctx, 20, nullptr);
       VX_SKEWY(ctx, -12, nullptr);
     }},
};

class WideStrokes : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override {
    // Both bitmaps get the same depth, so a colour the depth cannot hold is reduced alike in both
    // and the pixels stay comparable.
    for (plat::MemoryBitmap* b : {&painted_, &expected_}) {
      b->open(plat::HDC{}, kWidth, kHeight, GetParam());
      plat::PatBlt(b->dc(), 0, 0, kWidth, kHeight, plat::WHITENESS);
    }
    ASSERT_EQ(VX_START(&ctx_), 0);
    const IntRect bounds{0, 0, kWidth, kHeight};
    VX_AUTOSETUP(ctx_, plat::HWND{}, plat::HDC{}, 0, 0, 0, &bounds, 0, 0);
  }
  void TearDown() override {
    VX_QUIT(&ctx_);
    painted_.close();
    expected_.close();
  }
  vx::EngineContext& context() { return *static_cast<vx::EngineContext*>(VX_GETBACKDOOR(ctx_)); }

  // The current path's device polylines stroked by the winding-rule filler, as the
  // engine's stroke hands them to the device.
  void strokeByWindingRule(plat::HDC dc) {
    vx::EngineContext& c = context();
    ASSERT_TRUE(vx::Path(c).dropTrailingMoveTo());
    const vx::GState& g = c.current();
    // The points of all polylines lie in one vector; counts tells how many belong to each in turn.
    const vx::PolygonList list = vx::BuildPolygons(c.PathStore, g.PathStart + 1, g.PathEnd, g).list;
    const int width = vx::DeviceLineWidth(g, g.LineWidth);
    const plat::COLORREF color = vx::ToColorRef(vx::CurrentRgb(g));
    // The comparison is about wide pens, so a width of one device pixel or less would not test it.
    ASSERT_GT(width, 1);
    size_t first = 0;
    for (const int count : list.counts) {
      const std::vector<plat::POINT> points(list.points.begin() + static_cast<std::ptrdiff_t>(first),
                                            list.points.begin() + static_cast<std::ptrdiff_t>(first + count));
      // Moves on before the length test, so that a polyline too short to stroke still has its
      // points skipped and the next one starts at the right place.
      first += static_cast<size_t>(count);
      if (count >= 2) {
        ASSERT_TRUE(wide_line_test::WindingStroke(dc, points, false, width, color));
      }
    }
  }

  int16_t ctx_ = 0;
  plat::MemoryBitmap painted_, expected_;
};

// Row by row from the top, so the pixel at (x, y) has index y * 80 + x: a mismatch reported at
// element 165 is column 5 of row 2.
std::vector<plat::COLORREF> Pixels(plat::HDC dc) {
  std::vector<plat::COLORREF> all;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) all.push_back(plat::GetPixel(dc, x, y));
  return all;
}

TEST_P(WideStrokes, PaintWhatTheWindingRuleFillerPaints) {
  // Six paths, four matrices and five widths make 120 pictures for each depth; the trace names the
  // one that failed.
  for (const PathCase& path : kPaths)
    for (const MatrixCase& matrix : kMatrices)
      for (const double lineWidth : {1.6, 2.4, 3.5, 6.0, 13.0}) {
        SCOPED_TRACE(std::string(path.name) + ", " + matrix.name + ", line width " + std::to_string(lineWidth));
        for (plat::MemoryBitmap* b : {&painted_, &expected_})
          plat::PatBlt(b->dc(), 0, 0, kWidth, kHeight, plat::WHITENESS);
        // Save and restore keep one round's matrix, width and colour out of the next.
        VX_GSAVE(ctx_);
        matrix.apply(ctx_);
        VX_SETLINEWIDTH(ctx_, lineWidth);
        VX_SETRGBCOLOR(ctx_, 0.1, 0.3, 0.8, 0);
        VX_NEWPATH(ctx_);
        path.build(ctx_);
        // Reads path, matrix, width and colour from the current graphics state, so it belongs
        // after all of them are set and before VX_GRESTORE puts the old ones back.
        strokeByWindingRule(expected_.dc());
        VX_STROKE(ctx_, painted_.dc());
        VX_GRESTORE(ctx_);
        const std::vector<plat::COLORREF> expected = Pixels(expected_.dc());
        EXPECT_EQ(Pixels(painted_.dc()), expected);
        // Two blank bitmaps would be equal too, so at least one of the 5120 pixels must differ
        // from white.
        EXPECT_NE(std::count(expected.begin(), expected.end(), plat::RGB(255, 255, 255)), kWidth * kHeight);
      }
}

INSTANTIATE_TEST_SUITE_P(Depths, WideStrokes, ::testing::Values(1, 4, 8, 24),
                         [](const ::testing::TestParamInfo<int>& depth) {
                           return std::to_string(depth.param) + "Bits";
                         });

}  // namespace
}  // namespace engine_test
