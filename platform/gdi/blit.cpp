// PatBlt, BitBlt and StretchBlt.
#include "gdi/blit.h"

#include <algorithm>
#include <vector>

#include "gdi/palette.h"

namespace plat::gdi {

namespace {

// How a source pixel becomes a destination device value.
struct SourceRule {
  enum Kind : uint8_t { Same, MonoToColor, ColorToMono, Nearest } kind = Same;
  int32_t dstDepth = 24;
  uint32_t zero = 0, one = 0;   // mono to colour: values for black and white pixels
  Pixel sourceBk = 0;           // colour to mono: the pixel that becomes white

  // The order of the tests matters: a monochrome source that does not use the DC's colours falls
  // through to Nearest on a deeper destination. Equal depths keep Same, and two monochrome
  // surfaces do too.
  SourceRule(int32_t srcDepth, const BlitSource& source, const DeviceContext& dst) : dstDepth(dst.surface->depth) {
    if (srcDepth == 1 && dstDepth != 1 && source.monoUsesColors) {
      kind = MonoToColor;
      // Both colours are resolved and encoded once here, so convert only has to choose between
      // them for each pixel.
      zero = EncodePixel(dstDepth, NearestPixel(dstDepth, PixelFromColor(dst.textColor)));
      one = EncodePixel(dstDepth, NearestPixel(dstDepth, PixelFromColor(dst.bkColor)));
    } else if (srcDepth != 1 && dstDepth == 1) {
      kind = ColorToMono;
      // convert compares for equality, so the background colour is first brought to the nearest
      // pixel the source depth can hold.
      sourceBk = NearestPixel(srcDepth, PixelFromColor(source.bkColor));
    } else if (srcDepth != dstDepth) {
      kind = Nearest;
    }
  }

  template <class Codec>
  uint32_t convert(Pixel s) const {
    switch (kind) {
      case Same: return Codec::encode(s);
      case MonoToColor: return s ? one : zero;
      case ColorToMono: return s == sourceBk ? 0xFFFFFF : 0;
      case Nearest: return Codec::encode(NearestPixel(dstDepth, s));
    }
    return 0;
  }
};

// The source coordinate for each destination coordinate of [lo, hi), or -1 outside the
// source: destination offset u of `extent` maps to floor((2u + 1) × size / 2 extent).
std::vector<int32_t> AxisMap(int64_t lo, int64_t hi, int64_t start, int64_t extent, bool flip, int64_t srcStart,
                             int64_t srcSize, int32_t srcLimit) {
  std::vector<int32_t> map(static_cast<size_t>(hi - lo));
  // A mirrored axis needs the general loop even when the sizes match.
  if (extent == srcSize && !flip) {  // one to one: no division per pixel
    for (int64_t d = lo; d < hi; ++d) {
      const int64_t s = srcStart + d - start;
      map[static_cast<size_t>(d - lo)] = s >= 0 && s < srcLimit ? static_cast<int32_t>(s) : -1;
    }
    return map;
  }
  for (int64_t d = lo; d < hi; ++d) {
    int64_t u = d - start;
    if (flip) u = extent - 1 - u;
    // Sampling at pixel centres spreads the source evenly: stretching 2 pixels over 4 gives 0, 0,
    // 1, 1, and shrinking 4 to 2 picks 1 and 3. RopBlit returns early on an empty area, so extent
    // is at least 1 here and the division is defined.
    const int64_t s = srcStart + (2 * u + 1) * srcSize / (2 * extent);
    map[static_cast<size_t>(d - lo)] = s >= 0 && s < srcLimit ? static_cast<int32_t>(s) : -1;
  }
  return map;
}

// Calls run(y, sy, x0, x1) for the parts of each destination row of the area that the
// region leaves, with the row's source row sy (rows outside the source are skipped).
template <class Run>
void ForEachRun(const RECT& area, const SpanRegion* region, const std::vector<int32_t>& rows, Run&& run) {
  for (LONG y = area.top; y < area.bottom; ++y) {
    const int32_t sy = rows[static_cast<size_t>(y - area.top)];
    if (sy < 0) continue;
    ForEachInside(region, y, area.left, area.right, [&](int32_t x0, int32_t x1) { run(y, sy, x0, x1); });
  }
}

// The general path, for stretching, depth changes and patterns. The operation works on encoded
// device values, so the destination pixel is encoded, combined with pattern and source, and
// decoded again for storage.
template <class Codec>
void BlitRows(Surface& dst, const RECT& area, const SpanRegion* region, const PixelRows& src,
              const std::vector<int32_t>& cols, const std::vector<int32_t>& rows, const SourceRule& rule,
              const Rop3& rop, const Pattern* pattern, POINT org) {
  ForEachRun(area, region, rows, [&](LONG y, int32_t sy, LONG x0, LONG x1) {
    const Pixel* srow = src.row(sy);
    Pixel* drow = dst.row(y);
    // The pattern is 8 by 8 values and repeats from the brush origin. The unsigned cast keeps the
    // index in range left of or above it: an offset of -1 becomes 4294967295, and % 8 gives 7.
    const uint32_t* prow = pattern ? pattern->values + static_cast<uint32_t>(y - org.y) % 8 * 8 : nullptr;
    for (LONG x = x0; x < x1; ++x) {
      const int32_t sx = cols[static_cast<size_t>(x - area.left)];
      // Columns outside the source leave the destination pixel untouched.
      if (sx < 0) continue;
      const uint32_t p = prow ? prow[static_cast<uint32_t>(x - org.x) % 8] : 0;
      const uint32_t s = rule.convert<Codec>(srow[sx]);
      drow[x] = Codec::decode(rop.apply(p, s, Codec::encode(drow[x])));
    }
  });
}

// A source read one to one, pixel for pixel, in the destination's own format.
bool IsOneToOne(const SourceRule& rule, const std::vector<int32_t>& cols) {
  // Only the columns are tested, since each row is looked up on its own and may still be stretched
  // or mirrored. A map that runs off the source fails: in 5, 6, -1 the last entry is not 7.
  if (rule.kind != SourceRule::Same || cols.empty() || cols[0] < 0) return false;
  for (size_t i = 1; i < cols.size(); ++i)
    if (cols[i] != cols[0] + static_cast<int32_t>(i)) return false;
  return true;
}

// Relies on IsOneToOne having accepted cols. The entries then rise by one, so the one for x0
// locates the whole run in the source row.
void CopyRows(Surface& dst, const RECT& area, const SpanRegion* region, const PixelRows& src,
              const std::vector<int32_t>& cols, const std::vector<int32_t>& rows) {
  ForEachRun(area, region, rows, [&](LONG y, int32_t sy, LONG x0, LONG x1) {
    std::copy_n(src.row(sy) + cols[static_cast<size_t>(x0 - area.left)], x1 - x0, dst.row(y) + x0);
  });
}

// Combines one-to-one source rows of direct pixels into the destination with op(s, d).
template <class Op>
void CombineRows(Surface& dst, const RECT& area, const SpanRegion* region, const PixelRows& src,
                 const std::vector<int32_t>& cols, const std::vector<int32_t>& rows, Op op) {
  ForEachRun(area, region, rows, [&](LONG y, int32_t sy, LONG x0, LONG x1) {
    const Pixel* from = src.row(sy) + cols[static_cast<size_t>(x0 - area.left)];
    Pixel* to = dst.row(y) + x0;
    const size_t count = static_cast<size_t>(x1 - x0);
    // The mask keeps stored pixels to their low 24 bits; an operation with ~s would otherwise set
    // the top byte.
    for (size_t i = 0; i < count; ++i) to[i] = op(from[i], to[i]) & 0xFFFFFFu;
  });
}

// The raster operations of a source without a pattern on direct pixels, with the
// common ones spelled out so that the loops vectorise.
void CombineDirect(Surface& dst, const RECT& area, const SpanRegion* region, const PixelRows& src,
                   const std::vector<int32_t>& cols, const std::vector<int32_t>& rows, const Rop3& rop,
                   DWORD code) {
  const auto combine = [&](auto op) { CombineRows(dst, area, region, src, cols, rows, op); };
  switch (code) {
    case SRCPAINT: combine([](Pixel s, Pixel d) { return s | d; }); break;
    case SRCAND: combine([](Pixel s, Pixel d) { return s & d; }); break;
    case MERGEPAINT: combine([](Pixel s, Pixel d) { return ~s | d; }); break;
    case SRCINVERT: combine([](Pixel s, Pixel d) { return s ^ d; }); break;
    // The pattern operand can be 0 because RopBlit sends only operations without a pattern here.
    default: combine([&](Pixel s, Pixel d) { return rop.apply(0, s, d); }); break;
  }
}

}  // namespace

// The pixels are stored directly with no depth conversion, which is why the target has to be
// 24-bit. Indexing by i - at.x skips what the clip cuts off: with at.x = -3 and a clip starting at
// 0, the first pixel copied is pixels[3].
void CopyRow(Target& t, POINT at, const Pixel* pixels, int64_t count) {
  if (at.y < t.clip.top || at.y >= t.clip.bottom) return;
  const int64_t x0 = std::max<int64_t>(at.x, t.clip.left), x1 = std::min<int64_t>(at.x + count, t.clip.right);
  if (x0 >= x1) return;
  Pixel* row = t.surface->row(at.y);
  ForEachInside(t.region, at.y, static_cast<int32_t>(x0), static_cast<int32_t>(x1), [&](int32_t a, int32_t b) {
    for (int32_t i = a; i < b; ++i) row[i] = pixels[i - at.x] & 0xFFFFFFu;
  });
  t.surface->markDirty(RECT{static_cast<LONG>(x0), at.y, static_cast<LONG>(x1), at.y + 1});
}

// Returns false only when the operation needs a source and none was given. A rectangle clipped
// away entirely, or a brush that yields no pattern, counts as success with nothing drawn.
bool RopBlit(Target& t, int64_t x, int64_t y, int64_t width, int64_t height, const BlitSource* source, DWORD code) {
  const Rop3 rop(code);
  if (rop.usesSource() && !source) return false;
  bool flipX = width < 0, flipY = height < 0;
  // The corner moves before the sign changes: x = 10 with width -4 becomes x = 6 with width 4,
  // mirrored.
  if (flipX) x += width, width = -width;
  if (flipY) y += height, height = -height;
  const POINT a = ToDevice(*t.dc, x, y), b = ToDevice(*t.dc, x + width, y + height);
  const RECT area{std::max(a.x, t.clip.left), std::max(a.y, t.clip.top), std::min(b.x, t.clip.right),
                  std::min(b.y, t.clip.bottom)};
  if (area.left >= area.right || area.top >= area.bottom) return true;
  const Pattern* pattern = rop.usesPattern() ? RealizedBrush(*t.dc, t.dc->brush) : nullptr;
  if (rop.usesPattern() && !pattern) return true;

  // Without a source the operation reduces to a two-operand one, so the span painter can fill the
  // area. kUnused gives Paint a valid pattern pointer when the operation uses no brush either.
  if (!rop.usesSource()) {
    static const Pattern kUnused{};
    SpanPainter painter{t.surface, Paint{pattern ? pattern : &kUnused, t.dc->brushOrg.x, t.dc->brushOrg.y,
                                         rop.asRop2()}, t.region};
    painter.box(area);
    painter.finish();
    return true;
  }

  // Working on a copy leaves the caller's source unchanged. A negative source size toggles the
  // flip, so mirroring both source and destination cancels out.
  BlitSource s = *source;
  if (s.width < 0) s.x += s.width, s.width = -s.width, flipX = !flipX;
  if (s.height < 0) s.y += s.height, s.height = -s.height, flipY = !flipY;
  // Declared outside the block because src.pixels may point into it until the rows have been
  // written.
  PixelStore snapshot;
  PixelRows src = s.surface;
  if (src.pixels == t.surface->pixels.data()) {  // overlapping copies read the source as it was
    snapshot = t.surface->pixels;
    src.pixels = snapshot.data();
  }
  // The maps cover only the clipped area but measure from the unclipped corner a, so clipping
  // never shifts which source pixel lands where.
  const std::vector<int32_t> cols = AxisMap(area.left, area.right, a.x, b.x - a.x, flipX, s.x, s.width, src.width);
  const std::vector<int32_t> rows = AxisMap(area.top, area.bottom, a.y, b.y - a.y, flipY, s.y, s.height, src.height);
  const SourceRule rule(src.depth, s, *t.dc);
  const bool oneToOne = IsOneToOne(rule, cols);
  const bool direct = t.surface->depth == 24 || t.surface->depth == 1;
  Surface& dst = *t.surface;
  // A plain copy is tested first because it works at every depth once the formats match. Combining
  // without encoding is limited to depths 24 and 1, the ones that the switch below gives to
  // DirectCodec.
  if (oneToOne && code == SRCCOPY) {
    CopyRows(dst, area, t.region, src, cols, rows);
  } else if (oneToOne && direct && !rop.usesPattern()) {
    CombineDirect(dst, area, t.region, src, cols, rows, rop, code);
  } else {
    const POINT org = t.dc->brushOrg;
    switch (dst.depth) {
      case 4: BlitRows<Vga16Codec>(dst, area, t.region, src, cols, rows, rule, rop, pattern, org); break;
      case 8: BlitRows<Cube8Codec>(dst, area, t.region, src, cols, rows, rule, rop, pattern, org); break;
      default: BlitRows<DirectCodec>(dst, area, t.region, src, cols, rows, rule, rop, pattern, org); break;
    }
  }
  // The whole clipped area is marked, including pixels that the region or the edge of the source
  // left unchanged.
  t.surface->markDirty(area);
  return true;
}

}  // namespace plat::gdi

namespace plat {

// No source is passed, so an operation that needs one returns FALSE.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop) {
  gdi::Target t;
  if (!gdi::OpenTarget(dc, t)) return FALSE;
  return gdi::RopBlit(t, x, y, width, height, nullptr, rop) ? TRUE : FALSE;
}

// An unknown source DC, or one without a surface, is passed on as no source; the call then fails
// only if the operation needs one. The source position goes through its own DC's origin, while the
// sizes are used as given.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, int sourceWidth,
                int sourceHeight, DWORD rop) {
  gdi::Target t;
  if (!gdi::OpenTarget(dest, t)) return FALSE;
  const gdi::DeviceContext* src = gdi::FindDC(source);
  gdi::BlitSource s;
  if (src && src->surface) {
    s.surface = gdi::RowsOf(*src->surface);
    const POINT origin = gdi::ToDevice(*src, sx, sy);
    s.x = origin.x, s.y = origin.y, s.width = sourceWidth, s.height = sourceHeight;
    s.bkColor = src->bkColor;
  }
  // Zero sizes succeed without drawing, before the operation is checked for a missing source.
  if (width == 0 || height == 0 || (src && (sourceWidth == 0 || sourceHeight == 0))) return TRUE;
  return gdi::RopBlit(t, x, y, width, height, src && src->surface ? &s : nullptr, rop) ? TRUE : FALSE;
}

// Source and destination get the same signed sizes, so a negative width mirrors both and the two
// flips cancel, leaving a plain copy.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop) {
  return StretchBlt(dest, x, y, width, height, source, sx, sy, width, height, rop);
}

}  // namespace plat

namespace plat {

// Other operations and depths go through RopBlit, with the caller's array wrapped as a one-row,
// 24-bit source without copying it.
BOOL PutPixelRow(HDC dc, int x, int y, const Pixel* pixels, int count, DWORD rop) {
  gdi::Target t;
  if (!pixels || count <= 0 || !gdi::OpenTarget(dc, t)) return FALSE;
  if (rop == SRCCOPY && t.surface->depth == 24) {  // the pixels themselves
    gdi::CopyRow(t, gdi::ToDevice(*t.dc, x, y), pixels, count);
    return TRUE;
  }
  gdi::BlitSource s;
  s.surface = gdi::PixelRows{pixels, count, 1, 24};
  s.width = count;
  s.height = 1;
  return gdi::RopBlit(t, x, y, count, 1, &s, rop) ? TRUE : FALSE;
}

}  // namespace plat
