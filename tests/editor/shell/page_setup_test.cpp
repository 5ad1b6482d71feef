// Page Setup scripted: the combo and the custom bars, the confirmation, what is written.
#include <gtest/gtest.h>

#include <string>

#include "framework/editor_module.h"
#include "editor/shell/page_setup.h"
#include "editor/shell/settings.h"
#include "resources/editor/dialogs.h"
#include "shell_fixture.h"

namespace {

using namespace plat;
using namespace editor;
namespace page = editor::resources::page;

class PageSetupTest : public shell_test::ShellTest {
 protected:
  // The order matters: reading the settings first fills the file with any missing keys, and only
  // then is its text kept. Taken earlier, the text would differ from the file even when Page Setup
  // wrote nothing.
  PageSetupTest() : settings(ReadStartupSettings(EditorModule())) { written = settingsText(); }

  // Runs Page Setup with script in the dialog and answer to the confirmation (0: none expected).
  PageSetupResult run(std::function<void(HWND)> script, int answer) {
    // Reset because a test may call run several times; question is not reset and keeps the text of
    // the last confirmation.
    confirmed = 0;
    onDialog("PAGESETUP", std::move(script));
    // The script is set up even when no confirmation is expected. With answer 0 it clicks No, so
    // an unwanted question ends instead of waiting for a click, and confirmed shows that it came
    // up.
    onDialog("CONFIRM", [this, answer](HWND dialog) {
      ++confirmed;
      question = text(dialog, resources::kMessageText);
      click(dialog, answer ? answer : IDNO);
    });
    return RunPageSetup(HWND{}, settings);
  }

  // Passed to RunPageSetup, which changes it in place when the user accepts.
  Settings settings;
  // The settings file's text before any dialog ran, for tests that expect no change on disk.
  std::string written;
  int confirmed = 0;
  std::string question;
};

// The values are the defaults, since the private settings folder starts without a file. OK with
// nothing touched counts as unchanged and skips the confirmation.
TEST_F(PageSetupTest, TheDialogShowsTheCurrentSettings) {
  const PageSetupResult result = run(
      [&](HWND dialog) {
        EXPECT_EQ(comboText(dialog, page::kSizeCombo), "Letter - 8.5\" x 11\"");
        EXPECT_EQ(SendDlgItemMessage(dialog, page::kSizeCombo, CB_GETCOUNT, 0, 0), 12);
        EXPECT_EQ(barPosition(dialog, page::kCustomXBar), 612);
        EXPECT_EQ(text(dialog, page::kCustomYValue), "792");
        EXPECT_EQ(text(dialog, page::kPaintFlatValue), "8");
        EXPECT_EQ(text(dialog, page::kPrintFlatValue), "2");
        EXPECT_TRUE(checked(dialog, page::kLandscape));
        EXPECT_TRUE(checked(dialog, page::kFastPrint));
        EXPECT_TRUE(checked(dialog, page::kInches));
        EXPECT_TRUE(checked(dialog, page::kRgb));
        EXPECT_TRUE(checked(dialog, page::kByteRange));
        click(dialog, IDOK);
      },
      0);
  EXPECT_EQ(result, PageSetupResult::kUnchanged);
  EXPECT_EQ(confirmed, 0) << "nothing changed, nothing asked";
}

TEST_F(PageSetupTest, SizesShowTheirNamesAndOthersShowAsCustom) {
  struct Case {
    int16_t x, y;
    const char* shown;
  };
  // The match needs both sides in this order: 792 x 612 is Letter turned round, yet it shows as
  // custom.
  const Case cases[] = {{1000, 1000, "Shape - 1000pt x 1000pt"}, {700, 700, "Custom Page Size"},
                        {595, 842, "A4 - 21 x 29.7 cm"}, {792, 612, "Custom Page Size"}};
  for (const Case& c : cases) {
    // The sizes are put straight into the settings and the dialog is cancelled, so no round
    // depends on a file or on the one before.
    settings.origPageSizeX = c.x;
    settings.origPageSizeY = c.y;
    // Declared inside the loop, so a dialog that never opened leaves it empty and fails the check.
    std::string shown;
    run([&](HWND dialog) {
          shown = comboText(dialog, page::kSizeCombo);
          click(dialog, IDCANCEL);
        },
        0);
    EXPECT_EQ(shown, c.shown) << c.x << " x " << c.y;
  }
}

TEST_F(PageSetupTest, AChangeOfThePrintModeAloneAsksAndYesDoesNotWriteIt) {
  // The mode starts as 1 at every start, so the click on compatible printing is a real change. It
  // reaches the settings in memory as 0, while the page keys keep their values and the file's text
  // stays the same.
  const PageSetupResult result = run(
      [&](HWND dialog) {
        click(dialog, page::kCompatiblePrint);
        click(dialog, IDOK);
      },
      IDYES);
  EXPECT_EQ(result, PageSetupResult::kAccepted);
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(question, "Change Page Settings?");
  EXPECT_EQ(settings.printMode, 0);
  EXPECT_EQ(settingsText(), written) << "PrintMode lasts only until the program ends";
}

TEST_F(PageSetupTest, NoPutsEveryValueBackAndWritesNothing) {
  // The whole struct is compared afterwards, so the script changes something in every group of
  // controls; a field that No failed to put back would show.
  const Settings before = settings;
  const PageSetupResult result = run(
      [&](HWND dialog) {
        chooseCombo(dialog, page::kSizeCombo, 10);
        EXPECT_EQ(barPosition(dialog, page::kCustomXBar), 1000) << "the bars follow the combo";
        click(dialog, page::kPortrait);
        click(dialog, page::kPicas);
        click(dialog, page::kCmyk);
        click(dialog, page::kPercentRange);
        click(dialog, page::kCompatiblePrint);
        scroll(dialog, page::kPaintFlatBar, SB_LINEDOWN);
        scroll(dialog, page::kPrintFlatBar, SB_THUMBTRACK, 40);
        click(dialog, IDOK);
      },
      IDNO);
  EXPECT_EQ(result, PageSetupResult::kDeclined);
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(settings, before);
  EXPECT_EQ(settingsText(), written);
}

// Starting from 612 x 792 with flatness 8 and 2: the Y bar goes one line up to 791, the paint bar
// one page of 10 down to 18, and the print bar from 2 to 1, where the second line up has no
// effect.
TEST_F(PageSetupTest, YesTakesTheDialogsValuesFromTheBarsAndWritesThePageKeys) {
  const PageSetupResult result = run(
      [&](HWND dialog) {
        scroll(dialog, page::kCustomXBar, SB_THUMBTRACK, 700);
        EXPECT_EQ(comboText(dialog, page::kSizeCombo), "Custom Page Size") << "a moved bar means a custom size";
        EXPECT_EQ(text(dialog, page::kCustomXValue), "700");
        scroll(dialog, page::kCustomYBar, SB_LINEUP);
        scroll(dialog, page::kPaintFlatBar, SB_PAGEDOWN);
        scroll(dialog, page::kPrintFlatBar, SB_LINEUP);
        scroll(dialog, page::kPrintFlatBar, SB_LINEUP);
        EXPECT_EQ(text(dialog, page::kPrintFlatValue), "1") << "the bar stops at 1";
        SetDlgItemText(dialog, page::kPaintFlatValue, "0");  // the text is not what counts
        click(dialog, page::kCentimeters);
        click(dialog, IDOK);
      },
      IDYES);
  EXPECT_EQ(result, PageSetupResult::kAccepted);
  EXPECT_EQ(settings.origPageSizeX, 700);
  EXPECT_EQ(settings.origPageSizeY, 791);
  EXPECT_EQ(settings.paintSetflat, 18);
  EXPECT_EQ(settings.printSetflat, 1);
  // The unit is kept as whole points: 72 / 2.54 is about 28.3 for a centimetre, against 72 for an
  // inch.
  EXPECT_EQ(settings.mappingUnits, 28);
  // This local hides the fixture's text() helper for the rest of the test.
  const std::string text = settingsText();
  EXPECT_NE(text.find("OrigPageSizeX=700"), std::string::npos) << text;
  EXPECT_NE(text.find("OrigPageSizeY=791"), std::string::npos);
  EXPECT_NE(text.find("PaintSetflat=18"), std::string::npos);
  // The line end is part of the search, or a value such as 10 or 18 would match as well.
  EXPECT_NE(text.find("PrintSetflat=1\r\n"), std::string::npos);
  EXPECT_NE(text.find("MappingUnits=28"), std::string::npos);
}

// The orientation was changed, yet Cancel leaves without asking; the question belongs to OK alone.
TEST_F(PageSetupTest, CancelChangesNothing) {
  const Settings before = settings;
  EXPECT_EQ(run(
                [&](HWND dialog) {
                  click(dialog, page::kPortrait);
                  click(dialog, IDCANCEL);
                },
                0),
            PageSetupResult::kCancelled);
  EXPECT_EQ(confirmed, 0);
  EXPECT_EQ(settings, before);
}

}  // namespace
