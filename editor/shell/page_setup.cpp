/*
 * Shows a modal dialog over nine settings and changes them only after the user confirms.
 * RunPageSetup copies the settings into a PageValues, passes its address to the dialog procedure,
 * and compares what comes back with the copy it kept. While the dialog is open the controls hold
 * the state: Init fills them, the scroll and combo handlers keep the size bars and the combo box
 * in step, and Read collects them on OK. Small tables tie control ids to values and ranges, so the
 * same helpers serve every radio group and bar.
 */
#include "editor/shell/page_setup.h"

#include <algorithm>
#include <iterator>

#include "framework/dialog_guard.h"
#include "framework/editor_module.h"
#include "framework/message_dialogs.h"
#include "resources/editor/dialogs.h"
#include "resources/editor/strings.h"

namespace editor {

namespace {

using namespace plat;
namespace page = resources::page;

constexpr int kMinimumSide = 72;
constexpr int kMaximumSide = 3600;
constexpr int kMinimumFlat = 1;
constexpr int kMaximumFlat = 100;
constexpr int kBarPageStep = 10;

struct RadioRow {
  int id;
  int16_t value;
};
constexpr RadioRow kPrintModes[] = {{page::kFastPrint, 1}, {page::kCompatiblePrint, 0}};
constexpr RadioRow kOrientations[] = {{page::kPortrait, 1}, {page::kLandscape, 2}};
constexpr RadioRow kUnits[] = {{page::kInches, 72}, {page::kCentimeters, 28}, {page::kPicas, 12}};
constexpr RadioRow kColorModes[] = {{page::kMono, 1}, {page::kRgb, 2}, {page::kCmyk, 3}};
constexpr RadioRow kColorRanges[] = {{page::kPercentRange, 2}, {page::kByteRange, 1}};

// The nine settings the dialog shows.
struct PageValues {
  int16_t sizeX, sizeY, printMode, paintFlat, printFlat, orient, unit, colorMode, colorRange;
  friend bool operator==(const PageValues&, const PageValues&) = default;
};

PageValues ValuesOf(const Settings& s) {
  // The values are matched to the members by position and all are int16_t, so a changed order here
  // or in PageValues would still compile and exchange settings.
  return {s.origPageSizeX, s.origPageSizeY, s.printMode,   s.paintSetflat, s.printSetflat,
          s.pageOrient,    s.mappingUnits,  s.colorMode,   s.colorRange};
}

void Apply(Settings& s, const PageValues& v) {
  s.origPageSizeX = v.sizeX;
  s.origPageSizeY = v.sizeY;
  s.printMode = v.printMode;
  s.paintSetflat = v.paintFlat;
  s.printSetflat = v.printFlat;
  s.pageOrient = v.orient;
  s.mappingUnits = v.unit;
  s.colorMode = v.colorMode;
  s.colorRange = v.colorRange;
}

// A bar with the text beside it that shows its value.
struct BarRow {
  int bar;
  int text;
  int minimum;
  int maximum;
};
constexpr BarRow kCustomX{page::kCustomXBar, page::kCustomXValue, kMinimumSide, kMaximumSide};
constexpr BarRow kCustomY{page::kCustomYBar, page::kCustomYValue, kMinimumSide, kMaximumSide};
constexpr BarRow kPaintFlat{page::kPaintFlatBar, page::kPaintFlatValue, kMinimumFlat, kMaximumFlat};
constexpr BarRow kPrintFlat{page::kPrintFlatBar, page::kPrintFlatValue, kMinimumFlat, kMaximumFlat};
constexpr BarRow kBars[] = {kCustomX, kCustomY, kPaintFlat, kPrintFlat};

int BarValue(HWND dialog, const BarRow& row) { return GetScrollPos(GetDlgItem(dialog, row.bar), SB_CTL); }

void SetBar(HWND dialog, const BarRow& row, int value) {
  // Callers may pass any sum: a page down at 3595 asks for 3605 and gets 3600. The bar and the
  // text take the same clamped figure, so they agree.
  const int shown = std::clamp(value, row.minimum, row.maximum);
  SetScrollPos(GetDlgItem(dialog, row.bar), SB_CTL, shown, TRUE);
  SetDlgItemInt(dialog, row.text, static_cast<UINT>(shown), FALSE);
}

void InitBar(HWND dialog, const BarRow& row, int value) {
  // The range comes before the position, because Windows confines a position to the range in
  // force.
  SetScrollRange(GetDlgItem(dialog, row.bar), SB_CTL, row.minimum, row.maximum, FALSE);
  SetBar(dialog, row, value);
}

// Arrows step 1, the page areas 10, the thumb sets the value; false for other codes.
bool ScrollBar(HWND dialog, const BarRow& row, WORD code, int position) {
  const int now = BarValue(dialog, row);
  switch (code) {
    case SB_LINEUP: SetBar(dialog, row, now - 1); return true;
    case SB_LINEDOWN: SetBar(dialog, row, now + 1); return true;
    case SB_PAGEUP: SetBar(dialog, row, now - kBarPageStep); return true;
    case SB_PAGEDOWN: SetBar(dialog, row, now + kBarPageStep); return true;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: SetBar(dialog, row, position); return true;
    // SB_ENDSCROLL ends here; answering false keeps Scrolled from touching the combo box when
    // nothing moved.
    default: return false;
  }
}

template <size_t N>
void CheckRadio(HWND dialog, const RadioRow (&rows)[N], int16_t value) {
  // A value that matches no row checks the first one, so the group is never left blank; a unit of
  // 50 shows as inches.
  int checked = rows[0].id;
  for (const RadioRow& row : rows)
    if (row.value == value) checked = row.id;
  // CheckRadioButton clears the whole id range from low to high. Taking the extremes lets the rows
  // stand in any order, but the ids between them must belong to this group.
  const auto [low, high] = std::minmax_element(std::begin(rows), std::end(rows),
                                               [](const RadioRow& a, const RadioRow& b) { return a.id < b.id; });
  CheckRadioButton(dialog, low->id, high->id, checked);
}

template <size_t N>
int16_t CheckedValue(HWND dialog, const RadioRow (&rows)[N], int16_t fallback) {
  for (const RadioRow& row : rows)
    if (IsDlgButtonChecked(dialog, row.id) == BST_CHECKED) return row.value;
  // With no button checked the earlier setting survives.
  return fallback;
}

HWND Combo(HWND dialog) { return GetDlgItem(dialog, page::kSizeCombo); }

int ChosenEntry(HWND dialog) {
  const LRESULT entry = SendMessage(Combo(dialog), CB_GETCURSEL, 0, 0);
  // CB_GETCURSEL answers -1 when nothing is selected. Folding that into the custom entry keeps the
  // result within 0 to 11, so callers may index kPageSizes with it.
  return entry < 0 || entry > kCustomPageEntry ? kCustomPageEntry : static_cast<int>(entry);
}

void Init(HWND dialog, const PageValues& v) {
  InitBar(dialog, kCustomX, v.sizeX);
  InitBar(dialog, kCustomY, v.sizeY);
  InitBar(dialog, kPaintFlat, v.paintFlat);
  InitBar(dialog, kPrintFlat, v.printFlat);
  CheckRadio(dialog, kPrintModes, v.printMode);
  CheckRadio(dialog, kUnits, v.unit);
  CheckRadio(dialog, kColorModes, v.colorMode);
  CheckRadio(dialog, kColorRanges, v.colorRange);
  CheckRadio(dialog, kOrientations, v.orient);
  // An entry's index in the combo box is used as its index in kPageSizes, so the strings go in by
  // table order and the box must not sort them.
  for (const PageSize& size : kPageSizes)
    SendMessage(Combo(dialog), CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(EditorString(size.name).c_str()));
  SendMessage(Combo(dialog), CB_SETCURSEL, static_cast<WPARAM>(PageSizeEntry(v.sizeX, v.sizeY)), 0);
}

PageValues Read(HWND dialog, const PageValues& before) {
  PageValues v = before;
  const int entry = ChosenEntry(dialog);
  const bool custom = entry == kCustomPageEntry;
  // The bars count only under the custom entry. For a listed one the table decides: entry 7 gives
  // 595 by 842 wherever the bars stand.
  v.sizeX = static_cast<int16_t>(custom ? BarValue(dialog, kCustomX) : kPageSizes[entry].x);
  v.sizeY = static_cast<int16_t>(custom ? BarValue(dialog, kCustomY) : kPageSizes[entry].y);
  v.paintFlat = static_cast<int16_t>(BarValue(dialog, kPaintFlat));
  v.printFlat = static_cast<int16_t>(BarValue(dialog, kPrintFlat));
  v.printMode = CheckedValue(dialog, kPrintModes, before.printMode);
  v.unit = CheckedValue(dialog, kUnits, before.unit);
  v.colorMode = CheckedValue(dialog, kColorModes, before.colorMode);
  v.colorRange = CheckedValue(dialog, kColorRanges, before.colorRange);
  v.orient = CheckedValue(dialog, kOrientations, before.orient);
  return v;
}

void SizeChosen(HWND dialog) {
  const int entry = ChosenEntry(dialog);
  // The custom row holds 0 by 0, which SetBar would raise to 72 by 72. Returning early leaves the
  // last size as the starting point for a custom one.
  if (entry == kCustomPageEntry) return;
  SetBar(dialog, kCustomX, kPageSizes[entry].x);
  SetBar(dialog, kCustomY, kPageSizes[entry].y);
}

void Scrolled(HWND dialog, HWND bar, WORD code, int position) {
  for (const BarRow& row : kBars) {
    // WM_HSCROLL brings the bar's window handle rather than its id, so the row is found by
    // comparing handles.
    if (GetDlgItem(dialog, row.bar) != bar || !ScrollBar(dialog, row, code, position)) continue;
    // Moving a size bar selects the custom entry even if the new size equals a listed one.
    // CB_SETCURSEL sends no CBN_SELCHANGE, so SizeChosen does not run in answer.
    if (row.bar == kCustomX.bar || row.bar == kCustomY.bar)
      SendMessage(Combo(dialog), CB_SETCURSEL, kCustomPageEntry, 0);
  }
}

constexpr const char* kValuesProp = "GyPageValues";

BOOL PageSetupProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      // The property holds a pointer to RunPageSetup's local variable, which outlives the modal
      // dialog.
      SetProp(dialog, kValuesProp, reinterpret_cast<PageValues*>(lParam));
      Init(dialog, *reinterpret_cast<const PageValues*>(lParam));
      return TRUE;
    case WM_HSCROLL:
      Scrolled(dialog, HwndFromParam(static_cast<uintptr_t>(lParam)), LOWORD(wParam),
               static_cast<int16_t>(HIWORD(wParam)));
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case page::kSizeCombo:
          if (HIWORD(wParam) == CBN_SELCHANGE) SizeChosen(dialog);
          return TRUE;
        case IDOK: {
          // The caller's values are overwritten on this path alone; Cancel leaves them as they
          // came in.
          auto* values = static_cast<PageValues*>(GetProp(dialog, kValuesProp));
          *values = Read(dialog, *values);
          EndDialog(dialog, IDOK);
          return TRUE;
        }
        case IDCANCEL: EndDialog(dialog, IDCANCEL); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

}  // namespace

int PageSizeEntry(int x, int y) {
  // The loop stops before the custom row, and the first match wins: 612 by 792 gives 0, 600 by 800
  // gives 11.
  for (int entry = 0; entry < kCustomPageEntry; ++entry)
    if (kPageSizes[entry].x == x && kPageSizes[entry].y == y) return entry;
  return kCustomPageEntry;
}

PageSetupResult RunPageSetup(HWND owner, Settings& settings) {
  DialogGuard guard;  // the question after the dialog too
  const PageValues before = ValuesOf(settings);
  PageValues chosen = before;
  const int answer = DialogBoxParam(EditorModule(), EditorString(resources::kPageSetupTemplate).c_str(), owner,
                                    PageSetupProc, reinterpret_cast<LPARAM>(&chosen));
  // Any other answer counts as a cancel, including the -1 that DialogBoxParam returns when it
  // cannot create the dialog.
  if (answer != IDOK) return PageSetupResult::kCancelled;
  // Values outside a bar's range come back clamped and so count as a change: a flatness of 0
  // returns as 1 and leads to the question.
  if (chosen == before) return PageSetupResult::kUnchanged;
  MessageText question;
  SetMessageText(question, EditorString(resources::kChangePageSettings).c_str());
  // The settings are still untouched here, so declining needs no undoing.
  if (Confirm(owner, question) != IDYES) return PageSetupResult::kDeclined;
  Apply(settings, chosen);
  WritePageSettings(EditorModule(), settings);
  return PageSetupResult::kAccepted;
}

}  // namespace editor
