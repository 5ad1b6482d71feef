// APPLY, scripted: the type bars' steps, what a chosen type does to the object and its
// previews, OK and Cancel, and the undo of a kept change.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "apply/apply_dialog.h"
#include "document/undo.h"
#include "document_fixture.h"
#include "render/handlers.h"
#include "resources/editor/dialogs.h"
#include "shell_fixture.h"
#include "vxcore.h"

namespace editor {
namespace {

using namespace plat;
namespace ids = editor::resources::apply;
using editor::testing::LineObject;
using editor::testing::SquareObject;

// Pixels are compared as plain colour values without an alpha byte, and white stands for a preview
// in which nothing is drawn.
constexpr uint32_t kWhite = 0xFFFFFF;

// The first six fields are the arguments of StepTypeBar, and the last two are what it must answer.
// thumb matters only for the two thumb codes, and the other rows leave it at 0.
struct StepCase {
  WORD code;
  int position, thumb, lo, hi, current;
  BarStep::Kind kind;
  int landsOn;
};

// A page step tries 10, then 5, then 1, and takes the first that stays in range. From 0 with a top
// of 7, 10 is too far and 5 fits; from 3 downwards only 1 fits, which gives 2. If no step fits,
// the position stays but the answer is still kApply. Releasing the thumb on the current type gives
// kMove, on another type kApply.
const StepCase kSteps[] = {
    {SB_PAGEDOWN, 4, 0, 0, 5, 4, BarStep::kApply, 5},  // neither 10 nor 5 fit
    {SB_PAGEDOWN, 0, 0, 0, 7, 0, BarStep::kApply, 5},
    {SB_PAGEDOWN, 5, 0, 0, 5, 5, BarStep::kApply, 5},  // at the end the type applies again
    {SB_PAGEUP, 7, 0, 0, 7, 7, BarStep::kApply, 2},
    {SB_PAGEUP, 3, 0, 0, 7, 3, BarStep::kApply, 2},
    {SB_LINEUP, 0, 0, 0, 5, 0, BarStep::kApply, 0},
    {SB_LINEDOWN, 1, 0, 0, 2, 1, BarStep::kApply, 2},
    {SB_LINEDOWN, 2, 0, 0, 2, 2, BarStep::kApply, 2},
    {SB_THUMBPOSITION, 1, 3, 0, 5, 1, BarStep::kApply, 3},
    {SB_THUMBPOSITION, 1, 1, 0, 5, 1, BarStep::kMove, 1},
    {SB_THUMBTRACK, 1, 4, 0, 5, 1, BarStep::kTrack, 4},
    {SB_TOP, 3, 0, 0, 5, 3, BarStep::kNone, 0},
};

TEST(TypeBar, StepsFollowTheLadderAndTheThumbRules) {
  for (const StepCase& c : kSteps) {
    const BarStep step = StepTypeBar(c.code, c.position, c.thumb, c.lo, c.hi, c.current);
    EXPECT_EQ(step.kind, c.kind) << c.code << " from " << c.position;
    // For kNone the position carries no meaning, so it is left unchecked.
    if (c.kind != BarStep::kNone) {
      EXPECT_EQ(step.position, c.landsOn) << c.code << " from " << c.position;
    }
  }
}

// GoogleTest builds a new fixture for each test, so documents, engine contexts and settings do not
// leak from one to the next. apply keeps a pointer to doc, which is why doc is declared first:
// members are destroyed in reverse order, so the pointer never outlives its target.
class ApplyTest : public shell_test::ShellTest {
 protected:
  // The engine must be started before its context number is copied into the session, because a
  // copy taken earlier would stay 0. If an ASSERT fails here, GoogleTest skips the test body but
  // still calls TearDown.
  void SetUp() override {
    ASSERT_TRUE(StartDocument(doc));
    ASSERT_EQ(VX_START(&ctx), 0);
    apply.ctx = ctx;
    apply.doc = &doc;
    apply.fontName = "Liberation Sans";
    apply.folders = {folder.path() + "/data/", ""};
  }
  void TearDown() override {
    VX_QUIT(&ctx);
    EndDocument(doc);
  }
  // A failed ASSERT leaves only this helper, not the test that called it.
  void add(const ObjectRecord& object) { ASSERT_TRUE(AddObject(doc, object)); }
  // RunApplyDialog returns only after the dialog has closed, so the script has to be set with
  // onDialog before this call. The remaining messages are then handled, so that a test looks at a
  // settled state.
  int run() {
    const int result = RunApplyDialog(HWND{}, apply);
    session.pumpUntilIdle();
    return result;
  }
  // Reads the current object back from the document instead of trusting the copy in memory.
  // FetchObject overwrites doc.object, so tests compare doc.object first and call this afterwards.
  // EXPECT is used because ASSERT cannot stand in a function that returns a value.
  ObjectRecord stored() {
    ObjectRecord out;
    EXPECT_TRUE(FetchObject(doc, doc.current));
    out = doc.object;
    return out;
  }
  // Looks at every second pixel in both directions, a quarter of the area, and stops at the first
  // that is not white. A single stray pixel can be missed, and a preview with an empty client area
  // counts as white.
  bool previewIsWhite(HWND dialog, int id) {
    const HWND preview = GetDlgItem(dialog, id);
    RECT client{};
    GetClientRect(preview, &client);
    for (int y = 0; y < client.bottom; y += 2)
      for (int x = 0; x < client.right; x += 2)
        if (session.pixel(preview, x, y) != kWhite) return false;
    return true;
  }

  DocumentState doc;
  int16_t ctx = 0;
  ApplySession apply;
};

TEST_F(ApplyTest, EffectBarReachesTheBoxEffectsOnlyForABox) {
  const struct {
    ObjectRecord object;
    int top;
  } cases[] = {{SquareObject(100, 100, 200, 100), 5}, {LineObject(0, 0, 100, 100), 2}};
  for (const auto& c : cases) {
    add(c.object);
    // Starting at -1 makes the checks after run() fail if the script was never called;
    // expectations inside the script alone would then pass unnoticed.
    int lo = -1, hi = -1;
    onDialog("APPLY", [&](HWND d) {
      GetScrollRange(GetDlgItem(d, ids::kEffectBar), SB_CTL, &lo, &hi);
      // Eight steps are more than either top of 5 or 2, so the bar also has to stop at its end.
      for (int i = 0; i < 8; ++i) scroll(d, ids::kEffectBar, SB_LINEDOWN);
      EXPECT_EQ(barPosition(d, ids::kEffectBar), c.top);
      click(d, IDCANCEL);
    });
    run();
    EXPECT_EQ(lo, 0);
    EXPECT_EQ(hi, c.top);
  }
}

TEST_F(ApplyTest, ThumbTrackingOnlyRenamesTheButtonAndReleasingOnTheSameTypeChangesNothing) {
  ObjectRecord object = LineObject(0, 0, 100, 100);
  // The type code and its data block are set as a pair, because a code of 1 needs the block that
  // belongs to type 1.
  object.fillType = 1;
  SetFillDefaults(1, object.fill, ColorSettings{});
  add(object);
  onDialog("APPLY", [&](HWND d) {
    EXPECT_EQ(text(d, ids::kFillButton), "Solid Fill");
    scroll(d, ids::kFillBar, SB_THUMBTRACK, 3);
    // The expected name comes from the handler table, so this line still holds if the type is
    // renamed.
    EXPECT_EQ(text(d, ids::kFillButton), std::string(FillHandlers.TypeName(3)));
    EXPECT_EQ(doc.object.fillType, 1);
    // Type 1 is still the current one, since tracking did not apply type 3. The release therefore
    // counts as kMove and leaves the object alone, while the release on 3 below applies it.
    scroll(d, ids::kFillBar, SB_THUMBPOSITION, 1);
    EXPECT_TRUE(SameObject(doc.object, object));
    scroll(d, ids::kFillBar, SB_THUMBPOSITION, 3);
    EXPECT_EQ(doc.object.fillType, 3);
    click(d, IDCANCEL);
  });
  run();
}

// The line starts with neither fill nor stroke, so an effect would have nothing to draw with. One
// step of the effect bar must therefore change the stroke's code, bar, button and preview too.
TEST_F(ApplyTest, AnEffectChosenWithoutFillAndStrokeMovesTheStrokeBarToSingle) {
  add(LineObject(0, 0, 100, 100));
  onDialog("APPLY", [&](HWND d) {
    scroll(d, ids::kEffectBar, SB_LINEDOWN);
    EXPECT_EQ(doc.object.effectType, 1);
    EXPECT_EQ(doc.object.strokeType, 1);
    EXPECT_EQ(barPosition(d, ids::kStrokeBar), 1);
    EXPECT_EQ(text(d, ids::kStrokeButton), "Single Stroke");
    EXPECT_FALSE(previewIsWhite(d, ids::kStrokePreview));
    EXPECT_FALSE(previewIsWhite(d, ids::kEffectPreview));
    click(d, IDOK);
  });
  EXPECT_EQ(run(), IDOK);
  // The checks in the script see the object while the dialog is open; this one proves that OK also
  // wrote it to the document.
  const ObjectRecord kept = stored();
  EXPECT_EQ(kept.effectType, 1);
  EXPECT_EQ(kept.strokeType, 1);
}

// Effects 0 and 1 get stroke type 1, and from 2 upwards the stroke stays 0. Effects 3 to 5 are
// tried on a box because the effect bar of a line ends at 2.
TEST_F(ApplyTest, OkWithNeitherFillNorStrokeGivesASingleStrokeForNoEffectAndHeadlineOnly) {
  const struct {
    int effect;
    bool box;
    int stroke;
  } cases[] = {{0, false, 1}, {1, false, 1}, {2, false, 0}, {3, true, 0}, {4, true, 0}, {5, true, 0}};
  for (const auto& c : cases) {
    ObjectRecord object = c.box ? SquareObject(10, 10, 100, 100) : LineObject(0, 0, 100, 100);
    // Both codes are cleared here, so the case does not depend on what the object helpers set.
    object.strokeType = object.fillType = 0;
    object.effectType = static_cast<uint16_t>(c.effect);
    SetEffectDefaults(c.effect, object.effect, EffectDefaultsInput{"Liberation Sans", true});
    add(object);
    // No bar is moved, so a new stroke can only come from OK itself and not from a step of the
    // effect bar.
    onDialog("APPLY", [&](HWND d) { click(d, IDOK); });
    EXPECT_EQ(run(), IDOK);
    EXPECT_EQ(stored().strokeType, c.stroke) << "effect " << c.effect;
    EXPECT_TRUE(doc.modified);
  }
}

TEST_F(ApplyTest, CancelRestoresBlocksCodesAndTheModifiedFlagExactly) {
  // Runs with both values of the flag: a Cancel that simply cleared it would pass with false and
  // fail with true.
  for (bool modified : {false, true}) {
    add(SquareObject(10, 10, 100, 100));
    // The flag and the undo state are set after add, so that whatever adding an object leaves in
    // them does not reach the checks below.
    doc.modified = modified;
    ClearUndo(doc);
    const ObjectRecord before = doc.object;
    onDialog("APPLY", [&](HWND d) {
      // All three bars are moved, two of them twice, so Cancel has to return to the state before
      // the dialog and not just one step back.
      scroll(d, ids::kEffectBar, SB_PAGEDOWN);
      scroll(d, ids::kFillBar, SB_LINEDOWN);
      scroll(d, ids::kFillBar, SB_PAGEDOWN);
      scroll(d, ids::kStrokeBar, SB_LINEDOWN);
      scroll(d, ids::kStrokeBar, SB_LINEDOWN);
      // Without this check, a script whose steps had no effect would make the comparisons after
      // Cancel pass for nothing.
      EXPECT_FALSE(SameObject(doc.object, before));
      click(d, IDCANCEL);
    });
    EXPECT_EQ(run(), IDCANCEL);
    EXPECT_TRUE(SameObject(doc.object, before));
    EXPECT_EQ(doc.object.stroke, before.stroke);
    EXPECT_EQ(doc.object.effect, before.effect);
    // Comes after the checks of doc.object, because stored() loads the object again and would hide
    // a working copy that was not restored.
    EXPECT_TRUE(SameObject(stored(), before));
    EXPECT_EQ(doc.modified, modified);
    EXPECT_FALSE(UndoAvailable(doc));
  }
}

TEST_F(ApplyTest, ADialogThatCannotOpenIsNotTakenAsOk) {
  add(LineObject(0, 0, 100, 100));
  const ObjectRecord before = doc.object;
  // Set directly before run(), since it applies to the next window of this class. No script is
  // needed because the dialog never opens, and the caller must get IDCANCEL with the object, flag
  // and undo state untouched.
  session.failNextWindow("GyDialogClass");
  EXPECT_EQ(run(), IDCANCEL);
  EXPECT_TRUE(SameObject(doc.object, before));
  EXPECT_FALSE(doc.modified);
  EXPECT_FALSE(UndoAvailable(doc));
}

TEST_F(ApplyTest, UndoAfterOkPutsTheObjectBack) {
  add(SquareObject(10, 10, 100, 100));
  add(LineObject(0, 0, 100, 100));
  const ObjectRecord before = doc.object;
  onDialog("APPLY", [&](HWND d) {
    // From type 0 a page step of 10 does not fit and 5 does, hence the fill type 5 expected after
    // OK.
    scroll(d, ids::kFillBar, SB_PAGEDOWN);
    scroll(d, ids::kEffectBar, SB_LINEDOWN);
    click(d, IDOK);
  });
  EXPECT_EQ(run(), IDOK);
  EXPECT_EQ(stored().fillType, 5);
  ASSERT_TRUE(UndoAvailable(doc));
  // Moves to the other object first, so Undo has to make object 2 current again as well as restore
  // its contents.
  ASSERT_TRUE(SwitchToObject(doc, 1));
  ASSERT_TRUE(Undo(doc));
  EXPECT_EQ(doc.current, 2u);
  EXPECT_TRUE(SameObject(doc.object, before));
  EXPECT_TRUE(SameObject(stored(), before));
}

TEST_F(ApplyTest, WithRedrawOffTheEffectPreviewStaysWhileFillAndStrokeDraw) {
  add(LineObject(0, 0, 100, 100));
  onDialog("APPLY", [&](HWND d) {
    // The box starts checked, so the first click turns redrawing off. The second click turns it on
    // again, and the effect must then appear at once, without another step of the bar.
    click(d, ids::kRedraw);
    EXPECT_FALSE(checked(d, ids::kRedraw));
    scroll(d, ids::kFillBar, SB_LINEDOWN);
    scroll(d, ids::kEffectBar, SB_LINEDOWN);
    EXPECT_FALSE(previewIsWhite(d, ids::kFillPreview));
    EXPECT_TRUE(previewIsWhite(d, ids::kEffectPreview));
    click(d, ids::kRedraw);
    EXPECT_FALSE(previewIsWhite(d, ids::kEffectPreview));
    click(d, IDCANCEL);
  });
  run();
}

// The Orbit sample is the ring in the box 10 units inside its preview: the text runs
// round from the ring's left end, squeezed to nothing at both ends, so the front half
// reads "nter Te" of "Enter Text Enter Text ". Nothing of it is cut by the preview's
// edges, and the ring spans most of the box's width.
TEST_F(ApplyTest, TheOrbitSampleLiesWhollyInsideItsPreview) {
  add(SquareObject(100, 100, 200, 200));
  // The rectangle starts inside out, so the first inked pixel sets all four sides through min and
  // max. If nothing is drawn, right stays at -1, which the ASSERT after the run catches.
  RECT ink{1 << 20, 1 << 20, -1, -1};
  RECT client{};
  onDialog("APPLY", [&](HWND d) {
    // Three steps lead from effect 0 to 3, a box effect, which is why the object is a square.
    for (int i = 0; i < 3; ++i) scroll(d, ids::kEffectBar, SB_LINEDOWN);
    EXPECT_EQ(text(d, ids::kEffectButton), "Orbit Effect");
    const HWND preview = GetDlgItem(d, ids::kEffectPreview);
    GetClientRect(preview, &client);
    // Every pixel is read here, unlike in previewIsWhite, because skipping some could miss the
    // outermost ink.
    for (int y = 0; y < client.bottom; ++y)
      for (int x = 0; x < client.right; ++x) {
        if (session.pixel(preview, x, y) == kWhite) continue;
        ink = {std::min<int>(ink.left, x), std::min<int>(ink.top, y), std::max<int>(ink.right, x),
               std::max<int>(ink.bottom, y)};
      }
    click(d, IDCANCEL);
  });
  run();
  ASSERT_GE(ink.right, 0) << "the sample drew";
  // A twentieth of the width serves as the margin on all four sides: a preview 200 pixels wide
  // would need 10 clear pixels at each edge.
  const int margin = client.right / 20;
  EXPECT_GE(ink.left, margin);
  EXPECT_GE(ink.top, margin);
  EXPECT_LE(ink.right, client.right - margin);
  EXPECT_LE(ink.bottom, client.bottom - margin);
  EXPECT_GT(ink.right - ink.left, client.right / 2);
}

TEST_F(ApplyTest, ANoneImageThatIsMissingLeavesItsPreviewWhite) {
  // SetUp puts no image files into the data folder, so the picture for "none" cannot be found. The
  // button must still show its name.
  add(LineObject(0, 0, 100, 100));
  onDialog("APPLY", [&](HWND d) {
    EXPECT_TRUE(previewIsWhite(d, ids::kFillPreview));
    EXPECT_EQ(text(d, ids::kFillButton), "No Fill");
    click(d, IDCANCEL);
  });
  run();
}

}  // namespace
}  // namespace editor
