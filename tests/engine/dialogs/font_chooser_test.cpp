// The font chooser run as a user runs it: the font list, the nine value bars, the
// paint types, the colour through the colour chooser, OK and Cancel, and the caller's
// graphics state around it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "chooser_fixture.h"
#include "core/context.h"
#include "core/path.h"
#include "text/font_list.h"
#include "platform/fonts/pinned_fonts.h"
#include "resources/engine/chooser_dialogs.h"
#include "vxcore.h"

namespace {

using namespace plat;
using namespace vx::resources;

constexpr int kSampleWidth = 232, kSampleHeight = 196;  // 116 × 98 dialog units

// Starting record for the tests: filled letters in red on the byte scale, 60 wide and high. The
// value initialisation zeroes the fields not set here, and snprintf cuts a long name to fit and
// still terminates it.
FontChoice MakeChoice(const char* font) {
  FontChoice c{};
  c.PaintType = 1;
  c.TextColor = ColorStruct{255, 0, 0, 0, 2, 1};
  c.MatrixA = 60;
  c.MatrixD = 60;
  c.MatrixTx = -50;
  c.MatrixTy = -20;
  c.SpacingX = 4;
  c.OutlineWidth = 40;
  std::snprintf(c.ChosenFontName, sizeof c.ChosenFontName, "%s", font);
  return c;
}

// Compares field by field, since memcmp would also look at padding and at whatever follows the
// terminator of the font name.
bool Same(const FontChoice& a, const FontChoice& b) {
  const ColorStruct &x = a.TextColor, &y = b.TextColor;
  return a.PaintType == b.PaintType && x.c1 == y.c1 && x.c2 == y.c2 && x.c3 == y.c3 && x.c4 == y.c4 &&
         x.model == y.model && x.range == y.range && a.MatrixA == b.MatrixA && a.MatrixB == b.MatrixB &&
         a.MatrixC == b.MatrixC && a.MatrixD == b.MatrixD && a.MatrixTx == b.MatrixTx && a.MatrixTy == b.MatrixTy &&
         a.SpacingX == b.SpacingX && a.SpacingY == b.SpacingY && a.OutlineWidth == b.OutlineWidth &&
         std::strcmp(a.ChosenFontName, b.ChosenFontName) == 0;
}

// Gives each test a fresh context and drives the modal chooser by script: run() registers the
// script, opens the dialog and returns its result, while the helpers read the font list and the
// sample from inside the script.
class FontChooserTest : public chooser_test::ChooserTest {
 protected:
  static void SetUpTestSuite() { testing_support::UsePinnedFonts(); }
  void SetUp() override { ASSERT_EQ(VX_START(&ctx), VX_OK); }
  void TearDown() override { VX_QUIT(&ctx); }

  int16_t run(FontChoice* choice, std::function<void(HWND)> script, LoadColorProc load = nullptr,
              intptr_t data = 0) {
    // Registered before the call below, because that returns only when the dialog has closed. A
    // script that gets a dialog therefore has to end it with OK, Cancel or a close message.
    onDialog("TYPEBOX", std::move(script));
    return VX_SELECTFONTDLG(HWND{}, ctx, choice, load, data);
  }

  static std::vector<std::string> comboItems(HWND dialog) {
    std::vector<std::string> items;
    const LRESULT count = SendDlgItemMessage(dialog, kFontCombo, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      char name[256];
      SendDlgItemMessage(dialog, kFontCombo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
      items.push_back(name);
    }
    return items;
  }
  // Looks the index up in the live list, whose order depends on the fonts available; the match is
  // exact and case-sensitive, and -1 means the name is absent.
  static int comboIndexOf(HWND dialog, const std::string& name) {
    const std::vector<std::string> items = comboItems(dialog);
    for (size_t i = 0; i < items.size(); ++i)
      if (items[i] == name) return static_cast<int>(i);
    return -1;
  }

  // The sample's pixels of each colour other than white.
  int inked(HWND dialog, uint32_t color) const {
    // Counts exact matches only, with the colour written as 0xRRGGBB, so blue is 0x0000FF.
    int n = 0;
    for (int y = 0; y < kSampleHeight; ++y)
      for (int x = 0; x < kSampleWidth; ++x) n += pixel(dialog, kFontSample, x, y) == color;
    return n;
  }

  int16_t ctx = 0;
};

TEST_F(FontChooserTest, ListsTheFontsSortedAndSelectsTheChosenOne) {
  FontChoice choice = MakeChoice("DejaVu Serif");
  run(&choice, [&](HWND dialog) {
    const std::vector<std::string> items = comboItems(dialog);
    EXPECT_GE(items.size(), 4u);
    for (size_t i = 1; i < items.size(); ++i) EXPECT_LE(strcasecmp(items[i - 1].c_str(), items[i].c_str()), 0);
    EXPECT_EQ(text(dialog, kFontCombo), "DejaVu Serif");
    EXPECT_TRUE(checked(dialog, kFillRadio));
    // A bar's value text has the control id right after the bar's own.
    EXPECT_EQ(text(dialog, kWidthBar + 1), "60");
    EXPECT_EQ(text(dialog, kTxBar + 1), "-50");
    EXPECT_EQ(barPosition(dialog, kTxBar), -50);
    EXPECT_EQ(text(dialog, kOutlineWidthBar + 1), "40");
    EXPECT_FALSE(visible(dialog, kFontRecordText));
    click(dialog, IDCANCEL);
  });
}

TEST_F(FontChooserTest, AnUnknownNamePreselectsTheCurrentFontButIsKeptUntilTheUserPicks) {
  const std::string current = "Liberation Serif";
  // Makes a known font current, as it is the one the list falls back to when it lacks the record's
  // name.
  VX_FINDFONTSETFONT(ctx, current.c_str(), static_cast<int16_t>(current.size()));
  FontChoice choice = MakeChoice("No Such Font");
  EXPECT_EQ(run(&choice,
                [&](HWND dialog) {
                  EXPECT_EQ(text(dialog, kFontCombo), current);
                  click(dialog, IDOK);
                }),
            1);
  // The preselected font is for display only: OK without a pick must not write it into the record.
  EXPECT_STREQ(choice.ChosenFontName, "No Such Font");

  EXPECT_EQ(run(&choice,
                [&](HWND dialog) {
                  session.chooseComboItem(GetDlgItem(dialog, kFontCombo), comboIndexOf(dialog, "DejaVu Sans Mono"));
                  session.pumpUntilIdle();
                  click(dialog, IDOK);
                }),
            1);
  EXPECT_STREQ(choice.ChosenFontName, "DejaVu Sans Mono");
}

TEST_F(FontChooserTest, ValueBarsStepWithinTheirBoundsAndHomeAndEndGiveMinimumAndMaximum) {
  FontChoice choice = MakeChoice("DejaVu Sans");
  // Both start 5 short of a bound, so one page has to stop at 1000 or -1000 rather than pass it.
  choice.MatrixB = 995;
  choice.MatrixC = -995;
  run(&choice, [&](HWND dialog) {
    scroll(dialog, kSinBar, SB_PAGEDOWN);
    EXPECT_EQ(text(dialog, kSinBar + 1), "1000");
    EXPECT_EQ(barPosition(dialog, kSinBar), 1000);
    scroll(dialog, kMinusSinBar, SB_PAGEUP);
    EXPECT_EQ(text(dialog, kMinusSinBar + 1), "-1000");
    scroll(dialog, kMinusSinBar, SB_LINEDOWN);
    EXPECT_EQ(text(dialog, kMinusSinBar + 1), "-999");
    // This bar's page is 12: 60 − 12 = 48.
    scroll(dialog, kHeightBar, SB_PAGEUP);
    EXPECT_EQ(text(dialog, kHeightBar + 1), "48");
    // SB_TOP is the minimum here, the reverse of the colour chooser's bars.
    scroll(dialog, kTyBar, SB_TOP);
    EXPECT_EQ(text(dialog, kTyBar + 1), "-1000");
    scroll(dialog, kTyBar, SB_BOTTOM);
    EXPECT_EQ(text(dialog, kTyBar + 1), "1000");
    // A drag as a bar reports it: tracking first, then the final position on release.
    scroll(dialog, kAyBar, SB_THUMBTRACK, -250);
    scroll(dialog, kAyBar, SB_THUMBPOSITION, -250);
    EXPECT_EQ(text(dialog, kAyBar + 1), "-250");
    click(dialog, IDOK);
  });
  EXPECT_DOUBLE_EQ(choice.MatrixB, 1000);
  EXPECT_DOUBLE_EQ(choice.MatrixC, -999);
  EXPECT_DOUBLE_EQ(choice.MatrixD, 48);
  EXPECT_DOUBLE_EQ(choice.MatrixTy, 1000);
  EXPECT_DOUBLE_EQ(choice.SpacingY, -250);
  EXPECT_DOUBLE_EQ(choice.MatrixA, 60);
}

TEST_F(FontChooserTest, TheOutlineWidthBarReactsOnlyForOutlines) {
  FontChoice choice = MakeChoice("DejaVu Sans");
  run(&choice, [&](HWND dialog) {
    // While the letters are filled, both a step and a jump to the end are ignored and the text
    // stays at 40.
    scroll(dialog, kOutlineWidthBar, SB_PAGEDOWN);
    scroll(dialog, kOutlineWidthBar, SB_BOTTOM);
    EXPECT_EQ(text(dialog, kOutlineWidthBar + 1), "40");
    click(dialog, kStrokeRadio);
    EXPECT_TRUE(checked(dialog, kStrokeRadio));
    EXPECT_FALSE(checked(dialog, kFillRadio));
    scroll(dialog, kOutlineWidthBar, SB_PAGEDOWN);
    EXPECT_EQ(text(dialog, kOutlineWidthBar + 1), "42");
    // A page is 2 here: two of them take 42 to 38, and SB_TOP then goes to 0.
    scroll(dialog, kOutlineWidthBar, SB_PAGEUP);
    scroll(dialog, kOutlineWidthBar, SB_PAGEUP);
    scroll(dialog, kOutlineWidthBar, SB_TOP);
    EXPECT_EQ(text(dialog, kOutlineWidthBar + 1), "0");
    click(dialog, IDOK);
  });
  EXPECT_EQ(choice.PaintType, 2);
  EXPECT_DOUBLE_EQ(choice.OutlineWidth, 0);
}

TEST_F(FontChooserTest, TheSampleShowsAbcInTheTextColourAndFollowsTheChoices) {
  FontChoice choice = MakeChoice("DejaVu Sans");
  choice.TextColor = ColorStruct{0, 0, 1, 0, 2, 2};  // blue on the 0..1 scale
  run(&choice, [&](HWND dialog) {
    const int filled = inked(dialog, 0x0000FF);
    EXPECT_GT(filled, 400);
    // The two counts must cover all 232 × 196 = 45472 pixels, so neither blended edge colours nor
    // leftovers of another colour are allowed.
    EXPECT_EQ(inked(dialog, 0x0000FF) + inked(dialog, 0xFFFFFF), kSampleWidth * kSampleHeight);
    EXPECT_EQ(pixel(dialog, kFontSample, 2, 2), 0xFFFFFFu);
    click(dialog, kStrokeRadio);  // outlines 40 units wide: a thinner ink
    const int stroked = inked(dialog, 0x0000FF);
    EXPECT_GT(stroked, 0);
    EXPECT_NE(stroked, filled);
    // Going back to filled must give the very same count, which shows that the outline paint
    // leaves nothing behind in the next one.
    click(dialog, kFillRadio);
    EXPECT_EQ(inked(dialog, 0x0000FF), filled);
    session.chooseComboItem(GetDlgItem(dialog, kFontCombo), comboIndexOf(dialog, "DejaVu Sans Mono"));
    session.pumpUntilIdle();
    EXPECT_NE(inked(dialog, 0x0000FF), filled);
    click(dialog, IDCANCEL);
  });
}

TEST_F(FontChooserTest, DraggingAThumbUpdatesTheTextAndRepaintsTheSampleOnlyOnRelease) {
  FontChoice choice = MakeChoice("DejaVu Sans");
  run(&choice, [&](HWND dialog) {
    const HWND sample = GetDlgItem(dialog, kFontSample);
    const HWND bar = GetDlgItem(dialog, kHeightBar);
    const int before = inked(dialog, 0xFF0000);
    RECT update;
    for (int position : {70, 80, 90}) {
      // Sent directly and checked before any pumping, since painting would clear the update region
      // and hide whether the sample had been invalidated.
      SendMessage(dialog, WM_HSCROLL, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(position)), bar.id);
      EXPECT_EQ(text(dialog, kHeightBar + 1), std::to_string(position));
      EXPECT_FALSE(GetUpdateRect(sample, &update, FALSE)) << "no repaint while tracking";
    }
    session.pumpUntilIdle();
    EXPECT_EQ(inked(dialog, 0xFF0000), before);
    // 90 is already the tracked value, yet the release must invalidate: what counts is that the
    // sample still shows 60.
    SendMessage(dialog, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 90), bar.id);
    EXPECT_TRUE(GetUpdateRect(sample, &update, FALSE));
    session.pumpUntilIdle();
    EXPECT_GT(inked(dialog, 0xFF0000), before) << "taller letters";
    // Ends the drag; a repaint here would be a second one for the same value.
    SendMessage(dialog, WM_HSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), bar.id);
    EXPECT_FALSE(GetUpdateRect(sample, &update, FALSE)) << "the value the sample shows already";
    click(dialog, IDOK);
  });
  EXPECT_DOUBLE_EQ(choice.MatrixD, 90);
}

TEST_F(FontChooserTest, CancelLeavesEveryFieldAsItWas) {
  const FontChoice original = MakeChoice("DejaVu Sans");
  FontChoice choice = original;
  // Set up before the outer dialog runs, because the colour chooser opens inside that script's
  // click on kChangeColor. Its change is confirmed with OK, so the outer Cancel has to discard an
  // already accepted colour.
  onDialog("COLORBOX", [&](HWND colors) {
    scroll(colors, 123, SB_PAGEDOWN);
    click(colors, IDOK);
  });
  EXPECT_EQ(run(&choice,
                [&](HWND dialog) {
                  scroll(dialog, kWidthBar, SB_PAGEDOWN);
                  click(dialog, kStrokeRadio);
                  scroll(dialog, kOutlineWidthBar, SB_PAGEDOWN);
                  session.chooseComboItem(GetDlgItem(dialog, kFontCombo), 0);
                  session.pumpUntilIdle();
                  click(dialog, kChangeColor);
                  click(dialog, IDCANCEL);
                }),
            0);
  EXPECT_TRUE(Same(choice, original));
  EXPECT_EQ(run(&choice, [&](HWND dialog) { session.post(dialog, WM_CLOSE, 0, 0); }), 0);
  EXPECT_TRUE(Same(choice, original));
}

// Plays the caller's load procedure. The data argument carries the address of the test's counter,
// so a count of 1 also proves that the value given to the chooser arrives here unaltered.
int16_t LoadGreen(HWND, ColorStruct* color, intptr_t data) {
  ++*reinterpret_cast<int*>(data);
  *color = ColorStruct{0, 200, 0, 0, 2, 1};
  return 1;
}

TEST_F(FontChooserTest, OkAfterOnlyChangingTheColourReturnsTheNewColourAndNothingElse) {
  const FontChoice original = MakeChoice("Liberation Sans");
  FontChoice choice = original;
  int loads = 0;
  onDialog("COLORBOX", [&](HWND colors) {
    EXPECT_TRUE(visible(colors, kLoadColor)) << "the load-colour procedure is handed on";
    click(colors, kLoadColor);
    scroll(colors, 111, SB_PAGEDOWN);  // red 0 -> 8
    click(colors, IDOK);
  });
  EXPECT_EQ(run(
                &choice,
                [&](HWND dialog) {
                  click(dialog, kChangeColor);
                  // Red 8 and green 200, from the loaded colour and one page on the red bar, make
                  // 0x08C800.
                  EXPECT_GT(inked(dialog, 0x08C800), 400) << "the sample repainted in the new colour";
                  click(dialog, IDOK);
                },
                LoadGreen, reinterpret_cast<intptr_t>(&loads)),
            1);
  EXPECT_EQ(loads, 1);
  FontChoice expected = original;
  // Built from the original with only the colour replaced, so Same() fails on a change to another
  // field.
  expected.TextColor = ColorStruct{8, 200, 0, 0, 2, 1};
  EXPECT_TRUE(Same(choice, expected));

  // A cancelled colour chooser keeps the colour; the sample repaints all the same.
  onDialog("COLORBOX", [&](HWND colors) {
    scroll(colors, 111, SB_PAGEDOWN);
    click(colors, IDCANCEL);
  });
  run(&choice, [&](HWND dialog) {
    click(dialog, kChangeColor);
    click(dialog, IDOK);
  });
  EXPECT_TRUE(Same(choice, expected));
}

// The fields of the graphics state that painting depends on (the path's aside).
void ExpectSameState(const vx::GState& a, const vx::GState& b) {
  // Bytewise and without tolerance: undoing a change by inverse arithmetic could differ in the
  // last bits, whereas putting back a saved copy does not.
  EXPECT_EQ(std::memcmp(&a.CTM, &b.CTM, sizeof a.CTM), 0);
  EXPECT_EQ(std::memcmp(&a.DefaultMatrix, &b.DefaultMatrix, sizeof a.DefaultMatrix), 0);
  EXPECT_EQ(a.LineWidth, b.LineWidth);
  EXPECT_EQ(a.Flatness, b.Flatness);
  EXPECT_EQ(a.ColorModel, b.ColorModel);
  EXPECT_EQ(a.Cyan, b.Cyan);
  EXPECT_EQ(a.Black, b.Black);
  EXPECT_EQ(std::memcmp(a.FontName, b.FontName, sizeof a.FontName), 0);
  EXPECT_EQ(a.FontKind, b.FontKind);
  EXPECT_EQ(std::memcmp(&a.FontMatrix, &b.FontMatrix, sizeof a.FontMatrix), 0);
  EXPECT_EQ(a.FontPaintType, b.FontPaintType);
  EXPECT_EQ(a.FontStrokeWidth, b.FontStrokeWidth);
  EXPECT_EQ(a.ClipEnd, b.ClipEnd);
  EXPECT_EQ(a.ClipStart, b.ClipStart);
  EXPECT_EQ(std::memcmp(&a.ClipRect, &b.ClipRect, sizeof a.ClipRect), 0);
}

TEST_F(FontChooserTest, TheGraphicsStateIsTheSameAfterTheChooser) {
  // From here to the path, settings get values of the caller's own, so a chooser that reset the
  // state to defaults instead of restoring it would be caught.
  VX_SCALE(ctx, 2, 3, nullptr);
  VX_SETCMYKCOLOR(ctx, 0.1, 0.2, 0.3, 0.4, 2);
  VX_SETLINEWIDTH(ctx, 7);
  VX_SETFLAT(ctx, 0.5);
  const char font[] = "Liberation Mono";
  VX_FINDFONTSETFONT(ctx, font, static_cast<int16_t>(std::strlen(font)));
  VX_SCALEFONT(ctx, 12);
  VX_SETFONTPAINTTYPE(ctx, 2, 30);
  const IntRect clip{5, 6, 300, 200};
  VX_SETCLIPRECT(ctx, &clip);
  // An unfinished path, which the chooser's own drawing must neither extend nor drop.
  VX_MOVETO(ctx, 10, 20);
  VX_LINETO(ctx, 30, 40);
  auto* context = static_cast<vx::EngineContext*>(VX_GETBACKDOOR(ctx));
  // A copy, not a reference: the context's current state is live, and a reference could end up
  // being compared with itself.
  const vx::GState before = context->current();
  const vx::PathMark path = vx::Path(*context).mark();
  const int pathSize = vx::Path(*context).size();
  const uint8_t level = context->Level;
  double width = 0, widthAfter = 0;
  VX_FASTSTRINGWIDTH(ctx, "Abc", 3, &width);
  // With a width of 0 before and after, the last check in the loop would prove nothing.
  ASSERT_GT(width, 0);

  // Both ways out are tried, since each has to leave the state as it was.
  for (int wanted : {IDOK, IDCANCEL}) {
    FontChoice choice = MakeChoice("DejaVu Serif");
    run(&choice, [&](HWND dialog) {
      scroll(dialog, kHeightBar, SB_PAGEDOWN);
      click(dialog, kStrokeRadio);
      EXPECT_GT(inked(dialog, 0xFF0000), 0);
      click(dialog, wanted);
    });
    // A save without its restore, or a restore too many, shows up here as a different level.
    EXPECT_EQ(context->Level, level);
    ExpectSameState(context->current(), before);
    EXPECT_EQ(vx::Path(*context).mark(), path);
    EXPECT_EQ(vx::Path(*context).size(), pathSize);
    VX_FASTSTRINGWIDTH(ctx, "Abc", 3, &widthAfter);
    EXPECT_EQ(widthAfter, width) << "the caller's font still measures";
  }
}

TEST_F(FontChooserTest, WithoutAReadableFontListTheChooserSaysSoAndReportsFailure) {
  const FontChoice original = MakeChoice("DejaVu Sans");
  FontChoice choice = original;
  std::FILE* cut = std::fopen(vx::FontListPath().c_str(), "wb");  // records gone: a read error
  ASSERT_NE(cut, nullptr);
  std::fclose(cut);
  session.answerMessageBox(IDOK);
  EXPECT_EQ(run(&choice, [&](HWND) {}), 0);
  ASSERT_EQ(session.messageBoxes().size(), 1u);
  EXPECT_EQ(session.messageBoxes()[0].text, "File Error");
  EXPECT_EQ(session.messageBoxes()[0].caption, "Vellix");

  // Second case: no file at all instead of an empty one. The same message is expected, and the
  // boxes of both runs add up to 2.
  ASSERT_EQ(std::remove(vx::FontListPath().c_str()), 0);
  session.answerMessageBox(IDOK);
  EXPECT_EQ(run(&choice, [&](HWND) {}), 0);
  ASSERT_EQ(session.messageBoxes().size(), 2u);
  EXPECT_EQ(session.messageBoxes()[1].text, "File Error");
  EXPECT_TRUE(Same(choice, original));
}

TEST_F(FontChooserTest, AContextThatCannotSaveItsStateOpensNothing) {
  FontChoice choice = MakeChoice("DejaVu Sans");
  const FontChoice original = choice;
  bool opened = false;
  // Clicks OK so that a dialog opened by mistake sets the flag and ends, instead of leaving the
  // test waiting.
  onDialog("TYPEBOX", [&](HWND dialog) {
    opened = true;
    click(dialog, IDOK);
  });
  EXPECT_EQ(VX_SELECTFONTDLG(HWND{}, 999, &choice, nullptr, 0), 0);
  // A context that was started and has already ended must be refused like an unknown one.
  int16_t quit = 0;
  ASSERT_EQ(VX_START(&quit), VX_OK);
  VX_QUIT(&quit);
  EXPECT_EQ(VX_SELECTFONTDLG(HWND{}, quit, &choice, nullptr, 0), 0);
  // Uses up the save levels, so that the chooser's own save is the one that fails.
  while (VX_GSAVE(ctx) == VX_OK) {
  }
  auto* context = static_cast<vx::EngineContext*>(VX_GETBACKDOOR(ctx));
  const uint8_t level = context->Level;
  EXPECT_EQ(VX_SELECTFONTDLG(HWND{}, ctx, &choice, nullptr, 0), 0);
  // A restore after the failed save would pop one of the caller's levels and lower Level.
  EXPECT_EQ(context->Level, level) << "no restore below the caller's level";
  EXPECT_FALSE(opened);
  EXPECT_TRUE(Same(choice, original));
  EXPECT_EQ(VX_SELECTFONTDLG(HWND{}, ctx, nullptr, nullptr, 0), 0);
}

}  // namespace
