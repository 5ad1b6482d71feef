// Objects with a solid fill and a single stroke on the device, against their golden
// pictures (tests/fixtures/editor/render; GLYPHORA_UPDATE_GOLDENS=1 writes them again
// after a deliberate change), and the same objects as EPS judged by Ghostscript.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "plat/surface.h"
#include "support/ghostscript.h"
#include "support/pictures.h"
#include "support/temp_folder.h"
#include "picture_checks.h"
#include "test_objects.h"

namespace editor {
namespace {

using testing::FixturePages;
using testing::RenderObjects;

TEST(ObjectPixels, EveryFixturePageMatchesItsGoldenPicture) {
  testing::ExpectGoldenPictures(FixturePages(), "render");
}

plat::COLORREF PixelAt(const plat::Surface& s, double pageX, double pageY) {
  return plat::ColorFromPixel(s.at(static_cast<int>(pageX), testing::kPageHeight - 1 - static_cast<int>(pageY)));
}

TEST(ObjectPixels, FillsPaintInsideAndStrokesOnTheOutline) {
  const auto circle = RenderObjects(FixturePages()[3].objects, 72);
  ASSERT_TRUE(circle);
  EXPECT_EQ(PixelAt(*circle, 80, 60), plat::RGB(0, 153, 51));
  EXPECT_EQ(PixelAt(*circle, 125, 60), plat::RGB(0, 0, 0));
  EXPECT_EQ(PixelAt(*circle, 150, 110), plat::RGB(255, 255, 255));
  // An open path is filled as if closed: the inside of the chord of the curve is blue.
  const auto curve = RenderObjects(FixturePages()[1].objects, 72);
  ASSERT_TRUE(curve);
  EXPECT_EQ(PixelAt(*curve, 30, 40), plat::RGB(0, 0, 255));
}

TEST(ObjectPixels, AOneSegmentPathIsNeverFilled) {
  const auto blank = RenderObjects({testing::Filled(testing::Polyline({{20, 20}}, false), 0, 0, 1, 0)}, 72);
  ASSERT_TRUE(blank);
  for (int y = 0; y < blank->height; ++y)
    for (int x = 0; x < blank->width; ++x) ASSERT_EQ(plat::ColorFromPixel(blank->at(x, y)), plat::RGB(255, 255, 255));
}

TEST(ObjectPixels, ResolutionScalesThePage) {
  const auto page = RenderObjects(FixturePages()[3].objects, 144);
  ASSERT_TRUE(page);
  EXPECT_EQ(page->width, 2 * testing::kPageWidth);
  EXPECT_EQ(page->height, 2 * testing::kPageHeight);
  EXPECT_EQ(plat::ColorFromPixel(page->at(160, 120)), plat::RGB(0, 153, 51));
}

TEST(ObjectEps, GhostscriptRendersEveryFixturePageLikeTheDevice) {
  SKIP_WITHOUT_GHOSTSCRIPT();
  testing::ExpectGhostscriptAgrees(FixturePages(), 72, "glyphora-object-eps");
}

}  // namespace
}  // namespace editor
