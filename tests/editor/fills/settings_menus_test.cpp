// The settings pop-ups of the fills and strokes, scripted: every item writes its field
// through its dialog, Cancel leaves the block byte-identical, the direction items move
// their check mark.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "apply/settings_host.h"
#include "framework/block_fields.h"
#include "framework/colors.h"
#include "render/handlers.h"
#include "resources/editor/dialogs.h"
#include "shell_fixture.h"

namespace editor {
namespace {

using namespace plat;
namespace res = editor::resources;

// Stands in for the engine's chooser: OK turns the colour gray, as a user pressing the
// Gray button and OK would; it records what it was handed.
struct ChooserCall {
  // What the chooser was called with, kept so that tests can check the owner window and the hook
  // with its data.
  HWND owner;
  LoadColorProc hook;
  intptr_t data;
};
// Globals, because the chooser is installed as a plain function pointer and has no way to reach
// the fixture. The constructor empties this list, so the counts in a test are its own.
std::vector<ChooserCall> g_calls;
bool g_chooserOk = true;

// Returning 0 without touching the colour plays Cancel. The gray written on OK differs in its
// model from the RGB defaults, so a stored result can be told from the starting colour.
int16_t FakeChooser(HWND owner, ColorStruct* color, LoadColorProc hook, intptr_t data) {
  g_calls.push_back({owner, hook, data});
  if (!g_chooserOk) return 0;
  *color = ColorStruct{0.5, 0, 0, 0, kModelGray, kRangeUnit};
  return 1;
}

// Only its address matters: the tests check that this pointer and the 42 reach the chooser, which
// does not call it.
int16_t CustomList(HWND, ColorStruct*, intptr_t) { return 0; }

class SettingsMenus : public shell_test::ShellTest {
 protected:
  SettingsMenus() {
    SetColorChooser(FakeChooser);
    SetCustomColorHook(CustomList, 42);
    g_calls.clear();
  }
  // Removes both hooks, so that tests outside this fixture do not reach the fake chooser.
  ~SettingsMenus() override {
    SetColorChooser(nullptr);
    SetCustomColorHook(nullptr, 0);
  }

  // The item run through its dialog, which presses OK after changing the value, or Cancel.
  void answer(const SettingItem& item, bool ok) {
    switch (item.kind) {
      // The chooser is not a scripted dialog, so the answer goes through this flag. Colour items
      // are answered with Cancel and then OK, which leaves it on for later tests.
      case SettingKind::Color: g_chooserOk = ok; break;
      case SettingKind::LineWidth:
      case SettingKind::Real:
      case SettingKind::Graduations: {
        const char* name = item.kind == SettingKind::Graduations ? "INTSCROLLER" : "REALSCROLLER";
        onDialog(name, [this, ok](HWND d) {
          // The value is moved before Cancel too; otherwise an unchanged block would prove
          // nothing.
          scroll(d, res::kScrollerBar, SB_PAGEDOWN);
          click(d, ok ? IDOK : IDCANCEL);
        });
        break;
      }
      case SettingKind::Switch:  // the choice not yet made
        onDialog("BTNBOX", [this, ok](HWND d) {
          // Takes whichever choice is not selected, so OK changes the field whether the default is
          // on or off.
          click(d, checked(d, res::kFirstChoice) ? res::kSecondChoice : res::kFirstChoice);
          click(d, ok ? IDOK : IDCANCEL);
        });
        break;
      // These kinds open no dialog handled here: a direction is stored as soon as its item is
      // chosen, and the rest are tested elsewhere.
      case SettingKind::Direction:
      case SettingKind::Type:  // the effects' kinds: effect_settings_test.cpp
      case SettingKind::ClipOption:
      case SettingKind::Action: break;  // pattern_menus_test.cpp, import_settings_test.cpp
    }
  }

  void choose(const SettingsMenu& menu, BlockBytes block, UINT command) {
    // A menu without a name, such as the solid fill's, opens its dialog with no pop-up, so a
    // choice handed to the session would find nothing to answer.
    if (menu.name) session.choosePopup(command);
    EditSettings(HWND{}, HWND{}, menu, block);
    session.pumpUntilIdle();
  }
};

struct Family {
  const char* name;
  int code;
  bool fill;
};

// Tests pick families by position, for example 3 for the circle fill, 6 for the single stroke and
// 9 for the alternate stroke, so new entries belong at the end.
const Family kFamilies[] = {{"solid fill", 1, true},    {"radial fill", 2, true},  {"liner fill", 3, true},
                            {"circle fill", 4, true},   {"line fill", 5, true},    {"starlite fill", 6, true},
                            {"single stroke", 1, false}, {"double stroke", 2, false}, {"radial stroke", 3, false},
                            {"alternate stroke", 4, false}, {"object fill", 7, true},  {"object stroke", 5, false}};

const SettingsMenu* MenuOf(const Family& f) {
  return f.fill ? FillHandlers.Find(f.code)->settings : StrokeHandlers.Find(f.code)->settings;
}

std::array<uint8_t, 512> Defaults(const Family& f) {
  std::array<uint8_t, 512> block{};
  const ColorSettings rgb{kModelRgb, kRangeUnit};
  if (f.fill)
    SetFillDefaults(f.code, block, rgb);
  else
    SetStrokeDefaults(f.code, block, rgb);
  // A direction none of the items stores, so that every direction item changes it.
  for (const SettingItem& item : MenuOf(f)->items)
    if (item.kind == SettingKind::Direction) WriteWord(block, item.field, 99);
  // Returned by value, so each item starts from its own untouched block.
  return block;
}

// Sizes in bytes as stored: 28 for a colour, 6 for a real, 2 for a word. Graduations, switches and
// directions are words.
size_t FieldSize(const SettingItem& item) {
  if (item.kind == SettingKind::Color) return 28;
  return item.kind == SettingKind::LineWidth || item.kind == SettingKind::Real ? 6 : 2;
}

bool FieldChanged(const SettingItem& item, const std::array<uint8_t, 512>& before, const std::array<uint8_t, 512>& after) {
  const size_t size = FieldSize(item);
  return !std::equal(before.begin() + static_cast<long>(item.field), before.begin() + static_cast<long>(item.field + size),
                     after.begin() + static_cast<long>(item.field));
}

// Every byte outside the field (and TotalWidth, which width items may raise) stays.
void ExpectOnlyFieldChanged(const SettingItem& item, const std::array<uint8_t, 512>& before,
                            const std::array<uint8_t, 512>& after, const std::string& what) {
  const size_t size = FieldSize(item);
  for (size_t i = 0; i < before.size(); ++i) {
    const bool inField = i >= item.field && i < item.field + size;
    // TotalWidth is the six-byte real at offsets 2 to 7, exempt for line widths only. A plain real
    // that altered it would still fail.
    const bool total = item.kind == SettingKind::LineWidth && i >= 2 && i < 8;
    if (!inField && !total) {
      // ASSERT ends this helper at the first wrong byte, but not the test that called it.
      ASSERT_EQ(before[i], after[i]) << what << ": byte " << i;
    }
  }
}

TEST_F(SettingsMenus, EveryItemWritesItsFieldAndCancelLeavesTheBlockAsItWas) {
  for (const Family& f : kFamilies) {
    const SettingsMenu* menu = MenuOf(f);
    ASSERT_NE(menu, nullptr) << f.name;
    for (const SettingItem& item : menu->items) {
      // Actions run code of their own and may write several fields, so the one-field rule does not
      // apply to them.
      if (item.kind == SettingKind::Action) continue;
      const std::string what = std::string(f.name) + ", " + item.text;
      auto block = Defaults(f);
      const auto before = block;
      // Directions have no dialog and therefore nothing to cancel.
      if (item.kind != SettingKind::Direction) {
        answer(item, false);
        choose(*menu, block, item.command);
        // Menus with this rule set TotalWidth, at offset 2, from StrokeWidth, at offset 36,
        // whatever the dialog's answer, so the block may differ after Cancel in those bytes alone.
        if (menu->totalWidth == TotalWidthRule::FollowStrokeWidth && item.kind == SettingKind::LineWidth) {
          // TotalWidth follows StrokeWidth even then; nothing else moves.
          EXPECT_EQ(ReadReal(block, 2), ReadReal(block, 36)) << what;
          ExpectOnlyFieldChanged(item, before, block, what + ": Cancel");
          // Undoes that adjustment, so the OK run below is compared from the same start.
          block = before;
        } else {
          EXPECT_EQ(block, before) << what << ": Cancel";
        }
      }
      answer(item, true);
      choose(*menu, block, item.command);
      // Both checks are needed: the first fails if nothing was written, the second if something
      // else was written as well.
      EXPECT_TRUE(FieldChanged(item, before, block)) << what;
      ExpectOnlyFieldChanged(item, before, block, what);
      if (item.kind == SettingKind::Direction) {
        // The 99 from Defaults has to give way to exactly this item's value, not merely to a
        // different one.
        EXPECT_EQ(ReadWord(block, item.field), item.value) << what;
      }
    }
  }
}

TEST_F(SettingsMenus, ValuesComeBackFromTheDialogsAsTheyWereLeft) {
  auto block = Defaults(kFamilies[3]);  // circle fill
  const SettingsMenu& menu = *FillHandlers.Find(4)->settings;
  onDialog("REALSCROLLER", [this](HWND d) {
    EXPECT_EQ(caption(d), "Enter LineWidth");
    EXPECT_EQ(text(d, res::kScrollerValue), "1.0");
    scroll(d, res::kScrollerBar, SB_PAGEDOWN);
    scroll(d, res::kScrollerBar, SB_LINEDOWN);
    click(d, IDOK);
  });
  choose(menu, block, 113);
  EXPECT_NEAR(ReadReal(block, 90), 2.1, 1e-9);
  onDialog("INTSCROLLER", [this](HWND d) {
    EXPECT_EQ(caption(d), "Enter Number Of Graduations");
    EXPECT_EQ(text(d, res::kScrollerValue), "8");
    // A page is 10 for whole numbers: 8 becomes 18.
    scroll(d, res::kScrollerBar, SB_PAGEDOWN);
    click(d, IDOK);
  });
  choose(menu, block, 103);
  EXPECT_EQ(ReadWord(block, 86), 18);
  onDialog("BTNBOX", [this](HWND d) {
    EXPECT_EQ(caption(d), "Fill Path");
    EXPECT_TRUE(checked(d, res::kFirstChoice)) << "the switch is on";
    click(d, res::kSecondChoice);
    click(d, IDOK);
  });
  choose(menu, block, 116);
  EXPECT_EQ(ReadWord(block, 102), 0);
}

TEST_F(SettingsMenus, StarLiteCountsReach360AndStoredCountsOpenInsideTheRange) {
  auto block = Defaults(kFamilies[5]);
  // A stored count far beyond the limit must open as 360, and a further page down must not pass
  // it.
  WriteWord(block, 58, 32767);
  onDialog("INTSCROLLER", [this](HWND d) {
    EXPECT_EQ(text(d, res::kScrollerValue), "360");
    scroll(d, res::kScrollerBar, SB_PAGEDOWN);
    click(d, IDOK);
  });
  choose(*FillHandlers.Find(6)->settings, block, 103);
  EXPECT_EQ(ReadWord(block, 58), 360);
}

TEST_F(SettingsMenus, StrokeWidthItemsKeepTotalWidth) {
  // The single stroke's TotalWidth follows StrokeWidth, even after Cancel.
  auto single = Defaults(kFamilies[6]);
  // Nothing is scrolled, so StrokeWidth keeps its default of 1.0 and TotalWidth has to equal it.
  onDialog("REALSCROLLER", [this](HWND d) { click(d, IDCANCEL); });
  choose(*StrokeHandlers.Find(1)->settings, single, 101);
  EXPECT_EQ(ReadReal(single, 2), 1.0);
  // The others raise it to a wider width, and never lower it.
  auto radial = Defaults(kFamilies[8]);
  // The same block goes through both passes. Two pages down take the width from 9.0 to 11.0 and
  // raise TotalWidth to 11.0; two pages up bring the width back to 9.0, while TotalWidth stays at
  // 11.0.
  for (const WORD code : {WORD(SB_PAGEDOWN), WORD(SB_PAGEUP)}) {
    onDialog("REALSCROLLER", [this, code](HWND d) {
      scroll(d, res::kScrollerBar, code);
      scroll(d, res::kScrollerBar, code);
      click(d, IDOK);
    });
    choose(*StrokeHandlers.Find(3)->settings, radial, 103);
  }
  EXPECT_EQ(ReadReal(radial, 70), 9.0);
  EXPECT_EQ(ReadReal(radial, 2), 11.0);
}

TEST_F(SettingsMenus, ThePopUpChecksTheCurrentDirectionAndSitsAtTheSettingButton) {
  const HWND apply = CreateWindow("BUTTON", "", WS_POPUP, 100, 50, 300, 200, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
  const HWND button = CreateWindow("BUTTON", "Fill Setting", WS_CHILD | WS_VISIBLE, 10, 20, 80, 24, apply,
                                   HMENU{}, HINSTANCE{}, nullptr);
  // The button's rectangle is in screen coordinates, as is the host's, so the two can be compared
  // directly.
  RECT buttonRect{};
  GetWindowRect(button, &buttonRect);
  auto block = Defaults(kFamilies[1]);
  WriteWord(block, 60, 7);  // Upper Center, item 111
  RECT hostRect{};
  session.choosePopup(103);
  // The host window exists only while EditSettings runs, so its position is read from inside the
  // dialog that the item opens. Cancel then leaves the block unchanged for the menu checks below.
  onDialog("INTSCROLLER", [&](HWND d) {
    const HWND host = session.findDialog("BOGUS");
    GetWindowRect(host, &hostRect);
    click(d, IDCANCEL);
  });
  EditSettings(apply, button, *FillHandlers.Find(2)->settings, block);
  // The host's top left corner meets the button's top right corner.
  EXPECT_EQ(hostRect.left, buttonRect.right);
  EXPECT_EQ(hostRect.top, buttonRect.top);
  // Destroys the button too, as it is a child of this window.
  DestroyWindow(apply);
  // The pop-up: the items in order, then the "Direction" sub-menu with the block's
  // direction checked alone.
  const HMENU popup = BuildSettingsPopup(*FillHandlers.Find(2)->settings, block);
  // Three plain items and the sub-menu, which therefore sits at position 3.
  ASSERT_EQ(GetMenuItemCount(popup), 4);
  char text[64] = "";
  GetMenuString(popup, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "Start Color...");
  GetMenuString(popup, 3, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "Direction");
  const HMENU directions = GetSubMenu(popup, 3);
  ASSERT_EQ(GetMenuItemCount(directions), 9);
  // The nine directions have the ids 104 to 112; each is tested, so a second mark would fail as
  // well.
  for (UINT id = 104; id <= 112; ++id)
    EXPECT_EQ((GetMenuState(directions, id, MF_BYCOMMAND) & MF_CHECKED) != 0, id == 111) << "item " << id;
  DestroyMenu(popup);
}

TEST_F(SettingsMenus, TheSolidFillOpensTheChooserAtOnceOwnedByTheApplyDialog) {
  const HWND apply = CreateWindow("BUTTON", "", WS_POPUP, 100, 50, 300, 200, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
  auto block = Defaults(kFamilies[0]);
  // No pop-up choice is prepared and no button is passed: the chooser has to open without either.
  EditSettings(apply, HWND{}, *FillHandlers.Find(1)->settings, block);
  EXPECT_EQ(ReadColor(block, 2).model, kModelGray);
  // Asserted before g_calls[0] is read, which would be undefined on an empty list.
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].owner, apply);
  DestroyWindow(apply);
}

TEST_F(SettingsMenus, ColourItemsHandTheChooserTheCustomListHookOwnedByTheHost) {
  auto block = Defaults(kFamilies[9]);
  choose(*StrokeHandlers.Find(4)->settings, block, 102);
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].hook, CustomList);
  EXPECT_EQ(g_calls[0].data, 42);
  // Here EditSettings gets a null owner, so a non-null one must be a window it made itself.
  EXPECT_NE(g_calls[0].owner, HWND{}) << "the host owns the chooser";
  EXPECT_EQ(ReadColor(block, 42).model, kModelGray);
}

TEST_F(SettingsMenus, UnknownCommandsChangeNothing) {
  auto block = Defaults(kFamilies[2]);
  const auto before = block;
  // Command 0 matches no item and stands for closing the pop-up without a choice.
  choose(*FillHandlers.Find(3)->settings, block, 0);
  EXPECT_EQ(block, before) << "the pop-up dismissed";
}

}  // namespace
}  // namespace editor
