// Every effect with every fill kind on the device against its golden picture
// (tests/fixtures/editor/effects; GLYPHORA_UPDATE_GOLDENS=1 writes them again after a
// deliberate change), the same pages as EPS judged by Ghostscript, and Clip To String
// showing one gradient across the whole string.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "effect_objects.h"
#include "framework/block_fields.h"
#include "picture_checks.h"
#include "render/handlers.h"
#include "render/object_render.h"
#include "render/page_bitmap.h"
#include "render/page_render.h"
#include "vxcore.h"
#include "support/ghostscript.h"
#include "support/pictures.h"
#include "test_objects.h"

namespace editor {
namespace {

using testing::EffectObject;
using testing::NamedPage;

constexpr const char* kEffectNames[] = {"", "headline", "dropshadow", "orbit", "spiral"};
constexpr const char* kFillNames[] = {"", "solid", "radial", "liner", "circle", "line", "starlite"};

// Straight segments: the walk follows the path as flattened on its output, which for a
// curve differs between the device and EPS.
PathBlock Arc() { return testing::Polyline({{10, 30}, {45, 85}, {115, 85}, {150, 30}}, false); }

ObjectRecord Page(int effect, int fill) {
  const bool box = effect >= 3;
  ObjectRecord object = EffectObject(effect, box ? testing::Square({25, 5}, 110, 110, 0) : Arc(),
                                     box ? "Glyphora Glyphora " : "Glyphora", fill, 0);
  if (effect == 2) WriteReal(object.effect, 597, 3), WriteReal(object.effect, 603, -3);
  if (effect == 4) WriteReal(object.effect, 615, 1);  // one turn: glyphs large enough to judge
  return object;
}

std::vector<NamedPage> EffectPages() {
  std::vector<NamedPage> pages;
  for (int effect = 1; effect <= 4; ++effect)
    for (int fill = 1; fill <= 6; ++fill)
      pages.push_back({std::string(kEffectNames[effect]) + "-" + kFillNames[fill], {Page(effect, fill)}});
  // Clip To String: one gradient over the string's box; the liner runs from its bottom.
  for (int fill : {2, 3}) {
    ObjectRecord string = Page(1, fill);
    WriteByte(string.effect, 4, 0);
    if (fill == 3) WriteWord(string.fill, 60, 12);  // from the bottom
    pages.push_back({std::string("headline-") + kFillNames[fill] + "-clip-to-string", {string}});
  }
  return pages;
}

TEST(EffectPixels, EveryEffectWithEveryFillMatchesItsGoldenPicture) {
  testing::ExpectGoldenPictures(EffectPages(), "effects");
}

// Where a gradient's band edge meets a glyph's corner the device's whole-pixel clip and
// Ghostscript's exact one part by a few pixels: up to 1 in 2,500 of a page.
TEST(EffectEps, GhostscriptRendersEveryEffectLikeTheDevice) {
  SKIP_WITHOUT_GHOSTSCRIPT();
  testing::ExpectGhostscriptAgrees(EffectPages(), 288, "glyphora-effect-eps", 400);
}

// The radial fill of the string's box alone, as a rectangle object.
ObjectRecord FillOfBox(const RealRect& device, const ObjectRecord& like) {
  const double top = testing::kPageHeight;  // device y grows downwards at 72 dpi
  ObjectRecord box = testing::Stroked(testing::Polyline({{device.left, top - device.bottom},
                                                          {device.right, top - device.bottom},
                                                          {device.right, top - device.top},
                                                          {device.left, top - device.top}},
                                                         true),
                                      0);
  box.fillType = like.fillType;
  box.fill = like.fill;
  return box;
}

// Pixels of the text that differ from the same place of the box's fill.
int TextPixelsUnlikeTheBox(const ObjectRecord& text) {
  const auto probe = testing::ProbeEffect(text, false);
  const auto ours = testing_support::FromSurface(*testing::RenderObjects({text}, 72));
  const auto box = testing_support::FromSurface(*testing::RenderObjects({FillOfBox(probe.stringBox, text)}, 72));
  int unlike = 0;
  for (int y = 0; y < ours.height; ++y)
    for (int x = 0; x < ours.width; ++x)
      if (ours.at(x, y) != 0xFFFFFF && !box.hasNear(x, y, ours.at(x, y))) ++unlike;
  return unlike;
}

TEST(EffectPixels, ClipToStringShowsOneSetOfRingsAcrossTheString) {
  ObjectRecord text = EffectObject(1, Arc(), "OOOO", 2, 0);
  WriteByte(text.effect, 4, 0);
  EXPECT_EQ(TextPixelsUnlikeTheBox(text), 0);
  WriteByte(text.effect, 4, 1);  // each glyph its own rings
  EXPECT_GT(TextPixelsUnlikeTheBox(text), 50);
}

// Rendering only reads the object: every block keeps its bytes, the Spiral's text too.
TEST(EffectPixels, BlocksAreByteIdenticalAfterRendering) {
  for (int effect = 1; effect <= 4; ++effect)
    for (int fill = 0; fill <= 6; ++fill)
      for (int stroke : {0, 1, 2}) {
        ObjectRecord object = Page(effect, fill);
        if (stroke) {
          object.strokeType = static_cast<uint16_t>(stroke);
          SetStrokeDefaults(stroke, object.stroke, ColorSettings{kModelRgb, kRangeUnit});
        }
        const ObjectRecord before = object;
        int16_t ctx = 0;
        ASSERT_EQ(VX_START(&ctx), 0);
        PageBitmap bitmap(BitmapSize{testing::kPageWidth, testing::kPageHeight});
        SetUpPageDevice(ctx, BitmapSize{testing::kPageWidth, testing::kPageHeight}, 72);
        RenderObject(RenderTarget{ctx, bitmap.dc()}, object, nullptr);
        VX_QUIT(&ctx);
        EXPECT_EQ(object.effect, before.effect) << effect << " " << fill << " " << stroke;
        EXPECT_EQ(object.fill, before.fill) << effect << " " << fill << " " << stroke;
        EXPECT_EQ(object.stroke, before.stroke) << effect << " " << fill << " " << stroke;
        EXPECT_TRUE(object.path.segments == before.path.segments && object.path.frame == before.path.frame)
            << effect << " " << fill << " " << stroke;
      }
}

}  // namespace
}  // namespace editor
