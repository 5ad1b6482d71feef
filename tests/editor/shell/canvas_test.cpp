// The canvas view in the running editor, headless: the canvas in each view mode and the
// rulers against their golden pictures (tests/fixtures/editor/view;
// GLYPHORA_UPDATE_GOLDENS=1 writes them again), scrolling, the paint guard under
// nested dialogs, the tool bar and the Tools menu, WYSIWYG's deaf canvas, Other Size.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "apply/installation.h"
#include "apply/samples.h"
#include "document/document.h"
#include "document/undo.h"
#include "editor/shell/main_window.h"
#include "editor/shell/view_windows.h"
#include "editor_fixture.h"
#include "framework/dialog_guard.h"
#include "framework/editor_module.h"
#include "framework/message_dialogs.h"
#include "plat/gdi.h"
#include "resources/editor/dialogs.h"
#include "resources/editor/menus.h"
#include "support/pictures.h"
#include "support/temp_folder.h"
#include "test_objects.h"
#include "view/tool_bar.h"

namespace {

using namespace plat;
using namespace editor;
namespace cmd = editor::resources::cmd;
using testing_support::Picture;

constexpr COLORREF kLightGrey = RGB(0xC0, 0xC0, 0xC0);

// Runs each test in a started editor whose document holds five known objects, numbered from 1 in
// the order they were added. The fifth, the hairline, is the current object and is held in memory.
// Several tests count bytes read from the work file on that ground.
class CanvasTest : public shell_test::EditorTest {
 protected:
  void SetUp() override {
    ASSERT_EQ(start(), kExitNormal);
    addFixtureObjects();
    // Adding the fixture objects is not an edit by the user, so the tests begin with an unmodified
    // document.
    state().doc.modified = false;
    RepaintAll(state());
    session.pumpUntilIdle();
  }

  // Five objects across the landscape letter page: a filled circle, a thick curve, a
  // filled square, a closed path and a hairline.
  void addFixtureObjects() {
    using namespace editor::testing;
    // The order matters: tests read object 4, the closed path, and object 5, the hairline, by
    // number.
    const ObjectRecord objects[] = {
        Filled(Circle({150, 420}, 90), 1, 0, 0, 2),
        Stroked(Curve({60, 100}, {200, 300}, {350, -50}, {500, 200}), 8),
        Filled(Square({420, 300}, 200, 150, 0), 0, 0.5, 1, 1),
        Filled(Polyline({{600, 80}, {760, 80}, {700, 260}}, true), 0, 0.8, 0, 0),
        Stroked(Polyline({{20, 580}, {770, 560}}, false), 1),
    };
    for (const ObjectRecord& o : objects) ASSERT_TRUE(AddObject(state().doc, o));
    // The current object shows its handles everywhere but in WYSIWYG.
    Selection& selection = state().doc.selection;
    // The two handles sit on the end points of the hairline and have to be kept in step with its
    // path above.
    selection.shown = 1;
    selection.handleCount = 2;
    selection.handles[0] = {20, 580};
    selection.handles[1] = {770, 560};
  }

  // Copies the client area of a window. The session's pixels hold red in bits 16 to 23, while RGB
  // puts red in the lowest byte, so the channels are taken apart and packed again.
  Picture window(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    Picture p;
    p.width = r.right;
    p.height = r.bottom;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        const uint32_t v = session.pixel(w, x, y);
        p.pixels.push_back(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
      }
    return p;
  }

  void expectGolden(HWND w, const std::string& name) {
    const std::string goldens = std::string(GLYPHORA_FIXTURES) + "/editor/view";
    const bool update = std::getenv("GLYPHORA_UPDATE_GOLDENS") != nullptr;
    if (update) std::filesystem::create_directories(goldens);
    const std::string golden = goldens + "/" + name + ".png";
    // An update run writes over the golden file itself. Otherwise our picture goes to the work
    // folder, whose path the failure message prints.
    const std::string png = update ? golden : work.file(name + ".png");
    testing_support::SavePicture(window(w), png);
    EXPECT_TRUE(testing_support::SamePngPixels(png, golden)) << name << " differs from its golden picture; ours is " << png;
  }

  void scrollBy(UINT message, WORD code) {
    // The message is posted, as a real scroll bar's would be queued, and so takes effect in the
    // pump that follows.
    PostMessage(mainWindow(), message, code, 0);
    session.pumpUntilIdle();
  }

  // The buttons are stacked, each as high as an icon, and position 0 is the Arrow. The click lands
  // 10 pixels inside the cell: with icons of 32 pixels, position 3 is hit at y = 3 * 32 + 10 =
  // 106.
  void clickToolBar(int position) {
    session.mouse(state().windows.toolBar, WM_LBUTTONDOWN, 10, position * GetSystemMetrics(SM_CYICON) + 10);
    session.mouse(state().windows.toolBar, WM_LBUTTONUP, 10, position * GetSystemMetrics(SM_CYICON) + 10);
    session.pumpUntilIdle();
  }

  testing_support::TempFolder work;
};

TEST_F(CanvasTest, EachViewModePaintsTheDocumentAsItsGoldenPicture) {
  const struct {
    UINT mode;
    const char* name;
  } modes[] = {{cmd::kPathsOnly, "canvas_paths_only"},
               {cmd::kWireframe, "canvas_wireframe"},
               {cmd::kPreview, "canvas_preview"},
               {cmd::kWysiwyg, "canvas_wysiwyg"}};
  for (const auto& m : modes) {
    command(m.mode);
    expectGolden(state().windows.canvas, m.name);
  }
}

TEST_F(CanvasTest, ARepaintOfEverythingSettlesWithoutPaintingAgain) {
  for (UINT zoom : {cmd::kZoomFullPage + 2, cmd::kZoomFullPage}) {
    command(zoom);
    InvalidateRect(mainWindow(), nullptr, TRUE);
    for (HWND child : {state().windows.canvas, state().windows.horzRuler, state().windows.toolBar})
      InvalidateRect(child, nullptr, TRUE);
    // Bytes read from the work file serve as a paint counter. One paint reads at most the four
    // objects that are not current, so a second paint would go past the limit below.
    const uint64_t before = state().doc.work.bytesRead;
    // A pane that invalidated itself while painting would keep producing messages, so the limit on
    // their number catches it. The second pump must then find nothing left to do.
    EXPECT_LT(session.pumpUntilIdle(), 40) << "no pane invalidates itself while it paints";
    EXPECT_LE(state().doc.work.bytesRead - before, 4u * kObjectRecordBytes) << "the canvas painted once";
    EXPECT_EQ(session.pumpUntilIdle(), 0);
  }
}

TEST_F(CanvasTest, TheCurrentObjectIsPaintedFromMemoryNotFromTheWorkFile) {
  command(cmd::kWysiwyg);
  // WYSIWYG draws no handles, so what differs later comes from the path and not from the marks.
  const Picture stored = window(state().windows.canvas);
  // An unsaved change to the current object (the hairline) is what the canvas shows.
  state().doc.object.path.segment(2).p1 = {770, 100};
  RepaintCanvas(state());
  session.pumpUntilIdle();
  // Moving the end of the hairline from y 560 to 100 must change the picture although nothing was
  // saved.
  EXPECT_NE(window(state().windows.canvas).pixels, stored.pixels);
  ObjectRecord inFile;
  ASSERT_TRUE(ReadWorkObject(state().doc.work, 5, inFile));
  EXPECT_DOUBLE_EQ(inFile.path.segment(2).p1.y, 560) << "the work file still holds the old path";
}

TEST_F(CanvasTest, ObjectsKnownToLieOffTheCanvasAreNotReadAndThePictureIsTheSame) {
  // A small window together with the large zoom leaves most objects outside the canvas, which is
  // what makes skipping them visible in the byte count.
  MoveWindow(mainWindow(), 0, 0, 640, 480, TRUE);
  command(cmd::kZoomFullPage + 2);  // 200 %: the page is larger than the canvas
  command(cmd::kWysiwyg);
  // 200 pages are far more than the range holds. The scroll stops at its end, so the canvas shows
  // the bottom right of the page whatever the step size.
  for (int i = 0; i < 200; ++i) scrollBy(WM_HSCROLL, SB_PAGEDOWN);
  for (int i = 0; i < 200; ++i) scrollBy(WM_VSCROLL, SB_PAGEDOWN);
  const uint64_t before = state().doc.work.bytesRead;
  RepaintCanvas(state());
  session.pumpUntilIdle();
  const Picture culled = window(state().windows.canvas);
  const uint64_t read = state().doc.work.bytesRead - before;
  ObjectRecord shown;  // the closed path at the page's bottom right
  ASSERT_TRUE(ReadWorkObject(state().doc.work, 4, shown));
  // A record is read up to its last byte that is not zero, within its last segment.
  EXPECT_LE(read, UsedRecordBytes(shown)) << "of the four objects in the work file only the one that shows was read";
  // The lower limit shows that object 4 really was read. Together the two limits leave a margin of
  // less than one segment and no room for another record.
  EXPECT_GT(read, UsedRecordBytes(shown) - kPathSegmentBytes);
  // Every box forgotten: each object read and drawn, clipped to the canvas.
  for (ReachEntry& entry : state().reach) entry.bounded = false;
  RepaintCanvas(state());
  session.pumpUntilIdle();
  // Equal pictures prove that skipping objects saved reading without losing a visible pixel.
  EXPECT_EQ(window(state().windows.canvas).pixels, culled.pixels);
}

TEST_F(CanvasTest, ScrollingStaysInItsRangeAndRepaintsTheCanvasAndItsRuler) {
  command(cmd::kZoomFullPage + 2);  // 200 %
  ViewState& v = state().view;
  // The page must be larger than the canvas both ways, or there would be no range to scroll in. v
  // is a reference, so it follows each scroll below.
  ASSERT_TRUE(v.horzBarShown && v.vertBarShown);
  const Picture ruler = window(state().windows.horzRuler);
  scrollBy(WM_HSCROLL, SB_LINEDOWN);
  EXPECT_EQ(v.scrollX, v.horzLineStep);
  EXPECT_NE(window(state().windows.horzRuler).pixels, ruler.pixels) << "the labels follow the scroll";
  for (int i = 0; i < 200; ++i) scrollBy(WM_HSCROLL, SB_PAGEDOWN);
  // The far end is one canvas page short of the page width, so the last view is still full of
  // page.
  EXPECT_EQ(v.scrollX, v.pageWidthPx - v.horzPageStep);
  for (int i = 0; i < 200; ++i) scrollBy(WM_HSCROLL, SB_PAGEUP);
  EXPECT_EQ(v.scrollX, 0);
  // A line up from the top must stay at 0 and not go negative.
  scrollBy(WM_VSCROLL, SB_LINEUP);
  EXPECT_EQ(v.scrollY, 0);
  // The position travels in the high word of wParam. 30000 lies far beyond the page and must be
  // cut down to the maximum.
  PostMessage(mainWindow(), WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 30000), 0);
  session.pumpUntilIdle();
  EXPECT_EQ(v.scrollY, v.vertMaximum);
}

TEST_F(CanvasTest, ScrollingWithTheLassoCurrentDoesNothing) {
  command(cmd::kZoomFullPage + 2);
  command(cmd::kToolLasso);
  ASSERT_EQ(state().view.tool, kToolLasso);
  // An undo record is made first, since the last check can show that it survived only if there was
  // one.
  RecordUndo(state().doc);
  scrollBy(WM_HSCROLL, SB_PAGEDOWN);
  scrollBy(WM_VSCROLL, SB_LINEDOWN);
  EXPECT_EQ(state().view.scrollX, 0);
  EXPECT_EQ(state().view.scrollY, 0);
  EXPECT_TRUE(UndoAvailable(state().doc)) << "nor is the undo record emptied";
}

TEST_F(CanvasTest, TheSamePresetAgainKeepsTheScrollAndTheUndoRecord) {
  command(cmd::kZoomFullPage + 2);
  scrollBy(WM_VSCROLL, SB_PAGEDOWN);
  // Recorded after the scroll, so that the repeated preset is the one thing that could empty it.
  RecordUndo(state().doc);
  command(cmd::kZoomFullPage + 2);
  EXPECT_GT(state().view.scrollY, 0);
  EXPECT_TRUE(UndoAvailable(state().doc));
  command(cmd::kZoomFullPage + 4);  // 50 %: a real change
  // A real zoom change does both at once: the scroll returns to the top and the undo record is
  // emptied.
  EXPECT_EQ(state().view.scrollY, 0);
  EXPECT_FALSE(UndoAvailable(state().doc));
}

TEST_F(CanvasTest, AGuardedPaintShowsGreyAndTheOutermostLeaveRepaintsOnce) {
  command(cmd::kWysiwyg);
  const Picture painted = window(state().windows.canvas);
  // Nested dialogs, as Page Setup's question after its dialog: the canvas is uncovered
  // and repainted under both.
  const auto uncover = [&]() {
    // UpdateWindow paints at once without passing through the message loop, so the paint is sure
    // to happen while the guard is up.
    InvalidateRect(state().windows.canvas, nullptr, TRUE);
    UpdateWindow(state().windows.canvas);
  };
  {
    DialogGuard outer;
    uncover();
    // The mask drops the top byte and compares the colour alone. The canvas's light grey stands
    // for a paint that was held back.
    EXPECT_EQ(session.pixel(state().windows.canvas, 300, 300) & 0xFFFFFF, 0xC0C0C0u);
    {
      DialogGuard inner;
      uncover();
    }
    EXPECT_EQ(session.pixel(state().windows.canvas, 300, 300) & 0xFFFFFF, 0xC0C0C0u)
        << "the inner leave does not let the canvas paint under the outer dialog";
    EXPECT_TRUE(state().view.guard.owed);
    const uint64_t before = state().doc.work.bytesRead;
    {
      DialogGuard inner;  // an inner enter keeps the owed repaint
    }
    // Two things are checked after the empty inner guard: the debt is still there, and no object
    // was read, so the inner leave painted nothing.
    EXPECT_TRUE(state().view.guard.owed);
    EXPECT_EQ(state().doc.work.bytesRead, before);
  }
  EXPECT_FALSE(state().view.guard.owed);
  // Read without pumping first, which shows that the leave itself painted and did not just queue a
  // paint.
  EXPECT_EQ(window(state().windows.canvas).pixels, painted.pixels) << "repainted at the outermost leave";
  const uint64_t before = state().doc.work.bytesRead;
  session.pumpUntilIdle();
  EXPECT_EQ(state().doc.work.bytesRead, before) << "and only once";
}

TEST_F(CanvasTest, RealDialogsGuardTheCanvas) {
  command(cmd::kWysiwyg);
  const struct {
    const char* templateName;
    std::function<void()> open;
  } dialogs[] = {
      {"ANNOUNCE",
       [&] {
         MessageText text;
         SetMessageText(text, "Hello");
         Announce(mainWindow(), text);
       }},
      {"ABOUT", [&] { command(cmd::kAbout); }},
  };
  for (const auto& d : dialogs) {
    bool grey = false;
    // The handler must be in place before open runs, because a modal dialog does not return until
    // the handler has clicked it away. The pixel is read while the dialog is still up.
    onDialog(d.templateName, [&](HWND dialog) {
      InvalidateRect(state().windows.canvas, nullptr, TRUE);
      UpdateWindow(state().windows.canvas);
      grey = (session.pixel(state().windows.canvas, 300, 300) & 0xFFFFFF) == 0xC0C0C0u;
      click(dialog, IDOK);
    });
    d.open();
    session.pumpUntilIdle();
    EXPECT_TRUE(grey) << d.templateName;
    // Once the dialog is gone, the same point must show the document again and no repaint may be
    // owed.
    EXPECT_NE(session.pixel(state().windows.canvas, 300, 300) & 0xFFFFFF, 0xC0C0C0u) << d.templateName;
    EXPECT_FALSE(state().view.guard.owed) << d.templateName;
  }
}

// The previews draw with the canvas's engine context: Cancel or OK, the canvas is
// painted again at once, which gives the engine back its clip and matrix.
TEST_F(CanvasTest, ApplyHoldsTheCanvasAndRepaintsItOnceSettingTheEngineUpAgain) {
  command(cmd::kPreview);
  // Puts the clip rectangle and both matrices of the engine into one flat list, so that a single
  // comparison covers the whole setup.
  const auto clipAndMatrix = [&] {
    IntRect clip{};
    Matrix matrix{};
    VX_GETCLIPRECT(state().engine, &clip);
    VX_CURRENTMATRIX(state().engine, &matrix);
    std::vector<double> values = {double(clip.left), double(clip.top), double(clip.right), double(clip.bottom)};
    for (const VxMat3& m : {matrix.M, matrix.S})
      for (const auto& row : m.e) values.insert(values.end(), std::begin(row), std::end(row));
    return values;
  };
  const std::vector<double> canvasSetUp = clipAndMatrix();
  const uint64_t unpainted = state().doc.work.bytesRead;
  RepaintCanvas(state());
  // The cost of one repaint in bytes is measured here and not assumed. A canvas painted twice
  // after the dialog would read double.
  const uint64_t onePaint = state().doc.work.bytesRead - unpainted;
  ASSERT_GT(onePaint, 0u);
  for (int answer : {IDCANCEL, IDOK}) {
    bool held = false;
    onDialog("APPLY", [&](HWND dialog) {
      // Noted inside the dialog, since the guard is down again when command returns.
      held = !PaintAllowed(state().view.guard);
      scroll(dialog, resources::apply::kFillBar, SB_LINEDOWN);
      click(dialog, answer);
    });
    const uint64_t before = state().doc.work.bytesRead;
    command(cmd::kApply);
    EXPECT_TRUE(held) << answer;
    EXPECT_EQ(clipAndMatrix(), canvasSetUp) << answer;
    EXPECT_EQ(state().doc.work.bytesRead - before, onePaint) << answer << ": painted once";
  }
  // The hairline starts without a fill, and one step down the bar selects fill 1. A step kept by
  // the cancelled round would have moved the second round further on.
  EXPECT_EQ(state().doc.object.fillType, 1);
}

// The mouse hook is a plain function pointer and cannot capture, so the count lives in a global
// that each part of the test resets.
int gToolMessages = 0;
void CountToolMessage(EditorState&, UINT, int, int, WPARAM) { ++gToolMessages; }

TEST_F(CanvasTest, WysiwygIgnoresCanvasAndToolBarClicks) {
  SetCanvasMouseHook(CountToolMessage);
  gToolMessages = 0;
  command(cmd::kPreview);
  session.mouse(state().windows.canvas, WM_MOUSEMOVE, 100, 100);
  session.mouse(state().windows.canvas, WM_LBUTTONDOWN, 100, 100);
  session.mouse(state().windows.canvas, WM_LBUTTONUP, 100, 100);
  session.pumpUntilIdle();
  // One call each for the move, the press and the release.
  EXPECT_EQ(gToolMessages, 3);
  clickToolBar(3);
  // Shows that the tool bar does react in Preview, so the refusal in WYSIWYG below is not just a
  // click that missed.
  EXPECT_EQ(state().view.tool, 3);

  command(cmd::kWysiwyg);
  EXPECT_EQ(state().view.tool, kToolArrow) << "the view change presses the Arrow";
  gToolMessages = 0;
  session.mouse(state().windows.canvas, WM_MOUSEMOVE, 120, 100);
  session.mouse(state().windows.canvas, WM_LBUTTONDOWN, 120, 100);
  session.mouse(state().windows.canvas, WM_LBUTTONUP, 120, 100);
  session.pumpUntilIdle();
  EXPECT_EQ(gToolMessages, 0);
  clickToolBar(3);
  EXPECT_EQ(state().view.tool, kToolArrow);
  EXPECT_EQ(state().view.toolBar.pressed, 0);
  // The hook lies outside the fixture, so it is taken out here to keep the counter from running in
  // later tests.
  SetCanvasMouseHook(nullptr);
}

TEST_F(CanvasTest, AToolsMenuPickEqualsTheButtonClickPressedIconIncluded) {
  command(cmd::kPreview);
  for (int tool = 1; tool <= 8; ++tool) {
    command(cmd::kPreview);  // back to the Arrow
    clickToolBar(tool);
    // Copied by value, because the commands that follow change the live tool bar.
    const ToolBar byClick = state().view.toolBar;
    const Picture clicked = window(state().windows.toolBar);
    const int clickedTool = state().view.tool;
    command(cmd::kPreview);
    // The command numbers of the tools follow kToolArrow in the order of the buttons, so position
    // and command differ by a constant.
    command(cmd::kToolArrow + static_cast<UINT>(tool));
    EXPECT_EQ(state().view.tool, clickedTool) << tool;
    EXPECT_EQ(state().view.toolBar.pressed, byClick.pressed) << tool;
    EXPECT_EQ(window(state().windows.toolBar).pixels, clicked.pixels) << tool << ": the same icons";
    EXPECT_EQ(state().view.tool, tool);
  }
  // The pressed cell shows the "on" icon.
  const ToolButton& pressed = state().view.toolBar.buttons[8];
  EXPECT_EQ(ButtonIcon(pressed), pressed.on);
  const IconImage* on = GetIconImage(pressed.on);
  ASSERT_NE(on, nullptr);
  const int top = 8 * GetSystemMetrics(SM_CYICON);
  // The icon is stored row by row, 32 pixels wide, so index 32 + 1 is column 1 of row 1. In the
  // window that is the point (1, top + 1).
  EXPECT_EQ(session.pixel(state().windows.toolBar, 1, top + 1) & 0xFFFFFF, on->pixels[32 + 1] & 0xFFFFFF);
}

int gApplied = 0;
// Stands in for Apply and checks the button from inside the call, the one moment at which it is
// pressed.
void CountApply(EditorState& s) {
  ++gApplied;
  EXPECT_EQ(s.view.toolBar.pressed, kApplyButton) << "Apply is drawn pressed while it runs";
}

TEST_F(CanvasTest, TheApplyButtonRunsApplyAndPressesTheArrowAgain) {
  command(cmd::kPreview);
  // Another tool is chosen first, so that ending on the Arrow is a real change and button 3 can be
  // seen to come up again.
  clickToolBar(3);
  SetApplyHook(CountApply);
  gApplied = 0;
  clickToolBar(kApplyButton);
  SetApplyHook(nullptr);
  EXPECT_EQ(gApplied, 1);
  EXPECT_EQ(state().view.tool, kToolArrow);
  EXPECT_EQ(state().view.toolBar.pressed, 0);
  EXPECT_EQ(state().view.toolBar.buttons[kApplyButton].state, kButtonEnabled);
  EXPECT_EQ(state().view.toolBar.buttons[3].state, kButtonEnabled);
}

TEST_F(CanvasTest, TheSubPathToolAndTheLassoShowTheirOwnCursorsOverTheCanvas) {
  command(cmd::kPreview);
  const struct {
    UINT command;
    const char* cursor;  // null: the arrow
  } tools[] = {{cmd::kToolSubPath, "PATHTOOLC"}, {cmd::kToolLasso, "LASSOTOOLC"}, {cmd::kToolArrow, nullptr}};
  for (const auto& t : tools) {
    command(t.command);
    // The cursor is chosen in answer to a mouse move, so picking the tool alone would not show it
    // yet.
    session.mouse(state().windows.canvas, WM_MOUSEMOVE, 50, 60);
    session.pumpUntilIdle();
    // The two tool cursors come from the editor's own module. A null instance asks the system for
    // its standard arrow.
    const HCURSOR expected = t.cursor ? LoadCursor(EditorModule(), t.cursor) : LoadCursor(HINSTANCE{}, IDC_ARROW);
    EXPECT_EQ(GetCursor(), expected) << t.command;
    if (t.cursor) {
      const IconImage* image = GetCursorImage(GetCursor());
      ASSERT_NE(image, nullptr);
      EXPECT_EQ(image->width, 32);
    }
  }
}

TEST_F(CanvasTest, LeavingTheLassoDropsItsRegion) {
  command(cmd::kPreview);
  command(cmd::kToolLasso);
  ObjectRecord region;
  region.path = editor::testing::Square({10, 10}, 300, 200, 0);
  // The kind is what marks the object as a lasso region. Its shape is an ordinary Square.
  region.path.kind = kLassoPath;
  ASSERT_TRUE(AddObject(state().doc, region));
  ASSERT_TRUE(HasLassoRegion(state().doc));
  const uint32_t count = ObjectCount(state().doc);
  // Position 0 is the Arrow, and leaving the Lasso for it must delete the region: the document is
  // one object shorter afterwards.
  clickToolBar(0);
  EXPECT_EQ(ObjectCount(state().doc), count - 1);
  EXPECT_TRUE(state().doc.modified);
  EXPECT_EQ(state().view.tool, kToolArrow);
}

TEST_F(CanvasTest, OtherSizeSetsTheZoomAndRefusesWhatIsOutOfRange) {
  int refusals = 0;
  onDialog("VIEW", [&](HWND dialog) {
    // The dialog opens with the current zoom as a whole percentage, so a zoom of 1.5 reads 150 %.
    EXPECT_EQ(text(dialog, 100), std::to_string(static_cast<int>(std::lround(state().view.zoom * 100))) + " %");
    SetDlgItemText(dialog, 100, "0 %");
    click(dialog, IDOK);
    SetDlgItemText(dialog, 100, "junk");
    click(dialog, IDOK);
    // If the dialog still exists after both attempts, neither was accepted. The count is set to 2
    // in one go and not raised per attempt.
    refusals = IsWindow(dialog) ? 2 : 0;
    scroll(dialog, 101, SB_PAGEDOWN);
    scroll(dialog, 101, SB_LINEUP);
    // Typed after the scrolling, so the text in the field decides the zoom and not the earlier
    // position of the bar.
    SetDlgItemText(dialog, 100, "150 %");
    click(dialog, IDOK);
  });
  RecordUndo(state().doc);
  command(cmd::kZoomOther);
  EXPECT_EQ(refusals, 2) << "the dialog stays open for a zoom it cannot take";
  EXPECT_DOUBLE_EQ(state().view.zoom, 1.5);
  EXPECT_FALSE(state().view.fullPage);
  EXPECT_FALSE(UndoAvailable(state().doc)) << "a zoom change empties the undo record";
  EXPECT_TRUE(menuState(cmd::kZoomOther) & MF_CHECKED);

  onDialog("VIEW", [&](HWND dialog) {
    EXPECT_EQ(text(dialog, 100), "150 %");
    // Down raises the value and up lowers it: a page adds 10, from 150 to 160, and a line takes
    // off 1, giving 159. Cancel then has to leave the zoom at 1.5.
    scroll(dialog, 101, SB_PAGEDOWN);
    EXPECT_EQ(text(dialog, 100), "160 %");
    scroll(dialog, 101, SB_LINEUP);
    EXPECT_EQ(text(dialog, 100), "159 %");
    click(dialog, IDCANCEL);
  });
  command(cmd::kZoomOther);
  EXPECT_DOUBLE_EQ(state().view.zoom, 1.5);
}

TEST_F(CanvasTest, RulersInEachUnitAtAHundredAndAQuarterPercent) {
  const struct {
    UINT unit;
    const char* name;
  } units[] = {{cmd::kInches, "inches"}, {cmd::kCentimeters, "centimetres"}, {cmd::kPicas, "picas"}};
  const struct {
    UINT zoom;
    const char* name;
  } zooms[] = {{cmd::kZoomFullPage + 1, "100"}, {cmd::kZoomFullPage + 5, "25"}};
  // Two zooms, three units and two rulers make twelve pictures, named like ruler_h_inches_100.
  for (const auto& z : zooms) {
    command(z.zoom);
    for (const auto& u : units) {
      command(u.unit);
      expectGolden(state().windows.horzRuler, std::string("ruler_h_") + u.name + "_" + z.name);
      expectGolden(state().windows.vertRuler, std::string("ruler_v_") + u.name + "_" + z.name);
    }
  }
}

TEST_F(CanvasTest, MouseMarkersInvertAndEraseOnTheRulers) {
  SetActiveWindow(mainWindow());
  const Picture before = window(state().windows.horzRuler);
  session.mouse(state().windows.canvas, WM_MOUSEMOVE, 200, 150);
  session.pumpUntilIdle();
  const Picture marked = window(state().windows.horzRuler);
  EXPECT_NE(marked.pixels, before.pixels);
  // The marker goes away and comes back. If the one at 260 were left standing, or the one at 200
  // inverted twice, the picture would differ from the first.
  session.mouse(state().windows.canvas, WM_MOUSEMOVE, 260, 150);
  session.mouse(state().windows.canvas, WM_MOUSEMOVE, 200, 150);
  session.pumpUntilIdle();
  EXPECT_EQ(window(state().windows.horzRuler).pixels, marked.pixels) << "the old marker is erased";
  EXPECT_EQ(state().view.lastMarkerX, 200);
  EXPECT_EQ(state().view.lastMarkerY, 150);
}

TEST_F(CanvasTest, TheStatusBarAndTheRulerCorner) {
  command(cmd::kToggleStatusBar);
  const HWND bar = state().windows.statusBar;
  RECT r;
  GetClientRect(bar, &r);
  ASSERT_GT(r.right, 10);
  // The session's pixels have blue in the lowest byte, so 0x0000FF is blue. The bar has a blue
  // line along the top and right edges and is grey inside.
  EXPECT_EQ(session.pixel(bar, 5, 0) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(session.pixel(bar, r.right - 1, 5) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(session.pixel(bar, 5, 5) & 0xFFFFFF, 0xC0C0C0u);
  const HWND corner = state().windows.rulerCorner;
  // The corner between the rulers has black lines along its top and left edges instead, with the
  // same grey inside.
  EXPECT_EQ(session.pixel(corner, 5, 0) & 0xFFFFFF, 0u);
  EXPECT_EQ(session.pixel(corner, 0, 5) & 0xFFFFFF, 0u);
  EXPECT_EQ(session.pixel(corner, 5, 5) & 0xFFFFFF, 0xC0C0C0u);
}

}  // namespace

namespace {

// Does not start the editor in SetUp as CanvasTest does, because the settings file has to be gone
// before the first start.
class FirstPaintTest : public shell_test::EditorTest {};

// A first start without the settings file installs at the main window's first paint,
// once: the window is marked painted and validated before INSTALL opens, so that its
// paint in the dialog's loop does not install again, and the next start shows nothing.
TEST_F(FirstPaintTest, AFirstStartInstallsOnceAtTheFirstPaintAndTheNextStartShowsNothing) {
  std::filesystem::remove(settingsPath());
  int installs = 0;
  bool markedBefore = false, validatedBefore = false, canvasHeld = false;
  session.onDialog("INSTALL", [&](HWND) {
    ++installs;
    markedBefore = state().firstPaint;
    // GetUpdateRect returns zero when no part of the window is waiting to be painted, so the
    // negation means the window was already validated.
    validatedBefore = !GetUpdateRect(mainWindow(), nullptr, FALSE);
    canvasHeld = !PaintAllowed(state().view.guard);
    // Forces another paint of the main window while the dialog is open. If the window were not
    // marked as painted by then, this would open INSTALL a second time and raise the count.
    InvalidateRect(mainWindow(), nullptr, TRUE);
    UpdateWindow(mainWindow());
  });
  ASSERT_EQ(start(), kExitNormal);
  EXPECT_EQ(installs, 1);
  EXPECT_TRUE(markedBefore);
  EXPECT_TRUE(validatedBefore);
  EXPECT_TRUE(canvasHeld);
  // The guard seen inside the dialog must be released once start returns.
  EXPECT_TRUE(PaintAllowed(state().view.guard));
  EXPECT_EQ(StoredDisplay(), CurrentDisplay());
  const PreviewFolders folders = DefaultPreviewFolders(state().programDirectory);
  for (Family family : {Family::kEffect, Family::kFill, Family::kStroke})
    EXPECT_EQ(FindNoneImage(folders, family), NoneImageToWrite(folders, family)) << "in the data folder";
  RepaintAll(state());
  session.pumpUntilIdle();
  EXPECT_EQ(installs, 1);
  // Closes the editor without touching the settings the installation stored, so the second start
  // finds them and installs stays at 1.
  ShutDownEditor();
  ASSERT_EQ(start(), kExitNormal);
  EXPECT_EQ(installs, 1) << "the second start";
}

}  // namespace
