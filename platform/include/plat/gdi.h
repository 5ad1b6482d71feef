// GDI of the layer: device contexts, device capabilities, pens, brushes, bitmaps and
// palettes, drawing primitives, raster operations and device-independent bitmaps.
// Coordinates are device pixels (MM_TEXT); rectangles are half-open [left, right).
#pragma once

#include <memory>
#include <vector>

#include "plat/surface.h"
#include "plat/types.h"

namespace plat {

// ---- Device capabilities -----------------------------------------------------------

constexpr int DRIVERVERSION = 0;
constexpr int TECHNOLOGY = 2;
constexpr int HORZSIZE = 4;
constexpr int VERTSIZE = 6;
constexpr int HORZRES = 8;
constexpr int VERTRES = 10;
constexpr int BITSPIXEL = 12;
constexpr int PLANES = 14;
constexpr int NUMBRUSHES = 16;
constexpr int NUMPENS = 18;
constexpr int NUMFONTS = 22;
constexpr int NUMCOLORS = 24;
constexpr int CURVECAPS = 28;
constexpr int LINECAPS = 30;
constexpr int POLYGONALCAPS = 32;
constexpr int TEXTCAPS = 34;
constexpr int CLIPCAPS = 36;
constexpr int RASTERCAPS = 38;
constexpr int ASPECTX = 40;
constexpr int ASPECTY = 42;
constexpr int ASPECTXY = 44;
constexpr int LOGPIXELSX = 88;
constexpr int LOGPIXELSY = 90;
constexpr int SIZEPALETTE = 104;
constexpr int NUMRESERVED = 106;
constexpr int COLORRES = 108;

constexpr int DT_PLOTTER = 0;
constexpr int DT_RASDISPLAY = 1;
constexpr int DT_RASPRINTER = 2;

constexpr int RC_BITBLT = 0x0001;
constexpr int RC_BANDING = 0x0002;
constexpr int RC_SCALING = 0x0004;
constexpr int RC_BITMAP64 = 0x0008;
constexpr int RC_GDI20_OUTPUT = 0x0010;
constexpr int RC_DI_BITMAP = 0x0080;
constexpr int RC_PALETTE = 0x0100;
constexpr int RC_DIBTODEV = 0x0200;
constexpr int RC_STRETCHBLT = 0x0800;
constexpr int RC_STRETCHDIB = 0x2000;

// What GetDeviceCaps answers for one device. Memory DCs answer the profile of the
// device they are compatible with.
struct DeviceProfile {
  int technology = DT_RASDISPLAY;
  int horzRes = 0;      // pixels
  int vertRes = 0;
  int horzSizeMm = 0;   // millimetres, whole numbers
  int vertSizeMm = 0;
  int logPixelsX = 96;
  int logPixelsY = 96;
  int bitsPixel = 24;
  int planes = 1;
  int numColors = -1;
  int aspectX = 36;
  int aspectY = 36;
  int aspectXY = 51;
  int rasterCaps = 0;
};

// A display of the given size, resolution (dots per inch, both axes) and colour depth.
DeviceProfile MakeDisplayProfile(int horzRes, int vertRes, int logPixels, int bitsPixel);
// The fixed profile of the tests: 1440 × 1080 pixels, 508 × 381 mm, 96 dpi, 24 bits,
// so that one point is exactly one pixel at zoom 1.
DeviceProfile TestDisplayProfile();
// The profile of the screen (GetDC(0), CreateCompatibleDC(0), CreateDC("DISPLAY")).
// Tests select the test profile with SetScreenProfile(TestDisplayProfile()).
const DeviceProfile& GetScreenProfile();
void SetScreenProfile(const DeviceProfile& profile);

int GetDeviceCaps(HDC dc, int index);

// ---- Device contexts ------------------------------------------------------------------

// "DISPLAY" gives an information DC of the screen (no pixels); other drivers give 0.
HDC CreateDC(const char* driver, const char* device, const char* output, const void* initData);
// A memory DC compatible with dc (0: the screen) holding a 1 × 1 monochrome bitmap.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);

// ---- Objects ----------------------------------------------------------------------------

constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int OEM_FIXED_FONT = 10;
constexpr int ANSI_FIXED_FONT = 11;
constexpr int ANSI_VAR_FONT = 12;
constexpr int SYSTEM_FONT = 13;
constexpr int DEVICE_DEFAULT_FONT = 14;
constexpr int DEFAULT_PALETTE = 15;
constexpr int SYSTEM_FIXED_FONT = 16;

constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_DASHDOT = 3;
constexpr int PS_DASHDOTDOT = 4;
constexpr int PS_NULL = 5;
constexpr int PS_INSIDEFRAME = 6;

constexpr UINT BS_SOLID = 0;
constexpr UINT BS_NULL = 1;
constexpr UINT BS_HOLLOW = BS_NULL;

// The stock object, or 0 for an unknown index.
HGDIOBJ GetStockObject(int index);
// Pens of width 0 or 1 draw one pixel wide; wider pens have round caps and joins.
// Dash styles draw solid. PS_INSIDEFRAME keeps a Rectangle's frame inside its bounds.
HPEN CreatePen(int style, int width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);
// Selects a pen, brush, font or bitmap (memory DCs only); returns the object of that
// kind it replaces, or 0 when the object cannot be selected (unknown, a palette, or a
// bitmap already selected into another DC).
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// FALSE for an unknown object and for one still selected into a DC. Stock objects are
// never freed.
BOOL DeleteObject(HGDIOBJ object);
// Realisation happens at drawing time, so this only checks the handle.
BOOL UnrealizeObject(HGDIOBJ object);

struct BITMAP {
  int bmType = 0;
  int bmWidth = 0;
  int bmHeight = 0;
  int bmWidthBytes = 0;   // bytes of one row of the device format, even
  BYTE bmPlanes = 1;
  BYTE bmBitsPixel = 1;
  void* bmBits = nullptr;
};
struct LOGPEN {
  UINT lopnStyle = 0;
  POINT lopnWidth{};
  COLORREF lopnColor = 0;
};
struct LOGBRUSH {
  UINT lbStyle = 0;
  COLORREF lbColor = 0;
  int lbHatch = 0;
};
// Copies the object's description (BITMAP, LOGPEN, LOGBRUSH, or for palettes the
// entry count as a 16-bit WORD) into out; returns the bytes written, 0 on failure.
int GetObject(HGDIOBJ object, int size, void* out);

struct PALETTEENTRY {
  BYTE peRed = 0;
  BYTE peGreen = 0;
  BYTE peBlue = 0;
  BYTE peFlags = 0;
};
struct LOGPALETTE {
  WORD palVersion = 0x300;
  WORD palNumEntries = 0;
  PALETTEENTRY palPalEntry[1];
};
// Logical palettes are kept for the callers; surfaces draw with their fixed palettes.
HPALETTE CreatePalette(const LOGPALETTE* palette);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, BOOL forceBackground);
UINT RealizePalette(HDC dc);

// ---- Attributes ----------------------------------------------------------------------

constexpr int R2_BLACK = 1;
constexpr int R2_NOTMERGEPEN = 2;
constexpr int R2_MASKNOTPEN = 3;
constexpr int R2_NOTCOPYPEN = 4;
constexpr int R2_MASKPENNOT = 5;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_NOTMASKPEN = 8;
constexpr int R2_MASKPEN = 9;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOP = 11;
constexpr int R2_MERGENOTPEN = 12;
constexpr int R2_COPYPEN = 13;
constexpr int R2_MERGEPENNOT = 14;
constexpr int R2_MERGEPEN = 15;
constexpr int R2_WHITE = 16;

constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Each setter returns the previous value (0 when the DC or value is invalid).
int SetROP2(HDC dc, int mode);
int GetROP2(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int GetPolyFillMode(HDC dc);
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
// The pattern origin of brushes: pattern pixel (0, 0) lies on device pixel (x, y).
// Returns the previous origin, x in the low word and y in the high word.
DWORD SetBrushOrg(HDC dc, int x, int y);
DWORD GetBrushOrg(HDC dc);
// The colour the DC's device shows for c.
COLORREF GetNearestColor(HDC dc, COLORREF c);

// ---- Drawing ------------------------------------------------------------------------------

// Returns the previous position, x in the low word and y in the high word.
DWORD MoveTo(HDC dc, int x, int y);
DWORD GetCurrentPosition(HDC dc);
// Draws from the current position to (x, y) with the pen; a one-pixel pen leaves out
// the last pixel. The position moves to (x, y).
BOOL LineTo(HDC dc, int x, int y);
// Each segment as LineTo. A wide pen draws the whole line once, joins included.
BOOL Polyline(HDC dc, const POINT* points, int count);
// Fills with the brush by the fill mode (pixel centres inside; right and bottom edges
// excluded), then outlines the closed polygon with the pen.
BOOL Polygon(HDC dc, const POINT* points, int count);
// All polygons are filled as one shape with the DC's fill mode, then each is outlined.
BOOL PolyPolygon(HDC dc, const POINT* points, const int* counts, int polygons);
// The brush's part of PolyPolygon made once and painted at any whole-pixel offset: the
// spans of the polygons filled with fill mode (ALTERNATE or WINDING), in logical units.
struct POLYGONSPANS {
  struct Run {
    int32_t y, rows, first, spans;  // rows y .. y + rows − 1 share xs[first .. first + 2 spans)
  };
  std::vector<Run> runs;
  std::vector<int32_t> xs;
  RECT pointBox{};     // the polygons' points, right and bottom included
  bool valid = false;  // PolyPolygon takes the polygons
};
// FALSE (spans not valid) for what PolyPolygon refuses or points beyond the filler's range.
// The record's storage is reused.
BOOL MakePolygonSpans(const POINT* points, const int* counts, int polygons, int fillMode, POLYGONSPANS* spans);
// Paints with dc's brush exactly the pixels PolyPolygon's fill paints for the polygons
// moved by (dx, dy), whatever dc's fill mode; no outline. FALSE, painting nothing, for
// spans not valid or an offset that takes a point beyond the filler's range.
BOOL PaintPolygonSpans(HDC dc, const POLYGONSPANS& spans, int dx, int dy);
// The frame is drawn with the pen on columns left and right − 1 and rows top and
// bottom − 1, the inside with the brush; with the null pen the brush covers
// [left, right) × [top, bottom).
BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
// Fills [left, right) × [top, bottom) with the brush (PATCOPY); the ROP2 is not used.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);

constexpr int ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
// The smallest rectangle around what drawing on dc can change, in its coordinates:
// SIMPLEREGION, NULLREGION when nothing can change, 0 for a DC without pixels.
// Moves the DC's logical origin: logical (0, 0) lands on device pixel (x, y) (a banded
// printer's band, a strip of a page). The previous origin goes to previous when given.
BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous);
int GetClipBox(HDC dc, RECT* rect);

// ---- Regions ----------------------------------------------------------------------------

// Regions are sets of device pixels. A polygon region holds the pixels Polygon fills
// with the fill mode (ALTERNATE or WINDING); coordinates are limited as drawing limits
// them. Released with DeleteObject; 0 for invalid arguments or a full object table.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreatePolygonRgn(const POINT* points, int count, int fillMode);
HRGN CreatePolyPolygonRgn(const POINT* points, const int* counts, int polygons, int fillMode);

constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;
// dest := a op b (RGN_COPY: a). Returns NULLREGION, SIMPLEREGION (a rectangle),
// COMPLEXREGION, or ERROR.
int CombineRgn(HRGN dest, HRGN a, HRGN b, int mode);
// The smallest rectangle around the region (empty for an empty region); the
// complexity as CombineRgn answers it.
int GetRgnBox(HRGN region, RECT* rect);
// Every primitive on dc, blits included, changes only pixels of a copy of the region
// (in the DC's coordinates at the time of the call) as well as its clip; 0 removes it.
// Selecting a bitmap into a memory DC removes it too. Regions cannot be selected with
// SelectObject.
int SelectClipRgn(HDC dc, HRGN region);
// The colour set, or CLR_INVALID outside the clip area.
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y);

// ---- Raster operations -----------------------------------------------------------------

constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD SRCPAINT = 0x00EE0086;
constexpr DWORD SRCAND = 0x008800C6;
constexpr DWORD SRCINVERT = 0x00660046;
constexpr DWORD SRCERASE = 0x00440328;
constexpr DWORD NOTSRCCOPY = 0x00330008;
constexpr DWORD NOTSRCERASE = 0x001100A6;
constexpr DWORD MERGECOPY = 0x00C000CA;
constexpr DWORD MERGEPAINT = 0x00BB0226;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATPAINT = 0x00FB0A09;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// Any ternary raster operation: bits 16-23 hold the result for each combination
// (pattern << 2 | source << 1 | destination). A monochrome source meets a colour
// destination as 0 = the destination's text colour and 1 = its background colour; a
// colour source meets a monochrome destination as 1 where it equals the source DC's
// background colour. On a monochrome destination colour brushes are dithered.
BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy, DWORD rop);
// Nearest-neighbour stretching; opposite signs of the two widths (or heights) mirror.
BOOL StretchBlt(HDC dest, int x, int y, int width, int height, HDC source, int sx, int sy,
                int sourceWidth, int sourceHeight, DWORD rop);

// ---- Bitmaps ---------------------------------------------------------------------------

// A bitmap of the depth of the bitmap selected into dc when it is a memory DC, else of
// dc's device (0: the screen); black. Sizes of 0 are allowed.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
// A bitmap of planes × bits (depth class), black, or set from bits in the device
// format of 1-bit bitmaps (rows of whole 16-bit words, most significant bit first).
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);

// ---- Device-independent bitmaps ------------------------------------------------

struct BITMAPCOREHEADER {
  DWORD bcSize = 12;
  WORD bcWidth = 0;
  WORD bcHeight = 0;
  WORD bcPlanes = 1;
  WORD bcBitCount = 0;
};
struct BITMAPINFOHEADER {
  DWORD biSize = 40;
  LONG biWidth = 0;
  LONG biHeight = 0;   // positive: bottom-up rows; negative: top-down (uncompressed only)
  WORD biPlanes = 1;
  WORD biBitCount = 0;
  DWORD biCompression = 0;
  DWORD biSizeImage = 0;
  LONG biXPelsPerMeter = 0;
  LONG biYPelsPerMeter = 0;
  DWORD biClrUsed = 0;
  DWORD biClrImportant = 0;
};
struct RGBQUAD {
  BYTE rgbBlue = 0;
  BYTE rgbGreen = 0;
  BYTE rgbRed = 0;
  BYTE rgbReserved = 0;
};
struct RGBTRIPLE {
  BYTE rgbtBlue = 0;
  BYTE rgbtGreen = 0;
  BYTE rgbtRed = 0;
};
// A header followed by its colour table. Core headers (bcSize 12, RGBTRIPLE table)
// are passed through the same pointer types, as the caller's bytes.
struct BITMAPINFO {
  BITMAPINFOHEADER bmiHeader;
  RGBQUAD bmiColors[1];
};

constexpr DWORD BI_RGB = 0;
constexpr DWORD BI_RLE8 = 1;
constexpr DWORD BI_RLE4 = 2;
constexpr DWORD CBM_INIT = 4;
constexpr UINT DIB_RGB_COLORS = 0;
constexpr UINT DIB_PAL_COLORS = 1;

// A bitmap compatible with dc (as CreateCompatibleBitmap; 0: the screen) of the DIB's
// size; with CBM_INIT its pixels come from bits and the table of info (nearest colours
// of the bitmap's depth). RLE8 and RLE4 data take biSizeImage bytes and are stopped at
// the row and image boundaries. 0 for an invalid header or DIB_PAL_COLORS.
HBITMAP CreateDIBitmap(HDC dc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);
// Gives `count` rows of a DIB from its row `first` (in the DIB's order of rows), or null
// when they cannot be had; the rows stay valid until the next call.
using DibRowSource = const void* (*)(void* context, UINT first, UINT count);
// A bitmap compatible with dc (0: the screen) of an uncompressed DIB's size and table,
// its pixels decoded from rows asked of source in bands of at most bandRows rows, from
// the bitmap's top row down. 0 for an invalid or compressed header, or when the source
// fails.
HBITMAP CreateDIBitmapFromRows(HDC dc, const BITMAPINFO* info, UINT bandRows, DibRowSource source, void* context);
// Reads rows of the bitmap as a DIB of info's bit count (1, 4, 8 or 24). The header's
// width, height and image size are set from the bitmap (a negative height asks for
// top-down rows), and for 8 bits and below the fixed palette of that depth is written
// as its colour table. Without bits only the header and table are filled and the
// bitmap's height is returned. With bits, rows start .. start + lines − 1 (counted from
// the bottom for bottom-up rows) are written and their number returned; 0 on failure.
int GetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* info,
              UINT usage);
// Sets rows start .. start + lines − 1 of the bitmap (counted from the bottom for
// bottom-up rows, from the top for top-down ones) from bits, `lines` rows of the DIB
// that info describes, as the nearest colours of the bitmap's depth. The DIB must be
// uncompressed and as wide as the bitmap. Returns the rows set, 0 on failure.
int SetDIBits(HDC dc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* info,
              UINT usage);
// Copies a DIB's source rectangle (origin at the DIB's lower-left corner for bottom-up
// rows) stretched onto dc's rectangle with rop. Returns the number of source rows, 0 on
// failure.
int StretchDIBits(HDC dc, int x, int y, int width, int height, int sx, int sy, int sourceWidth,
                  int sourceHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
// Puts count pixels onto row y of dc from x on with rop, exactly as StretchDIBits of a
// one-row 24-bit DIB of the pixels at their own size does, without building the DIB.
BOOL PutPixelRow(HDC dc, int x, int y, const Pixel* pixels, int count, DWORD rop);

// ---- A memory DC with a bitmap of its own ----------------------------------------

// The bitmap's pixels as a 24-bit surface, read as a DIB through dc; null when they
// cannot be read.
std::unique_ptr<Surface> ReadBitmapPixels(HDC dc, HBITMAP bitmap);
// Writes the bitmap's pixels as WriteSurfacePng does, reading them where they are;
// false (errno telling why) when it cannot be written or there is no such bitmap.
bool WriteBitmapPng(HBITMAP bitmap, const char* path);
// Writes the bitmap's first rows as the stream's next rows, reading them where they are:
// the bitmap must stay as it is until the stream's next call (PngStream::write).
bool WriteBitmapRows(PngStream& png, HBITMAP bitmap, int rows);

// The bitmap is compatible with target (0: the screen), or of depth bits per pixel when
// depth is given; it stays selected until the DC and the bitmap are released with the
// object.
class MemoryBitmap {
 public:
  MemoryBitmap() = default;
  MemoryBitmap(HDC target, int width, int height, int depth = 0, COLORREF blank = 0x000000) {
    open(target, width, height, depth, blank);
  }
  ~MemoryBitmap() { close(); }
  MemoryBitmap(const MemoryBitmap&) = delete;
  MemoryBitmap& operator=(const MemoryBitmap&) = delete;

  // Releases what it held and makes a new one, compatible with target unless a depth
  // (planes × bits) is given, every pixel blank: false when the DC or bitmap cannot be made.
  bool open(HDC target, int width, int height, int depth = 0, COLORREF blank = 0x000000);
  void close();
  bool ok() const { return static_cast<bool>(previous_); }
  HDC dc() const { return dc_; }
  HBITMAP bitmap() const { return bitmap_; }
  // Selects the bitmap out and hands it over; the DC stays until the object goes.
  HBITMAP release();

 private:
  HDC dc_;
  HBITMAP bitmap_;
  HGDIOBJ previous_;
};

}  // namespace plat
