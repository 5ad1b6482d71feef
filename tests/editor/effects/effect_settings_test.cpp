// The text effects' settings pop-ups and TYPEBOX, scripted: each item opens its dialog
// with its title and range on its field, OK writes that field alone, Cancel nothing.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "apply/settings_host.h"
#include "effects/type_box.h"
#include "framework/block_fields.h"
#include "render/handlers.h"
#include "resources/editor/dialogs.h"
#include "shell_fixture.h"

namespace editor {
namespace {

using namespace plat;
namespace res = editor::resources;
namespace ids = editor::resources::type_box;

using EffectBytes = std::array<uint8_t, 1024>;

// The block starts zeroed, so bytes the defaults leave alone compare equal between blocks.
EffectBytes Defaults(int code) {
  EffectBytes block{};
  SetEffectDefaults(code, block, EffectDefaultsInput{"Liberation Sans", true});
  return block;
}

// Dereferences without a check: the code must have a registered handler with a settings menu.
const SettingsMenu& MenuOf(int code) { return *EffectHandlers.Find(code)->settings; }

// What an item must show and store: the dialog's caption, the value text it opens with,
// the field's bytes and its value after one page step down and OK.
struct RealCase {
  int effect;
  uint16_t command;
  const char* caption;
  const char* opened;
  // Byte offset of a six-byte real in the effect block.
  size_t field;
  double after;
};

// One page step adds 1 to the number shown, not always to the number stored: tilt is stored as a
// fraction and shown as a percentage, so 0.3 opens as 30.0 and steps to 0.31. The two Spiral
// rotations share a caption, and only their fields, 597 and 609, tell them apart.
const RealCase kRealCases[] = {
    {2, 103, "Enter Horizontal Offset", "10.0", 597, 11.0},
    {2, 104, "Enter Vertical Offset", "10.0", 603, 11.0},
    {3, 102, "Enter Rotation", "-90.0", 597, -89.0},
    {3, 103, "Enter Tilt", "30.0", 603, 0.31},
    {4, 106, "Enter Starting Font Size", "144.0", 621, 145.0},
    {4, 102, "Enter Rotation", "0.0", 597, 1.0},
    {4, 103, "Enter Rotation", "0.0", 609, 1.0},
    {4, 104, "Enter Tilt", "30.0", 603, 0.31},
    {4, 105, "Enter Number Of Turns", "2.0", 615, 3.0},
};

class EffectSettings : public shell_test::ShellTest {
 protected:
  // The pop-up choice is queued before EditSettings opens the menu, and the test must have
  // registered its onDialog script before calling this. Pending messages are drained before the
  // caller looks at the block.
  void choose(int effect, EffectBytes& block, UINT command) {
    session.choosePopup(command);
    EditSettings(HWND{}, HWND{}, MenuOf(effect), block);
    session.pumpUntilIdle();
  }
};

// The range is half open: from may change, to may not. The ASSERT leaves only this helper, so the
// calling test carries on after a failure.
void ExpectOnlyBytesChanged(const EffectBytes& before, const EffectBytes& after, size_t from, size_t to,
                            const std::string& what) {
  for (size_t i = 0; i < before.size(); ++i)
    if (i < from || i >= to) {
      ASSERT_EQ(before[i], after[i]) << what << ": byte " << i;
    }
}

TEST_F(EffectSettings, RealItemsEditTheirFieldWithTheirTitleAndCancelKeepsTheBlock) {
  for (const RealCase& c : kRealCases) {
    const std::string what = std::string(c.caption) + " " + std::to_string(c.command);
    EffectBytes block = Defaults(c.effect);
    const EffectBytes before = block;
    // The value is moved before Cancel, so a dialog that wrote to the block while scrolling would
    // be caught.
    onDialog("REALSCROLLER", [this](HWND d) {
      scroll(d, res::kScrollerBar, SB_PAGEDOWN);
      click(d, IDCANCEL);
    });
    choose(c.effect, block, c.command);
    EXPECT_EQ(block, before) << what;
    // The second dialog opens on the block Cancel left alone, so it must still show the default.
    onDialog("REALSCROLLER", [this, &c, &what](HWND d) {
      EXPECT_EQ(caption(d), c.caption) << what;
      EXPECT_EQ(text(d, res::kScrollerValue), c.opened) << what;
      scroll(d, res::kScrollerBar, SB_PAGEDOWN);
      click(d, IDOK);
    });
    choose(c.effect, block, c.command);
    EXPECT_NEAR(ReadReal(block, c.field), c.after, 1e-9) << what;
    ExpectOnlyBytesChanged(before, block, c.field, c.field + 6, what);
  }
}

TEST_F(EffectSettings, ScrollersStopAtTheirBounds) {
  struct Bound {
    int effect;
    uint16_t command;
    size_t field;
    double stored, limit;
    WORD code;
  };
  // Each stored value lies less than one page step from its limit, so the first scroll would
  // overshoot and the second starts at the limit. For the tilt, 0.995 + 0.01 = 1.005 is held at
  // 1.0.
  const Bound bounds[] = {
      {2, 104, 603, -1023.5, -1024, SB_PAGEUP}, {3, 103, 603, 0.995, 1.0, SB_PAGEDOWN},
      {4, 105, 615, 254.5, 255, SB_PAGEDOWN},   {4, 106, 621, 1.5, 1, SB_PAGEUP},
      {4, 103, 609, 359.5, 360, SB_PAGEDOWN},
  };
  for (const Bound& b : bounds) {
    EffectBytes block = Defaults(b.effect);
    WriteReal(block, b.field, b.stored);
    onDialog("REALSCROLLER", [this, &b](HWND d) {
      scroll(d, res::kScrollerBar, b.code);
      scroll(d, res::kScrollerBar, b.code);
      click(d, IDOK);
    });
    choose(b.effect, block, b.command);
    EXPECT_NEAR(ReadReal(block, b.field), b.limit, 1e-9) << b.command;
  }
}

TEST_F(EffectSettings, ClippingOptionsSelectsTheStoredChoiceAndWritesTheByte) {
  const std::pair<int, uint16_t> items[] = {{1, 102}, {2, 102}, {3, 104}, {4, 107}};
  for (const auto& [effect, command] : items) {
    EffectBytes block = Defaults(effect);
    const EffectBytes before = block;
    // Byte 4 holds 1 for Clip To Char, the default, and 0 for Clip To String.
    onDialog("BTNBOX", [this](HWND d) {
      EXPECT_EQ(caption(d), "Clipping Options");
      EXPECT_EQ(text(d, res::kFirstChoice), "Clip To Char");
      EXPECT_EQ(text(d, res::kSecondChoice), "Clip To String");
      EXPECT_TRUE(checked(d, res::kFirstChoice));
      click(d, res::kSecondChoice);
      click(d, IDOK);
    });
    choose(effect, block, command);
    EXPECT_EQ(ReadByte(block, 4), 0) << effect;
    ExpectOnlyBytesChanged(before, block, 4, 5, "clipping");
    // Reopening on the stored 0 checks the reading direction too, and choosing the first option
    // again must restore the whole block.
    onDialog("BTNBOX", [this](HWND d) {
      EXPECT_TRUE(checked(d, res::kSecondChoice));
      click(d, res::kFirstChoice);
      click(d, IDOK);
    });
    choose(effect, block, command);
    EXPECT_EQ(block, before) << effect;
  }
}

TEST_F(EffectSettings, SpiralMenuListsItsItemsInItsOrder) {
  const SettingsMenu& menu = MenuOf(4);
  const char* expected[] = {"Type...",  "Starting FontSize...", "StartAngle...",      "End Angle...",
                            "Curve...", "Turns...",             "Clipping Options..."};
  // Stops on a different count, since the loop below indexes expected by the menu's size.
  ASSERT_EQ(menu.items.size(), std::size(expected));
  for (size_t i = 0; i < menu.items.size(); ++i) EXPECT_STREQ(menu.items[i].text, expected[i]);
}

TEST(TypeBoxSteps, BarsClampAtTheirBoundsAndHighStepsTenTimesFiner) {
  struct Step {
    TypeValue which;
    double value;
    WORD code;
    // Read only by the thumb codes, in tenths: -123 gives -12.3. SB_ENDSCROLL carries a position
    // as well but must leave the value alone.
    int position;
    bool high;
    double expected;
  };
  // A page step of Rotate is 10, or 1 in high resolution: 10.0 goes to 20.0 or 11.0. Values that
  // would pass a bound land on it, so ScaleY 9.5 plus a page of 1 stops at 10.0.
  const Step steps[] = {
      {TypeValue::SkewX, 89.0, SB_LINEDOWN, 0, false, 89.0},
      {TypeValue::SkewX, 88.5, SB_LINEDOWN, 0, false, 89.0},
      {TypeValue::SkewY, -89.0, SB_PAGEUP, 0, true, -89.0},
      {TypeValue::Rotate, 359.9, SB_LINEDOWN, 0, true, 360.0},
      {TypeValue::Rotate, 359.9, SB_LINEDOWN, 0, false, 360.0},
      {TypeValue::Rotate, 10.0, SB_PAGEDOWN, 0, true, 11.0},
      {TypeValue::Rotate, 10.0, SB_PAGEDOWN, 0, false, 20.0},
      {TypeValue::ScaleY, 1.0, SB_LINEDOWN, 0, true, 1.1},  // ScaleY's steps know no resolution
      {TypeValue::ScaleY, 0.1, SB_LINEUP, 0, false, 0.1},
      {TypeValue::ScaleY, 9.5, SB_PAGEDOWN, 0, false, 10.0},
      {TypeValue::SkewX, 5.0, SB_THUMBTRACK, -123, false, -12.3},
      {TypeValue::SkewX, 5.0, SB_THUMBPOSITION, 456, false, 45.6},
      {TypeValue::SkewX, 5.0, SB_ENDSCROLL, 456, false, 5.0},
  };
  for (const Step& s : steps)
    EXPECT_NEAR(StepTypeValue(s.which, s.value, s.code, s.position, s.high), s.expected, 1e-9)
        << static_cast<int>(s.which) << " from " << s.value;
  // Text is rounded to one decimal, and a small negative must lose its sign rather than show as
  // -0.0.
  EXPECT_EQ(TypeValueText(-0.04), "0.0");
  EXPECT_EQ(TypeValueText(359.96), "360.0");
}

TEST_F(EffectSettings, TypeBoxShowsTheBlockAndOkWritesItsSixValuesBack) {
  EffectBytes block = Defaults(1);
  WriteText(block, 290, "Headline");
  // One fine step below the upper bound of 360, and not a whole number, so the bar position shows
  // its scale of ten per unit: 3599.
  WriteReal(block, 591, 359.9);
  const EffectBytes before = block;
  onDialog("TYPEBOX", [this](HWND d) {
    EXPECT_EQ(caption(d), "Select Font");
    EXPECT_EQ(comboText(d, ids::kFontCombo), "Liberation Sans");
    EXPECT_EQ(text(d, ids::kTextEdit), "Headline");
    EXPECT_EQ(text(d, ids::kScaleYValue), "1.0");
    EXPECT_EQ(text(d, ids::kRotateValue), "359.9");
    EXPECT_EQ(barPosition(d, ids::kRotateBar), 3599);
    EXPECT_TRUE(checked(d, ids::kLow));
    click(d, ids::kHigh);
    // The first fine step reaches 360.0 and the second must stay there.
    scroll(d, ids::kRotateBar, SB_LINEDOWN);
    scroll(d, ids::kRotateBar, SB_LINEDOWN);
    EXPECT_EQ(text(d, ids::kRotateValue), "360.0");
    scroll(d, ids::kSkewXBar, SB_THUMBTRACK, 125);
    scroll(d, ids::kScaleYBar, SB_PAGEDOWN);
    click(d, IDCANCEL);
  });
  choose(1, block, 101);
  EXPECT_EQ(block, before) << "Cancel writes nothing";
  // A new dialog on the untouched block: ScaleY pages from 1.0 to 2.0, and thumb position 125
  // means 12.5.
  onDialog("TYPEBOX", [this](HWND d) {
    scroll(d, ids::kSkewXBar, SB_THUMBTRACK, 125);
    scroll(d, ids::kScaleYBar, SB_PAGEDOWN);
    EXPECT_EQ(text(d, ids::kScaleYValue), "2.0");
    EXPECT_EQ(text(d, ids::kSkewXValue), "12.5");
    click(d, IDOK);
  });
  choose(1, block, 101);
  EXPECT_EQ(ReadText(block, 34), "Liberation Sans");
  EXPECT_EQ(ReadText(block, 290), "Headline");
  EXPECT_NEAR(ReadReal(block, 573), 2.0, 1e-9);
  EXPECT_NEAR(ReadReal(block, 579), 12.5, 1e-9);
  EXPECT_NEAR(ReadReal(block, 591), 359.9, 1e-9);
  // Bytes 573 to 596 are four six-byte reals. Font and text lie before them and are written back
  // too, so their bytes must come out identical.
  ExpectOnlyBytesChanged(before, block, 573, 597, "TYPEBOX");
}

// Dark pixels of the sample control.
int SampleInk(const plat::testing::Session& session, HWND dialog) {
  const HWND sample = GetDlgItem(dialog, ids::kSample);
  RECT client{};
  GetClientRect(sample, &client);
  int ink = 0;
  for (int y = 0; y < client.bottom; ++y)
    for (int x = 0; x < client.right; ++x)
      if ((session.pixel(sample, x, y) & 0xFF) < 0x80) ++ink;
  return ink;
}

TEST_F(EffectSettings, TheSampleShowsAbcInTheChosenGeometry) {
  EffectBytes block = Defaults(1);
  int plain = 0, tall = 0, skewed = 0;
  onDialog("TYPEBOX", [&](HWND d) {
    // Lets the dialog finish painting before the first count.
    session.pumpUntilIdle();
    plain = SampleInk(session, d);
    scroll(d, ids::kScaleYBar, SB_THUMBTRACK, 20);  // twice as tall
    tall = SampleInk(session, d);
    // Back to scale 1.0, so the skew of 45.0 is the only difference from the plain sample.
    scroll(d, ids::kScaleYBar, SB_THUMBTRACK, 10);
    scroll(d, ids::kSkewXBar, SB_THUMBTRACK, 450);
    skewed = SampleInk(session, d);
    click(d, IDCANCEL);
  });
  choose(1, block, 101);
  EXPECT_GT(plain, 100);
  // Doubling the height should add much ink but not exactly double it, so half as much again is
  // enough.
  EXPECT_GT(tall, plain * 3 / 2);
  EXPECT_NE(skewed, plain);
}

TEST_F(EffectSettings, TypeBoxOffersTheEnginesCurrentFontForAnUnknownName) {
  EffectBytes block = Defaults(3);
  WriteText(block, 34, "No Such Font");
  // Filled by the script while choose runs the dialog, and compared with the block afterwards.
  std::string offered;
  onDialog("TYPEBOX", [this, &offered](HWND d) {
    offered = comboText(d, ids::kFontCombo);
    click(d, IDOK);
  });
  choose(3, block, 101);
  // The substitute depends on the fonts installed, so the test asks only for some other name and
  // for the block to receive that same name.
  EXPECT_FALSE(offered.empty());
  EXPECT_NE(offered, "No Such Font");
  EXPECT_EQ(ReadText(block, 34), offered) << "OK takes the font the list shows";
}

}  // namespace
}  // namespace editor
