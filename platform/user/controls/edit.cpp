// Single-line edits: text with a length limit, case styles and a selection.
#include <algorithm>
#include <cctype>

#include "plat/codepage.h"
#include "user/state.h"
#include "view/backend.h"
#include "view/view_api.h"

namespace plat::user {

namespace {

// Holds the rules for edit text, which arrives from two sides. Text from the view is converted to
// code page 1252 and handed to Typed, which applies the case style and then the limit. The
// application's text comes through WM_SETTEXT and skips both. Either way the parent learns of it
// by EN_CHANGE, though typed text must differ from the old for that.
constexpr int kLargestLimit = 0x7FFE;

std::string ApplyCase(std::string text, DWORD style) {
  if (style & (ES_UPPERCASE | ES_LOWERCASE))
    for (char& c : text) {
      // toupper and tolower need a value in unsigned char range; an accented letter in a signed
      // char would be negative.
      const auto byte = static_cast<unsigned char>(c);
      c = static_cast<char>((style & ES_UPPERCASE) ? std::toupper(byte) : std::tolower(byte));
    }
  return text;
}

void ClampSelection(Window& w) {
  const int length = static_cast<int>(w.text.size());
  // A negative position means the end of the text: EM_SETSEL with 0 and -1 on five characters
  // selects 0 to 5, and -1 for both puts the caret at 5.
  auto clamp = [&](int v) { return v < 0 ? length : std::min(v, length); };
  w.control.selectionStart = clamp(w.control.selectionStart);
  w.control.selectionEnd = clamp(w.control.selectionEnd);
  if (w.control.selectionStart > w.control.selectionEnd) std::swap(w.control.selectionStart, w.control.selectionEnd);
}

// Text the user typed: the limit and the case style apply.
void Typed(HWND edit, std::string text) {
  Window* w = Find(edit);
  if (!w || w->control.kind != ControlKind::Edit || (w->style & ES_READONLY)) return;
  // Kept for the comparison below, which tells the view only if the rules altered what it sent.
  const std::string asTyped = text;
  text = ApplyCase(std::move(text), w->style);
  // With limit 5, "abcdefg" becomes "abcde" and EN_MAXTEXT is posted. EN_CHANGE follows only if
  // the text was not "abcde" before.
  const bool cut = text.size() > static_cast<size_t>(w->control.limit);
  if (cut) text.resize(static_cast<size_t>(w->control.limit));
  const bool changed = text != w->text;
  w->text = text;
  w->control.selectionStart = w->control.selectionEnd = static_cast<int>(text.size());
  if (text != asTyped) NotifyChanged(edit, view::kText);
  if (cut) Notify(edit, EN_MAXTEXT);
  if (changed) Notify(edit, EN_CHANGE);
}

}  // namespace

LRESULT EditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(edit);
  switch (message) {
    case WM_SETTEXT: {
      // The limit holds for typing only; the application may set any text.
      DefWindowProc(edit, message, wParam, lParam);
      // Looked up again so that no pointer from before the default handling is relied on.
      w = Find(edit);
      w->control.selectionStart = w->control.selectionEnd = 0;
      Notify(edit, EN_CHANGE);
      return TRUE;
    }
    case EM_LIMITTEXT: {
      // Zero asks for the largest limit and bigger values are capped: 100000 becomes 32766. Text
      // already in the edit is not shortened.
      const int limit = wParam == 0 ? kLargestLimit : static_cast<int>(std::min<WPARAM>(wParam, kLargestLimit));
      w->control.limit = limit;
      NotifyChanged(edit, view::kState);
      return 0;
    }
    case EM_GETLIMITTEXT: return w->control.limit;
    case EM_SETSEL:
      w->control.selectionStart = static_cast<int>(static_cast<intptr_t>(wParam));
      w->control.selectionEnd = static_cast<int>(lParam);
      ClampSelection(*w);
      NotifyChanged(edit, view::kState);
      return 0;
    case EM_GETSEL:
      // The text may have changed since the selection was set, so both ends are brought into it
      // before they are reported.
      ClampSelection(*w);
      if (wParam) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(w->control.selectionStart);
      if (lParam) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(w->control.selectionEnd);
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(w->control.selectionStart),
                                           static_cast<WORD>(w->control.selectionEnd)));
    case WM_SETFOCUS: Notify(edit, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: Notify(edit, EN_KILLFOCUS); return 0;
    default: return DefWindowProc(edit, message, wParam, lParam);
  }
}

}  // namespace plat::user

namespace plat::view {

void EditTyped(HWND edit, const std::string& text) { user::Typed(edit, Utf8ToCp1252(text)); }

int EditLimit(HWND edit) {
  const user::Window* w = user::Find(edit);
  return w ? w->control.limit : 0;
}

}  // namespace plat::view
