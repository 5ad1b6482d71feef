// Painting through the clip path against the band painter it replaces: band bitmaps of
// the clip region and the shape, combined with raster operations, at every band height.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/clip_region.h"
#include "core/context.h"
#include "core/polygons.h"
#include "core/raster_paint.h"
#include "plat/gdi.h"
#include "vxcore.h"

namespace engine_test {
namespace {

constexpr int kWidth = 96, kHeight = 72;

void Whiten(plat::HDC dc, int w, int h) { plat::PatBlt(dc, 0, 0, w, h, plat::WHITENESS); }

// Draws with a pen (width, colour; width < 0: none), a brush (colour; < 0: none) and a
// fill mode, and puts the DC's objects back.
void Draw(plat::HDC dc, int penWidth, plat::COLORREF pen, bool brush, plat::COLORREF color, int rule,
          const vx::PolygonList& list, bool fill) {
  const plat::HPEN p = penWidth >= 0 ? plat::CreatePen(plat::PS_INSIDEFRAME, penWidth, pen) : plat::HPEN{};
  const plat::HBRUSH b = brush ? plat::CreateSolidBrush(color) : plat::HBRUSH{};
  // An absent pen or brush is replaced by the stock null object, so whatever the DC had selected
  // cannot draw instead.
  const plat::HGDIOBJ oldPen = plat::SelectObject(dc, p ? plat::HGDIOBJ{p} : plat::GetStockObject(plat::NULL_PEN));
  const plat::HGDIOBJ oldBrush = plat::SelectObject(dc, b ? plat::HGDIOBJ{b} : plat::GetStockObject(plat::NULL_BRUSH));
  const int mode = plat::SetPolyFillMode(dc, rule == VX_RULE_EVENODD ? plat::ALTERNATE : plat::WINDING);
  if (fill) {
    vx::FillPolygons(dc, list);
  } else {
    vx::StrokePolygons(dc, list);
  }
  plat::SetPolyFillMode(dc, mode);
  // The old objects go back before the deletes, because GDI does not free a pen or brush properly
  // while it is still selected in a DC.
  plat::SelectObject(dc, oldPen);
  plat::SelectObject(dc, oldBrush);
  if (p) plat::DeleteObject(p);
  if (b) plat::DeleteObject(b);
}

vx::PolygonList Shifted(const vx::PolygonList& list, int dx, int dy, const vx::GState& g) {
  // Shifts a copy, since the caller moves the same list again for the next band from its original
  // position.
  vx::PolygonList copy = list;
  vx::TranslatePolygons(copy, dx, dy, g.MinInt, g.MaxInt);
  return copy;
}

// Number of rows per band. GBuffer -1 gives one band of the full height, 0 gives single rows, and
// another value gives the rows that fit in half that many kilobytes. GBuffer 1 halves to 0 in
// integer division and so falls back to single rows.
int BandRows(const vx::GState& g, plat::HDC dc, int width, int height) {
  int n = 1;
  if (g.GBuffer == -1) {
    n = height;
  } else if (g.GBuffer != 0) {
    const int bits = plat::GetDeviceCaps(dc, plat::BITSPIXEL) * plat::GetDeviceCaps(dc, plat::PLANES);
    int bytesPerLine = vx::AlignUp(static_cast<int>(std::lround(bits * static_cast<double>(width) / 8)));
    // Keeps the division below from dividing by zero: an area one pixel wide at 1 bit per pixel
    // rounds 0.125 bytes down to 0.
    if (bytesPerLine == 0) bytesPerLine = 3;
    n = (g.GBuffer / 2) * 1024 / bytesPerLine;
    if (n < vx::kBandAlign) n = 1;
  }
  n = std::min(n, height);
  // Rounds down after the cap at the height, so a height that is no multiple of kBandAlign ends
  // with a shorter last band.
  if (n > vx::kBandAlign) n = n / vx::kBandAlign * vx::kBandAlign;
  return n;
}

// The band painter: per band, the clip region in black on white in `mask`, the shape's
// cover whitened on the device there, then the shape drawn on white and ANDed in.
void BandPaint(vx::EngineContext& c, plat::HDC dc, const vx::PaintJob& job) {
  const vx::GState& g = c.current();
  // The byte at PathStart is the run's header, so the elements begin one after it. The polygons
  // are built once and shifted for each band.
  const vx::PolygonList path = vx::BuildPolygons(c.PathStore, g.PathStart + 1, g.PathEnd, g).list;
  // A stroke needs two points to make a line; a fill goes on with whatever it has.
  if (job.mode == vx::PaintMode::kStroke && path.points.size() < 2) return;
  // Half the pen width rounded up, and at least 1, so that the part of the pen outside the polygon
  // is not cut off: width 5 gives 3, width 3 gives 2, width 0 gives 1.
  const int margin = std::max(1, (job.penWidth + 1) / 2);
  plat::RECT area = vx::BandBox(vx::PolygonBounds(path, margin), g.MinInt, g.MaxInt);
  const std::vector<vx::ClipSegment> clips = vx::ClipSegments(c);
  for (const vx::ClipSegment& s : clips)
    area = vx::IntersectRects(area, vx::BandBox(vx::PolygonBounds(s.polygons, 0), g.MinInt, g.MaxInt));
  // A rectangle whose right or bottom is 0 counts as not set, which is the state a new context
  // starts in.
  if (g.ClipRect.right != 0 && g.ClipRect.bottom != 0)
    area = vx::IntersectRects(area, {g.ClipRect.left, g.ClipRect.top, g.ClipRect.right, g.ClipRect.bottom});
  plat::RECT drawable{};
  // GetClipBox answers 0 on failure, and then the area is left uncut.
  if (plat::GetClipBox(dc, &drawable) != 0) area = vx::IntersectRects(area, drawable);
  // Applied again because the cuts by ClipRect and the drawable box may have moved the edges that
  // BandBox gave before.
  area = vx::BandBox(area, g.MinInt, g.MaxInt);
  if (area.right <= area.left || area.bottom <= area.top) return;
  const int width = area.right - area.left, height = area.bottom - area.top;
  const int rows = BandRows(g, dc, width, height);
  // Both bitmaps are one band high and are used again for each band, which is why they are
  // whitened at the top of the loop.
  plat::MemoryBitmap mask(dc, width, rows), scratch(dc, width, rows);
  const bool fill = job.mode == vx::PaintMode::kFill;
  // A stroke needs its pen; a fill has one only when it is outlined.
  const bool pen = !fill || job.outline;
  for (int y0 = 0; y0 < height; y0 += rows) {
    const int n = std::min(rows, height - y0);
    const int dx = -area.left, dy = -(area.top + y0);
    Whiten(mask.dc(), width, n);
    Whiten(scratch.dc(), width, n);
    // The first segment is drawn straight into the mask and later ones go through scratch. Without
    // a segment the mask stays white and neither blit to the device changes anything, so the clips
    // in this test each set at least one.
    for (size_t i = 0; i < clips.size(); ++i) {
      const plat::HDC target = i == 0 ? mask.dc() : scratch.dc();
      const int rule = clips[i].marker == vx::kClipEvenOdd ? VX_RULE_EVENODD : VX_RULE_WINDING;
      Draw(target, -1, 0, true, 0, rule, Shifted(clips[i].polygons, dx, dy, g), true);
      if (i > 0) {
        // OR lets white win, so a pixel stays black only where each segment so far is black: the
        // intersection of the clips.
        plat::BitBlt(mask.dc(), 0, 0, width, n, scratch.dc(), 0, 0, plat::SRCPAINT);
        Whiten(scratch.dc(), width, n);
      }
    }
    const vx::PolygonList shifted = Shifted(path, dx, dy, g);
    // Draws the shape's cover in black, including the pen's, and the OR with the mask then whitens
    // what lies outside the clip.
    Draw(scratch.dc(), pen ? job.penWidth : -1, 0, true, 0, job.rule, shifted, fill);
    plat::BitBlt(scratch.dc(), 0, 0, width, n, mask.dc(), 0, 0, plat::SRCPAINT);
    // MERGEPAINT ORs the inverted source into the device: black cover turns the device white, and
    // white leaves it as it was.
    plat::BitBlt(dc, area.left, area.top + y0, width, n, scratch.dc(), 0, 0, plat::MERGEPAINT);
    Whiten(scratch.dc(), width, n);
    plat::SetBrushOrg(scratch.dc(), area.left % 8, (area.top + y0) % 8);
    if (fill) {
      // The same cover again, now in the job's colours. The shape must match the black one
      // exactly, or the AND below would mix it with old device pixels.
      Draw(scratch.dc(), job.outline ? job.penWidth : -1, job.outlineColor, true, job.color, job.rule, shifted, true);
    } else {
      Draw(scratch.dc(), job.penWidth, job.color, false, 0, job.rule, shifted, false);
    }
    plat::SetBrushOrg(scratch.dc(), 0, 0);
    plat::BitBlt(scratch.dc(), 0, 0, width, n, mask.dc(), 0, 0, plat::SRCPAINT);
    // Under the cover the device is white, so AND leaves the shape's colour; elsewhere scratch is
    // white and the device keeps its pixels.
    plat::BitBlt(dc, area.left, area.top + y0, width, n, scratch.dc(), 0, 0, plat::SRCAND);
  }
}

// A named way to set the clip. Each one ends by emptying the path, which would otherwise become
// part of the shape drawn next.
struct Clip {
  const char* name;
  void (*set)(int16_t ctx);
};

void Rectangle(int16_t ctx, double x0, double y0, double x1, double y1) {
  VX_MOVETO(ctx, x0, y0);
  VX_LINETO(ctx, x1, y0);
  VX_LINETO(ctx, x1, y1);
  VX_LINETO(ctx, x0, y1);
  VX_CLOSEPATH(ctx);
}

const Clip kClips[] = {
    {"circle", [](int16_t ctx) {
       VX_ARC(ctx, 45, 35, 29, 0, 360);
       VX_CLIP(ctx);
       VX_NEWPATH(ctx);
     }},
    {"star, even-odd, within a square", [](int16_t ctx) {
       // Each step turns by 4 pi / 5, or 144 degrees, so the lines cross and the even-odd rule
       // leaves the middle of the star outside the clip.
       for (int i = 0; i < 5; ++i) {
         const double a = i * 4 * 3.14159265358979 / 5;
         (i == 0 ? VX_MOVETO : VX_LINETO)(ctx, 48 + 40 * std::sin(a), 36 + 34 * std::cos(a));
       }
       VX_CLOSEPATH(ctx);
       VX_EOCLIP(ctx);
       VX_NEWPATH(ctx);
       // A second clip narrows the first, which takes the reference painter through its scratch
       // bitmap and OR step.
       Rectangle(ctx, 13.3, 5.5, 80.2, 61.7);
       VX_CLIP(ctx);
       VX_NEWPATH(ctx);
     }},
    {"square with a clip rectangle off the band grid", [](int16_t ctx) {
       // The rectangle lies inside the clip square, so it sets the final edges. The restore after
       // each case takes it off again.
       const IntRect r{11, 5, 83, 61};
       VX_SETCLIPRECT(ctx, &r);
       Rectangle(ctx, 3.5, 2.5, 90, 70);
       VX_CLIP(ctx);
       VX_NEWPATH(ctx);
     }},
};

// A shape painted either by the engine or, with reference set, by BandPaint. Both branches build
// the same path, and since BandPaint only reads it, the reference branch empties it by hand.
struct Shape {
  const char* name;
  void (*paint)(int16_t ctx, plat::HDC dc, bool reference, vx::EngineContext& c);
};

vx::PaintJob Job(vx::PaintMode mode, plat::COLORREF color, int rule = VX_RULE_WINDING) {
  vx::PaintJob job;
  job.mode = mode;
  job.color = color;
  job.rule = rule;
  return job;
}

// The points run past the 96 by 72 canvas, for instance x = -5 and y = 80, so the painted area
// must be cut to the drawable.
void Polygon(int16_t ctx) {
  VX_MOVETO(ctx, -5, 10);
  VX_LINETO(ctx, 70, 80);
  VX_LINETO(ctx, 95, -4);
  VX_CURVETO(ctx, 50, 60, 30, -20, 20, 40);
  VX_LINETO(ctx, 60, 20);
  VX_CLOSEPATH(ctx);
}

const Shape kShapes[] = {
    {"non-zero fill in a dithered grey", [](int16_t ctx, plat::HDC dc, bool reference, vx::EngineContext& c) {
       VX_SETRGBCOLOR(ctx, 0.55, 0.5, 0.45, 0);
       Polygon(ctx);
       if (!reference) return VX_FILL(ctx, dc);
       // The reference colour is the engine's rounded by hand: 0.55, 0.5 and 0.45 times 255 are
       // 140.25, 127.5 and 114.75, giving 140, 128 and 115.
       BandPaint(c, dc, Job(vx::PaintMode::kFill, plat::RGB(140, 128, 115)));
       VX_NEWPATH(ctx);
     }},
    {"even-odd fill", [](int16_t ctx, plat::HDC dc, bool reference, vx::EngineContext& c) {
       VX_SETRGBCOLOR(ctx, 0, 0.5, 1, 0);
       Polygon(ctx);
       if (!reference) return VX_EOFILL(ctx, dc);
       BandPaint(c, dc, Job(vx::PaintMode::kFill, plat::RGB(0, 128, 255), VX_RULE_EVENODD));
       VX_NEWPATH(ctx);
     }},
    {"fill with an outline", [](int16_t ctx, plat::HDC dc, bool reference, vx::EngineContext& c) {
       VX_SETRGBCOLOR(ctx, 0.2, 0.9, 0.3, 0);
       VX_SETLINEWIDTH(ctx, 3);
       Polygon(ctx);
       if (!reference) return VX_FILL_STROKE(ctx, dc, 2, 1, 0, 0, 0, 2, 0, 1);
       // The job repeats the call above: 0.2, 0.9 and 0.3 become 51, 230 and 77, the outline is
       // red, and its width is the line width of 3.
       vx::PaintJob job = Job(vx::PaintMode::kFill, plat::RGB(51, 230, 77));
       job.outline = true;
       job.outlineColor = plat::RGB(255, 0, 0);
       job.penWidth = 3;
       BandPaint(c, dc, job);
       VX_NEWPATH(ctx);
     }},
    {"small fill and stroke within the page", [](int16_t ctx, plat::HDC dc, bool reference, vx::EngineContext& c) {
       VX_SETRGBCOLOR(ctx, 0.3, 0.6, 0.9, 0);
       VX_SETLINEWIDTH(ctx, 4);
       // Fills the triangle and then strokes it on the same canvas, so the second paint lands on
       // pixels of the first. Its bounds, 20 to 66 by 12 to 58, need no cut at the canvas edge.
       for (const bool stroke : {false, true}) {
         VX_MOVETO(ctx, 20, 12);
         VX_LINETO(ctx, 47, 58);
         VX_LINETO(ctx, 66, 25);
         VX_CLOSEPATH(ctx);
         if (!reference) {
           stroke ? VX_STROKE(ctx, dc) : VX_FILL(ctx, dc);
           continue;
         }
         vx::PaintJob job = Job(stroke ? vx::PaintMode::kStroke : vx::PaintMode::kFill, plat::RGB(77, 153, 230));
         job.penWidth = stroke ? 4 : 0;
         BandPaint(c, dc, job);
         VX_NEWPATH(ctx);
       }
     }},
    {"wide stroke", [](int16_t ctx, plat::HDC dc, bool reference, vx::EngineContext& c) {
       VX_SETRGBCOLOR(ctx, 0.8, 0.1, 0.5, 0);
       VX_SETLINEWIDTH(ctx, 5);
       VX_MOVETO(ctx, 0, 0);
       VX_CURVETO(ctx, 20, 90, 60, -30, 96, 72);
       VX_LINETO(ctx, 10, 60);
       if (!reference) return VX_STROKE(ctx, dc);
       // Width 5 gives BandPaint a margin of 3, and the path is left open, so the stroke has two
       // free ends.
       vx::PaintJob job = Job(vx::PaintMode::kStroke, plat::RGB(204, 26, 128));
       job.penWidth = 5;
       BandPaint(c, dc, job);
       VX_NEWPATH(ctx);
     }},
};

class ClipBands : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VX_START(&ctx_), 0);
    const IntRect bounds{0, 0, kWidth, kHeight};
    VX_AUTOSETUP(ctx_, plat::HWND{}, plat::HDC{}, 0, 0, 0, &bounds, 0, 0);
  }
  void TearDown() override { VX_QUIT(&ctx_); }
  // Gives the reference painter the engine's own state, so both painters read the same path, clip
  // and limits.
  vx::EngineContext& context() { return *static_cast<vx::EngineContext*>(VX_GETBACKDOOR(ctx_)); }

  // A canvas of the depth in two colours, so that whatever is painted shows.
  static void Background(plat::HDC dc) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) plat::SetPixel(dc, x, y, (x / 3 + y) % 2 ? plat::RGB(255, 255, 0) : plat::RGB(0, 0, 128));
  }
  static std::vector<plat::COLORREF> Pixels(plat::HDC dc) {
    std::vector<plat::COLORREF> all;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) all.push_back(plat::GetPixel(dc, x, y));
    return all;
  }

  int16_t ctx_ = 0;
};

// Runs 4 depths, 4 buffer sizes, 3 clips and 5 shapes, 240 cases in all. The clip is set once per
// case and serves both painters, and the save and restore keep a case's clip, colour and line
// width from reaching the next.
TEST_F(ClipBands, PaintingThroughTheClipGivesTheBandPaintersPixelsAtEveryBandHeight) {
  for (const int depth : {24, 8, 4, 1})
    for (const int16_t gbuffer : {int16_t{-1}, int16_t{0}, int16_t{1}, int16_t{64}})
      for (const Clip& clip : kClips)
        for (const Shape& shape : kShapes) {
          SCOPED_TRACE(std::to_string(depth) + " bits, GBuffer " + std::to_string(gbuffer) + ", " + clip.name + ", " +
                       shape.name);
          plat::MemoryBitmap ours(plat::HDC{}, kWidth, kHeight, depth), bands(plat::HDC{}, kWidth, kHeight, depth);
          Background(ours.dc());
          Background(bands.dc());
          const std::vector<plat::COLORREF> before = Pixels(ours.dc());
          VX_SETGBUFFER(ctx_, gbuffer);
          ASSERT_EQ(VX_GSAVE(ctx_), 0);
          clip.set(ctx_);
          shape.paint(ctx_, ours.dc(), false, context());
          shape.paint(ctx_, bands.dc(), true, context());
          ASSERT_EQ(VX_GRESTORE(ctx_), 0);
          const std::vector<plat::COLORREF> painted = Pixels(ours.dc());
          ASSERT_EQ(painted, Pixels(bands.dc()));
          // Two painters that both drew nothing would also agree, so the canvas must have changed.
          ASSERT_NE(painted, before);
        }
}

TEST_F(ClipBands, TheDcsClipRegionBrushOriginAndModeArePutBack) {
  plat::MemoryBitmap canvas(plat::HDC{}, kWidth, kHeight);
  const plat::HDC dc = canvas.dc();
  plat::SetBrushOrg(dc, 3, 5);
  plat::SetROP2(dc, plat::R2_XORPEN);
  kClips[0].set(ctx_);
  Polygon(ctx_);
  VX_FILL(ctx_, dc);
  // The origin comes back packed with y in the high word and x in the low one.
  EXPECT_EQ(plat::GetBrushOrg(dc), plat::DWORD{5 << 16 | 3});
  EXPECT_EQ(plat::GetROP2(dc), plat::R2_XORPEN);
  plat::RECT box{};
  // A plain region as large as the canvas shows that the circle used for the fill is no longer
  // selected.
  EXPECT_EQ(plat::GetClipBox(dc, &box), plat::SIMPLEREGION);
  EXPECT_EQ(box.right, kWidth);
  EXPECT_EQ(box.bottom, kHeight);
}

}  // namespace
}  // namespace engine_test
