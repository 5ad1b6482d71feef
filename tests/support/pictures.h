// Pictures compared the way Ghostscript judges our EPS against the device rendering.
//
// Tolerance: a pixel may differ when its colour occurs within 2 pixels in the other
// picture, both ways, with channels within 2 levels. The device rounds every vertex to
// a whole pixel before filling, while Ghostscript fills the exact outline (1 pixel);
// our round pens and flattened curves differ from Ghostscript's stroker and its own
// flattening by up to another pixel. Colours differ only by rounding (Ghostscript
// truncates).
#pragma once

#include <string>
#include <vector>

#include "plat/surface.h"
#include "support/ghostscript.h"

namespace testing_support {

struct Picture {
  int width = 0, height = 0;
  std::vector<plat::COLORREF> pixels;  // top row first
  plat::COLORREF at(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
  // A colour within the tolerance somewhere within reach of (x, y).
  bool hasNear(int x, int y, plat::COLORREF c) const;
};

Picture FromSurface(const plat::Surface& s);
Picture FromGhostscript(const GhostscriptPage& page);
void SavePicture(const Picture& p, const std::string& path);
// The pixels that differ beyond the tolerance.
int Disagreements(const Picture& ours, const Picture& theirs);

}  // namespace testing_support
