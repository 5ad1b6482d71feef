// The main window's layout from its sizes alone.
#include <gtest/gtest.h>

#include "editor/shell/layout.h"

namespace {

using editor::ChildRect;
using editor::ComputeLayout;
using editor::FitZoom;
using editor::LayoutInput;

// The window of 1000 x 700 loses 32 for the tool bar and 32 for the ruler in width, and 32 for the
// ruler in height, which leaves 936 x 668.
TEST(Layout, ToolBarRulersAndAFittedPageLeaveNoScrollBars) {
  LayoutInput in;
  in.width = 1000;
  in.height = 700;
  const auto out = ComputeLayout(in);
  EXPECT_EQ(out.toolBar, (ChildRect{0, 0, 32, 700}));
  EXPECT_EQ(out.statusBar, ChildRect{});
  EXPECT_EQ(out.rulerCorner, (ChildRect{32, 0, 32, 32}));
  EXPECT_EQ(out.horzRuler, (ChildRect{64, 0, 936, 32}));
  EXPECT_EQ(out.vertRuler, (ChildRect{32, 32, 32, 668}));
  // 936 x 668 for a 792 x 612 page: 1.09 fits, 1.10 would not (674 > 668).
  EXPECT_DOUBLE_EQ(out.zoom, 1.09);
  // The canvas shrinks to the page: 792 x 1.09 is 863.28 and 612 x 1.09 is 667.08, both cut to
  // whole pixels.
  EXPECT_EQ(out.canvas, (ChildRect{64, 32, 863, 667}));
  EXPECT_FALSE(out.horz.shown);
  EXPECT_FALSE(out.vert.shown);
}

TEST(Layout, ALargePageGetsBothBarsTheCornerBoxAndTheirSteps) {
  LayoutInput in;
  in.width = 600;
  in.height = 400;
  in.statusBarShown = true;
  in.fullPage = false;
  in.zoom = 2.0;
  const auto out = ComputeLayout(in);
  // The status bar starts right of the tool bar and takes 20 from the height, so the area is 400 -
  // 32 - 20 = 348 high.
  EXPECT_EQ(out.statusBar, (ChildRect{32, 380, 568, 20}));
  EXPECT_EQ(out.pageWidthPx, 1584);
  EXPECT_EQ(out.pageHeightPx, 1224);
  // Area 536 x 348 less the bars' thickness.
  EXPECT_EQ(out.horzScroll, (ChildRect{64, 363, 519, 17}));
  EXPECT_EQ(out.vertScroll, (ChildRect{583, 32, 17, 331}));
  EXPECT_EQ(out.scrollerCorner, (ChildRect{583, 363, 17, 17}));
  EXPECT_EQ(out.canvas, (ChildRect{64, 32, 519, 331}));
  EXPECT_EQ(out.horz.pageStep, 519);
  EXPECT_EQ(out.horz.lineStep, 32);
  // The furthest scroll position shows the end of the page at the canvas edge: 1065 here and 893
  // down.
  EXPECT_EQ(out.horz.maximum, 1584 - 519);
  EXPECT_EQ(out.vert.maximum, 1224 - 331);
}

TEST(Layout, TheFitNeverGivesZeroOrInfinity) {
  EXPECT_DOUBLE_EQ(FitZoom(792, 612, 1, 1, 0, 500, 1.5), 1.5) << "no room: the zoom stays";
  EXPECT_DOUBLE_EQ(FitZoom(792, 612, 1, 1, -40, -3, 1.5), 1.5);
  EXPECT_DOUBLE_EQ(FitZoom(3600, 3600, 1, 1, 5, 5, 1.0), 0.01) << "at least 1 %";
  // In floating point 0.29 * 100 comes out just below 29, so plain truncation would lose a step.
  EXPECT_DOUBLE_EQ(FitZoom(100, 100, 1, 1, 29, 29, 1.0), 0.29) << "no flip to 28 %";
  LayoutInput tiny;
  // Smaller than the tool bar and ruler together, so unguarded subtraction would give negative
  // sizes.
  tiny.width = 10;
  tiny.height = 10;
  const auto out = ComputeLayout(tiny);
  EXPECT_GE(out.canvas.width, 0);
  EXPECT_GE(out.canvas.height, 0);
}

}  // namespace
