// The Modify menu through the main window: which path commands are grey for a
// selection, that a grey one sent as WM_COMMAND does nothing while an enabled one edits,
// stores and can be undone; the sub-path Delete and Duplicate; Constrain.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "document/document.h"
#include "document/selection.h"
#include "editor/shell/main_window.h"
#include "editor_fixture.h"
#include "path_text.h"
#include "resources/editor/dialogs.h"
#include "resources/editor/menus.h"
#include "tools/constrain.h"
#include "tools/tools.h"

namespace {

using namespace plat;
using namespace editor;
namespace cmd = editor::resources::cmd;
using editor::testing::Describe;
using editor::testing::ParsePath;

// Every test here drives one running editor: addPath writes into its document directly, command
// sends a menu command, and storedPath reads the result back.
class ModifyTest : public shell_test::EditorTest {
 protected:
  // A fatal failure in SetUp skips the test body, so no test touches editor state that was never
  // started.
  void SetUp() override { ASSERT_EQ(start(), kExitNormal); }

  // A new object with the path, point 1 of segment selected.
  void addPath(const char* text, int32_t segment) {
    // A square path gets one fixed frame whatever its text says. The only square text here runs
    // from 100 to 200 on both axes, so another square needs its own frame.
    ObjectRecord object;
    object.strokeType = 1;
    object.path = ParsePath(text);
    if (object.path.kind == kSquarePath) object.path.frame = BoxFrame{{100, 100}, 100, 100, 0, 0, 0, 1, 1};
    ASSERT_TRUE(AddObject(state().doc, object));
    // The selection is written straight into the document, so nothing else refreshes what depends
    // on it. The handles and then the menus are brought up to date by hand, or grey() could report
    // the state for an earlier selection.
    state().doc.selection.segment = segment;
    state().doc.selection.point = 1;
    ComputeHandles(state().doc);
    UpdateMenus(state());
  }
  bool grey(UINT id) { return menuState(id) & MF_GRAYED; }
  // The path as the work file holds it.
  std::string storedPath() {
    // The object is fetched again first, so the text comes from the stored record and not from
    // what a command left in doc.object. EXPECT is used because ASSERT cannot stand in a function
    // that returns a value.
    EXPECT_TRUE(FetchObject(state().doc, state().doc.current));
    return Describe(state().doc.object.path);
  }
};

// The ids skip 85. A command named in a case's enabled set but absent from this list is never
// sent, so a new path command must be added here too.
constexpr UINT kPathCommands[] = {72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84, 86, 87};

// The name becomes part of the test's name, so it may hold only letters and digits and must be
// unique.
struct GreyCase {
  const char* name;
  const char* path;
  int32_t segment;
  UINT tool;
  std::set<UINT> enabled;  // of the path commands
};

class ModifyGreying : public ModifyTest, public ::testing::WithParamInterface<GreyCase> {};

// Every path command is sent to a fresh copy of the object: a grey one leaves the
// document as it was, an enabled one changes the stored path, marks the document
// modified, and Undo gives the path back.
TEST_P(ModifyGreying, GreyCommandsDoNothingAndEnabledOnesEditUndoably) {
  // The tool is chosen once and stays in force for all rounds, since what is enabled depends on it
  // as well as on the path.
  const GreyCase& c = GetParam();
  command(c.tool);
  for (UINT id : kPathCommands) {
    SCOPED_TRACE(id);
    // Objects pile up, as each round adds one and removes none. That is why the count is taken
    // afresh in each round and not compared with 1.
    addPath(c.path, c.segment);
    // Cleared after the object is added, so that a set flag further down can only come from the
    // command under test.
    state().doc.modified = false;
    UpdateMenus(state());
    const std::string before = Describe(state().doc.object.path);
    const uint32_t objects = ObjectCount(state().doc);
    // Checked both ways: a command wrongly grey fails just like one wrongly enabled.
    EXPECT_EQ(grey(id), !c.enabled.count(id));
    // Sent even when grey. Greying only stops a pick from the menu, so the handler itself has to
    // refuse the message.
    command(id);
    if (!c.enabled.count(id)) {
      EXPECT_EQ(storedPath(), before);
      EXPECT_FALSE(state().doc.modified);
      continue;
    }
    EXPECT_NE(storedPath(), before);
    EXPECT_TRUE(state().doc.modified);
    // The enabled commands edit within the object. Even the segment deletion leaves enough of
    // these paths to keep it.
    EXPECT_EQ(ObjectCount(state().doc), objects);
    command(cmd::kUndo);
    EXPECT_EQ(storedPath(), before);
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Fixtures, ModifyGreying, ::testing::Values(
    GreyCase{"OpenPathAtALine", "M 100 100 L 200 100 L 200 200", 1, cmd::kToolArrow,
             {cmd::kCloseSubPath, cmd::kDeleteSubPathSegment, cmd::kLineToBezier, cmd::kSplitLine,
              cmd::kFlipHorizontal, cmd::kFlipVertical}},
    GreyCase{"ClosedCurvesWithTheSubPathTool", "M 100 100 C 100 200 150 250 200 250 C 250 250 300 200 300 100 Z", 2,
             cmd::kToolSubPath,
             {cmd::kOpenSubPath, cmd::kWeldSubPath, cmd::kDeleteSubPathSegment, cmd::kBezierToLine,
              cmd::kSplitBezier, cmd::kCombineBeziers, cmd::kFlipHorizontal, cmd::kFlipVertical, cmd::kReversePath,
              cmd::kReducePath}},
    GreyCase{"FirstOfTwoTriangles", "M 100 100 L 200 100 L 150 200 Z M 300 300 L 400 300 L 350 400 Z", 1,
             cmd::kToolArrow,
             {cmd::kMoveSubPathToTop, cmd::kLineToBezier, cmd::kSplitLine, cmd::kFlipHorizontal,
              cmd::kFlipVertical}},
    GreyCase{"Square", "square M 100 100 L 100 200 L 200 200 L 200 100 Z", 1, cmd::kToolArrow,
             {cmd::kSquareToPath, cmd::kFlipHorizontal, cmd::kFlipVertical}}),
    [](const auto& test) { return std::string(test.param.name); });
// clang-format on

TEST_F(ModifyTest, DeletingTheLastSegmentDeletesTheObjectAndUndoBringsItBack) {
  // The path has a single line, so deleting it leaves nothing to draw and the object goes too. The
  // count is asserted after Undo because storedPath needs a current object to fetch.
  addPath("M 100 100 L 200 200", 2);
  command(cmd::kDeleteSubPathSegment);
  EXPECT_EQ(ObjectCount(state().doc), 0u);
  EXPECT_TRUE(state().doc.modified);
  command(cmd::kUndo);
  ASSERT_EQ(ObjectCount(state().doc), 1u);
  EXPECT_EQ(storedPath(), "M 100 100 L 200 200");
}

// Each triangle takes four segments (M, L, L, Z). The first one moves behind the second, so the
// selected segment 2 becomes 2 + 4 = 6 and the same corner stays selected.
TEST_F(ModifyTest, MoveSubPathToTopFollowsThePointOnTheCanvas) {
  addPath("M 100 100 L 200 100 L 150 200 Z M 300 300 L 400 300 L 350 400 Z", 2);
  command(cmd::kMoveSubPathToTop);
  EXPECT_EQ(storedPath(), "M 300 300 L 400 300 L 350 400 Z M 100 100 L 200 100 L 150 200 Z");
  EXPECT_EQ(state().doc.selection.segment, 6);
  EXPECT_EQ(state().doc.selection.point, 1);
}

// Segment 6 lies in the second triangle, so Duplicate appends a copy of that one. With the
// sub-path tool both commands work inside the object, which is why the object count stays 1.
TEST_F(ModifyTest, SubPathToolDeletesAndDuplicatesTheSelectedSubPath) {
  addPath("M 100 100 L 200 100 L 150 200 Z M 300 300 L 400 300 L 350 400 Z", 6);
  command(cmd::kToolSubPath);
  ASSERT_FALSE(grey(cmd::kDuplicate));
  command(cmd::kDuplicate);
  EXPECT_EQ(storedPath(), "M 100 100 L 200 100 L 150 200 Z M 300 300 L 400 300 L 350 400 Z "
                          "M 300 300 L 400 300 L 350 400 Z");
  EXPECT_EQ(ObjectCount(state().doc), 1u) << "no new object";
  // The last two sub-paths are equal, so the text shows that one of them went but not which.
  command(cmd::kDelete);
  EXPECT_EQ(storedPath(), "M 100 100 L 200 100 L 150 200 Z M 300 300 L 400 300 L 350 400 Z");
  command(cmd::kUndo);
  EXPECT_EQ(storedPath(), "M 100 100 L 200 100 L 150 200 Z M 300 300 L 400 300 L 350 400 Z "
                          "M 300 300 L 400 300 L 350 400 Z");
  // Three sub-paths are left after the Undo. Starting at the first, three deletions empty the
  // path, and the single Undo takes back only the last of them, so one triangle returns and not
  // three.
  state().doc.selection.segment = 1;
  command(cmd::kDelete);
  command(cmd::kDelete);
  command(cmd::kDelete);
  EXPECT_EQ(ObjectCount(state().doc), 0u) << "the last sub-path takes the object with it";
  command(cmd::kUndo);
  EXPECT_EQ(ObjectCount(state().doc), 1u);
  EXPECT_EQ(storedPath(), "M 300 300 L 400 300 L 350 400 Z");
}

namespace constrain = editor::resources::constrain;

TEST_F(ModifyTest, ConstrainCancelRestoresTheGridTheToolsUsedWhileItWasOpen) {
  // Two different steps, so that a mix-up of the horizontal and vertical values would show.
  state().tools.constrain = {5, 7};
  const double pageHeight = 612;
  ConstrainSteps whileOpen;
  Point snapped;
  // Starts as true, so the check after the dialog fails if the script never ran.
  bool paintAllowed = true;
  onDialog("CONSTRAIN", [&](HWND dialog) {
    EXPECT_EQ(caption(dialog), "Constrain (In Printer Points)");
    EXPECT_EQ(text(dialog, constrain::kHorizontalValue), "5");
    EXPECT_EQ(text(dialog, constrain::kVerticalValue), "7");
    // A page on the bar is 12, so 5 becomes 17; a line is 1, so 7 becomes 6.
    scroll(dialog, constrain::kHorizontalBar, SB_PAGEDOWN);
    scroll(dialog, constrain::kVerticalBar, SB_LINEUP);
    // Copied while the dialog is open, because Cancel has put the old steps back by the time
    // command returns.
    whileOpen = state().tools.constrain;
    // Across, 25.6 / 17 rounds to 2 steps, giving 34. Down, the grid is counted from the top of
    // the page: 13.2 / 6 rounds to 2 steps, giving 12 below the top. The old steps 5 and 7 would
    // give 25 and 14, so the result tells the grids apart.
    snapped = SnapToGrid({25.6, pageHeight - 13.2}, state().tools.constrain.horizontal, state().tools.constrain.vertical, pageHeight);
    paintAllowed = PaintAllowed(*ActivePaintGuard());
    EXPECT_EQ(text(dialog, constrain::kHorizontalValue), "17");
    click(dialog, IDCANCEL);
  });
  command(cmd::kConstrain);
  EXPECT_EQ(whileOpen, (ConstrainSteps{17, 6}));
  EXPECT_EQ(snapped, (Point{34, pageHeight - 12})) << "the new grid was in use";
  EXPECT_FALSE(paintAllowed);
  EXPECT_EQ(state().tools.constrain, (ConstrainSteps{5, 7}));
}

TEST_F(ModifyTest, ConstrainOkKeepsStepsWithinTheBar) {
  // Both values lie less than a page from an end of the bar: 280 + 12 = 292 stops at 288, and 3
  // less a page stops at 0.
  state().tools.constrain = {280, 3};
  onDialog("CONSTRAIN", [&](HWND dialog) {
    scroll(dialog, constrain::kHorizontalBar, SB_PAGEDOWN);
    scroll(dialog, constrain::kVerticalBar, SB_PAGEUP);
    EXPECT_EQ(barPosition(dialog, constrain::kHorizontalBar), 288);
    click(dialog, IDOK);
  });
  command(cmd::kConstrain);
  EXPECT_EQ(state().tools.constrain, (ConstrainSteps{288, 0})) << "never beyond the bar, never below 0";
}

}  // namespace
