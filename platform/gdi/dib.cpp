// Device-independent bitmaps.
#include "gdi/dib.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "gdi/blit.h"
#include "gdi/dc.h"
#include "gdi/objects.h"
#include "gdi/palette.h"
#include "plat/dib.h"
#include "plat/record.h"

namespace plat::gdi {

namespace {

// Little-endian fields of a header in the caller's memory.
uint32_t Read16(const uint8_t* p) { return RecordReader(p, 2).u16(); }
uint32_t Read32(const uint8_t* p) { return RecordReader(p, 4).u32(); }
// The value goes out one byte at a time, so p needs no alignment, and bits above the sixteenth are
// dropped. Write32 relies on that when it passes its whole value for the low half.
void Write16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}
void Write32(uint8_t* p, uint32_t v) {
  Write16(p, v);
  Write16(p + 2, v >> 16);
}

// Information headers longer than this are refused.
constexpr uint32_t kLargestInfoHeaderBytes = 1024;

// The width must already be known to be positive, since a negative one would turn into a huge
// unsigned count. DIB rows are padded to four bytes: 5 pixels at 24 bits need 15 bytes and take
// 16.
size_t RowBytes(int32_t width, int32_t bits) {
  return static_cast<size_t>(DibRowBytes(static_cast<uint64_t>(width), static_cast<uint32_t>(bits)));
}

// Run-length data is tied to its depth because DecodeRle chooses between nibbles and bytes from
// the compression alone, while the colour table is sized from the bit count. BI_RLE8 with 4-bit
// pixels would index past a 16-entry table.
bool ValidCompression(uint32_t compression, int32_t bits) {
  return compression == BI_RGB || (compression == BI_RLE8 && bits == 8) || (compression == BI_RLE4 && bits == 4);
}

// Writes the pixels of run-length data into `indices` (rows bottom-up), stopping at
// the image's last row; pixels beyond a row's end are dropped.
void DecodeRle(const DibFormat& f, const uint8_t* data, size_t size, std::vector<uint8_t>& indices) {
  const bool four = f.compression == BI_RLE4;
  const uint64_t width = static_cast<uint64_t>(f.width), height = static_cast<uint64_t>(f.height);
  // Writes outside the image are dropped here, so the loops below may run past a row's end without
  // checking. Coordinates are 64-bit, which keeps y * width + x from wrapping.
  const auto put = [&](uint64_t x, uint64_t y, uint32_t index) {
    if (x < width && y < height) indices[y * width + x] = static_cast<uint8_t>(index);
  };
  RleWalker rle(data, size, four);
  RleCode code;
  // The row is tested before the next code is read, so data that follows the last row is left
  // unread.
  while (rle.y() < height && rle.next(code)) {
    if (code.kind == RleCode::Run) {
      // A 4-bit run alternates the two nibbles of its value, high one first: value 0x3A with a
      // count of 3 gives 3, 10, 3.
      for (uint32_t i = 0; i < code.count; ++i)
        put(code.x + i, code.y, four ? (i % 2 ? code.value & 15 : code.value >> 4) : code.value);
    } else if (code.kind == RleCode::Literal) {
      for (uint32_t i = 0; i < code.count; ++i) {
        // Two 4-bit pixels share a byte, so pixel 5 is the low nibble of byte 2. The break ends a
        // literal whose count promises more bytes than the data still holds; its remaining pixels
        // keep index 0.
        const size_t at = four ? i / 2 : i;
        if (at >= code.present) break;
        put(code.x + i, code.y, four ? (i % 2 ? code.pixels[at] & 15 : code.pixels[at] >> 4) : code.pixels[at]);
      }
    }
  }
}

// The pixels of one uncompressed row, each loop specialised to its depth.
void DecodeRow(const DibFormat& f, const uint8_t* row, Pixel* out) {
  const int32_t width = f.width;
  const Pixel* table = f.table.data();
  switch (f.bitCount) {
    case 1:
      // The leftmost pixel sits in the highest bit: x = 10 reads byte 1 shifted right by 5.
      for (int32_t x = 0; x < width; ++x) out[x] = table[(row[x / 8] >> (7 - x % 8)) & 1];
      break;
    case 4:
      // Even pixels are in the high nibble, odd ones in the low: x = 3 is the low nibble of byte
      // 1.
      for (int32_t x = 0; x < width; ++x) out[x] = table[(row[x / 2] >> (x % 2 ? 0 : 4)) & 15];
      break;
    case 8:
      for (int32_t x = 0; x < width; ++x) out[x] = table[row[x]];
      break;
    default: {
      // Blue, green, red: each pixel is its three bytes read little-endian, four pixels
      // from three words at a time.
      int32_t x = 0;
      // Four pixels are exactly 12 bytes, so the copy stays within the row's pixels. The first
      // word holds pixel 0 and the blue byte of pixel 1, whose other two bytes begin the second
      // word. This needs a little-endian host.
      for (; x + 4 <= width; x += 4, row += 12) {
        uint32_t w[3];
        std::memcpy(w, row, sizeof w);
        out[x] = w[0] & 0xFFFFFF;
        out[x + 1] = (w[0] >> 24) | (w[1] & 0xFFFF) << 8;
        out[x + 2] = (w[1] >> 16) | (w[2] & 0xFF) << 16;
        out[x + 3] = w[2] >> 8;
      }
      // One to three pixels may be left, and a further 12-byte copy could pass the row's end. At
      // width 5 the loop above takes pixels 0 to 3 and this one reads bytes 12 to 14.
      for (; x < width; ++x, row += 3)
        out[x] = (static_cast<Pixel>(row[2]) << 16) | (static_cast<Pixel>(row[1]) << 8) | row[0];
    }
  }
}

// The index of the fixed palette of `bits` nearest to p, or p itself at 24 bits.
uint32_t DibValue(int32_t bits, Pixel p) {
  // The colour is snapped to the fixed palette first, so the index functions are handed a palette
  // colour and not an arbitrary one.
  switch (bits) {
    case 1: return NearestPixel(1, p) ? 1 : 0;
    case 4: return Vga16Index(NearestPixel(4, p));
    case 8: return Cube8Index(NearestPixel(8, p));
    default: return p;
  }
}

void EncodeRow(const Pixel* pixels, int32_t width, int32_t bits, uint8_t* out, size_t rowBytes) {
  // Clearing first is required at 1 and 4 bits, where pixels are ORed into shared bytes. It also
  // gives the padding at the row's end a defined value.
  std::memset(out, 0, rowBytes);
  if (bits == 24) {  // the pixels themselves, blue first
    for (int32_t x = 0; x < width; ++x, out += 3) {
      out[0] = static_cast<uint8_t>(pixels[x]);
      out[1] = static_cast<uint8_t>(pixels[x] >> 8);
      out[2] = static_cast<uint8_t>(pixels[x] >> 16);
    }
    return;
  }
  for (int32_t x = 0; x < width; ++x) {
    const uint32_t v = DibValue(bits, pixels[x]);
    switch (bits) {
      case 1: out[x / 8] = static_cast<uint8_t>(out[x / 8] | (v << (7 - x % 8))); break;
      case 4: out[x / 2] = static_cast<uint8_t>(out[x / 2] | (v << (x % 2 ? 0 : 4))); break;
      case 8: out[x] = static_cast<uint8_t>(v); break;
      default:
        out[3 * x] = static_cast<uint8_t>(v);
        out[3 * x + 1] = static_cast<uint8_t>(v >> 8);
        out[3 * x + 2] = static_cast<uint8_t>(v >> 16);
    }
  }
}

// Entries are stored blue first and start right after the header, three bytes each for a core
// header and four otherwise. The caller's block must have room for the whole palette of that
// depth.
void WriteColorTable(uint8_t* info, uint32_t headerBytes, bool core, int32_t bits) {
  int count = 0;
  const Pixel* palette = FixedPalette(bits, &count);
  uint8_t* entry = info + headerBytes;
  for (int i = 0; i < count; ++i) {
    entry[0] = static_cast<uint8_t>(palette[i]);
    entry[1] = static_cast<uint8_t>(palette[i] >> 8);
    entry[2] = static_cast<uint8_t>(palette[i] >> 16);
    if (!core) entry[3] = 0;
    entry += core ? 3 : 4;
  }
}

// A null DC stands for the screen, and a memory DC gives the depth of the surface it draws on. A
// handle that is not found gives 0, which the bitmap creators take as a failure.
int32_t BitmapDepthFor(HDC dc) {
  if (!dc) return DepthClass(GetScreenProfile().planes * GetScreenProfile().bitsPixel);
  const DeviceContext* d = FindDC(dc);
  if (!d) return 0;
  return d->kind == DcKind::Memory ? d->surface->depth : DepthClass(d->profile.planes * d->profile.bitsPixel);
}

// One uncompressed row as the nearest colours of depth.
void DecodeRowAtDepth(const DibFormat& f, const uint8_t* row, int32_t depth, Pixel* out) {
  DecodeRow(f, row, out);
  if (depth != 24)
    for (int32_t x = 0; x < f.width; ++x) out[x] = NearestPixel(depth, out[x]);
}

// The surface of depth holding an uncompressed DIB, its rows asked of source a band at a
// time from the top and decoded straight into the surface, which is not filled first;
// null when the source fails or memory runs out.
std::unique_ptr<Surface> SurfaceFromRows(const DibFormat& f, int32_t depth, UINT bandRows, DibRowSource source,
                                         void* context) {
  // The surface is made with no rows so that no time goes into filling pixels that the bands will
  // overwrite. Its real height is set once the pixel store has been resized.
  std::unique_ptr<Surface> surface = MakeSurface(f.width, 0, depth, 0x000000);
  if (!surface) return nullptr;
  const auto height = static_cast<UINT>(f.height);
  try {
    surface->pixels.resize(static_cast<size_t>(f.width) * height);  // left unset
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  surface->height = f.height;
  for (UINT top = 0; top < height; top += bandRows) {
    const UINT count = std::min(bandRows, height - top);
    // Bands go down the image, but the source counts rows in DIB order. For a bottom-up DIB of 10
    // rows in bands of 4, it is asked for rows 6 to 9, then 2 to 5, then 0 and 1.
    const UINT first = f.topDown ? top : height - top - count;
    const auto* rows = static_cast<const uint8_t*>(source(context, first, count));
    if (!rows) return nullptr;
    for (UINT i = 0; i < count; ++i) {
      // Within a bottom-up band the last row is the highest in the image, so the band is read
      // backwards.
      const UINT inBand = f.topDown ? i : count - 1 - i;
      DecodeRowAtDepth(f, rows + inBand * f.rowBytes, surface->depth, surface->row(static_cast<int32_t>(top + i)));
    }
  }
  return surface;
}

// Context for RowsFromMemory. It borrows the caller's pixels, which must stay valid until
// SurfaceFromRows returns.
struct RowsInMemory {
  const uint8_t* bits;
  size_t rowBytes;
};

// The row count goes unused because the whole image is already in memory and any band is just an
// offset into it.
const void* RowsFromMemory(void* context, UINT first, UINT) {
  const auto* m = static_cast<const RowsInMemory*>(context);
  return m->bits + first * m->rowBytes;
}

}  // namespace

// The first row in `bits` is row `start`, not row 0. Bottom-up rows are flipped against the
// surface's height and not the DIB's, so the caller must keep start + rows within the surface and
// the widths equal.
void DecodeRowsInto(const DibFormat& f, const uint8_t* bits, int32_t start, int32_t rows, Surface& surface) {
  for (int32_t i = 0; i < rows; ++i) {
    const int32_t row = start + i;
    DecodeRowAtDepth(f, bits + static_cast<size_t>(i) * f.rowBytes, surface.depth,
                     surface.row(f.topDown ? row : surface.height - 1 - row));
  }
}

// f is filled in as checks proceed, so its contents mean nothing after a false result. The colour
// table is read straight after the header, which the caller's memory must therefore include.
bool ParseDib(const void* info, DibFormat& f) {
  DibHeader h;
  // The full information header length is passed for either kind of header; ReadDibHeader takes
  // just the 12 bytes of a core header once it has seen its size.
  if (!info || !ReadDibHeader(static_cast<const uint8_t*>(info), kDibInfoHeaderBytes, &h)) return false;
  if (h.size > kLargestInfoHeaderBytes) return false;
  const auto* p = static_cast<const uint8_t*>(info);
  f.headerBytes = h.size;
  f.core = h.core();
  f.width = static_cast<int32_t>(h.width);
  f.bitCount = static_cast<int32_t>(h.bitCount);
  f.compression = h.compression;
  const uint32_t planes = h.planes, usedColors = h.colorsUsed, imageSize = h.imageSize;
  // Negating in 64 bits keeps the lowest 32-bit height from overflowing. Its magnitude no longer
  // fits in int32_t, comes out negative and is refused by the check on f.height.
  const int64_t height = h.height;
  f.topDown = height < 0;
  f.height = static_cast<int32_t>(height < 0 ? -height : height);
  if (planes != 1 || f.width <= 0 || f.height <= 0) return false;
  if (f.bitCount != 1 && f.bitCount != 4 && f.bitCount != 8 && f.bitCount != 24) return false;
  if (!ValidCompression(f.compression, f.bitCount) || (f.topDown && f.compression != BI_RGB)) return false;
  // Bounding the pixel count here keeps the later size products and allocations within reason.
  if (static_cast<uint64_t>(f.width) * static_cast<uint64_t>(f.height) > kMaxSurfacePixels) return false;
  // The table gets its full size even when fewer entries are stored, so a pixel can't index past
  // it. A 4-bit DIB with colorsUsed 3 has 3 entries read and the other 13 left black.
  const uint32_t full = f.bitCount == 24 ? 0 : 1u << f.bitCount;
  f.colors = f.core || usedColors == 0 ? full : std::min(usedColors, full);
  f.table.assign(full, 0);
  const uint32_t entryBytes = f.core ? 3 : 4;
  for (uint32_t i = 0; i < f.colors; ++i) {
    const uint8_t* e = p + f.headerBytes + i * entryBytes;
    f.table[i] = (static_cast<Pixel>(e[2]) << 16) | (static_cast<Pixel>(e[1]) << 8) | e[0];
  }
  f.rowBytes = RowBytes(f.width, f.bitCount);
  // Uncompressed size follows from the dimensions, but the length of run-length data can't be
  // computed, so it comes from the header's image size.
  f.imageBytes = f.compression == BI_RGB ? f.rowBytes * static_cast<size_t>(f.height) : imageSize;
  return true;
}

PixelStore DecodeDib(const DibFormat& f, const uint8_t* bits, size_t bytes) {
  // The zero fill matters: rows the data doesn't reach stay black.
  PixelStore out(static_cast<size_t>(f.width) * static_cast<size_t>(f.height), 0);
  const size_t width = static_cast<size_t>(f.width);
  const auto topRow = [&](int32_t dibRow) { return static_cast<size_t>(f.topDown ? dibRow : f.height - 1 - dibRow); };
  if (f.compression != BI_RGB) {
    // Pixels that the run-length codes skip keep index 0 and so show the first colour of the
    // table, not necessarily black.
    std::vector<uint8_t> indices(out.size(), 0);
    DecodeRle(f, bits, bytes, indices);
    for (int32_t row = 0; row < f.height; ++row)
      for (size_t x = 0; x < width; ++x)
        out[topRow(row) * width + x] = f.table[indices[static_cast<size_t>(row) * width + x]];
    return out;
  }
  for (int32_t row = 0; row < f.height; ++row) {
    const size_t offset = static_cast<size_t>(row) * f.rowBytes;
    // Decoding ends at the first row that isn't complete. In a bottom-up DIB the missing rows are
    // therefore at the top of the image.
    if (offset + f.rowBytes > bytes) break;
    DecodeRow(f, bits + offset, out.data() + topRow(row) * width);
  }
  return out;
}

}  // namespace plat::gdi

namespace plat {

// Handles both header layouts, told apart by the size in the first field. *header is written on
// success alone, so a caller's value survives a failure. Depth, planes and compression are not
// judged here; ParseDib does that.
bool ReadDibHeader(const uint8_t* block, size_t bytes, DibHeader* header) {
  if (!block || bytes < kDibCoreHeaderBytes) return false;
  RecordReader in(block, bytes);
  DibHeader h;
  h.size = in.u32();
  if (h.size == kDibCoreHeaderBytes) {
    // Core dimensions are unsigned 16-bit values, so a core DIB can't be top-down.
    h.width = in.u16();
    h.height = in.u16();
    h.planes = in.u16();
    h.bitCount = in.u16();
  } else if (h.size >= kDibInfoHeaderBytes && bytes >= kDibInfoHeaderBytes) {
    h.width = in.i32();
    h.height = in.i32();
    h.planes = in.u16();
    h.bitCount = in.u16();
    h.compression = in.u32();
    h.imageSize = in.u32();
    in.skip(8);  // resolutions
    h.colorsUsed = in.u32();
    h.colorsImportant = in.u32();
  } else {
    return false;
  }
  *header = h;
  return true;
}

// The result is an information header even if h was read from a core one, and h.size is ignored.
// Values wider than their fields are cut to fit.
std::vector<uint8_t> DibInfoHeaderBytes(const DibHeader& h) {
  std::vector<uint8_t> out;
  RecordWriter w(out);
  w.u32(kDibInfoHeaderBytes);
  w.i32(static_cast<int32_t>(h.width));
  w.i32(static_cast<int32_t>(h.height));
  w.u16(static_cast<uint16_t>(h.planes));
  w.u16(static_cast<uint16_t>(h.bitCount));
  w.u32(h.compression);
  w.u32(h.imageSize);
  w.zeros(8);  // resolutions
  w.u32(h.colorsUsed);
  w.u32(h.colorsImportant);
  return out;
}

namespace {

HBITMAP CreateBitmapOfRows(const gdi::DibFormat& f, int32_t depth, UINT bandRows, DibRowSource source,
                           void* context) {
  std::unique_ptr<Surface> surface = gdi::SurfaceFromRows(f, depth, bandRows, source, context);
  return surface ? gdi::CreateBitmapFromSurface(std::move(surface)) : HBITMAP{};
}

}  // namespace

HBITMAP CreateDIBitmapFromRows(HDC dc, const BITMAPINFO* info, UINT bandRows, DibRowSource source, void* context) {
  gdi::DibFormat format;
  // Bands need rows of one fixed length, which run-length data doesn't have, so compressed formats
  // are refused. A band of zero rows would keep SurfaceFromRows from advancing.
  if (!source || bandRows == 0 || !gdi::ParseDib(info, format) || format.compression != BI_RGB) return HBITMAP{};
  const int32_t depth = gdi::BitmapDepthFor(dc);
  if (depth == 0) return HBITMAP{};
  return CreateBitmapOfRows(format, depth, bandRows, source, context);
}

// `header` sets the size of the new bitmap and `info` describes the pixels in `bits`; the two may
// differ in size. Without CBM_INIT the bitmap is black and `bits` and `info` are not looked at.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  gdi::DibFormat size;
  if (!gdi::ParseDib(header, size) || usage != DIB_RGB_COLORS) return HBITMAP{};
  const int32_t depth = gdi::BitmapDepthFor(dc);
  if (depth == 0) return HBITMAP{};
  gdi::DibFormat format;
  if (init & CBM_INIT) {
    if (!bits || !gdi::ParseDib(info, format)) return HBITMAP{};
    // With equal sizes and no compression the rows go straight into the surface, which saves a
    // full 24-bit copy. One band covers the image, so the source is called once.
    if (format.compression == BI_RGB && format.width == size.width && format.height == size.height) {
      gdi::RowsInMemory rows{static_cast<const uint8_t*>(bits), format.rowBytes};
      return CreateBitmapOfRows(format, depth, static_cast<UINT>(format.height), gdi::RowsFromMemory, &rows);
    }
  }
  std::unique_ptr<Surface> surface = MakeSurface(size.width, size.height, depth, 0x000000);
  if (!surface) return HBITMAP{};
  if (init & CBM_INIT) {
    PixelStore pixels;
    try {
      pixels = gdi::DecodeDib(format, static_cast<const uint8_t*>(bits), format.imageBytes);
    } catch (const std::bad_alloc&) {
      return HBITMAP{};
    }
    // When the sizes differ, the overlap is copied from the top left corner without scaling, and
    // the rest of the surface stays black. Decoded rows are format.width apart, not size.width.
    const int32_t w = std::min(format.width, size.width), h = std::min(format.height, size.height);
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        surface->row(y)[x] = gdi::NearestPixel(depth, pixels[static_cast<size_t>(y) * format.width + x]);
  }
  return gdi::CreateBitmapFromSurface(std::move(surface));
}

// The header and colour table are filled in before `bits` is looked at, so a null `bits` serves as
// a query and returns the bitmap's height. Otherwise the result is the number of rows written.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage) {
  const Surface* s = gdi::BitmapSurface(bitmap);
  if (!s || !info || usage != DIB_RGB_COLORS || !gdi::FindDC(dc)) return 0;
  auto* p = reinterpret_cast<uint8_t*>(info);
  const uint32_t headerBytes = gdi::Read32(p);
  const bool core = headerBytes == 12;
  if (!core && headerBytes < 40) return 0;
  int32_t bitCount = static_cast<int32_t>(gdi::Read16(p + (core ? 10 : 14)));
  // A bit count of 0 asks for the bitmap's own depth.
  if (bitCount == 0) bitCount = s->depth;
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) return 0;
  // The sign of the height passed in chooses the row order of the output. It has to be read before
  // the height field is overwritten below.
  const bool topDown = !core && static_cast<int32_t>(gdi::Read32(p + 8)) < 0;
  const size_t rowBytes = gdi::RowBytes(s->width, bitCount);
  if (core) {
    gdi::Write16(p + 4, static_cast<uint32_t>(s->width));
    gdi::Write16(p + 6, static_cast<uint32_t>(s->height));
    gdi::Write16(p + 8, 1);
    gdi::Write16(p + 10, static_cast<uint32_t>(bitCount));
  } else {
    gdi::Write32(p + 4, static_cast<uint32_t>(s->width));
    gdi::Write32(p + 8, static_cast<uint32_t>(topDown ? -s->height : s->height));
    gdi::Write16(p + 12, 1);
    gdi::Write16(p + 14, static_cast<uint32_t>(bitCount));
    gdi::Write32(p + 16, BI_RGB);
    gdi::Write32(p + 20, static_cast<uint32_t>(rowBytes * static_cast<size_t>(s->height)));
  }
  gdi::WriteColorTable(p, headerBytes, core, bitCount);
  if (!bits) return s->height;
  if (gdi::TakeFailure(gdi::ArmedFailure::kGetDIBits)) return 0;
  const UINT height = static_cast<UINT>(s->height);
  if (start >= height) return 0;
  const UINT count = std::min(lines, height - start);
  auto* out = static_cast<uint8_t*>(bits);
  for (UINT i = 0; i < count; ++i) {
    // The output buffer begins with row `start`, so i addresses the buffer while dibRow addresses
    // the image.
    const UINT dibRow = start + i;
    const int32_t y = static_cast<int32_t>(topDown ? dibRow : height - 1 - dibRow);
    gdi::EncodeRow(s->row(y), s->width, bitCount, out + static_cast<size_t>(i) * rowBytes, rowBytes);
  }
  return static_cast<int>(count);
}

// A null DC is accepted, but a handle that is given must be found. Colours come from the DIB's own
// table and are matched to the bitmap's depth.
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage) {
  Surface* s = gdi::BitmapSurface(bitmap);
  gdi::DibFormat format;
  if (!s || !bits || usage != DIB_RGB_COLORS || (dc && !gdi::FindDC(dc)) || !gdi::ParseDib(info, format)) return 0;
  // DecodeRowsInto writes format.width pixels into each surface row, so a wider DIB would run over
  // the row's end.
  if (format.compression != BI_RGB || format.width != s->width) return 0;
  const auto height = static_cast<UINT>(s->height);
  if (start >= height) return 0;
  const UINT count = std::min(lines, height - start);
  gdi::DecodeRowsInto(format, static_cast<const uint8_t*>(bits), static_cast<int32_t>(start),
                      static_cast<int32_t>(count), *s);
  s->markDirty(s->bounds());
  return static_cast<int>(count);
}

// The whole DIB is decoded to a temporary 24-bit surface, and RopBlit does the scaling, clipping
// and raster operation from there. The return value is the height of the source rectangle, not the
// rows drawn.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int sx, int sy, int sourceWidth, int sourceHeight,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
  gdi::Target t;
  gdi::DibFormat format;
  if (!gdi::OpenTarget(dc, t) || !bits || !gdi::ParseDib(info, format) || usage != DIB_RGB_COLORS) return 0;
  if (gdi::TakeFailure(gdi::ArmedFailure::kStretchDIBits)) return 0;
  Surface source;
  source.width = format.width, source.height = format.height, source.depth = 24;
  try {
    source.pixels = gdi::DecodeDib(format, static_cast<const uint8_t*>(bits), format.imageBytes);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  gdi::BlitSource s;
  s.surface = gdi::RowsOf(source);
  // The blit wants y from the top. With 100 bottom-up rows, sy 10 and a source height of 20 give
  // 70; sy 30 with a height of -20 gives 90, from which the rows run upwards.
  s.x = sx;
  // Bottom-up rows count sy from the bottom; the same formula holds for negative heights.
  s.y = format.topDown ? sy : static_cast<int64_t>(format.height) - sy - sourceHeight;
  s.width = sourceWidth;
  s.height = sourceHeight;
  if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0) return 0;
  if (!gdi::RopBlit(t, x, y, width, height, &s, rop)) return 0;
  return std::abs(sourceHeight);
}

}  // namespace plat
