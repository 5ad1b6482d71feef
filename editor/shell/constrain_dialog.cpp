/*
 * Edits the caller's two grid steps live. AskConstrain passes their address as the dialog
 * parameter, WM_INITDIALOG stores it as a window property, and each scroll message fetches it,
 * changes one step and shows both again. The steps must stay in place until the modal call
 * returns.
 */
#include "editor/shell/constrain_dialog.h"

#include "framework/dialog_guard.h"
#include "framework/editor_module.h"
#include "resources/editor/dialogs.h"
#include "resources/editor/strings.h"

namespace editor {

namespace {

using namespace plat;
namespace constrain = resources::constrain;

constexpr const char* kStepsProp = "GyConstrainSteps";

// Usable only once WM_INITDIALOG has stored the property, which is why that message sets it before
// calling Init.
ConstrainSteps& StepsOf(HWND dialog) { return *static_cast<ConstrainSteps*>(GetProp(dialog, kStepsProp)); }

void Show(HWND dialog, int bar, int value, int32_t step) {
  SetScrollPos(GetDlgItem(dialog, bar), SB_CTL, step, TRUE);
  SetDlgItemInt(dialog, value, static_cast<UINT>(step), FALSE);
}

void ShowSteps(HWND dialog, const ConstrainSteps& steps) {
  Show(dialog, constrain::kHorizontalBar, constrain::kHorizontalValue, steps.horizontal);
  Show(dialog, constrain::kVerticalBar, constrain::kVerticalValue, steps.vertical);
}

void Init(HWND dialog) {
  // The ranges are set before the positions, because a scroll bar keeps its position within its
  // range.
  for (int bar : {constrain::kHorizontalBar, constrain::kVerticalBar})
    SetScrollRange(GetDlgItem(dialog, bar), SB_CTL, 0, kMaxConstrainStep, FALSE);
  ShowSteps(dialog, StepsOf(dialog));
}

void Scroll(HWND dialog, HWND bar, WORD code, int position) {
  ConstrainSteps& steps = StepsOf(dialog);
  // A reference into the caller's record, so the assignment below takes effect at once; a bar
  // other than the vertical one counts as horizontal.
  int32_t& step = bar == GetDlgItem(dialog, constrain::kVerticalBar) ? steps.vertical : steps.horizontal;
  step = ScrolledConstrainStep(step, code, position);
  ShowSteps(dialog, steps);
}

BOOL ConstrainProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      SetProp(dialog, kStepsProp, reinterpret_cast<ConstrainSteps*>(lParam));
      Init(dialog);
      return TRUE;
    case WM_HSCROLL:
      Scroll(dialog, HwndFromParam(static_cast<uintptr_t>(lParam)), LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)));
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) return FALSE;
      EndDialog(dialog, LOWORD(wParam) == IDOK ? 1 : 2);
      return TRUE;
    default: return FALSE;
  }
}

}  // namespace

bool AskConstrain(HWND owner, ConstrainSteps& steps) {
  DialogGuard guard;
  const ConstrainSteps opened = steps;
  // Only an answer of 1 counts as OK, so a dialog that could not be created also restores the
  // opening steps.
  const bool ok = DialogBoxParam(EditorModule(), EditorString(resources::kConstrainTemplate).c_str(), owner,
                                 ConstrainProc, reinterpret_cast<LPARAM>(&steps)) == 1;
  if (!ok) steps = opened;
  return ok;
}

}  // namespace editor
