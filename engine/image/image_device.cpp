// Painting images on a device. An upright, unclipped image is one stretching copy; any
// other is painted pixel by pixel: every device pixel of the image's parallelogram is
// taken back through the inverse CTM to the unit square and to the nearest pixel of the
// image stretched to its device size, and only pixels inside the clip region are put.
#include <algorithm>
#include <cmath>

#include "core/color.h"
#include "core/eps.h"
#include "core/polygons.h"
#include "core/raster_paint.h"
#include "image/image.h"
#include "plat/gdi.h"

namespace vx {

namespace {

constexpr plat::DWORD kMaskRopOnes = 0x00E20746;   // the brush where the mask bit is 1
constexpr plat::DWORD kMaskRopZeros = 0x00B8074A;  // the brush where the mask bit is 0
constexpr double kAxisTolerance = 1e-7;
constexpr int kBoxLimit = 32764;
constexpr int kSpanLimit = 32766;
// Device coordinates beyond this are far outside any surface.
constexpr double kFarCoordinate = 1e9;
constexpr double kLargestIntermediate = 1 << 30;
// Pixels of one band of the clip stencil.
constexpr int kStencilPixels = 1 << 20;

bool IsAxisAligned(const UnitSquare& q) {
  return std::abs(q.c10.y - q.c00.y) < kAxisTolerance && std::abs(q.c01.x - q.c00.x) < kAxisTolerance;
}

bool IsUpright(const UnitSquare& q) { return IsAxisAligned(q) && q.c00.x <= q.c11.x && q.c00.y > q.c11.y; }

bool IsFinite(const UnitSquare& q) {
  for (const Point& p : {q.c00, q.c10, q.c01, q.c11})
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  return true;
}

int64_t Rounded(double v) { return std::llround(std::clamp(v, -kFarCoordinate, kFarCoordinate)); }
int Limited(int64_t v, int hi) { return static_cast<int>(std::clamp<int64_t>(v, 0, hi)); }

// The raster operation of a job, and for masks the brush of the current colour, set on
// the destination for one painting. Masks also get black text and white background
// colours there, so that a monochrome mask's bits mean what the operation expects.
class JobSetup {
 public:
  JobSetup(plat::HDC dc, const GState& g, const ImageJob& job) : dc_(dc) {
    if (!job.mask) return;
    rop_ = job.polarity ? kMaskRopOnes : kMaskRopZeros;
    brush_ = plat::CreateSolidBrush(ToColorRef(CurrentRgb(g)));
    previousBrush_ = plat::SelectObject(dc, brush_);
    textColor_ = plat::SetTextColor(dc, plat::RGB(0, 0, 0));
    backgroundColor_ = plat::SetBkColor(dc, plat::RGB(255, 255, 255));
  }
  ~JobSetup() {
    if (!brush_) return;
    plat::SetTextColor(dc_, textColor_);
    plat::SetBkColor(dc_, backgroundColor_);
    if (previousBrush_) plat::SelectObject(dc_, previousBrush_);
    plat::DeleteObject(brush_);
  }
  JobSetup(const JobSetup&) = delete;
  JobSetup& operator=(const JobSetup&) = delete;

  plat::DWORD rop() const { return rop_; }

 private:
  plat::HDC dc_;
  plat::DWORD rop_ = plat::SRCCOPY;
  plat::HBRUSH brush_;
  plat::HGDIOBJ previousBrush_;
  plat::COLORREF textColor_ = 0, backgroundColor_ = 0;
};

// One copy of the whole bitmap onto the device rectangle whose corner is C01.
void StretchUpright(plat::HDC dc, const UnitSquare& q, const ImageSource& source, plat::DWORD rop) {
  const auto coordinate = [](double v) { return static_cast<int>(Rounded(v)); };
  plat::StretchBlt(dc, coordinate(q.c01.x), coordinate(q.c01.y), coordinate(std::abs(q.c01.x - q.c10.x)),
                   coordinate(std::abs(q.c01.y - q.c10.y)), source.dc(), 0, 0, source.width(), source.height(), rop);
}

// Device pixel to bitmap pixel: the inverse CTM takes the pixel's centre to (u, v) in
// the unit square; of the image stretched to W' × H' pixels, (u, v) lies in pixel
// (floor(u·W'), floor((1 − v)·H')), which holds the bitmap pixel that nearest-neighbour
// stretching puts there.
class Sampler {
 public:
  Sampler(const UnitSquare& q, const VxMat3& inverse, const ImageSource& source)
      : inverse_(inverse),
        stretchedWidth_(StretchedSize(q.c10, q.c00)),
        stretchedHeight_(StretchedSize(q.c01, q.c00)),
        width_(source.width()),
        height_(source.height()),
        pixels_(source.pixels()) {}

  bool empty() const { return stretchedWidth_ == 0 || stretchedHeight_ == 0 || pixels_.empty(); }

  uint32_t at(int x, int y) const {
    const Point uv = Transform(inverse_, {x + 0.5, y + 0.5});
    const int64_t sx = SourceIndex(PixelAt(uv.x, stretchedWidth_), stretchedWidth_, width_);
    const int64_t sy = SourceIndex(PixelAt(1 - uv.y, stretchedHeight_), stretchedHeight_, height_);
    return pixels_[static_cast<size_t>(sy * width_ + sx)];
  }

 private:
  static int64_t StretchedSize(Point a, Point b) {
    return std::llround(std::min(std::hypot(a.x - b.x, a.y - b.y), kLargestIntermediate));
  }
  // The pixel of a row or column of size pixels at a position on 0..1.
  static int64_t PixelAt(double unit, int64_t size) {
    const auto n = static_cast<double>(size);
    return std::clamp<int64_t>(static_cast<int64_t>(std::floor(std::clamp(unit * n, 0.0, n))), 0, size - 1);
  }
  static int64_t SourceIndex(int64_t stretched, int64_t stretchedSize, int64_t size) {
    return (2 * stretched + 1) * size / (2 * stretchedSize);
  }

  VxMat3 inverse_;
  int64_t stretchedWidth_, stretchedHeight_;
  int64_t width_, height_;
  std::vector<uint32_t> pixels_;
};

struct Span {
  int left = 0, right = 0;  // [left, right)
};

// The device pixels of the parallelogram C00, C10, C11, C01: the rows of its box and,
// per row, the leftmost and rightmost x its edges reach there.
class Parallelogram {
 public:
  explicit Parallelogram(const UnitSquare& q) {
    const Point corners[4] = {q.c00, q.c10, q.c11, q.c01};
    for (int i = 0; i < 4; ++i) x_[i] = Rounded(corners[i].x), y_[i] = Rounded(corners[i].y);
  }

  plat::RECT box() const {
    const auto [x0, x1] = std::minmax_element(x_, x_ + 4);
    const auto [y0, y1] = std::minmax_element(y_, y_ + 4);
    return {Limited(*x0, kBoxLimit), Limited(*y0, kBoxLimit), Limited(*x1, kBoxLimit), Limited(*y1, kBoxLimit)};
  }

  Span span(int y) const {
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    const auto reach = [&](double x) { lo = std::min(lo, x), hi = std::max(hi, x); };
    for (int i = 0; i < 4; ++i) {
      const int j = (i + 1) % 4;
      if (y < std::min(y_[i], y_[j]) || y > std::max(y_[i], y_[j])) continue;
      if (y_[i] == y_[j]) {
        reach(static_cast<double>(x_[i]));
        reach(static_cast<double>(x_[j]));
      } else {
        const double t = static_cast<double>(y - y_[i]) / static_cast<double>(y_[j] - y_[i]);
        reach(static_cast<double>(x_[i]) + t * static_cast<double>(x_[j] - x_[i]));
      }
    }
    if (lo > hi) return {};
    return {Limited(std::llround(lo), kSpanLimit), Limited(std::llround(hi), kSpanLimit)};
  }

 private:
  int64_t x_[4], y_[4];
};

struct MonochromeInfo {
  plat::BITMAPINFOHEADER header;
  plat::RGBQUAD colors[2];
};

// The clip region over the box, rendered band by band into a monochrome stencil
// (core/raster_paint.h): only what all segments of the clip path cover is inside.
// Without a clip path everything is inside and the box is one band.
class ClipStencil {
 public:
  ClipStencil(EngineContext& c, plat::HDC target, plat::RECT box) : box_(box), g_(c.current()) {
    clipped_ = HasClipPath(g_);
    rows_ = std::max<int>(0, box_.bottom - box_.top);
    if (!clipped_) return;
    segments_ = ClipSegments(c);
    for (const ClipSegment& segment : segments_) box_ = IntersectRects(box_, PolygonBounds(segment.polygons, 0));
    if (segments_.empty()) box_.right = box_.left;
    if (box_.right <= box_.left || box_.bottom <= box_.top) return;
    openBand(target);
  }

  // The area to paint: the box, narrowed to the clip region's box; empty when the
  // stencil cannot be made.
  plat::RECT area() const { return clipped_ && !mask_.ok() ? plat::RECT{} : box_; }
  int bandRows() const { return std::max(1, rows_); }

  // Renders the band of rows that starts at top: false when the device fails.
  bool render(int top) {
    if (!clipped_) return true;
    top_ = top;
    DrawClipMask(mask_.dc(), scratch_.dc(), segments_, -box_.left, -top, box_.right - box_.left, rows_, g_);
    return readBand();
  }

  bool inside(int x, int y) const {
    if (!clipped_) return true;
    const size_t column = static_cast<size_t>(x - box_.left);
    const uint8_t byte = bits_[static_cast<size_t>(y - top_) * rowBytes_ + column / 8];
    return (byte >> (7 - column % 8) & 1) == 0;
  }

 private:
  void openBand(plat::HDC target) {
    const int width = box_.right - box_.left;
    rows_ = std::clamp(kStencilPixels / width, 1, box_.bottom - box_.top);
    while (!(mask_.open(target, width, rows_, 1) && scratch_.open(target, width, rows_, 1))) {
      if (rows_ == 1) {
        mask_.close();
        return;
      }
      rows_ /= 2;
    }
    rowBytes_ = (static_cast<size_t>(width) + 31) / 32 * 4;
    bits_.resize(rowBytes_ * static_cast<size_t>(rows_));
  }

  bool readBand() {
    MonochromeInfo info{};
    info.header.biWidth = box_.right - box_.left;
    info.header.biHeight = -rows_;  // top row first
    info.header.biBitCount = 1;
    const auto lines = static_cast<plat::UINT>(rows_);
    return plat::GetDIBits(mask_.dc(), mask_.bitmap(), 0, lines, bits_.data(),
                           reinterpret_cast<plat::BITMAPINFO*>(&info), plat::DIB_RGB_COLORS) == rows_;
  }

  plat::RECT box_;
  const GState& g_;
  bool clipped_ = false;
  int rows_ = 0;
  int top_ = 0;
  std::vector<ClipSegment> segments_;
  plat::MemoryBitmap mask_, scratch_;
  size_t rowBytes_ = 0;
  std::vector<uint8_t> bits_;
};

// Consecutive pixels of one device row, put onto the device with one transfer.
class PixelRun {
 public:
  PixelRun(plat::HDC dc, plat::DWORD rop) : dc_(dc), rop_(rop) {}

  void add(int x, int y, uint32_t rgb) {
    if (count_ > 0 && (y != y_ || x != x_ + count_)) flush();
    if (count_ == 0) x_ = x, y_ = y;
    for (const int shift : {0, 8, 16}) bytes_.push_back(static_cast<uint8_t>(rgb >> shift));  // blue, green, red
    ++count_;
  }

  void flush() {
    if (count_ == 0) return;
    bytes_.resize(bytes_.size() + 3);  // the row's padding to a multiple of 4 bytes
    plat::BITMAPINFO info{};
    info.bmiHeader.biWidth = count_;
    info.bmiHeader.biHeight = 1;
    info.bmiHeader.biBitCount = 24;
    plat::StretchDIBits(dc_, x_, y_, count_, 1, 0, 0, count_, 1, bytes_.data(), &info, plat::DIB_RGB_COLORS, rop_);
    bytes_.clear();
    count_ = 0;
  }

 private:
  plat::HDC dc_;
  plat::DWORD rop_;
  std::vector<uint8_t> bytes_;
  int x_ = 0, y_ = 0, count_ = 0;
};

void PaintPixelByPixel(EngineContext& c, plat::HDC dc, const UnitSquare& q, const ImageSource& source,
                       plat::DWORD rop) {
  VxMat3 inverse;
  if (!Invert(c.current().CTM.M, &inverse)) return;
  const Sampler sampler(q, inverse, source);
  if (sampler.empty()) return;
  const Parallelogram shape(q);
  // Pixels beyond what the device can change would only cost time.
  plat::RECT box = shape.box(), drawable{};
  if (plat::GetClipBox(dc, &drawable) != 0) box = IntersectRects(box, drawable);
  ClipStencil stencil(c, dc, box);
  const plat::RECT area = stencil.area();
  PixelRun run(dc, rop);
  for (int top = area.top; top < area.bottom; top += stencil.bandRows()) {
    if (!stencil.render(top)) return;
    for (int y = top; y < std::min<int>(top + stencil.bandRows(), area.bottom); ++y) {
      const Span span = shape.span(y);
      for (int x = std::max<int>(span.left, area.left); x < std::min<int>(span.right, area.right); ++x)
        if (stencil.inside(x, y)) run.add(x, y, sampler.at(x, y));
      run.flush();
    }
  }
}

}  // namespace

void PaintImageOnDevice(EngineContext& c, plat::HDC dc, const ImageSource& source, const ImageJob& job) {
  const GState& g = c.current();
  const UnitSquare q = DeviceCorners(g);
  if (!IsFinite(q)) return;
  const JobSetup setup(dc, g, job);
  if (IsUpright(q) && !HasClipPath(g)) {
    StretchUpright(dc, q, source, setup.rop());
  } else {
    PaintPixelByPixel(c, dc, q, source, setup.rop());
  }
}

}  // namespace vx
