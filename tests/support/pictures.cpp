/*
 * Compares rendered pictures with some tolerance for rasterizer differences. Surfaces and
 * Ghostscript pages are first brought into the common Picture form, which Disagreements then
 * checks pixel by pixel.
 */
#include "support/pictures.h"

#include <cstdlib>

namespace testing_support {

namespace {

constexpr int kReach = 2;
constexpr int kLevels = 2;

// Each channel may differ by kLevels: 100 matches 102 but not 103.
bool Close(plat::COLORREF a, plat::COLORREF b) {
  return std::abs(int(plat::GetRValue(a)) - int(plat::GetRValue(b))) <= kLevels &&
         std::abs(int(plat::GetGValue(a)) - int(plat::GetGValue(b))) <= kLevels &&
         std::abs(int(plat::GetBValue(a)) - int(plat::GetBValue(b))) <= kLevels;
}

}  // namespace

bool Picture::hasNear(int x, int y, plat::COLORREF c) const {
  for (int dy = -kReach; dy <= kReach; ++dy)
    for (int dx = -kReach; dx <= kReach; ++dx) {
      const int px = x + dx, py = y + dy;
      // Neighbours beyond the border are skipped, so corner pixels search a smaller area.
      if (px >= 0 && py >= 0 && px < width && py < height && Close(at(px, py), c)) return true;
    }
  return false;
}

Picture FromSurface(const plat::Surface& s) {
  Picture p{s.width, s.height, {}};
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) p.pixels.push_back(plat::ColorFromPixel(s.at(x, y)));
  return p;
}

Picture FromGhostscript(const GhostscriptPage& page) { return Picture{page.width, page.height, page.pixels}; }

void SavePicture(const Picture& p, const std::string& path) {
  auto s = plat::MakeSurface(p.width, p.height, 24, 0);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) s->row(y)[x] = plat::PixelFromColor(p.at(x, y));
  plat::WriteSurfacePng(*s, path.c_str());
}

int Disagreements(const Picture& ours, const Picture& theirs) {
  int bad = 0;
  for (int y = 0; y < ours.height; ++y)
    for (int x = 0; x < ours.width; ++x) {
      const plat::COLORREF a = ours.at(x, y), b = theirs.at(x, y);
      // An edge shifted by one pixel passes, as both colours are found nearby. Both directions are
      // needed: a thin line only in theirs still finds our background near it, but ours lacks the
      // line's colour.
      if (!Close(a, b) && !(theirs.hasNear(x, y, a) && ours.hasNear(x, y, b))) ++bad;
    }
  return bad;
}

}  // namespace testing_support
