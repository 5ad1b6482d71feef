/*
 * Gives the text tests a fresh engine context each, a known set of fonts and readable results to
 * compare. The fonts are pinned before the library is loaded again, because loading is what builds
 * the font list. Paths come back through VX_PATHFORALL as the same contours that FreeTypeOutline
 * produces, so the two can be compared directly. AspectDevice works through process-wide globals,
 * so only one may live at a time, and it has to exist before the context it should affect is
 * started.
 */
#include "text_fixture.h"

#include <algorithm>

#include "core/device.h"
#include "core/library.h"
#include "core/path.h"
#include "fonts/face.h"
#include "platform/fonts/pinned_fonts.h"

namespace text_test {

void ReloadEngine() {
  vx::UnloadLibraryFrame();
  ASSERT_TRUE(vx::LoadLibraryFrame());
}

void UsePinnedEngineFonts() {
  // Every suite's set-up comes through here, but only the first one pins and reloads. The flag is
  // set before the work, so a failed reload is not tried again.
  static bool pinned = false;
  if (pinned) return;
  pinned = true;
  testing_support::UsePinnedFonts();
  ReloadEngine();
}

std::vector<plat::Pixel> Pixels(const Canvas& canvas) {
  const std::unique_ptr<plat::Surface> surface = canvas.surface();
  EXPECT_NE(surface, nullptr);
  // Without a surface the test has already failed, and the empty result keeps the callers from
  // reading through null.
  return surface ? std::vector<plat::Pixel>(surface->pixels.begin(), surface->pixels.end()) : std::vector<plat::Pixel>{};
}

int Inked(const Canvas& canvas) {
  const std::vector<plat::Pixel> pixels = Pixels(canvas);
  return static_cast<int>(std::count_if(pixels.begin(), pixels.end(), [](plat::Pixel p) { return p != 0xFFFFFF; }));
}

int Differences(const Canvas& a, const Canvas& b) {
  const std::vector<plat::Pixel> pa = Pixels(a), pb = Pixels(b);
  EXPECT_EQ(pa.size(), pb.size());
  int n = 0;
  // If the sizes differ, the check above fails the test and only the pixels both have are
  // compared.
  for (size_t i = 0; i < pa.size() && i < pb.size(); ++i) n += pa[i] != pb[i];
  return n;
}

namespace {

// The seam's functions are plain pointers with no data argument, so they find the live
// AspectDevice and its DC through these globals.
AspectDevice* gAspect = nullptr;
plat::HDC gMeasuring;

int AspectCaps(plat::HDC dc, int index) {
  // Only the two resolution queries on the measuring DC are replaced; the rest goes to the
  // platform. The values are read at each query, so a test can set them after construction.
  if (dc == gMeasuring && index == vx::LOGPIXELSX) return gAspect->logPixelsX;
  if (dc == gMeasuring && index == vx::LOGPIXELSY) return gAspect->logPixelsY;
  return plat::GetDeviceCaps(dc, index);
}
bool NoWindow(plat::HWND, plat::RECT*) { return false; }
plat::HDC MeasuringDc() { return gMeasuring = plat::CreateCompatibleDC(plat::HDC{}); }
void DeleteDc(plat::HDC dc) { plat::DeleteDC(dc); }
constexpr vx::DeviceSeam kAspectSeam{AspectCaps, NoWindow, MeasuringDc, DeleteDc};

}  // namespace

AspectDevice::AspectDevice() {
  // Set before the seam is installed and cleared after it is removed, so AspectCaps does not meet
  // a null pointer.
  gAspect = this;
  vx::SetDeviceSeam(&kAspectSeam);
}

AspectDevice::~AspectDevice() {
  vx::SetDeviceSeam(nullptr);
  gAspect = nullptr;
}

void TextTest::SetUp() { ASSERT_EQ(VX_START(&ctx_), VX_OK); }

void TextTest::TearDown() {
  // A test that quits its own context leaves 0 here to skip the second quit.
  if (ctx_) {
    EXPECT_EQ(VX_QUIT(&ctx_), VX_OK);
  }
}

std::string TextTest::currentFont() {
  char name[256] = {};
  VX_CURRENTFONT(ctx_, name, sizeof name);
  return name;
}

void TextTest::selectAtGlyphUnits(const std::string& name) {
  select(name);
  // The same 1000 units per em as in FreeTypeOutline, so both outlines share one scale.
  VX_MAKEFONT(ctx_, 1000, 0, 0, 1000, 0, 0, nullptr);
}

void TextTest::drawOn(int width, int height) {
  const IntRect bounds{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
  VX_AUTOSETUP(ctx_, plat::HWND{}, plat::HDC{}, 0, 0, 0, &bounds, 0, 0);
}

namespace {

struct ContourBuild {
  std::vector<Contour> contours;
};

testing_support::Pt Pt(double x, double y) { return {x, y}; }

void CloseLast(ContourBuild& b) {
  if (b.contours.empty()) return;
  Contour& c = b.contours.back();
  const testing_support::Pt last = c.segments.empty() ? c.start : c.segments.back().end;
  // Adds the closing line only where it has length: a contour ending at (10, 10) gets a line back
  // to its start at (0, 0), while one that already ends there stays as it is.
  if (last.x != c.start.x || last.y != c.start.y) c.segments.push_back({false, {}, {}, c.start});
}

}  // namespace

std::vector<Contour> TextTest::pathContours() {
  ContourBuild b;
  // The callbacks capture nothing, so the contours travel through the last argument. Lines and
  // curves extend the newest contour, which needs a moveto before them.
  VX_PATHFORALL(
      ctx_,
      [](int16_t, double x, double y, void* d) {
        static_cast<ContourBuild*>(d)->contours.push_back({Pt(x, y), {}});
      },
      [](int16_t, double x, double y, void* d) {
        static_cast<ContourBuild*>(d)->contours.back().segments.push_back({false, {}, {}, Pt(x, y)});
      },
      [](int16_t, double x1, double y1, double x2, double y2, double x3, double y3, void* d) {
        static_cast<ContourBuild*>(d)->contours.back().segments.push_back({true, Pt(x1, y1), Pt(x2, y2), Pt(x3, y3)});
      },
      [](int16_t, void* d) { CloseLast(*static_cast<ContourBuild*>(d)); }, &b);
  return b.contours;
}

std::vector<uint8_t> TextTest::pathKinds() {
  std::vector<uint8_t> kinds;
  path().forEach([&](const vx::PathElement& e) { kinds.push_back(e.kind); });
  return kinds;
}

vx::Point TextTest::currentPoint() {
  // An unlikely position that shows up in a failure if the call reports no point.
  vx::Point p{-12345, -12345};
  VX_CURRENTPOINT(ctx_, &p.x, &p.y);
  return p;
}

double TextTest::stringWidth(const std::string& text) {
  double width = -1, height = -1;
  VX_STRINGWIDTH(ctx_, text.data(), static_cast<int16_t>(text.size()), &width, &height);
  return width;
}

double TextTest::fastWidth(const std::string& text) {
  double width = -1;
  VX_FASTSTRINGWIDTH(ctx_, text.data(), static_cast<int16_t>(text.size()), &width);
  return width;
}

std::vector<Contour> FreeTypeOutline(const std::string& fullName, unsigned char ch) {
  const auto face = plat::OpenFontFace(fullName, 1000);
  if (!face) {
    ADD_FAILURE() << "no font " << fullName;
    return {};
  }
  FT_Face ft = nullptr;
  // Opens a face of its own, so setting the size does not disturb the one the catalog holds.
  EXPECT_EQ(FT_New_Face(plat::FreeTypeLibrary(), face->entry().file.c_str(), face->entry().faceIndex, &ft), 0);
  FT_Set_Pixel_Sizes(ft, 0, 1000);
  EXPECT_EQ(FT_Load_Glyph(ft, face->file->glyphs[ch], FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
  // FreeType gives coordinates in 1/64 units, hence the divisor. The outline belongs to the face,
  // so it is converted before FT_Done_Face.
  std::vector<Contour> contours = testing_support::DecomposeWithFreeType(ft->glyph->outline, 64.0);
  FT_Done_Face(ft);
  return contours;
}

}  // namespace text_test
