// The colour chooser run as a user runs it: scripted scroll steps, thumb drags, model
// and scale switches, rainbow and tint clicks, OK, Cancel and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chooser_fixture.h"
#include "core/library.h"
#include "plat/kernel.h"
#include "plat/gdi.h"
#include "resources/engine/chooser_dialogs.h"
#include "vxcore.h"

namespace {

using namespace plat;
using namespace vx::resources;

constexpr int16_t kGray = 1, kRgb = 2, kCmyk = 3;
// Byte components run from 0 to 255 and unit ones from 0 to 1, shown as percent with one decimal.
// The bars count whole bytes or thousandths, so 0.3 reads "30.0" and stands at position 300.
constexpr int16_t kByte = 1, kUnit = 2;

// Compares exactly, without a tolerance: a record the dialog must not touch has to keep its very
// values, model and scale included.
bool Same(const ColorStruct& a, const ColorStruct& b) {
  return a.c1 == b.c1 && a.c2 == b.c2 && a.c3 == b.c3 && a.c4 == b.c4 && a.model == b.model && a.range == b.range;
}

void ExpectComponents(const ColorStruct& color, double c1, double c2, double c3, double c4) {
  constexpr double kTolerance = 1e-12;
  EXPECT_NEAR(color.c1, c1, kTolerance);
  EXPECT_NEAR(color.c2, c2, kTolerance);
  EXPECT_NEAR(color.c3, c3, kTolerance);
  EXPECT_NEAR(color.c4, c4, kTolerance);
}

class ColorChooserTest : public chooser_test::ChooserTest {
 protected:
  // Runs the chooser on color with script, which must end the dialog.
  int16_t run(ColorStruct* color, std::function<void(HWND)> script, LoadColorProc load = nullptr,
              intptr_t data = 0) {
    // The script has to be registered first, because the chooser call does not return until the
    // dialog has ended.
    onDialog("COLORBOX", std::move(script));
    return VX_SELECTCOLORDLG(HWND{}, color, load, data);
  }

  // The value texts of the rows the dialog shows, top to bottom.
  static std::vector<std::string> rowTexts(HWND dialog) {
    std::vector<std::string> texts;
    // A row takes three ids in a run, label, bar and value text, such as 110, 111 and 112. The ids
    // do not follow the screen: the row of 122 to 124 stands third. It holds green in RGB and is
    // the single row of the gray model.
    for (int text : {112, 115, 124, 118, 121})
      if (visible(dialog, text)) texts.push_back(text_(dialog, text));
    return texts;
  }
  static std::vector<std::string> rowLabels(HWND dialog) {
    std::vector<std::string> labels;
    // The same rows in the same order as rowTexts, each label two below its value text, so the two
    // lists match index by index.
    for (int label : {110, 113, 122, 116, 119})
      if (visible(dialog, label)) labels.push_back(text_(dialog, label));
    return labels;
  }
  // In rowTexts the loop variable hides the fixture's text(), so the lookup goes through this
  // second name.
  static std::string text_(HWND dialog, int id) { return text(dialog, id); }

  // The sample's colour, 0x00RRGGBB.
  uint32_t sample(HWND dialog) const { return pixel(dialog, kColorSample, 20, 20); }
};

TEST_F(ColorChooserTest, CmykColourIsCorrectedOnEntryShownOnTheUnitScaleAndReturnedOnOk) {
  // Cyan, magenta and yellow share 0.3, which moves into black before the dialog shows anything.
  // OK therefore returns {0, 0, 0, 0.3} although the script edits nothing.
  ColorStruct color{0.3, 0.3, 0.3, 0, kCmyk, kUnit};
  const int16_t result = run(&color, [&](HWND dialog) {
    EXPECT_TRUE(checked(dialog, kCmykRadio));
    EXPECT_TRUE(checked(dialog, kPercentRadio));
    EXPECT_EQ(rowLabels(dialog), (std::vector<std::string>{"Cyan", "Magenta", "Yellow", "Black"}));
    EXPECT_EQ(rowTexts(dialog), (std::vector<std::string>{"0.0", "0.0", "0.0", "30.0"}));
    EXPECT_EQ(barPosition(dialog, 120), 300);
    EXPECT_TRUE(visible(dialog, kCorrectCmyk));
    EXPECT_FALSE(visible(dialog, kLoadColor)) << "no load-colour procedure";
    EXPECT_FALSE(visible(dialog, kColorRecordText));
    EXPECT_EQ(sample(dialog), 0xB3B3B3u);  // 255 - 76.5, rounded
    click(dialog, IDOK);
  });
  EXPECT_EQ(result, 1);
  ExpectComponents(color, 0, 0, 0, 0.3);
  EXPECT_EQ(color.model, kCmyk);
}

TEST_F(ColorChooserTest, EachModelShowsItsOwnRows) {
  ColorStruct color{255, 128, 0, 0, kRgb, kByte};
  run(&color, [&](HWND dialog) {
    EXPECT_EQ(rowLabels(dialog), (std::vector<std::string>{"Red", "Green", "Blue"}));
    EXPECT_EQ(rowTexts(dialog), (std::vector<std::string>{"255", "128", "0"}));
    EXPECT_FALSE(visible(dialog, kCorrectCmyk));
    EXPECT_EQ(sample(dialog), 0xFF8000u);
    click(dialog, kGrayRadio);
    // 0.3 × 255 + 0.59 × 128 = 152.02: shown at once beside the gray bar.
    EXPECT_EQ(rowLabels(dialog), (std::vector<std::string>{"Gray"}));
    EXPECT_EQ(rowTexts(dialog), (std::vector<std::string>{"152"}));
    EXPECT_TRUE(checked(dialog, kGrayRadio));
    EXPECT_FALSE(checked(dialog, kRgbRadio));
    EXPECT_EQ(sample(dialog), 0x989898u);
    click(dialog, kCmykRadio);
    EXPECT_EQ(rowLabels(dialog), (std::vector<std::string>{"Cyan", "Magenta", "Yellow", "Black"}));
    // Gray 152.02 has no hue, so all of it goes into black: 255 - 152.02 = 102.98, shown as 103.
    EXPECT_EQ(rowTexts(dialog), (std::vector<std::string>{"0", "0", "0", "103"}));
    EXPECT_TRUE(visible(dialog, kCorrectCmyk));
    click(dialog, kRgbRadio);  // only the lightness survived the gray
    EXPECT_EQ(rowTexts(dialog), (std::vector<std::string>{"152", "152", "152"}));
    click(dialog, IDOK);
  });
  EXPECT_EQ(color.model, kRgb);
  // The rows show whole numbers but the record keeps the fraction, so 152.02 comes back and not
  // 152.
  EXPECT_NEAR(color.c1, 152.02, 1e-9);
  EXPECT_NEAR(color.c2, 152.02, 1e-9);
}

TEST_F(ColorChooserTest, ScrollStepsAndThumbDragsEditTheComponentsOfTheirRows) {
  ColorStruct color{127.6, 250, 10, 0, kRgb, kByte};
  run(&color, [&](HWND dialog) {
    EXPECT_EQ(text(dialog, 112), "128");
    // The step starts from the bar's whole position, not from the stored fraction: 127.6 stands at
    // 128 and becomes 129. Adding 1 to 127.6 would also show "129" but return 128.6, which the
    // final check would catch.
    scroll(dialog, 111, SB_LINEDOWN);
    EXPECT_EQ(text(dialog, 112), "129");
    EXPECT_EQ(barPosition(dialog, 111), 129);
    // A page step from 250 stops at the maximum, 255.
    scroll(dialog, 123, SB_PAGEDOWN);
    EXPECT_EQ(text(dialog, 124), "255");
    // Tracking changes the component while the thumb is still held, without waiting for
    // SB_THUMBPOSITION.
    scroll(dialog, 120, SB_THUMBTRACK, 40);
    EXPECT_EQ(text(dialog, 121), "40");
    scroll(dialog, 120, SB_THUMBTRACK, 77);
    scroll(dialog, 120, SB_THUMBPOSITION, 77);
    // The end of a scroll carries no new position and must leave the 77 alone.
    scroll(dialog, 120, SB_ENDSCROLL);
    EXPECT_EQ(barPosition(dialog, 120), 77);
    // Red 129 is 0x81, green 255 is 0xFF and blue 77 is 0x4D: the sample follows all three edits.
    EXPECT_EQ(sample(dialog), 0x81FF4Du);
    scroll(dialog, 114, SB_PAGEDOWN);  // a CMYK row: hidden and ignored in RGB
    click(dialog, IDOK);
  });
  ExpectComponents(color, 129, 255, 77, 0);
}

TEST_F(ColorChooserTest, HomeAndEndOfAColourBarGiveTheMaximumAndZero) {
  ColorStruct color{0.25, 0, 0, 0, kGray, kUnit};
  run(&color, [&](HWND dialog) {
    // The two ends run against the line steps: SB_TOP gives the maximum and SB_BOTTOM zero, while
    // SB_LINEDOWN raises the value.
    scroll(dialog, 123, SB_TOP);
    EXPECT_EQ(text(dialog, 124), "100.0");
    scroll(dialog, 123, SB_BOTTOM);
    EXPECT_EQ(text(dialog, 124), "0.0");
    // One line step on the unit scale is a thousandth, 0.001, shown as 0.1 percent.
    scroll(dialog, 123, SB_LINEDOWN);
    EXPECT_EQ(text(dialog, 124), "0.1");
    click(dialog, IDOK);
  });
  EXPECT_DOUBLE_EQ(color.c1, 0.001);
}

TEST_F(ColorChooserTest, ScaleSwitchesConvertWithoutRounding) {
  ColorStruct color{0.3, 0.123456, 0.7, 0, kRgb, kUnit};
  run(&color, [&](HWND dialog) {
    EXPECT_EQ(rowTexts(dialog), (std::vector<std::string>{"30.0", "12.3", "70.0"}));
    click(dialog, kByteRadio);
    EXPECT_TRUE(checked(dialog, kByteRadio));
    // 0.3 × 255 = 76.5 shows as 77, 0.123456 × 255 = 31.48 as 31 and 0.7 × 255 = 178.5 as 179.
    // Converting back from the shown 77 would give about 0.302, so the 0.3 expected at the end
    // proves that the unrounded values are kept.
    EXPECT_EQ(rowTexts(dialog), (std::vector<std::string>{"77", "31", "179"}));
    EXPECT_EQ(barPosition(dialog, 111), 77);
    click(dialog, kByteRadio);  // the scale it already has: nothing converts
    EXPECT_EQ(rowTexts(dialog), (std::vector<std::string>{"77", "31", "179"}));
    click(dialog, kPercentRadio);
    EXPECT_EQ(barPosition(dialog, 111), 300);
    click(dialog, IDOK);
  });
  EXPECT_EQ(color.range, kUnit);
  ExpectComponents(color, 0.3, 0.123456, 0.7, 0);
}

TEST_F(ColorChooserTest, CancelAndClosingLeaveTheCallersColourUntouched) {
  const ColorStruct original{12, 34, 56, 0, kRgb, kByte};
  ColorStruct color = original;
  // The script changes a component, the model and the scale, so a dialog that wrote to the
  // caller's record before OK would be caught in any of them.
  EXPECT_EQ(run(&color,
                [&](HWND dialog) {
                  scroll(dialog, 111, SB_PAGEDOWN);
                  click(dialog, kCmykRadio);
                  click(dialog, kPercentRadio);
                  click(dialog, IDCANCEL);
                }),
            0);
  EXPECT_TRUE(Same(color, original));
  EXPECT_EQ(run(&color,
                [&](HWND dialog) {
                  scroll(dialog, 123, SB_TOP);
                  // Closing the window must answer 0 just as Cancel does.
                  session.post(dialog, WM_CLOSE, 0, 0);
                }),
            0);
  EXPECT_TRUE(Same(color, original));
}

TEST_F(ColorChooserTest, ADialogThatCannotOpenReportsFailure) {
  ColorStruct color{1, 2, 3, 0, kRgb, kByte};
  const ColorStruct original = color;
  // The dialog has a control of this class and cannot be created without it, so no script is
  // registered. The next test gets the class back when its fixture loads the library frame again.
  EXPECT_TRUE(plat::UnregisterClass(kVxColorSampleClass, GetModuleHandle("VXCORE")));
  EXPECT_EQ(VX_SELECTCOLORDLG(HWND{}, &color, nullptr, 0), 0);
  EXPECT_TRUE(Same(color, original));
  // Without a record to edit, the answer is 0 as well.
  EXPECT_EQ(VX_SELECTCOLORDLG(HWND{}, nullptr, nullptr, 0), 0);
}

TEST_F(ColorChooserTest, RainbowClicksPickHuesInTheRecordsModel) {
  ColorStruct color{0.1, 0.2, 0.3, 0.4, kCmyk, kUnit};
  run(&color, [&](HWND dialog) {
    RECT strip;
    GetClientRect(GetDlgItem(dialog, kRainbow), &strip);
    // The column numbers clicked below hold for a strip of this width alone.
    ASSERT_EQ(strip.right, 364);
    const std::vector<std::string> before = rowTexts(dialog);
    clickAt(dialog, kRainbow, 0, 5);
    EXPECT_EQ(rowTexts(dialog), before) << "column 0 picks nothing";
    // The strip runs through six hue segments of 60 columns. Column 150 is thus half way through
    // the third, from green to cyan, where blue has reached 127.5.
    clickAt(dialog, kRainbow, 150, 5);  // (0, 255, 127.5): cyan 1, yellow 0.5
    // The black of 0.4 the record came with is gone: a pick replaces the whole colour and keeps
    // just the model and the scale.
    EXPECT_EQ(rowTexts(dialog), (std::vector<std::string>{"100.0", "0.0", "50.0", "0.0"}));
    EXPECT_TRUE(checked(dialog, kPercentRadio));
    EXPECT_EQ(sample(dialog), 0x00FF80u);
    clickAt(dialog, kRainbow, 362, 5);  // past the sixth segment: pure red
    click(dialog, IDOK);
  });
  EXPECT_EQ(color.model, kCmyk);
  EXPECT_EQ(color.range, kUnit);
  ExpectComponents(color, 0, 1, 1, 0);
}

TEST_F(ColorChooserTest, TintMenusOfTheBasicColourButtonsPickExactTints) {
  ColorStruct color{0, 0, 0, 0, kRgb, kByte};
  run(&color, [&](HWND dialog) {
    EXPECT_EQ(pixel(dialog, 54, 5, 5), 0x0000FFu);
    EXPECT_EQ(pixel(dialog, 54, 0, 0), 0x000000u) << "black frame";
    // The choice is set before the click, because the click is what opens the menu. Item numbers
    // rise by one for every five percent: 110 is 50, 111 is 55, and 120, labelled "00", is full
    // strength. For half blue, red and green become 2.55 × 50 = 127.5, rounded to 128.
    session.choosePopup(110);  // "50"
    clickAt(dialog, 54, 3, 3);
    EXPECT_EQ(rowTexts(dialog), (std::vector<std::string>{"128", "128", "255"}));
    EXPECT_TRUE(checked(dialog, kByteRadio));
    EXPECT_EQ(sample(dialog), 0x8080FFu);
    session.choosePopup(0);  // dismissed: nothing changes
    clickAt(dialog, 50, 3, 3);
    EXPECT_EQ(rowTexts(dialog), (std::vector<std::string>{"128", "128", "255"}));
    click(dialog, IDOK);
  });
  ExpectComponents(color, 128, 128, 255, 0);

  ColorStruct gray{0.9, 0, 0, 0, kGray, kUnit};
  // The record is gray, so a picked tint is turned into its lightness and no other rows appear.
  run(&gray, [&](HWND dialog) {
    session.choosePopup(120);  // "00" of black
    clickAt(dialog, 56, 3, 3);
    EXPECT_EQ(rowTexts(dialog), (std::vector<std::string>{"0.0"}));
    session.choosePopup(111);  // "55" of yellow, first of the second column
    clickAt(dialog, 51, 3, 3);
    click(dialog, IDOK);
  });
  EXPECT_EQ(gray.model, kGray);
  // Blue is rounded to 115 before the weights are applied. The weighted sum is then divided by
  // 255, because the record stays on the unit scale.
  EXPECT_DOUBLE_EQ(gray.c1, (0.3 * 255 + 0.59 * 255 + 0.11 * 115) / 255);  // 2.55 × 45 = 114.75
}

// The tint items: measured from the button's text, filled with their tint, the
// selected item framed in the contrast colour.
TEST_F(ColorChooserTest, TintItemsAreMeasuredFromTheButtonsTextAndFramedWhenSelected) {
  ColorStruct color{0, 0, 0, 0, kRgb, kByte};
  std::vector<std::pair<UINT, RECT>> drawn;
  run(&color, [&](HWND dialog) {
    const HWND button = GetDlgItem(dialog, 54);
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_MENU;
    measure.itemID = 101;
    // The measure and draw messages go straight to the colour button, as the owner of the tint
    // menu, so no menu has to be open.
    SendMessage(button, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    EXPECT_EQ(measure.itemWidth, 24u);  // "000" in the system font
    EXPECT_EQ(measure.itemHeight, 26u);

    const HDC dc = GetDC(dialog);
    DRAWITEMSTRUCT draw;
    draw.CtlType = ODT_MENU;
    draw.itemID = 110;
    draw.hDC = dc;
    draw.rcItem = RECT{0, 0, 24, 26};
    SendMessage(button, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 12, 13), RGB(128, 128, 255));
    // The same item is drawn again over the first picture, now selected, so the pixels below show
    // what selection changes.
    draw.itemState = ODS_SELECTED;
    SendMessage(button, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
    // Columns 0 to 3 belong to the frame: 3 is its last column and 4 the first that shows the
    // tint.
    EXPECT_EQ(GetPixel(dc, 3, 13), RGB(255, 255, 0)) << "4-pixel frame in the contrast colour";
    EXPECT_EQ(GetPixel(dc, 4, 13), RGB(128, 128, 255));
    ReleaseDC(dialog, dc);
    click(dialog, IDCANCEL);
  });
}

// data carries the address of the test's call counter through the dialog to the procedure, and the
// return value 1 says that a colour was supplied.
int16_t LoadTeal(HWND, ColorStruct* color, intptr_t data) {
  ++*reinterpret_cast<int*>(data);
  *color = ColorStruct{0.5, 0.2, 0.1, 0.1, kCmyk, kUnit};
  return 1;
}

int16_t LoadNothing(HWND, ColorStruct* color, intptr_t data) {
  ++*reinterpret_cast<int*>(data);
  color->c1 = 99;  // written into the copy, but not answered
  return 0;
}

TEST_F(ColorChooserTest, LoadColorReplacesTheColourOnlyWhenTheProcedureAnswers) {
  int calls = 0;
  ColorStruct color{10, 20, 30, 0, kRgb, kByte};
  run(
      &color,
      [&](HWND dialog) {
        EXPECT_TRUE(visible(dialog, kLoadColor));
        click(dialog, kLoadColor);
        EXPECT_TRUE(checked(dialog, kCmykRadio));
        EXPECT_TRUE(checked(dialog, kPercentRadio));
        // Corrected: the common 0.1 of c, m and y moved into black.
        EXPECT_EQ(rowTexts(dialog), (std::vector<std::string>{"40.0", "10.0", "0.0", "20.0"}));
        click(dialog, IDOK);
      },
      LoadTeal, reinterpret_cast<intptr_t>(&calls));
  EXPECT_EQ(calls, 1);
  // The loaded record brings its own model, so an RGB record comes back from OK as CMYK.
  EXPECT_EQ(color.model, kCmyk);
  ExpectComponents(color, 0.4, 0.1, 0, 0.2);

  ColorStruct kept{10, 20, 30, 0, kRgb, kByte};
  run(
      &kept,
      [&](HWND dialog) {
        click(dialog, kLoadColor);
        EXPECT_EQ(rowTexts(dialog), (std::vector<std::string>{"10", "20", "30"}));
        click(dialog, IDOK);
      },
      LoadNothing, reinterpret_cast<intptr_t>(&calls));
  // The counter runs on from the first dialog, so 2 proves that LoadNothing was called and that
  // its answer of 0 kept the colour.
  EXPECT_EQ(calls, 2);
  EXPECT_DOUBLE_EQ(kept.c1, 10);
}

TEST_F(ColorChooserTest, CorrectCmykMovesTheCommonGrayIntoBlack) {
  // The entry correction moves the common 0.4 into black, so the rows start at 0.2, 0.1, 0 and
  // 0.5.
  ColorStruct color{0.6, 0.5, 0.4, 0.1, kCmyk, kUnit};
  run(&color, [&](HWND dialog) {
    scroll(dialog, 117, SB_PAGEDOWN);  // yellow 0.0 -> 0.1 beside cyan 0.2, magenta 0.1
    // The edit gives the three inks a common 0.1 again, and it stays where it is: after entry,
    // edits are not corrected until the button asks for it.
    EXPECT_EQ(rowTexts(dialog), (std::vector<std::string>{"20.0", "10.0", "10.0", "50.0"}));
    const uint32_t before = sample(dialog);
    click(dialog, kCorrectCmyk);
    EXPECT_EQ(rowTexts(dialog), (std::vector<std::string>{"10.0", "0.0", "0.0", "60.0"}));
    // Moving the common part leaves each ink's sum with black as it was, for cyan 0.2 + 0.5 = 0.1
    // + 0.6, so the visible colour cannot change.
    EXPECT_EQ(sample(dialog), before);
    click(dialog, IDOK);
  });
  ExpectComponents(color, 0.1, 0, 0, 0.6);
}

TEST_F(ColorChooserTest, EngineWindowsAnswerControlColoursInLightGrey) {
  ColorStruct color{0, 0, 0, 0, kRgb, kByte};
  run(&color, [&](HWND dialog) {
    const HDC dc = GetDC(dialog);
    for (HWND window : {dialog, GetDlgItem(dialog, kRainbow), GetDlgItem(dialog, 50), GetDlgItem(dialog, kColorSample)}) {
      // Reset for each window, so that the transparent mode found afterwards was set by this
      // window's answer and not left over from the one before.
      SetBkMode(dc, OPAQUE);
      // WM_CTLCOLOR hands over the device context in wParam and the kind of control in the high
      // word of lParam; the answer is the handle of the background brush.
      const LRESULT brush = SendMessage(window, WM_CTLCOLOR, dc.id, MAKELPARAM(0, CTLCOLOR_STATIC));
      EXPECT_EQ(brush, GetStockObject(LTGRAY_BRUSH).id);
      EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
      EXPECT_EQ(GetBkColor(dc), RGB(0xC0, 0xC0, 0xC0));
      EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    }
    ReleaseDC(dialog, dc);
    click(dialog, IDOK);
  });
}

TEST_F(ColorChooserTest, TheFiveClassesLiveFromLoadToUnload) {
  const HINSTANCE module = GetModuleHandle("VXCORE");
  struct Expected {
    const char* name;
    UINT style;
    int extra;
  };
  const Expected classes[] = {{kVxDialogClass, CS_SAVEBITS, 30},   {kVxRainbowBtnClass, 0, 0},
                              {kVxColorBtnClass, 0x3003, 0},       {kVxColorSampleClass, 0, 0},
                              {kVxFontSampleClass, 0, 0}};
  // Looked up under the VXCORE module, which owns the classes. The second loop asks for the same
  // names after the unload, when none may be found.
  for (const Expected& c : classes) {
    WNDCLASS info;
    ASSERT_TRUE(GetClassInfo(module, c.name, &info)) << c.name;
    EXPECT_EQ(info.style, c.style) << c.name;
    EXPECT_EQ(info.cbWndExtra, c.extra) << c.name;
    EXPECT_EQ(info.hbrBackground, HBRUSH{GetStockObject(LTGRAY_BRUSH)}) << c.name;
    EXPECT_TRUE(info.hCursor) << c.name;
  }
  vx::UnloadLibraryFrame();
  for (const Expected& c : classes) {
    WNDCLASS info;
    EXPECT_FALSE(GetClassInfo(module, c.name, &info)) << c.name;
  }
  // Puts the frame back as the test found it, since the constructor of the next chooser test
  // begins by unloading it.
  vx::LoadLibraryFrame();
}

}  // namespace
