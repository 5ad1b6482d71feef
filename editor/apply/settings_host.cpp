/*
 * Lets the user change one type's settings, held in the caller's block, through a pop-up menu.
 * EditSettings opens a host dialog that tracks the menu during WM_INITDIALOG and then ends itself;
 * a chosen command reaches HostProc as WM_COMMAND and goes to RunItem, which picks the editor by
 * the item's kind. The value editors read a field, run a dialog on a local copy and write the
 * field back when the dialog returns 1. A menu without a name skips both host and pop-up and runs
 * its first item directly. The colour hook is shared by the whole file and read at each colour
 * edit, so it must be set beforehand.
 */
#include "apply/settings_host.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "effects/type_box.h"
#include "framework/dialog_guard.h"
#include "framework/editor_module.h"
#include "framework/value_dialogs.h"
#include "framework/common_fields.h"

namespace editor {

namespace {

using namespace plat;

constexpr const char* kHostProp = "GySettingsBlock";
constexpr UINT kWidthTitle = 150, kGraduationsTitle = 153, kFillPathTitle = 204, kYes = 202, kNo = 203;
constexpr UINT kClipTitle = 158, kClipToChar = 156, kClipToString = 157;

// Null until SetCustomColorHook is called; the data value is handed to the chooser beside it.
LoadColorProc g_colorHook = nullptr;
intptr_t g_colorHookData = 0;

// What HostProc and RunItem need for one call of EditSettings, on whose stack it lives. The popup
// is set only while TrackSettings has the menu up, and RunItem tests it before touching the menu.
struct HostRequest {
  const SettingsMenu* menu;
  BlockBytes block;
  HWND settingButton;
  HMENU popup{};
};

// The result points into the menu's own items; it is null for a command that no item has.
const SettingItem* FindItem(const SettingsMenu& menu, UINT command) {
  const auto it = std::find_if(menu.items.begin(), menu.items.end(),
                               [&](const SettingItem& item) { return item.command == command; });
  return it == menu.items.end() ? nullptr : &*it;
}

void EditColor(HWND owner, const SettingItem& item, BlockBytes block) {
  ColorStruct color = ReadColor(block, item.field);
  if (ChooseColor(owner, &color, g_colorHook, g_colorHookData) == 1) WriteColor(block, item.field, color);
}

// Keeps the total width in step with an edited width. FollowStrokeWidth copies the stroke width
// field and ignores edited. RaiseToWidth only ever raises: a total of 3 becomes 5 for an edited
// width of 5, but stays 3 for a width of 2.
void ApplyTotalWidth(TotalWidthRule rule, BlockBytes block, double edited) {
  const double total = ReadReal(block, stroke_field::kTotalWidth);
  if (rule == TotalWidthRule::FollowStrokeWidth)
    WriteReal(block, stroke_field::kTotalWidth, ReadReal(block, stroke_field::kStrokeWidth));
  else if (rule == TotalWidthRule::RaiseToWidth && edited > total)
    WriteReal(block, stroke_field::kTotalWidth, edited);
}

void EditLineWidth(HWND owner, const SettingsMenu& menu, const SettingItem& item, BlockBytes block) {
  RealScrollerParams params{kWidthTitle, ReadReal(block, item.field), 0, 255, 10, 1.0, 0.1};
  if (RunRealScroller(owner, params) == 1) WriteReal(block, item.field, params.value);
  ApplyTotalWidth(menu.totalWidth, block, ReadReal(block, item.field));
}

void EditGraduations(HWND owner, const SettingItem& item, BlockBytes block) {
  // For this kind the item's value is the upper limit. It must be at least 1 and fit 16 signed
  // bits, or the clamp below has no valid range.
  const int16_t largest = static_cast<int16_t>(item.value);
  const int16_t stored = static_cast<int16_t>(ReadWord(block, item.field));
  // A stored count outside the range is pulled in for the dialog only: with a limit of 100, 0
  // opens as 1 and 300 as 100. The block changes only when the dialog is accepted.
  IntScrollerParams params{kGraduationsTitle, std::clamp<int16_t>(stored, 1, largest), 1, largest, 10, 1};
  if (RunIntScroller(owner, params) == 1) WriteWord(block, item.field, static_cast<uint16_t>(params.value));
}

// BTNBOX on a two-way choice, the first selected when isFirst: false on Cancel, else
// *first says whether the first choice is selected.
bool ChooseOneOfTwo(HWND owner, UINT title, UINT firstChoice, UINT secondChoice, bool isFirst, bool* first) {
  ButtonBoxParams params{title, firstChoice, secondChoice, 0, static_cast<int16_t>(isFirst ? 1 : 2)};
  // On Cancel *first is left untouched, so callers must test the result before using it.
  if (RunButtonBox(owner, params) != 1) return false;
  *first = params.selection == 1;
  return true;
}

void EditSwitch(HWND owner, const SettingItem& item, BlockBytes block) {
  bool on = false;
  // For a switch the value is the title's string number, and 0 selects the fill path title.
  const UINT title = item.value ? item.value : kFillPathTitle;
  if (ChooseOneOfTwo(owner, title, kYes, kNo, ReadWord(block, item.field) != 0, &on))
    WriteWord(block, item.field, on ? 1 : 0);
}

void EditClipOption(HWND owner, const SettingItem& item, BlockBytes block) {
  bool toChar = false;
  // Only a stored 1 opens on the first choice; any other byte opens on the second. Accepting
  // writes 1 or 0.
  if (ChooseOneOfTwo(owner, kClipTitle, kClipToChar, kClipToString, ReadByte(block, item.field) == 1, &toChar))
    WriteByte(block, item.field, toChar ? 1 : 0);
}

void EditReal(HWND owner, const SettingItem& item, BlockBytes block) {
  const RealRange& range = item.range;
  // The dialog works in shown units, and so do minimum and maximum, which are passed unscaled.
  // With percent set, a stored 0.25 is shown as 25, and an accepted 30 is stored as 0.3.
  const double factor = range.percent ? 100 : 1;
  RealScrollerParams params{range.title, ReadReal(block, item.field) * factor, range.minimum, range.maximum, 10, 1.0,
                            0.1};
  if (RunRealScroller(owner, params) == 1) WriteReal(block, item.field, params.value / factor);
}

// Goes over all direction items, not just the chosen one, because the earlier check mark has to be
// cleared too.
void CheckDirection(HMENU popup, const SettingsMenu& menu, uint16_t code) {
  for (const SettingItem& item : menu.items)
    if (item.kind == SettingKind::Direction)
      CheckMenuItem(popup, item.command, MF_BYCOMMAND | (item.value == code ? MF_CHECKED : MF_UNCHECKED));
}

// The meaning of item.value depends on the kind: a limit for Graduations, a title for Switch, the
// code to store for Direction. A new kind needs its own case here.
void RunItem(HWND host, HostRequest& request, const SettingItem& item) {
  const SettingsMenu& menu = *request.menu;
  switch (item.kind) {
    case SettingKind::Color: EditColor(host, item, request.block); break;
    case SettingKind::LineWidth: EditLineWidth(host, menu, item, request.block); break;
    case SettingKind::Graduations: EditGraduations(host, item, request.block); break;
    case SettingKind::Switch: EditSwitch(host, item, request.block); break;
    case SettingKind::Type: RunTypeBox(host, request.block); break;
    case SettingKind::ClipOption: EditClipOption(host, item, request.block); break;
    case SettingKind::Real: EditReal(host, item, request.block); break;
    case SettingKind::Action: item.action(host, request.block); break;
    case SettingKind::Direction:
      WriteWord(request.block, item.field, item.value);
      if (request.popup) CheckDirection(request.popup, menu, item.value);
      break;
  }
  // An edit can change which items apply, so greying is worked out again from the block after each
  // item while the menu is up.
  if (request.popup && menu.grey) menu.grey(request.popup, request.block);
}

// Reads the field of the first direction item, which takes for granted that all direction items of
// a menu share one field. Without any, the 0 returned marks nothing.
uint16_t CurrentDirection(const SettingsMenu& menu, ConstBlockBytes block) {
  for (const SettingItem& item : menu.items)
    if (item.kind == SettingKind::Direction) return ReadWord(block, item.field);
  return 0;
}

}  // namespace

// The caller owns the returned menu and has to destroy it.
HMENU BuildSettingsPopup(const SettingsMenu& menu, ConstBlockBytes block) {
  const HMENU popup = CreatePopupMenu();
  std::vector<std::pair<std::string_view, HMENU>> submenus;
  for (const SettingItem& item : menu.items) {
    if (!item.submenu) {
      AppendMenu(popup, MF_STRING, item.command, item.text);
      continue;
    }
    // Sub-menus are matched by text, so items naming the same one end up together even when others
    // stand between them.
    auto it = std::find_if(submenus.begin(), submenus.end(), [&](const auto& s) { return s.first == item.submenu; });
    if (it == submenus.end()) {
      submenus.emplace_back(item.submenu, CreatePopupMenu());
      it = std::prev(submenus.end());
      AppendMenu(popup, MF_POPUP, it->second.id, item.submenu);
    }
    AppendMenu(it->second, MF_STRING, item.command, item.text);
  }
  // Check marks and greying address items by command, so they come after all items have been
  // appended.
  CheckDirection(popup, menu, CurrentDirection(menu, block));
  for (const SettingItem& item : menu.items)
    if (item.kind == SettingKind::Action && item.checked)
      CheckMenuItem(popup, item.command, MF_BYCOMMAND | (item.checked(block) ? MF_CHECKED : MF_UNCHECKED));
  if (menu.grey) menu.grey(popup, block);
  return popup;
}

namespace {

void TrackSettings(HWND host, HostRequest& request) {
  RECT button{};
  GetWindowRect(request.settingButton, &button);
  // Gives the host no size and puts it at the corner where the menu opens.
  MoveWindow(host, button.right, button.top, 0, 0, FALSE);
  request.popup = BuildSettingsPopup(*request.menu, request.block);
  TrackPopupMenu(request.popup, TPM_LEFTBUTTON, button.right, button.top, 0, host, nullptr);
  DestroyMenu(request.popup);
  // Cleared at once, so that a command handled later does not reach a destroyed menu.
  request.popup = {};
}

BOOL HostProc(HWND host, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    auto* request = reinterpret_cast<HostRequest*>(lParam);
    // The property must be set before tracking starts, because WM_COMMAND finds the request
    // through it.
    SetProp(host, kHostProp, request);
    TrackSettings(host, *request);
    EndDialog(host, 1);
    return TRUE;
  }
  if (message == WM_COMMAND) {
    auto* request = static_cast<HostRequest*>(GetProp(host, kHostProp));
    // A command without a request or a matching item does nothing, but still counts as handled.
    if (const SettingItem* item = request ? FindItem(*request->menu, LOWORD(wParam)) : nullptr)
      RunItem(host, *request, *item);
    return TRUE;
  }
  return FALSE;
}

// The invisible host: no controls, never shown.
const DialogTemplate kHostTemplate{"BOGUS", "", nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, 0};

}  // namespace

void SetCustomColorHook(LoadColorProc proc, intptr_t data) {
  g_colorHook = proc;
  g_colorHookData = data;
}

void EditSettings(HWND owner, HWND settingButton, const SettingsMenu& menu, BlockBytes block) {
  DialogGuard guard;
  HostRequest request{&menu, block, settingButton};
  if (!menu.name) {
    if (!menu.items.empty()) RunItem(owner, request, menu.items.front());
    return;
  }
  // The request's address stays valid because the dialog is modal: this call returns only after
  // the host has ended.
  DialogBoxIndirectParam(EditorModule(), &kHostTemplate, owner, HostProc, reinterpret_cast<LPARAM>(&request));
}

}  // namespace editor
