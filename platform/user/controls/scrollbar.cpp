// Scroll bars: range and position are the application's. Input only asks the owner
// to scroll (WM_HSCROLL / WM_VSCROLL); the thumb moves when the owner sets it.
#include <algorithm>

#include "user/state.h"
#include "view/backend.h"
#include "view/view_api.h"

namespace plat::user {

namespace {

// Keeps range and position for scroll bar controls and for the horizontal and vertical bars of
// windows. ScrollStateOf picks the right one, and the Set and Get functions work through it. User
// input takes another path: keys and view requests go to Requested, which posts a scroll message
// to the parent and leaves the position alone until the parent calls SetScrollPos.
bool IsVertical(const Window& w) { return (w.style & SBS_VERT) != 0; }

int Clamp(const ScrollState& s, int position) {
  // The range may be reversed, with minimum above maximum, and std::clamp needs its bounds in
  // order.
  return std::clamp(position, std::min(s.minimum, s.maximum), std::max(s.minimum, s.maximum));
}

void Requested(HWND bar, WORD code, int position) {
  const Window* w = Find(bar);
  if (!w || w->control.kind != ControlKind::ScrollBar || !w->parent || !AcceptsInput(bar)) return;
  // The position travels as the high word, so -5 is sent as 0xFFFB, and the receiver has to read
  // the word as signed to get -5 back.
  PostMessage(w->parent, IsVertical(*w) ? WM_VSCROLL : WM_HSCROLL,
              MAKEWPARAM(code, static_cast<WORD>(static_cast<int16_t>(position))), bar.id);
}

WORD CodeOfKey(WPARAM key) {
  switch (static_cast<int>(key)) {
    case VK_LEFT:
    case VK_UP: return SB_LINEUP;
    case VK_RIGHT:
    case VK_DOWN: return SB_LINEDOWN;
    case VK_PRIOR: return SB_PAGEUP;
    case VK_NEXT: return SB_PAGEDOWN;
    case VK_HOME: return SB_TOP;
    case VK_END: return SB_BOTTOM;
    // Doubles as the mark for keys that do not scroll; both callers test for it.
    default: return SB_ENDSCROLL;
  }
}

}  // namespace

// SB_CTL means the control itself and gives null for other windows. The other two bars exist in
// any window. The pointer goes into the Window and must not outlive it.
ScrollState* ScrollStateOf(HWND window, int bar) {
  Window* w = Find(window);
  if (!w) return nullptr;
  switch (bar) {
    case SB_CTL: return w->control.kind == ControlKind::ScrollBar ? &w->control.scroll : nullptr;
    case SB_HORZ: return &w->horizontalBar;
    case SB_VERT: return &w->verticalBar;
    default: return nullptr;
  }
}

LRESULT ScrollBarProc(HWND bar, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The cast through intptr_t restores the sign of a negative position carried in wParam.
    case SBM_SETPOS: return SetScrollPos(bar, SB_CTL, static_cast<int>(static_cast<intptr_t>(wParam)), BOOL(lParam));
    case SBM_GETPOS: return GetScrollPos(bar, SB_CTL);
    case SBM_SETRANGE:
      SetScrollRange(bar, SB_CTL, static_cast<int>(static_cast<intptr_t>(wParam)), static_cast<int>(lParam), FALSE);
      return 0;
    case SBM_GETRANGE:
      GetScrollRange(bar, SB_CTL, reinterpret_cast<int*>(wParam), reinterpret_cast<int*>(lParam));
      return 0;
    case WM_KEYDOWN:
      // The request carries the present position; the code alone tells the parent which way to go.
      if (const WORD code = CodeOfKey(wParam); code != SB_ENDSCROLL) Requested(bar, code, GetScrollPos(bar, SB_CTL));
      return 0;
    case WM_KEYUP:
      // Releasing a scroll key ends the series, so the parent gets one SB_ENDSCROLL after any
      // number of repeated key-downs.
      if (CodeOfKey(wParam) != SB_ENDSCROLL) Requested(bar, SB_ENDSCROLL, GetScrollPos(bar, SB_CTL));
      return 0;
    default: return DefWindowProc(bar, message, wParam, lParam);
  }
}

}  // namespace plat::user

namespace plat {

using namespace user;

int SetScrollPos(HWND window, int bar, int position, BOOL) {
  ScrollState* s = ScrollStateOf(window, bar);
  if (!s) return 0;
  const int previous = s->position;
  s->position = Clamp(*s, position);
  if (s->position != previous) NotifyChanged(window, view::kState);
  // The caller gets the position from before the call, even when the new one was clamped.
  return previous;
}

int GetScrollPos(HWND window, int bar) {
  const ScrollState* s = ScrollStateOf(window, bar);
  return s ? s->position : 0;
}

void SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL) {
  ScrollState* s = ScrollStateOf(window, bar);
  if (!s) return;
  // The limits are those of a signed 16-bit word, the size in which a position travels in the
  // scroll messages.
  s->minimum = std::clamp(minimum, -32768, 32767);
  s->maximum = std::clamp(maximum, -32768, 32767);
  // Must follow the new limits: position 80 in 0..100 becomes 50 when the range shrinks to 0..50.
  s->position = Clamp(*s, s->position);
  NotifyChanged(window, view::kState);
}

void GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
  const ScrollState* s = ScrollStateOf(window, bar);
  // Either pointer may be null; without a scroll state both values are 0.
  if (minimum) *minimum = s ? s->minimum : 0;
  if (maximum) *maximum = s ? s->maximum : 0;
}

}  // namespace plat

namespace plat::view {

void ScrollRequested(HWND bar, WORD code, int position) { user::Requested(bar, code, position); }

ScrollInfo ScrollBarState(HWND bar) {
  ScrollInfo info;
  const user::Window* w = user::Find(bar);
  // A window that is gone gives the default ScrollInfo.
  if (!w) return info;
  info.minimum = w->control.scroll.minimum;
  info.maximum = w->control.scroll.maximum;
  info.position = w->control.scroll.position;
  info.vertical = user::IsVertical(*w);
  return info;
}

}  // namespace plat::view
