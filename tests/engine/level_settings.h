// The current level's settings as the engine's exports report them.
#pragma once

#include "vxcore.h"

inline double CurrentLineWidth(int16_t ctx) {
  double w = 0;
  VX_CURRENTLINEWIDTH(ctx, &w);
  return w;
}

inline int16_t FontPaintType(int16_t ctx) {
  int16_t type = 0;
  double width = 0;
  VX_GETFONTPAINTTYPE(ctx, &type, &width);
  return type;
}

inline Matrix CurrentFontMatrix(int16_t ctx) {
  Matrix m{};
  VX_CURRENTFONTMATRIX(ctx, &m);
  return m;
}
