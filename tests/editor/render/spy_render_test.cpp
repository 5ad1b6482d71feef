// RenderObject and RenderWireframe seen through spy renderers: which renderer is called,
// in what order, with which corners and flags, and how deep the graphics state is on
// entry and on exit of each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "render/object_render.h"
#include "test_objects.h"
#include "vxcore.h"

namespace editor {
namespace {

using testing::GStateDepth;
using testing::Polyline;

// What one spy saw when it was called. Enter fills the entry side, the spy adds its own arguments,
// and Leave adds the depth on exit and stores the record.
struct Call {
  std::string who;  // "effect", "fill" or "stroke"
  int depthIn = 0, depthOut = 0;
  bool consume = false;
  BoxCorners corners{};
  bool pathClosed = false;  // the current path on entry ends with a closepath
  int curves = 0;           // curvetos of the current path on entry
  bool hasFill = false, hasStroke = false;  // an effect's links
  int16_t drawMode = 0;
};

// The spies are plain functions without captures, so the log and the context reach them through
// these globals. SpyRender sets both before a test and clears g_log after it; a spy called with
// g_log null would crash in Leave.
std::vector<Call>* g_log = nullptr;
int16_t g_ctx = 0;

struct PathShape {
  bool closed = false;
  int curves = 0;
};

// Walks the current path from start to end. The move, line and curve callbacks each reset the
// flag, so closed ends up true just when the very last element is a closepath.
PathShape CurrentPathShape(int16_t ctx) {
  PathShape shape;
  VX_PATHFORALL(
      ctx, [](int16_t, double, double, void* d) { static_cast<PathShape*>(d)->closed = false; },
      [](int16_t, double, double, void* d) { static_cast<PathShape*>(d)->closed = false; },
      [](int16_t, double, double, double, double, double, double, void* d) {
        auto* s = static_cast<PathShape*>(d);
        s->closed = false;
        ++s->curves;
      },
      [](int16_t, void* d) { static_cast<PathShape*>(d)->closed = true; }, &shape);
  return shape;
}

Call Enter(const std::string& who) {
  Call call;
  call.who = who;
  call.depthIn = GStateDepth(g_ctx);
  const PathShape shape = CurrentPathShape(g_ctx);
  call.pathClosed = shape.closed;
  call.curves = shape.curves;
  return call;
}

// Runs last in each spy, after the path has been dropped, so depthOut shows the level that the
// renderer hands back.
void Leave(Call call) {
  call.depthOut = GStateDepth(g_ctx);
  g_log->push_back(call);
}

void SpyFill(const RenderTarget& target, const BoxCorners& corners, bool consume, ConstBlockBytes) {
  Call call = Enter("fill");
  call.consume = consume, call.corners = corners;
  // Honours the flag as a real renderer would: the path is dropped when it is to be consumed and
  // otherwise stays current for the stroke that follows.
  if (consume) VX_NEWPATH(target.ctx);
  Leave(call);
}

void SpyStroke(const RenderTarget& target, bool consume, ConstBlockBytes) {
  Call call = Enter("stroke");
  call.consume = consume;
  if (consume) VX_NEWPATH(target.ctx);
  Leave(call);
}

void SpyEffect(EffectRun& run) {
  Call call = Enter("effect");
  call.hasFill = run.fill != nullptr, call.hasStroke = run.stroke != nullptr;
  call.drawMode = run.drawMode;
  VX_NEWPATH(run.target.ctx);
  Leave(call);
}

void NoDefaults(BlockBytes, const ColorSettings&) {}
void NoEffectDefaults(BlockBytes, const EffectDefaultsInput&) {}

const StrokeType kSpyStroke{"spy", NoDefaults, SpyStroke};
const FillType kSpyFill{"spy", NoDefaults, SpyFill};
const EffectType kSpyEffect{"spy", NoEffectDefaults, SpyEffect};
// Codes count from 1, so two entries make codes 1 and 2 known. Both lead to the same spy, yet
// RenderObject treats fill 1 as solid and fill 2 as patterned. The effects table knows code 1
// alone.
const StrokeType* const kStrokes[] = {&kSpyStroke, &kSpyStroke};
const FillType* const kFills[] = {&kSpyFill, &kSpyFill};
const EffectType* const kEffects[] = {&kSpyEffect};
const HandlerTables kSpies{{BlockFamily::kStroke, kStrokes}, {BlockFamily::kFill, kFills}, {BlockFamily::kEffect, kEffects}};

class SpyRender : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(VX_START(&g_ctx), 0);
    g_log = &log_;
    // The level of a fresh context. The tests compare against it and so do not rely on a fixed
    // number.
    base_ = GStateDepth(g_ctx);
  }
  void TearDown() override {
    g_log = nullptr;
    VX_QUIT(&g_ctx);
  }
  // Renders with the spy tables and returns a copy of the log, so two results can be held side by
  // side. The null HDC will do because the spies draw nothing. Each call also checks that the
  // saves and restores balance.
  std::vector<Call> Render(const ObjectRecord& object) {
    log_.clear();
    RenderObject(RenderTarget{g_ctx, plat::HDC{}}, object, nullptr, kSpies);
    EXPECT_EQ(GStateDepth(g_ctx), base_) << "unbalanced";
    return log_;
  }
  static ObjectRecord Object(uint16_t effect, uint16_t fill, uint16_t stroke, const PathBlock& path) {
    ObjectRecord object;
    object.effectType = effect, object.fillType = fill, object.strokeType = stroke;
    object.path = path;
    return object;
  }
  std::vector<Call> log_;
  int base_ = 0;
};

const PathBlock kTriangle = Polyline({{10, 10}, {50, 10}, {30, 40}}, true);
const PathBlock kOpen = Polyline({{10, 10}, {50, 10}, {30, 40}}, false);

TEST_F(SpyRender, AnEffectAloneDrawsAndGetsTheFillAndStrokeOfTheObject) {
  // The object has a fill and a stroke too, yet the log holds one entry: they reach the effect as
  // links and are not called on their own.
  const auto calls = Render(Object(1, 2, 1, kTriangle));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].who, "effect");
  EXPECT_TRUE(calls[0].hasFill);
  EXPECT_TRUE(calls[0].hasStroke);
  EXPECT_EQ(calls[0].drawMode, kDrawModeNormal);
  EXPECT_TRUE(calls[0].pathClosed);
  EXPECT_EQ(calls[0].depthIn, base_);
  const auto bare = Render(Object(1, 0, 0, kTriangle));
  ASSERT_EQ(bare.size(), 1u);
  EXPECT_FALSE(bare[0].hasFill);
  EXPECT_FALSE(bare[0].hasStroke);
}

TEST_F(SpyRender, SolidFillKeepsThePathForTheStrokeAtTheSameLevel) {
  const auto calls = Render(Object(0, 1, 1, kTriangle));
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].who, "fill");
  EXPECT_FALSE(calls[0].consume);
  EXPECT_EQ(calls[0].depthIn, base_);
  EXPECT_EQ(calls[0].depthOut, base_);
  // The box of the triangle's points: x runs from 10 to 50 and y from 10 to 40.
  const BoxCorners expected = CornersOfBox(10, 10, 50, 40);
  EXPECT_EQ(calls[0].corners, expected);
  EXPECT_EQ(calls[1].who, "stroke");
  EXPECT_TRUE(calls[1].consume);
  EXPECT_EQ(calls[1].depthIn, base_);
}

TEST_F(SpyRender, SolidFillWithoutStrokeConsumesThePath) {
  const auto calls = Render(Object(0, 1, 0, kTriangle));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_TRUE(calls[0].consume);
}

TEST_F(SpyRender, PatternedFillDrawsInASavedClippedStateAndTheStrokeGetsTheCurvesBack) {
  const PathBlock curve = testing::Curve({0, 0}, {0, 100}, {100, 100}, {100, 0});
  for (uint16_t stroke : {uint16_t{0}, uint16_t{1}}) {
    const auto calls = Render(Object(0, 2, stroke, curve));
    ASSERT_EQ(calls.size(), 1u + stroke);
    EXPECT_EQ(calls[0].who, "fill");
    EXPECT_TRUE(calls[0].consume);
    EXPECT_EQ(calls[0].depthIn, base_ + 1);
    EXPECT_EQ(calls[0].curves, 0) << "the fill sees the flattened path";
    // At its middle the curve reaches 3/4 of the control height of 100, which is 75. A box taken
    // from the control points would give 100.
    EXPECT_NEAR(calls[0].corners[2].y, 75, 0.5) << "the box of the flattened curve";
    if (stroke) {
      // The stroke runs back at the base level, so the clip set for the fill no longer applies to
      // it.
      EXPECT_EQ(calls[1].depthIn, base_);
      EXPECT_EQ(calls[1].curves, 1) << "the stroke follows the stored curve";
      EXPECT_TRUE(calls[1].pathClosed);
    }
  }
}

TEST_F(SpyRender, AnOpenPathIsClosedForTheFillOnly) {
  ObjectRecord object = Object(0, 1, 1, kOpen);
  const auto calls = Render(object);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_TRUE(calls[0].pathClosed);
  // The closing is done on the engine's path. The stored record keeps its three segments and still
  // ends with a lineto.
  EXPECT_EQ(object.path.count, 3);
  EXPECT_EQ(object.path.segment(3).kind, kLineTo);
}

TEST_F(SpyRender, AOneSegmentPathIsNeverFilled) {
  const auto calls = Render(Object(0, 1, 1, Polyline({{10, 10}}, false)));
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].who, "stroke");
  // With neither a fill to draw nor a stroke set, no renderer is called at all.
  EXPECT_TRUE(Render(Object(0, 2, 0, Polyline({{10, 10}}, false))).empty());
}

TEST_F(SpyRender, UnknownCodesSkipTheirFamily) {
  struct Case {
    uint16_t effect, fill, stroke;
    std::vector<std::string> drawn;
  };
  // Each row gives the codes of the three families and the spies expected in order. A code beyond
  // its table drops that family alone, as in 0, 12, 2, where the stroke is still drawn. 65535 is
  // the largest value the field can hold.
  const Case cases[] = {
      {9, 1, 1, {"fill", "stroke"}},  // an unknown effect counts as none
      {0, 12, 2, {"stroke"}},
      {0, 2, 77, {"fill"}},
      {65535, 65535, 65535, {}},
      {0, 0, 0, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> drawn;
    for (const Call& call : Render(Object(c.effect, c.fill, c.stroke, kTriangle))) drawn.push_back(call.who);
    EXPECT_EQ(drawn, c.drawn) << c.effect << " " << c.fill << " " << c.stroke;
  }
}

TEST_F(SpyRender, WireframeDrawsEffectsInOutlineModeWithTheSingleStrokeAndNoFill) {
  int16_t ctx = g_ctx;
  // This test calls RenderWireframe directly and not through Render, so it has to clear the log
  // and check the depth itself. It also needs a real bitmap, since the call takes marks to draw
  // besides the spies.
  log_.clear();
  PageBitmap bitmap(BitmapSize{60, 60});
  MarkSetup marks;
  VX_IDENTMATRIX(&marks.view);
  const ObjectRecord object = Object(1, 2, 2, kTriangle);
  const ObjectRecord before = object;
  RenderWireframe(RenderTarget{ctx, bitmap.dc()}, object, marks, WireframeStrokeBlock(), kSpies);
  ASSERT_EQ(log_.size(), 1u);
  EXPECT_EQ(log_[0].who, "effect");
  EXPECT_FALSE(log_[0].hasFill);
  EXPECT_TRUE(log_[0].hasStroke);
  EXPECT_EQ(log_[0].drawMode, kDrawModeOutline);
  EXPECT_TRUE(SameObject(object, before));
  EXPECT_EQ(GStateDepth(ctx), base_);
}

TEST(RenderObjectBytes, EveryBlockIsTheSameAfterRendering) {
  int16_t ctx = 0;
  ASSERT_EQ(VX_START(&ctx), 0);
  PageBitmap bitmap(BitmapSize{100, 100});
  // Goes through 6 * 8 * 6 = 288 combinations with the real renderers, code 0 standing for none.
  // The defaults are written before the copy is taken, so a difference afterwards can come from
  // rendering alone.
  for (uint16_t effect = 0; effect <= 5; ++effect)
    for (uint16_t fill = 0; fill <= 7; ++fill)
      for (uint16_t stroke = 0; stroke <= 5; ++stroke) {
        ObjectRecord object;
        object.path = testing::Circle({50, 50}, 30);
        object.effectType = effect, object.fillType = fill, object.strokeType = stroke;
        SetEffectDefaults(effect, object.effect, EffectDefaultsInput{"DejaVu Sans", true});
        SetFillDefaults(fill, object.fill, ColorSettings{});
        SetStrokeDefaults(stroke, object.stroke, ColorSettings{});
        const ObjectRecord before = object;
        RenderObject(RenderTarget{ctx, bitmap.dc()}, object, nullptr);
        EXPECT_TRUE(SameObject(object, before)) << effect << " " << fill << " " << stroke;
      }
  VX_QUIT(&ctx);
}

}  // namespace
}  // namespace editor
