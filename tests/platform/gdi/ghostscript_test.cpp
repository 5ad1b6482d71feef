// Our polygon filler against Ghostscript's on the same integer polygons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "canvas.h"
#include "support/temp_folder.h"

using namespace plat;

namespace {

// The same size is used for the canvas, Ghostscript's page and the check in ReadPgm, so pixel
// indices match between the two images.
constexpr int kWidth = 160, kHeight = 120;

// The polygons' points lie one after another, and counts gives the length of each, as PolyPolygon
// expects them.
struct Shape {
  std::vector<POINT> points;
  std::vector<int> counts;
};

Shape RandomShape(std::mt19937& rng) {
  Shape s;
  // Both bounds are inclusive. Coordinates reach 10 beyond the page on all sides, so clipped edges
  // are compared as well.
  std::uniform_int_distribution<int> polygons(1, 3), vertices(3, 14), x(-10, kWidth + 10), y(-10, kHeight + 10);
  for (int p = polygons(rng); p > 0; --p) {
    const int n = vertices(rng);
    for (int i = 0; i < n; ++i) s.points.push_back(POINT{x(rng), y(rng)});
    s.counts.push_back(n);
  }
  return s;
}

// Distance from (px, py) to the nearest edge of the shape.
double EdgeDistance(const Shape& s, double px, double py) {
  double best = 1e9;
  size_t first = 0;
  for (const int n : s.counts) {
    for (int i = 0; i < n; ++i) {
      const POINT a = s.points[first + static_cast<size_t>(i)];
      // The remainder joins a polygon's last point to its own first one, not to the next
      // polygon's.
      const POINT b = s.points[first + static_cast<size_t>((i + 1) % n)];
      const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
      const double t = len2 == 0 ? 0 : std::clamp(((px - a.x) * dx + (py - a.y) * dy) / len2, 0.0, 1.0);
      best = std::min(best, std::hypot(px - a.x - t * dx, py - a.y - t * dy));
    }
    first += static_cast<size_t>(n);
  }
  return best;
}

// One page per shape: y down from the top-left corner, one point per pixel.
std::string PostScript(const std::vector<Shape>& shapes, int mode) {
  std::ostringstream ps;
  ps << "%!PS\n";
  for (const Shape& s : shapes) {
    // PostScript's y axis runs up from the bottom, so the page is moved up by its height and
    // flipped: y = 0 lands at 120, the top. This is repeated for each shape because showpage
    // resets the transformation.
    ps << "0 " << kHeight << " translate 1 -1 scale newpath\n";
    size_t at = 0;
    for (const int n : s.counts) {
      for (int i = 0; i < n; ++i, ++at)
        ps << s.points[at].x << ' ' << s.points[at].y << (i == 0 ? " moveto\n" : " lineto\n");
      ps << "closepath\n";
    }
    // PostScript's fill uses the non-zero winding rule, like WINDING, and eofill the even-odd
    // rule, like ALTERNATE.
    ps << (mode == WINDING ? "fill" : "eofill") << " showpage\n";
  }
  return ps.str();
}

// The next header number of a PGM file, skipping comment lines.
int PgmNumber(std::istream& in) {
  while (in >> std::ws && in.peek() == '#') in.ignore(1 << 20, '\n');
  // Stays 0 when no number can be read, which then fails ReadPgm's size check.
  int value = 0;
  in >> value;
  return value;
}

// The pixels of a binary PGM file, 255 = white.
std::vector<uint8_t> ReadPgm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  in >> magic;
  const int w = PgmNumber(in), h = PgmNumber(in);
  // Reads past the maximum grey value. Exactly one whitespace byte follows it, taken by get();
  // skipping more could swallow pixels whose values happen to be whitespace characters.
  PgmNumber(in);
  in.get();
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
  if (magic != "P5" || w != kWidth || h != kHeight) return {};
  in.read(reinterpret_cast<char*>(pixels.data()), static_cast<std::streamsize>(pixels.size()));
  // A file with too few pixels puts the stream in a failed state and counts as unreadable.
  return in ? pixels : std::vector<uint8_t>{};
}

// Renders the shapes with Ghostscript; one image per shape, empty on failure.
std::vector<std::vector<uint8_t>> Ghostscript(const testing_support::TempFolder& folder,
                                              const std::vector<Shape>& shapes, int mode) {
  const std::string ps = folder.file("shapes.ps");
  // The temporary stream is destroyed at the end of this statement, so the file is complete and
  // closed before Ghostscript opens it.
  std::ofstream(ps) << PostScript(shapes, mode);
  // At 72 dots per inch one PostScript point is one pixel, and one alpha bit turns smoothing off.
  // The page number replaces %03d, starting from 1, which is why the loop below does too.
  const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r72 -dGraphicsAlphaBits=1 -g" +
                              std::to_string(kWidth) + "x" + std::to_string(kHeight) + " -sOutputFile=" +
                              folder.file("page%03d.pgm") + " " + ps;
  std::vector<std::vector<uint8_t>> pages;
  if (std::system(command.c_str()) != 0) return pages;
  for (size_t i = 1; i <= shapes.size(); ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "page%03zu.pgm", i);
    pages.push_back(ReadPgm(folder.file(name)));
  }
  return pages;
}

TEST(Ghostscript, RandomIntegerPolygonsAgreeWithinOnePixelAtTheEdges) {
  // The fixed seed gives the same shapes on each run with the same standard library, so a failure
  // can be repeated.
  std::mt19937 rng(20240611);
  std::vector<Shape> shapes;
  for (int i = 0; i < 12; ++i) shapes.push_back(RandomShape(rng));
  testing_support::TempFolder folder;
  for (const int mode : {ALTERNATE, WINDING}) {
    const auto pages = Ghostscript(folder, shapes, mode);
    ASSERT_EQ(pages.size(), shapes.size()) << "Ghostscript did not run";
    for (size_t k = 0; k < shapes.size(); ++k) {
      ASSERT_FALSE(pages[k].empty()) << "page " << k + 1;
      Canvas c(kWidth, kHeight, 1);
      Selected brush(c.dc, GetStockObject(BLACK_BRUSH));
      Selected pen(c.dc, GetStockObject(NULL_PEN));
      SetPolyFillMode(c.dc, mode);
      ASSERT_TRUE(PolyPolygon(c.dc, shapes[k].points.data(), shapes[k].counts.data(),
                              static_cast<int>(shapes[k].counts.size())));
      const auto ours = [&](int x, int y) { return c.surface().at(x, y) == 0; };
      int differing = 0, filled = 0;
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          filled += ours(x, y);
          const bool theirs = pages[k][static_cast<size_t>(y * kWidth + x)] < 128;
          if (theirs == ours(x, y)) continue;
          ++differing;
          // The distance is measured from the pixel's centre. The two fillers may decide
          // differently about pixels along an edge, but a pixel further inside or outside must
          // agree.
          EXPECT_LT(EdgeDistance(shapes[k], x + 0.5, y + 0.5), 1.0)
              << "shape " << k << " mode " << mode << " differs away from an edge at " << x << "," << y;
        }
      EXPECT_GT(filled, 0);
      // Limits how many edge pixels may differ: with 2000 filled pixels, fewer than 540. The
      // constant 40 leaves room for thin shapes, which are nearly all edge.
      EXPECT_LT(differing, filled / 4 + 40) << "shape " << k << " mode " << mode;
    }
  }
}

}  // namespace
