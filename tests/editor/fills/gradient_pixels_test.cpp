// Every graded fill and stroke on the device against its golden picture
// (tests/fixtures/editor/gradients; scripts/update-editor-goldens.sh writes them again
// after a deliberate change), and the same page as EPS judged by Ghostscript.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "framework/block_fields.h"
#include "framework/colors.h"
#include "plat/surface.h"
#include "render/handlers.h"
#include "support/ghostscript.h"
#include "support/pictures.h"
#include "support/temp_folder.h"
#include "picture_checks.h"
#include "test_objects.h"

namespace editor {
namespace {

using testing::NamedPage;

constexpr ColorSettings kRgbUnit{kModelRgb, kRangeUnit};

// A wide ellipse, so the clip shows which part of the box a fill paints. Fills come
// alone and every path is smooth: joins and clip corners are where the device's round
// pen and clip rounding and Ghostscript's mitres part by more than a pixel or two.
PathBlock Shape() {
  PathBlock path = testing::Circle({80, 60}, 40);
  for (int i = 1; i <= path.count; ++i)
    for (Point* p : {&path.segment(i).p1, &path.segment(i).p2, &path.segment(i).p3}) p->x = 80 + (p->x - 80) * 1.7;
  return path;
}

ObjectRecord WithFill(int code, uint16_t direction, size_t directionOffset) {
  ObjectRecord object = testing::Stroked(Shape(), 0);
  object.fillType = static_cast<uint16_t>(code);
  SetFillDefaults(code, object.fill, kRgbUnit);
  WriteWord(object.fill, directionOffset, direction);
  return object;
}

// Few rays: where many meet, at the hub, the two rasterisers' thin lines part.
ObjectRecord StarLite(uint16_t rays) {
  ObjectRecord object = WithFill(6, 1, 60);
  WriteWord(object.fill, 58, rays);
  return object;
}

ObjectRecord WithStroke(int code) {
  ObjectRecord object = testing::Stroked(Shape(), 0);
  object.strokeType = static_cast<uint16_t>(code);
  SetStrokeDefaults(code, object.stroke, kRgbUnit);
  if (code == 3) WriteColor(object.stroke, 42, ColorStruct{0.8, 0, 0, 0, kModelRgb, kRangeUnit});
  return object;
}

std::vector<NamedPage> GradientPages() {
  return {
      {"radial-fill", {WithFill(2, 1, 60)}},        {"radial-fill-lower-left", {WithFill(2, 3, 60)}},
      {"liner-fill", {WithFill(3, 13, 60)}},        {"liner-fill-right", {WithFill(3, 2, 60)}},
      {"circle-fill", {WithFill(4, 9, 88)}},        {"line-fill", {WithFill(5, 12, 88)}},
      {"line-fill-center-vertical", {WithFill(5, 14, 88)}},
      {"starlite-fill", {StarLite(12)}},      {"double-stroke", {WithStroke(2)}},
      {"radial-stroke", {WithStroke(3)}},           {"alternate-stroke", {WithStroke(4)}},
  };
}

TEST(GradientPixels, EveryPageMatchesItsGoldenPicture) {
  testing::ExpectGoldenPictures(GradientPages(), "gradients");
}

// Four pixels per point: the passes of a graded stroke lie half a point apart, which at
// 72 dpi is where the two rasterisers' rounding parts by a whole band.
constexpr int kJudgeDpi = 288;

TEST(GradientEps, GhostscriptRendersEveryPageLikeTheDevice) {
  SKIP_WITHOUT_GHOSTSCRIPT();
  testing::ExpectGhostscriptAgrees(GradientPages(), kJudgeDpi, "glyphora-gradient-eps");
}

}  // namespace
}  // namespace editor
