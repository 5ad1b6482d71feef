// The view's pure parts by table: the full-page fit, the Other Size range and text,
// scroll clamps, the view transform, the rulers' steps and glyphs, and the paint guard.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/shell/layout.h"
#include "framework/dialog_guard.h"
#include "view/canvas_paint.h"
#include "view/rulers.h"
#include "view/tool_bar.h"
#include "view/view_transform.h"
#include "view/zoom_scroll.h"

namespace {

using namespace editor;

// One row of the fit table. The page sides are in points and scale is device pixels per point, so
// 1.3333333 stands for 96 pixels per inch (96 / 72).
struct FitCase {
  int width, height;  // the main window's client area
  double pageWidth, pageHeight, scale;
};

// Runs the layout twice, feeding the zoom it chose back in as input. The second run must choose
// the same zoom; a fit that depended on the incoming zoom could creep at each layout. The rows mix
// roomy windows with ones so small that little or no canvas is left.
TEST(FullPage, TheFitIsAWholePercentThatFitsAndStaysPutWhenRunAgain) {
  const FitCase cases[] = {
      {1000, 700, 792, 612, 1.0},   {1024, 768, 612, 792, 1.0},  {640, 480, 792, 612, 1.3333333},
      {300, 200, 3600, 3600, 1.0},  {97, 97, 100, 100, 1.0},     {70, 70, 792, 612, 1.0},
      {66, 66, 792, 612, 1.0},      {1920, 1080, 72, 72, 1.0},   {800, 600, 1000, 1000, 0.9},
      {64, 40, 792, 612, 1.0},      {2000, 1500, 792, 612, 1.5}, {500, 400, 612, 1008, 1.25},
  };
  for (const FitCase& c : cases) {
    LayoutInput in;
    in.width = c.width;
    in.height = c.height;
    in.pageWidth = c.pageWidth;
    in.pageHeight = c.pageHeight;
    in.deviceScaleX = in.deviceScaleY = c.scale;
    // in.zoom still has its default here, so this run shows what the fit picks by itself.
    const Layout first = ComputeLayout(in);
    in.zoom = first.zoom;
    const Layout second = ComputeLayout(in);
    const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height);
    EXPECT_DOUBLE_EQ(second.zoom, first.zoom) << what << ": the fit is the same from its own result";
    // The zoom is a fraction, so 0.87 means 87 percent. The tolerance only absorbs the error of
    // storing hundredths in binary.
    EXPECT_NEAR(first.zoom * 100, std::round(first.zoom * 100), 1e-9) << what;
    EXPECT_GE(first.zoom, 0.01) << what;
    EXPECT_TRUE(std::isfinite(first.zoom)) << what;
    // The size checks hold only where the canvas has some area and the zoom is above its floor of
    // 0.01. At the floor the page may be larger than the area, since the fit goes no lower.
    if (first.areaWidth > 0 && first.areaHeight > 0 && first.zoom > 0.01) {
      EXPECT_LE(first.pageWidthPx, first.areaWidth) << what;
      EXPECT_LE(first.pageHeightPx, first.areaHeight) << what;
      EXPECT_FALSE(first.horz.shown || first.vert.shown) << what << ": a fitted page needs no scroll bar";
      // Two percent more would not fit (one more may, by the pixels' rounding).
      const double more = first.zoom + 0.02;
      // One side too large is enough, because the tighter side decides the fit. For the 72 point
      // page at scale 1.0 one percent is 0.72 pixel, which rounding can swallow, while two percent
      // are 1.44 pixels and must show.
      EXPECT_TRUE(PagePixels(c.pageWidth, more, c.scale) > first.areaWidth ||
                  PagePixels(c.pageHeight, more, c.scale) > first.areaHeight)
          << what;
    }
  }
}

// When there is nothing to fit, the layout must hand back the zoom it was given instead of
// dividing by an empty area or page.
TEST(FullPage, AWindowWithNoRoomKeepsTheZoomAndAPageOfNoSizeToo) {
  LayoutInput in;
  in.width = 20;  // less than the tool bar and the ruler
  in.height = 10;
  in.zoom = 0.5;
  EXPECT_DOUBLE_EQ(ComputeLayout(in).zoom, 0.5);
  // The window has room again, so the page width of 0 is now what keeps the zoom at 0.5.
  in.width = 800;
  in.height = 600;
  in.pageWidth = 0;
  EXPECT_DOUBLE_EQ(ComputeLayout(in).zoom, 0.5);
}

// The limit is the percent at which the larger page side reaches 16,000 pixels, rounded down. A
// side of 792 points at 96 dots per inch is 1,056 pixels, and 1,600,000 / 1,056 gives 1515;
// turning the page changes nothing. At 72 dots per inch the same side is 792 pixels and the limit
// rises to 2020.
TEST(OtherSize, TheBarsTopFollowsTheLargerPageSide) {
  struct Case {
    double width, height;
    int dpiX, dpiY, limit;
  } cases[] = {
      {792, 612, 96, 96, 1515},  // 16,000 / 1,056 pixels
      {612, 792, 96, 96, 1515},
      {792, 612, 72, 72, 2020},
      {72, 72, 96, 96, 16666},
      {12, 12, 96, 96, 30000},   // 100,000 lowered by 100s to no more than 30,000
      {54, 54, 96, 96, 22222},
      {3600, 3600, 96, 96, 333},
      {0, 0, 96, 96, 30000},     // no page: the bar's own ceiling
  };
  for (const Case& c : cases)
    EXPECT_EQ(OtherSizeLimit(c.width, c.height, c.dpiX, c.dpiY), c.limit) << c.width << " x " << c.height;
}

// Blanks are dropped wherever they stand, so " 7 5 " reads as 75, and the percent sign may be left
// out. A fraction, a sign or a letter refuses the whole text instead of cutting it short. At limit
// 1515 the text 1513 is taken and 1514 is refused, so the accepted range ends below the limit
// passed in. The fourteen digit row is too large for a 32 bit int and must be refused, not wrapped
// into range.
TEST(OtherSize, OnlyAWholeNumberInsideTheRangeIsAZoom) {
  const int limit = 1515;
  struct Case {
    const char* text;
    int percent;  // 0: refused
  } cases[] = {
      {"150 %", 150}, {"150%", 150}, {" 7 5 ", 75}, {"1", 1},       {"1513", 1513}, {"1514", 0},
      {"0", 0},       {"0 %", 0},    {"", 0},       {"%", 0},       {"-5", 0},      {"12.5", 0},
      {"abc", 0},     {"99999999999999", 0},
  };
  for (const Case& c : cases) {
    const auto parsed = ParseZoomPercent(c.text, limit);
    EXPECT_EQ(parsed.value_or(0), c.percent) << '"' << c.text << '"';
  }
  EXPECT_EQ(ZoomPercentText(75), "75 %");
  // 75.5 percent goes up to 76, so the shown number is rounded and not truncated.
  EXPECT_EQ(ZoomPercent(0.755), 76);
}

// The full-page flag wins over the zoom: at 1.0 the item is 40 with it and 41, the 100 percent
// preset, without it. A preset matches within a small tolerance, because a computed zoom such as
// 0.1 + 1e-9 is seldom bit for bit equal. 0.76 is a full percent away from 0.75 and falls through
// to 47.
TEST(ZoomMenu, FullPageThenTheEqualPresetThenOtherSize) {
  EXPECT_EQ(ZoomMenuItem(true, 1.0), 40u);
  EXPECT_EQ(ZoomMenuItem(false, 1.0), 41u);
  EXPECT_EQ(ZoomMenuItem(false, 0.1 + 1e-9), 46u);
  EXPECT_EQ(ZoomMenuItem(false, 0.75), 43u);
  EXPECT_EQ(ZoomMenuItem(false, 0.76), 47u);
}

// The calls use a line of 10, a page of 400 and a largest offset of 1000. Steps are clamped at
// both ends: 995 + 10 stops at 1000 and 300 - 400 stops at 0. The thumb value counts only for
// SB_THUMBPOSITION, where 5000 is cut to 1000.
TEST(Scrolling, LinesPagesAndTheThumbStayInsideTheRange) {
  using plat::SB_LINEDOWN, plat::SB_LINEUP, plat::SB_PAGEDOWN, plat::SB_PAGEUP, plat::SB_THUMBPOSITION,
      plat::SB_THUMBTRACK;
  struct Case {
    int16_t offset;
    plat::WORD code;
    int thumb;
    int16_t expected;
  } cases[] = {
      {0, SB_LINEUP, 0, 0},          {5, SB_LINEUP, 0, 0},          {40, SB_LINEUP, 0, 30},
      {0, SB_LINEDOWN, 0, 10},       {995, SB_LINEDOWN, 0, 1000},   {1000, SB_LINEDOWN, 0, 1000},
      {300, SB_PAGEUP, 0, 0},        {100, SB_PAGEDOWN, 0, 500},    {800, SB_PAGEDOWN, 0, 1000},
      {100, SB_THUMBPOSITION, 700, 700}, {100, SB_THUMBPOSITION, 5000, 1000},
      {100, SB_THUMBTRACK, 700, 100},  // tracking moves nothing
  };
  for (const Case& c : cases)
    EXPECT_EQ(ScrolledOffset(c.offset, c.code, c.thumb, 10, 400, 1000), c.expected)
        << c.offset << " code " << c.code;
  // With a range of 0 the step to 10 is clamped straight back to 0.
  EXPECT_EQ(ScrolledOffset(0, SB_LINEDOWN, 0, 10, 400, 0), 0) << "a page that fits does not scroll";
}

// One point is 0.5 × 1.25 = 0.625 canvas pixels. Page y grows upward and canvas y downward, so y
// is subtracted from the page's pixel height before the scroll is taken off. The point (100, 200)
// lands at (32.5, 246), and CanvasToPage must undo exactly that.
TEST(ViewTransform, PagePointsLandWhereTheCanvasShowsThem) {
  ViewGeometry v;
  v.zoom = 0.5;
  v.deviceScaleX = 1.25;
  v.deviceScaleY = 1.25;
  v.scrollX = 30;
  v.scrollY = 12;
  // The transform takes the rounded height as given. Working it out again as 382.5 would put the
  // origin at 370.5 instead of 371, half a pixel off the drawn page.
  v.pageHeightPx = 383;  // 612 × 1.25 × 0.5, rounded
  const CanvasPoint origin = PageToCanvas(v, 0, 0);
  EXPECT_DOUBLE_EQ(origin.x, -30);
  EXPECT_DOUBLE_EQ(origin.y, 371);
  const CanvasPoint p = PageToCanvas(v, 100, 200);
  EXPECT_DOUBLE_EQ(p.x, 100 * 0.625 - 30);
  EXPECT_DOUBLE_EQ(p.y, 383 - 200 * 0.625 - 12);
  const CanvasPoint back = CanvasToPage(v, p.x, p.y);
  EXPECT_NEAR(back.x, 100, 1e-9);
  EXPECT_NEAR(back.y, 200, 1e-9);
  EXPECT_DOUBLE_EQ(DeviceScale(1024, 0, 96), 96 / 72.0) << "a display of no size goes by its logical pixels";
  // The size is in millimetres: 270 / 25.4 is about 10.63 inches, so 1024 pixels give about 96.3
  // per inch, or 1.338 per point. With a size of 0 this division is impossible, hence the fallback
  // to logical pixels.
  EXPECT_DOUBLE_EQ(DeviceScale(1024, 270, 96), 1024 / (270 / 25.4) / 72);
}

// ObjectReach returns true only when the bounds it fills in can be relied on to hold the drawing.
// False means that the path's points do not limit what is drawn, so a caller must not skip the
// object by its bounds.
TEST(CanvasReach, PlainStrokesAndFillsStayInsideTheGrownPointsAndEffectsMayNot) {
  ObjectRecord object;
  object.path.count = 2;
  // Segments are counted from 1, so a count of 2 covers segment(1) and segment(2).
  object.path.segment(1) = PathSegment{{10, 20}, {}, {}, kMoveTo};
  object.path.segment(2) = PathSegment{{110, 70}, {}, {}, kLineTo};
  object.strokeType = 1;
  // The 6.0 stored at 36 in the stroke data is the margin seen below: the reach starts at 10 - 6 =
  // 4 in x and ends at 70 + 6 = 76 in y.
  WriteReal(object.stroke, 36, 6.0);
  PointBounds reach;
  ASSERT_TRUE(ObjectReach(object, reach));
  EXPECT_DOUBLE_EQ(reach.minX, 10 - 6.0);
  EXPECT_DOUBLE_EQ(reach.maxY, 70 + 6.0);
  object.effectType = 1;
  EXPECT_FALSE(ObjectReach(object, reach)) << "a headline draws its text beyond the path";
  // The effect is cleared first, so that the stroke type alone causes the next refusal.
  object.effectType = 0;
  object.strokeType = 5;
  EXPECT_FALSE(ObjectReach(object, reach)) << "an object stroke draws shapes along the path";
}

// ---- Rulers ----------------------------------------------------------------------------

TEST(Rulers, SubdivisionsNeedMoreThanThreePixelsAPart) {
  // Parts are halved until each is wider than 3 pixels. For 72 units, 24.1 / 8 passes but 24 / 8
  // is exactly 3, so 24 drops to 4 parts; at 3 pixels even whole units are too close and the
  // result is 0. A 28 unit ruler stops at 4 parts even with 72 pixels to a unit.
  struct Case {
    int units;
    double unitPixels;
    int parts;
  } cases[] = {
      {72, 72, 8}, {72, 24.1, 8}, {72, 24, 4}, {72, 18, 4}, {72, 12.5, 4}, {72, 12, 2}, {72, 6.5, 2},
      {72, 6, 1},  {72, 3.5, 1},  {72, 3, 0},  {72, 0, 0},  {28, 28.3, 4}, {28, 72, 4},  {12, 12, 2},
      {12, 3, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RulerSubdivision(c.units, c.unitPixels), c.parts) << c.units << " at " << c.unitPixels;
}

// The arguments are the tick's index, the parts in a unit and the ruler's thickness. The length
// follows the fraction in lowest terms: 6 of 8 is three quarters and gets the quarter length 5, 4
// of 8 is a half and gets 6, and 8 of 8 is a whole unit and gets 8.
TEST(Rulers, TickLengthsByTheirPlaceInTheUnit) {
  const int d = 32;
  EXPECT_EQ(SubdivisionTickLength(3, 1, d), 8);
  EXPECT_EQ(SubdivisionTickLength(2, 2, d), 8);
  EXPECT_EQ(SubdivisionTickLength(1, 2, d), 6);
  EXPECT_EQ(SubdivisionTickLength(2, 4, d), 6);
  EXPECT_EQ(SubdivisionTickLength(1, 4, d), 5);
  EXPECT_EQ(SubdivisionTickLength(8, 8, d), 8);
  EXPECT_EQ(SubdivisionTickLength(4, 8, d), 6);
  EXPECT_EQ(SubdivisionTickLength(6, 8, d), 5);
  EXPECT_EQ(SubdivisionTickLength(7, 8, d), 4);
}

// The step must be wide enough in pixels and no longer than the page. At 7.2 pixels a unit a step
// of 1 is too narrow for 12, while 2 gives 14.4. At 0.1 pixel 120 units would be needed, more than
// the extent of 50, so the result is 0 for no labels. The last rows make sure that zero, negative
// and vanishing scales also end in 0.
TEST(Rulers, TheLabelStepIsTheFirstThatLeavesRoomAndNeverRunsPastThePage) {
  struct Case {
    int units;
    double unitPixels;
    int room;
    double extent;
    int step;
  } cases[] = {
      {72, 72, 12, 11, 1},      {72, 18, 12, 11, 1},     {72, 7.2, 12, 11, 2},    {72, 2, 12, 50, 8},
      {72, 0.3, 12, 50, 48},    {72, 0.1, 12, 50, 0},    {28, 2.8, 12, 38, 5},    {28, 0.2, 12, 127, 100},
      {28, 0.05, 12, 300, 300}, {12, 12, 12, 66, 2},     {12, 1, 14, 66, 18},     {12, 0.1, 14, 300, 144},
      {72, 0, 12, 11, 0},       {72, -5, 12, 11, 0},     {72, 72, 12, 0.5, 0},    {72, 1e-300, 12, 1e9, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RulerLabelStep(c.units, c.unitPixels, c.room, c.extent), c.step)
        << c.units << " at " << c.unitPixels << " px, room " << c.room;
}

// The cell has a smallest size of 3 by 5 with a gap of 2, so thicknesses 12 and 0 give the same
// one. The widths in the table are odd, which leaves a true middle column.
TEST(Rulers, TheGlyphCellFollowsTheRulersThickness) {
  struct Case {
    int thickness, width, height, gap;
  } cases[] = {{32, 5, 9, 2}, {48, 7, 15, 2}, {12, 3, 5, 2}, {0, 3, 5, 2}, {100, 17, 33, 4}};
  for (const Case& c : cases) {
    const GlyphCell cell = RulerGlyphCell(c.thickness);
    EXPECT_EQ(cell.width, c.width) << c.thickness;
    EXPECT_EQ(cell.height, c.height) << c.thickness;
    EXPECT_EQ(cell.gap, c.gap) << c.thickness;
  }
  const GlyphCell cell = RulerGlyphCell(32);
  // Widths vary by character and a gap stands only between neighbours. "10" is 1 + 2 + 5 = 8
  // pixels, and "-2.5" has four characters but three gaps, 16 + 6 = 22.
  EXPECT_EQ(RulerLabelWidth("1", cell), 1);
  EXPECT_EQ(RulerLabelWidth("10", cell), 1 + 2 + 5);
  EXPECT_EQ(RulerLabelWidth("-2.5", cell), 3 + 5 + 3 + 5 + 3 * 2);
  // A character without a glyph yields no points, so there is nothing to draw for it.
  EXPECT_TRUE(RulerGlyph('x', cell).points.empty());
  EXPECT_EQ(RulerGlyph('7', cell).points.back().x, 3) << "the seven's stem ends in the middle";
}

// ---- Paint guard ------------------------------------------------------------------------

int gRepaints = 0;
// The callback's pointer is not needed here; the count goes to a global, which is why the test
// sets it to 0 before use.
void CountRepaint(void*) { ++gRepaints; }

// Follows one refused paint through two nested dialogs. The depth goes 1, 2, 1, 0, and the owed
// repaint is paid only on reaching 0. LeaveDialog returns true for that one call, the only one
// here that repaints.
TEST(PaintGuard, NestedDialogsRepaintOnceAtTheOutermostLeave) {
  gRepaints = 0;
  PaintGuard guard;
  guard.repaint = CountRepaint;
  EnterDialog(guard);
  EXPECT_FALSE(PaintAllowed(guard));
  RefusePaint(guard);
  EnterDialog(guard);  // an inner enter keeps what is owed
  EXPECT_TRUE(guard.owed);
  EXPECT_FALSE(LeaveDialog(guard));
  EXPECT_FALSE(PaintAllowed(guard)) << "the outer dialog is still up";
  EXPECT_EQ(gRepaints, 0);
  EXPECT_TRUE(LeaveDialog(guard));
  EXPECT_TRUE(PaintAllowed(guard));
  EXPECT_EQ(gRepaints, 1);
  // The depth must stay at 0. If it fell to -1, the next enter would only bring it back to 0 and
  // the dialog would not be counted.
  EXPECT_FALSE(LeaveDialog(guard)) << "an unmatched leave is harmless";
  EXPECT_EQ(guard.depth, 0);

  // A second round shows that the paid repaint cleared the debt; a flag left set would raise the
  // count to 2.
  EnterDialog(guard);
  EXPECT_FALSE(LeaveDialog(guard)) << "nothing refused, nothing owed";
  EXPECT_EQ(gRepaints, 1);
}

// DialogGuard enters in its constructor and leaves in its destructor, so the inner braces decide
// when the depth falls. Without an active guard both must do nothing.
TEST(PaintGuard, TheScopedGuardEntersTheActiveGuardOnly) {
  PaintGuard guard;
  {
    DialogGuard none;  // no editor: nothing to enter
  }
  SetActivePaintGuard(&guard);
  {
    DialogGuard outer;
    DialogGuard inner;
    EXPECT_EQ(guard.depth, 2);
  }
  EXPECT_EQ(guard.depth, 0);
  // The guard lives on this test's stack, so the global pointer has to be cleared before it goes
  // out of scope.
  SetActivePaintGuard(nullptr);
}

// ---- Tool bar ----------------------------------------------------------------------------

TEST(ToolBarStates, OnePressedAtATimeAndOnlyEnabledButtonsPress) {
  ToolBar bar;
  // Tool and position both equal the index, so the numbers below name a button and its tool alike.
  for (int i = 0; i < kToolButtons; ++i) {
    bar.buttons[static_cast<size_t>(i)].tool = static_cast<int16_t>(i);
    bar.buttons[static_cast<size_t>(i)].position = static_cast<int16_t>(i);
  }
  RefreshToolBarStates(bar, true, false);
  EXPECT_EQ(bar.pressed, 0);
  EXPECT_EQ(bar.buttons[0].state, kButtonPressed);
  EXPECT_EQ(bar.buttons[3].state, kButtonEnabled);
  EXPECT_EQ(bar.buttons[8].state, kButtonDisabled) << "no objects: no Lasso";
  EXPECT_EQ(bar.buttons[9].state, kButtonDisabled);
  EXPECT_FALSE(PressToolButton(bar, 8));
  EXPECT_FALSE(PressToolButton(bar, 0)) << "a pressed button ignores clicks";
  // Pressing 3 must also release 0, which keeps a single button pressed.
  EXPECT_TRUE(PressToolButton(bar, 3));
  EXPECT_EQ(bar.buttons[0].state, kButtonEnabled);
  EXPECT_EQ(bar.buttons[3].state, kButtonPressed);
  EXPECT_FALSE(PressToolButton(bar, 10));
  EXPECT_FALSE(PressToolButton(bar, -1));
  // 3 × 32 + 31 = 127 is the last pixel of button 3. The -1 case below needs its own check,
  // because -1 / 32 truncates to 0 in C++ and would hit the first button.
  EXPECT_EQ(ToolButtonAt(bar, 3 * 32 + 31, 32), 3);
  EXPECT_EQ(ToolButtonAt(bar, 10 * 32, 32), -1) << "below the last button";
  EXPECT_EQ(ToolButtonAt(bar, -1, 32), -1);

  // Button 3 was pressed, but this mode disables it, so the press moves back to button 0.
  RefreshToolBarStates(bar, false, true);  // WYSIWYG
  EXPECT_EQ(bar.buttons[0].state, kButtonPressed);
  EXPECT_EQ(bar.buttons[3].state, kButtonDisabled);
  EXPECT_EQ(bar.buttons[8].state, kButtonDisabled);
  // Button 8 was disabled with either flag alone and is enabled only now that both are true.
  RefreshToolBarStates(bar, true, true);
  EXPECT_EQ(bar.buttons[8].state, kButtonEnabled);
  EXPECT_EQ(bar.buttons[9].state, kButtonEnabled);
}

}  // namespace
