// Engine contexts with the tests' pinned fonts, a white bitmap to paint text on, and
// the current path read back as contours for comparison with FreeType's outlines.
#pragma once

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "core/context.h"
#include "core/path.h"
#include "../level_settings.h"
#include "plat/gdi.h"
#include "plat/surface.h"
#include "platform/fonts/outline_decoder.h"
#include "scene/runner.h"
#include "vxcore.h"

namespace vx {
inline void PrintTo(const Point& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }
}  // namespace vx

namespace text_test {

using testing_support::Contour;

// Rebuilds the engine's font list from the pinned fonts (once per process).
void UsePinnedEngineFonts();
// Unloads and loads the library frame again, so that the font list is rebuilt.
void ReloadEngine();

using vx::scene::Canvas;

// The canvas's pixels (0x00RRGGBB), top row first.
std::vector<plat::Pixel> Pixels(const Canvas& canvas);
// Pixels that are not white.
int Inked(const Canvas& canvas);
// The number of pixels in which two canvases of one size differ.
int Differences(const Canvas& a, const Canvas& b);

// A measuring device of the given resolution for the contexts started while it lives.
struct AspectDevice {
  AspectDevice();
  ~AspectDevice();
  AspectDevice(const AspectDevice&) = delete;
  AspectDevice& operator=(const AspectDevice&) = delete;

  int logPixelsX = 96;
  int logPixelsY = 96;
};

class TextTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UsePinnedEngineFonts(); }
  void SetUp() override;
  void TearDown() override;

  vx::EngineContext& context() { return *static_cast<vx::EngineContext*>(VX_GETBACKDOOR(ctx_)); }
  vx::GState& gstate() { return context().current(); }
  vx::Path path() { return vx::Path(context()); }

  void select(const std::string& name) { VX_FINDFONTSETFONT(ctx_, name.data(), static_cast<int16_t>(name.size())); }
  std::string currentFont();
  // Selects the font at 1000 user units per em: glyph units are user units.
  void selectAtGlyphUnits(const std::string& name);
  // One unit per pixel with y up on a canvas of that size.
  void drawOn(int width, int height);
  // The current path in user space, each contour closed by a line to its start.
  std::vector<Contour> pathContours();
  // The kinds of the current path's elements.
  std::vector<uint8_t> pathKinds();
  vx::Point currentPoint();
  double stringWidth(const std::string& text);
  double fastWidth(const std::string& text);

  int16_t ctx_ = 0;
};

// FreeType's own outline of the character in the catalog font, unhinted at 1000
// units per em, conics raised to cubics.
std::vector<Contour> FreeTypeOutline(const std::string& fullName, unsigned char ch);

// FreeType rounds scaled points to 1/64 unit; the native buffer keeps 1/65536.
constexpr double kOutlineTolerance = 1.0 / 64;

}  // namespace text_test
