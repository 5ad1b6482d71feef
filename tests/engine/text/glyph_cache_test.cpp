// Shown characters come from the context's cache of character shapes: what a show
// paints equals the characters' outlines filled one by one through the path, under any
// matrix, origin, clip and device limits, with the cache's entries changing between
// shows, and the cache stays within its budget.
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/raster_paint.h"
#include "text/glyph.h"
#include "text/glyph_cache.h"
#include "text_fixture.h"

namespace text_test {
namespace {

// Paints the same text once with VX_SHOW and once by filling each character's outline through the
// path, and requires equal pixels. Each comparison starts both ways from the same saved state and
// the same origin, and both helpers leave an empty path behind. The cache lives in the context, so
// earlier shows in a test fill it for later ones; the tests use this to catch stale shapes after a
// change of font or matrix and to push the cache against its budget.
constexpr int kWidth = 320;
constexpr int kHeight = 160;
const std::string kText = "Hamburg fonts & 0.9% @gly";

// The setup runs inside a saved state before the move, so the origins pass through whatever matrix
// it leaves.
struct Case {
  const char* name;
  std::function<void(int16_t ctx)> setUp;
  std::vector<vx::Point> origins;  // user space
};

std::vector<Case> Cases() {
  // The origins differ in their fractions, and (6.37, 40.81) comes twice so that a show meets a
  // position it has already used.
  const std::vector<vx::Point> fractions = {{6, 40}, {6.37, 40.81}, {7.5, 39.5}, {8.999, 41.001}, {6.37, 40.81}};
  return {
      {"upright", [](int16_t ctx) { VX_SCALEFONT(ctx, 24); }, fractions},
      {"small", [](int16_t ctx) { VX_SCALEFONT(ctx, 7); }, fractions},
      {"rotated and scaled",
       [](int16_t ctx) {
         VX_TRANSLATE(ctx, 20.25, 10.5, nullptr);
         VX_ROTATE(ctx, 17, nullptr);
         VX_SCALE(ctx, 1.7, 1.2, nullptr);
         VX_SCALEFONT(ctx, 18);
       },
       fractions},
      {"slanted font matrix, fine flatness",
       [](int16_t ctx) {
         VX_SCALEFONT(ctx, 30);
         VX_MAKEFONT(ctx, 1, 0, 0.35, 1, 0, 0, nullptr);
         VX_SETFLAT(ctx, 0.3);
       },
       fractions},
      {"through a clip path",
       [](int16_t ctx) {
         VX_NEWPATH(ctx);
         VX_MOVETO(ctx, 30, 20);
         VX_LINETO(ctx, 200, 70);
         VX_LINETO(ctx, 40, 120);
         VX_CLOSEPATH(ctx);
         VX_CLIP(ctx);
         // Clears the triangle, which has done its work as the clip and must not become part of
         // the text's path.
         VX_NEWPATH(ctx);
         VX_SCALEFONT(ctx, 40);
       },
       fractions},
      {"across the device limits",
       [](int16_t ctx) {
         // The limits 12 and 150 lie inside the 320 by 160 canvas, so characters get cut where the
         // canvas itself would not cut them.
         VX_SETMAXINT(ctx, 150);
         VX_SETMININT(ctx, 12);
         VX_SCALEFONT(ctx, 36);
       },
       {{2.5, 40.25}, {120.7, 60.3}, {60.1, 140.6}}},
      {"far beyond the device", [](int16_t ctx) { VX_SCALEFONT(ctx, 24); }, {{-3e7, 40}, {5e9, -7e8}}},
      {"with the path store nearly full",
       [](int16_t ctx) {
         VX_SCALEFONT(ctx, 24);
         // Levels whose paths leave room for the smallest characters only.
         for (int level = 0; level < 7; ++level) {
           // Takes about half of the room that is left, less a few elements for the move, so seven
           // levels leave a little over 1/128 of the store.
           const int lines = (vx::kStoreLast - vx::CurrentGState(ctx)->PathStart) / 2 / vx::ElementCost(vx::kLineTo) - 3;
           VX_MOVETO(ctx, 0, 0);
           for (int i = 0; i < lines; ++i) VX_LINETO(ctx, i % 2, 0);
           VX_GSAVE(ctx);
           VX_NEWPATH(ctx);
         }
       },
       {{6.37, 40.81}}},
  };
}

class GlyphCacheTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    drawOn(kWidth, kHeight);
    select("DejaVu Sans");
  }

  // VX_SHOW's characters filled one by one through the path, as the show would paint
  // them without its cache; the show's origin is where VX_MOVETO puts the current point.
  void fillThroughPath(const Canvas& canvas, const std::string& text, vx::Point at) {
    VX_MOVETO(ctx_, at.x, at.y);
    const vx::Point o = vx::CurrentUserPoint(gstate());
    // The origin was read before this save, and the restore drops the paths built for the
    // characters.
    ASSERT_EQ(VX_GSAVE(ctx_), VX_OK);
    double advance = 0;
    for (const char ch : text) {
      VX_NEWPATH(ctx_);
      // The call still sees the advance before this character; its result, the character's width,
      // is added afterwards and places the next one.
      advance += vx::AppendCharOutline(ctx_, context(), static_cast<uint8_t>(ch), {o.x + advance, o.y});
      VX_FILL(ctx_, canvas.dc());
    }
    ASSERT_EQ(VX_GRESTORE(ctx_), VX_OK);
    VX_NEWPATH(ctx_);
  }

  void show(const Canvas& canvas, const std::string& text, vx::Point at) {
    VX_MOVETO(ctx_, at.x, at.y);
    VX_SHOW(ctx_, canvas.dc(), text.data(), static_cast<int16_t>(text.size()));
    VX_NEWPATH(ctx_);
  }

  IntRect lastBox() {
    // The box keeps its -1 values if the call writes nothing.
    IntRect box{-1, -1, -1, -1};
    VX_LASTPATHDEVICEBBOX(ctx_, &box, 0, 1);
    return box;
  }
};

bool operator==(const IntRect& a, const IntRect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST_F(GlyphCacheTest, ShowsPaintTheOutlinesFilledThroughThePath) {
  const std::vector<Case> cases = Cases();
  // Twice over, so that the second round finds its strikes made by the first.
  for (int round = 0; round < 2; ++round) {
    for (const Case& c : cases) {
      for (const vx::Point at : c.origins) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(at.x) + ", " + std::to_string(at.y) + ", round " +
                     std::to_string(round));
        Canvas shown(kWidth, kHeight), expected(kWidth, kHeight);
        // Both ways need the same starting state. Without the save and restore, a second
        // VX_SCALEFONT by 24 would give size 576.
        ASSERT_EQ(VX_GSAVE(ctx_), VX_OK);
        c.setUp(ctx_);
        fillThroughPath(expected, kText, at);
        // Must be read before the show, which replaces the last path's box with its own.
        const IntRect expectedBox = lastBox();
        // A single restore would not do: the case with the nearly full store saves seven more
        // levels.
        VX_GRESTOREALL(ctx_);
        ASSERT_EQ(VX_GSAVE(ctx_), VX_OK);
        c.setUp(ctx_);
        show(shown, kText, at);
        VX_GRESTOREALL(ctx_);
        EXPECT_EQ(Differences(shown, expected), 0);
        EXPECT_TRUE(lastBox() == expectedBox) << "the last character's box";
        // The far origins leave the canvas blank, so ink is required of the others only, where two
        // blank pictures would otherwise pass as equal.
        if (std::fabs(at.x) < 1e6) {
          EXPECT_GT(Inked(expected), 100);
        }
      }
    }
  }
}

TEST_F(GlyphCacheTest, AChangedFontOrMatrixIsNotServedTheOldShapes) {
  Canvas first(kWidth, kHeight), shown(kWidth, kHeight), expected(kWidth, kHeight);
  VX_SCALEFONT(ctx_, 30);
  // Puts shapes of these letters into the cache, at the origin that the later shows use again.
  show(first, "Rag", {10, 50});

  ASSERT_EQ(VX_GSAVE(ctx_), VX_OK);
  select("Liberation Serif Italic");
  VX_SCALEFONT(ctx_, 30);
  show(shown, "Rag", {10, 50});
  fillThroughPath(expected, "Rag", {10, 50});
  EXPECT_EQ(Differences(shown, expected), 0);
  EXPECT_GT(Differences(shown, first), 100) << "another font";
  ASSERT_EQ(VX_GRESTORE(ctx_), VX_OK);

  // The restore brought back the first font at size 30, so only the matrix differs from the first
  // show.
  VX_SCALE(ctx_, 1.5, 1, nullptr);
  Canvas wider(kWidth, kHeight), widerExpected(kWidth, kHeight);
  show(wider, "Rag", {10, 50});
  fillThroughPath(widerExpected, "Rag", {10, 50});
  EXPECT_EQ(Differences(wider, widerExpected), 0);
  EXPECT_GT(Differences(wider, first), 100) << "another matrix";
}

TEST_F(GlyphCacheTest, StaysWithinItsBudgetOverManySizesAndOrigins) {
  const std::string all = [] {
    std::string s;
    // Covers the 223 codes from 33 to 255, leaving out the control characters and the space.
    for (int ch = 33; ch < 256; ++ch) s += static_cast<char>(ch);
    return s;
  }();
  size_t most = 0;
  bool trimmed = false;
  const auto showAll = [&](double size, vx::Point at) {
    Canvas canvas(kWidth, kHeight);
    select("DejaVu Sans");  // the font matrix back to one unit
    VX_SCALEFONT(ctx_, size);
    // Measured right around the show, so a smaller size afterwards means that the show discarded
    // entries.
    const size_t before = vx::GlyphCacheBytes(context());
    show(canvas, all, at);
    const size_t after = vx::GlyphCacheBytes(context());
    trimmed = trimmed || after < before;
    most = std::max(most, after);
  };
  for (int size = 20; size < 60; ++size) showAll(size, {2.25, 60});
  EXPECT_LT(most, vx::kGlyphCacheBytes) << "old strikes make room";
  // The size stays at 50 while the origin moves by a seventh of a unit each time, so position
  // alone adds entries.
  for (int k = 0; k < 60; ++k) showAll(50, {2.25 + k / 7.0, 60});
  EXPECT_TRUE(trimmed) << "so many origins exceed the budget";
  // At most the budget, and what one show of every character adds beyond it.
  EXPECT_LT(most, vx::kGlyphCacheBytes + vx::kGlyphCacheBytes / 2);

  // After the trimming, a show must still paint correctly from what is left.
  Canvas shown(kWidth, kHeight), expected(kWidth, kHeight);
  show(shown, "Budget", {10.5, 60.5});
  fillThroughPath(expected, "Budget", {10.5, 60.5});
  EXPECT_EQ(Differences(shown, expected), 0);
}

}  // namespace
}  // namespace text_test
