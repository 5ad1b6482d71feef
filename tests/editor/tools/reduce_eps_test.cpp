// Reduce Path judged on what a PostScript interpreter draws: a path and its reduced
// form, each stroked into EPS by the engine and rendered by Ghostscript, trace the same
// outline within the reduction's fit.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "render/object_path.h"
#include "support/ghostscript.h"
#include "support/temp_folder.h"
#include "tools/path_edit.h"
#include "vxcore.h"

namespace editor::testing {
namespace {

constexpr int kPage = 600;  // points
constexpr int kDpi = 144;
constexpr double kPixelsPerPoint = kDpi / 72.0;

struct Pixel {
  int x, y;
};

// The path stroked one point wide in black on the page, as EPS.
bool WriteStrokedEps(const PathBlock& path, const std::string& file) {
  int16_t ctx = 0;
  if (VX_START(&ctx) != 0) return false;
  VX_INITMATRIX(ctx);
  bool ok = VX_OUTPUTEPSFILE(ctx, file.c_str(), 0, 0, 0, kPage, kPage, nullptr, nullptr, nullptr, 4) == 0;
  if (ok) {
    VX_SETGRAY(ctx, 0, 1);
    VX_SETLINEWIDTH(ctx, 1);
    BuildEnginePath(ctx, path);
    VX_STROKE(ctx, plat::HDC{});
    ok = VX_ENDEPSOUTPUT(ctx, 0, 0) == 0;
  }
  VX_QUIT(&ctx);
  return ok;
}

std::vector<Pixel> DarkPixels(const testing_support::GhostscriptPage& page) {
  std::vector<Pixel> dark;
  for (int y = 0; y < page.height; ++y)
    for (int x = 0; x < page.width; ++x)
      if ((page.pixels[static_cast<size_t>(y * page.width + x)] & 0xFF) < 128) dark.push_back({x, y});
  return dark;
}

// The farthest any pixel of from lies from the nearest pixel of to.
double FarthestMiss(const std::vector<Pixel>& from, const std::vector<Pixel>& to) {
  double farthest = 0;
  for (const Pixel& p : from) {
    long nearest = -1;
    for (const Pixel& q : to) {
      const long d = static_cast<long>(p.x - q.x) * (p.x - q.x) + static_cast<long>(p.y - q.y) * (p.y - q.y);
      if (nearest < 0 || d < nearest) nearest = d;
      if (nearest == 0) break;
    }
    farthest = std::max(farthest, std::sqrt(static_cast<double>(nearest)));
  }
  return farthest;
}

std::vector<Pixel> Rendered(const PathBlock& path, testing_support::TempFolder& folder, const std::string& name) {
  const std::string file = folder.file(name + ".eps");
  EXPECT_TRUE(WriteStrokedEps(path, file));
  const testing_support::GhostscriptPage page = testing_support::RenderEpsWithGhostscript(file, kDpi);
  EXPECT_EQ(page.exitCode, 0) << page.errors;
  EXPECT_EQ(page.errors, "");
  return DarkPixels(page);
}

// Smooth random curves on the page, each cut into two to four pieces with its inner
// control points nudged by a fraction of a point, so that Reduce has work that does
// not fit exactly.
struct CutCurves {
  PathBlock path;
  double shortestChord = 1e9;
};

CutCurves MakeCutCurves(unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> page(60, kPage - 60), nudge(-0.15, 0.15);
  std::uniform_int_distribution<int> cuts(1, 2);
  CutCurves made;
  PathBlock& path = made.path;
  path.kind = kPlainPath;
  Point start{page(random), page(random)};
  path.segment(++path.count) = MakeSegment(kMoveTo, start);
  for (int curve = 0; curve < 4; ++curve) {
    const Point end{page(random), page(random)};
    const Point c1{start.x + (end.x - start.x) / 3 + nudge(random) * 300, start.y + (end.y - start.y) / 3 + nudge(random) * 300};
    const Point c2{start.x + 2 * (end.x - start.x) / 3 + nudge(random) * 300,
                   start.y + 2 * (end.y - start.y) / 3 + nudge(random) * 300};
    made.shortestChord = std::min(made.shortestChord, std::hypot(end.x - start.x, end.y - start.y));
    const int first = path.count + 1;
    path.segment(++path.count) = MakeSegment(kCurveTo, c1, c2, end);
    for (int i = cuts(random); i > 0; --i)
      for (int k = path.count; k >= first; --k) SplitBezier(path, k);
    for (int k = first; k <= path.count; ++k) {
      path.segment(k).p1.x += nudge(random);
      path.segment(k).p2.y += nudge(random);
    }
    start = end;
  }
  return made;
}

TEST(ReducePathOnGhostscript, TheReducedOutlineStaysWithinTheFit) {
  SKIP_WITHOUT_GHOSTSCRIPT();
  testing_support::TempFolder folder;
  for (unsigned seed : {1u, 2u, 3u}) {
    const CutCurves cut = MakeCutCurves(seed);
    PathBlock reduced = cut.path;
    ASSERT_GT(ReducePath(reduced), 0) << "seed " << seed;
    ASSERT_LT(reduced.count, cut.path.count);
    const std::vector<Pixel> before = Rendered(cut.path, folder, "before" + std::to_string(seed));
    const std::vector<Pixel> after = Rendered(reduced, folder, "after" + std::to_string(seed));
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    // The fit, on the shortest merged curve, plus a pixel for the rasterising.
    const double allowed = kReduceFitPercent / 100 * cut.shortestChord * kPixelsPerPoint + 1.5;
    EXPECT_LE(FarthestMiss(before, after), allowed) << "seed " << seed << ": " << cut.path.count << " -> "
                                                    << reduced.count << " segments";
    EXPECT_LE(FarthestMiss(after, before), allowed) << "seed " << seed;
  }
}

// The judge sees a change beyond the fit: merging the halves of an S by force moves
// the outline far more than the allowance.
TEST(ReducePathOnGhostscript, TheJudgeSeesAForcedMerge) {
  SKIP_WITHOUT_GHOSTSCRIPT();
  testing_support::TempFolder folder;
  PathBlock s;
  s.kind = kPlainPath;
  s.count = 3;
  s.segment(1) = MakeSegment(kMoveTo, {100, 300});
  s.segment(2) = MakeSegment(kCurveTo, {100, 450}, {250, 450}, {250, 300});
  s.segment(3) = MakeSegment(kCurveTo, {250, 150}, {400, 150}, {400, 300});
  PathBlock forced = s;
  const CurveMerge merge = MergeCurves(s.segment(1).p1, s.segment(2), s.segment(3));
  ASSERT_TRUE(merge.merged);
  EXPECT_GT(merge.fitError, kReduceFitPercent);
  forced.segment(2) = merge.curve;
  forced.count = 2;
  PathBlock reduced = s;
  EXPECT_EQ(ReducePath(reduced), 0);
  const double allowed = kReduceFitPercent / 100 * 300 * kPixelsPerPoint + 1.5;
  EXPECT_GT(FarthestMiss(Rendered(s, folder, "s"), Rendered(forced, folder, "forced")), 3 * allowed);
}

}  // namespace
}  // namespace editor::testing
