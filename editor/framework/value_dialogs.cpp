/*
 * Runs four small modal dialogs that edit one value each: a real or an integer on a scroll bar, a
 * choice of two, and a length-prefixed string. Each passes the address of the caller's parameters
 * through DialogBoxParam; WM_INITDIALOG keeps it as a window property and later messages fetch it
 * from there, so the dialog works on the caller's own object. The scrollers write to it at each
 * scroll, the other two only on OK. The stepping, text and thumb arithmetic needs no window.
 */
#include "framework/value_dialogs.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "framework/dialog_guard.h"
#include "framework/editor_module.h"
#include "resources/editor/dialogs.h"
#include "resources/editor/strings.h"

namespace editor {

namespace {

using namespace plat;
namespace res = resources;

constexpr int kOk = 1;
constexpr int kCancel = 2;

// The signed change a scroll code asks for; false for codes that move nothing by steps.
template <class Step>
bool StepFor(WORD code, Step line, Step page, Step* step) {
  switch (code) {
    case SB_LINEUP: *step = -line; return true;
    case SB_LINEDOWN: *step = line; return true;
    case SB_PAGEUP: *step = -page; return true;
    case SB_PAGEDOWN: *step = page; return true;
    default: return false;
  }
}

// Thumb codes carry a position instead of asking for a step, so StepFor refuses them and the
// callers test for them afterwards.
bool IsThumb(WORD code) { return code == SB_THUMBTRACK || code == SB_THUMBPOSITION; }

// OK and Cancel end every value dialog; OK runs accept first.
template <class Accept>
bool EndOnButton(HWND dialog, WPARAM wParam, Accept accept) {
  // Esc arrives as IDCANCEL too. Other commands, such as the edit box's notifications, return
  // false and are left to the system.
  const int id = LOWORD(wParam);
  if (id == IDOK) {
    accept();
    EndDialog(dialog, kOk);
    return true;
  }
  if (id == IDCANCEL) {
    EndDialog(dialog, kCancel);
    return true;
  }
  return false;
}

void SetCaption(HWND dialog, UINT title) { SetWindowText(dialog, EditorString(title).c_str()); }

// Usable only after KeepParams has run for this window. The cast is unchecked, so a dialog
// procedure must ask for the same type it kept.
template <class Params>
Params& ParamsOf(HWND dialog) {
  return *static_cast<Params*>(GetProp(dialog, "GyParams"));
}

template <class Params>
void KeepParams(HWND dialog, LPARAM lParam) {
  SetProp(dialog, "GyParams", reinterpret_cast<Params*>(lParam));
}

// The call is modal, so params may live on the caller's stack. DialogBoxParam gives 0 or -1 when
// it cannot show the dialog; both become Cancel, and callers see just two results.
int Run(const char* templateName, HWND owner, DLGPROC proc, void* params) {
  DialogGuard guard;
  const int result = DialogBoxParam(EditorModule(), templateName, owner, proc, reinterpret_cast<LPARAM>(params));
  return result == kOk ? kOk : kCancel;
}

// ---- REALSCROLLER -----------------------------------------------------------------

void ShowReal(HWND dialog, const RealScrollerParams& params) {
  // A scroll bar control does not keep its thumb where the user moved it; without this call it
  // would spring back.
  SetScrollPos(GetDlgItem(dialog, res::kScrollerBar), SB_CTL, RealScrollerThumb(params), TRUE);
  SetDlgItemText(dialog, res::kScrollerValue, RealScrollerText(params).c_str());
}

BOOL RealScrollerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      KeepParams<RealScrollerParams>(dialog, lParam);
      const RealScrollerParams& params = ParamsOf<RealScrollerParams>(dialog);
      SetCaption(dialog, params.title);
      // The bar counts in whole positions, scale of them per 1.0: -5..5 at scale 10 becomes
      // -50..50. No redraw is asked for here because ShowReal redraws when it sets the thumb.
      SetScrollRange(GetDlgItem(dialog, res::kScrollerBar), SB_CTL, params.minimum * params.scale,
                     params.maximum * params.scale, FALSE);
      ShowReal(dialog, params);
      return TRUE;
    }
    case WM_HSCROLL: {
      RealScrollerParams& params = ParamsOf<RealScrollerParams>(dialog);
      // The position is the signed high half of wParam: 0xFFCE is -50, which is -5.0 at scale 10.
      StepRealScroller(params, LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)));
      ShowReal(dialog, params);
      return TRUE;
    }
    // Nothing is left to accept, as scrolling has already changed params. After Cancel value still
    // holds the last scrolled position, so the caller must check the result before using it.
    case WM_COMMAND: return EndOnButton(dialog, wParam, [] {});
    default: return FALSE;
  }
}

// ---- INTSCROLLER ------------------------------------------------------------------

void ShowInt(HWND dialog, const IntScrollerParams& params) {
  SetScrollPos(GetDlgItem(dialog, res::kScrollerBar), SB_CTL, params.value, TRUE);
  // The final TRUE makes the number signed, so the cast of -3 to UINT still shows as "-3".
  SetDlgItemInt(dialog, res::kScrollerValue, static_cast<UINT>(params.value), TRUE);
}

BOOL IntScrollerProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      KeepParams<IntScrollerParams>(dialog, lParam);
      const IntScrollerParams& params = ParamsOf<IntScrollerParams>(dialog);
      SetCaption(dialog, params.title);
      SetScrollRange(GetDlgItem(dialog, res::kScrollerBar), SB_CTL, params.minimum, params.maximum, FALSE);
      ShowInt(dialog, params);
      return TRUE;
    }
    case WM_HSCROLL: {
      IntScrollerParams& params = ParamsOf<IntScrollerParams>(dialog);
      StepIntScroller(params, LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)));
      ShowInt(dialog, params);
      return TRUE;
    }
    case WM_COMMAND: return EndOnButton(dialog, wParam, [] {});
    default: return FALSE;
  }
}

// ---- BTNBOX -----------------------------------------------------------------------

BOOL ButtonBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      KeepParams<ButtonBoxParams>(dialog, lParam);
      const ButtonBoxParams& params = ParamsOf<ButtonBoxParams>(dialog);
      SetCaption(dialog, params.title);
      SetDlgItemText(dialog, res::kFirstChoice, EditorString(params.firstChoice).c_str());
      SetDlgItemText(dialog, res::kSecondChoice, EditorString(params.secondChoice).c_str());
      // A selection other than 1 checks the second button, so one of the two starts out checked.
      CheckRadioButton(dialog, res::kFirstChoice, res::kSecondChoice,
                       params.selection == 1 ? res::kFirstChoice : res::kSecondChoice);
      return TRUE;
    }
    case WM_COMMAND:
      return EndOnButton(dialog, wParam, [dialog] {
        ParamsOf<ButtonBoxParams>(dialog).selection =
            IsDlgButtonChecked(dialog, res::kFirstChoice) == BST_CHECKED ? 1 : 2;
      });
    default: return FALSE;
  }
}

// ---- EDIT32STRING -----------------------------------------------------------------

std::string FromCounted(const uint8_t* counted, int capacity) {
  // Byte 0 holds the length and the characters follow, so a capacity of 32 leaves room for 31. A
  // length byte of 200 in such a buffer is cut to 31, which keeps the read inside it.
  if (!counted || capacity <= 0) return {};
  const size_t length = std::min<size_t>(counted[0], static_cast<size_t>(capacity - 1));
  return std::string(reinterpret_cast<const char*>(counted + 1), length);
}

// The inverse of FromCounted, with no terminating zero. It needs a buffer of at least one byte,
// for the length.
void StoreCounted(const std::string& text, uint8_t* counted, int capacity) {
  const size_t length = std::min(text.size(), static_cast<size_t>(capacity - 1));
  counted[0] = static_cast<uint8_t>(length);
  std::memcpy(counted + 1, text.data(), length);
}

BOOL EditStringProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      KeepParams<EditStringParams>(dialog, lParam);
      const EditStringParams& params = ParamsOf<EditStringParams>(dialog);
      SetWindowText(dialog, FromCounted(params.title, params.titleCapacity).c_str());
      // The limit applies to typing, not to text set by the program; FromCounted has already cut
      // the initial text to the same length.
      SendDlgItemMessage(dialog, res::kStringEdit, EM_LIMITTEXT, static_cast<WPARAM>(params.textCapacity - 1), 0);
      SetDlgItemText(dialog, res::kStringEdit, FromCounted(params.text, params.textCapacity).c_str());
      return TRUE;
    }
    case WM_COMMAND:
      return EndOnButton(dialog, wParam, [dialog] {
        EditStringParams& params = ParamsOf<EditStringParams>(dialog);
        // At most 255 characters and the zero fit, so the length StoreCounted writes always fits
        // its single byte.
        char text[256];
        GetDlgItemText(dialog, res::kStringEdit, text, sizeof text);
        StoreCounted(text, params.text, params.textCapacity);
      });
    default: return FALSE;
  }
}

}  // namespace

void StepRealScroller(RealScrollerParams& params, WORD code, int position) {
  double step = 0;
  if (StepFor(code, params.lineStep, params.pageStep, &step)) {
    // A step past an end stops there: 4.8 + 0.5 with maximum 5 gives 5.
    params.value = std::clamp(params.value + step, static_cast<double>(params.minimum),
                              static_cast<double>(params.maximum));
  } else if (IsThumb(code) && params.scale != 0) {
    // Not clamped, as the position comes from a bar whose range is already minimum..maximum times
    // scale. The test above keeps a zero scale from giving an infinity or NaN.
    params.value = static_cast<double>(position) / params.scale;
  }
  // -0.0 compares equal to 0, so this replaces it; printed, it would show a minus sign.
  if (params.value == 0) params.value = 0;  // never a negative zero
}

void StepIntScroller(IntScrollerParams& params, WORD code, int position) {
  int step = 0;
  if (StepFor<int>(code, params.lineStep, params.pageStep, &step)) {
    // The sum is an int and is clamped before it is narrowed, so 32760 + 100 stops at maximum
    // instead of wrapping to a negative value.
    params.value = static_cast<int16_t>(std::clamp(params.value + step, static_cast<int>(params.minimum),
                                                   static_cast<int>(params.maximum)));
  } else if (IsThumb(code)) {
    params.value = static_cast<int16_t>(std::clamp(position, static_cast<int>(params.minimum),
                                                   static_cast<int>(params.maximum)));
  }
}

std::string RealScrollerText(const RealScrollerParams& params) {
  char text[64];
  // The scale also sets the decimals: none at scale 1, one at scale 10.
  std::snprintf(text, sizeof text, "%.*f", params.scale / 10, params.value);
  std::string shown = text;
  shown.erase(std::remove(shown.begin(), shown.end(), ' '), shown.end());
  return shown;
}

int RealScrollerThumb(const RealScrollerParams& params) {
  // Repeated steps drift in binary: 0.7 + 0.1 is slightly under 0.8, and at scale 10 truncation
  // would put the thumb at 7, not 8.
  return static_cast<int>(std::lround(params.value * params.scale));
}

int RunRealScroller(HWND owner, RealScrollerParams& params) {
  return Run("REALSCROLLER", owner, RealScrollerProc, &params);
}
int RunIntScroller(HWND owner, IntScrollerParams& params) {
  return Run("INTSCROLLER", owner, IntScrollerProc, &params);
}
int RunButtonBox(HWND owner, ButtonBoxParams& params) { return Run("BTNBOX", owner, ButtonBoxProc, &params); }
int RunEditString(HWND owner, EditStringParams& params) {
  return Run("EDIT32STRING", owner, EditStringProc, &params);
}

}  // namespace editor
