// The views' window into the layer: descriptions of windows, and the user's input
// turned into the layer's messages.
#include "view/view_api.h"

#include "gdi/objects.h"
#include "plat/codepage.h"
#include "plat/gdi.h"
#include "user/pixels.h"
#include "user/state.h"
#include "view/backend.h"

namespace plat::view {

namespace {

using user::ControlKind;
using user::Window;

// Translates both ways between views and windows. Describe and AskControlColours read a window's
// record, or ask its parent, and fill plain structures for the view; the input functions turn
// pointer, key and frame events into posted messages or direct window calls. Mouse and key input
// goes through PostInput, so procedures see it only when the message loop fetches it, whereas
// resizing, moving and session end act at once.
ViewKind ButtonKind(DWORD style) {
  switch (style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: return ViewKind::CheckBox;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return ViewKind::RadioButton;
    case BS_GROUPBOX: return ViewKind::GroupBox;
    default: return ViewKind::PushButton;
  }
}

ViewKind StaticKind(DWORD style) {
  switch (style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: return ViewKind::Label;
    default: return ViewKind::Surface;
  }
}

ViewKind KindOf(const Window& w) {
  // Tested before the control kind, so a button created without WS_CHILD is still a frame.
  if (user::IsTopLevel(w)) return ViewKind::Frame;
  switch (w.control.kind) {
    case ControlKind::Button: return ButtonKind(w.style);
    case ControlKind::Static: return StaticKind(w.style);
    case ControlKind::Edit: return ViewKind::Edit;
    case ControlKind::Combo: return ViewKind::ComboList;
    case ControlKind::ScrollBar: return ViewKind::ScrollBar;
    default: return ViewKind::Surface;
  }
}

// The window that keys go to: the focus, else the active window.
HWND KeyTarget() {
  const HWND focus = GetFocus();
  return focus ? focus : GetActiveWindow();
}

}  // namespace

bool Describe(HWND window, WindowInfo* out) {
  const Window* w = user::Find(window);
  if (!w || !out) return false;
  out->kind = KindOf(*w);
  out->parent = w->parent;
  out->owner = w->owner;
  out->className = w->windowClass ? w->windowClass->name : "";
  out->text = Cp1252ToUtf8(w->text);
  out->style = w->style;
  const RECT client = user::ClientRect(*w);
  POINT origin = user::ClientOrigin(window);
  // Both origins are in screen coordinates; the difference places a child in its parent's client
  // area. An origin of (130, 90) under a parent at (100, 50) gives (30, 40). Without a parent, the
  // screen position stays.
  if (w->parent) {
    const POINT parentOrigin = user::ClientOrigin(w->parent);
    origin.x -= parentOrigin.x;
    origin.y -= parentOrigin.y;
  }
  out->client = RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
  // The window's own flag only; a hidden ancestor does not clear it, unlike IsShown.
  out->visible = (w->style & WS_VISIBLE) != 0;
  out->enabled = !(w->style & WS_DISABLED);
  out->modalDialog = w->dialog && w->dialog->modal;
  out->menu = w->menu;
  return true;
}

SurfaceImage SurfacePixels(HWND window) {
  const user::pixels::Frame frame = user::pixels::Read(window);
  return SurfaceImage{frame.pixels, frame.width, frame.height, frame.stride};
}

bool AskControlColours(HWND control, ControlColours* out) {
  const Window* w = user::Find(control);
  if (!w || !w->parent || !out) return false;
  // The button type also serves the kinds that the switch does not name.
  WORD type = CTLCOLOR_BTN;
  switch (w->control.kind) {
    case ControlKind::Static: type = CTLCOLOR_STATIC; break;
    case ControlKind::Edit:
    case ControlKind::Combo: type = CTLCOLOR_EDIT; break;
    case ControlKind::ScrollBar: type = CTLCOLOR_SCROLLBAR; break;
    default: break;
  }
  // The parent sets text colour and background mode on this context while handling WM_CTLCOLOR, so
  // both must be read back before it is closed.
  const HDC dc = user::pixels::Open(control, nullptr);
  const LRESULT answer = SendMessage(w->parent, WM_CTLCOLOR, dc.id, MAKELPARAM(control.id, type));
  out->text = GetTextColor(dc);
  out->transparent = GetBkMode(dc) == TRANSPARENT;
  user::pixels::Close(dc);
  const gdi::GdiObject* brush = gdi::FindObject(HGDIOBJ{static_cast<uint16_t>(answer)}, gdi::ObjectKind::Brush);
  // False means no background colour was supplied: a zero answer, a handle of no brush, or a null
  // brush. The text colour and transparency are already stored by then.
  if (!answer || !brush || brush->style == static_cast<int>(BS_NULL)) return false;
  out->background = brush->color;
  return true;
}

int SystemCursor(HCURSOR cursor) { return user::SystemCursorId(cursor); }

void MouseInput(HWND window, UINT message, POINT client, WPARAM keys) {
  if (!IsWindow(window)) return;
  POINT screen = client;
  ClientToScreen(window, &screen);
  screen = user::ClampToClip(screen);
  // The pointer moves before the message is posted, as MakeMessage stamps the cursor position into
  // it.
  SetCursorPos(screen.x, screen.y);
  const HWND capture = GetCapture();
  const HWND target = capture ? capture : window;
  // A capturing window gets the input even while disabled; otherwise disabled windows and their
  // descendants get none.
  if (!capture && !user::AcceptsInput(target)) return;
  if (message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN) SetActiveWindow(target);
  // Converted afresh from the clamped screen point, since the capture may lie with another window.
  // The result can then fall outside the target's client area, with negative values.
  POINT local = screen;
  ScreenToClient(target, &local);
  user::PostInput(target, message, keys, MAKEPOINTLPARAM(local.x, local.y));
}

void KeyInput(UINT message, int virtualKey) {
  const HWND target = KeyTarget();
  if (!target || !user::AcceptsInput(target)) return;
  // The low word is a repeat count of 1. On release the top two bits are set as well: the key was
  // down before and is now going up.
  const LPARAM flags = (message == WM_KEYUP || message == WM_SYSKEYUP) ? static_cast<LPARAM>(0xC0000001u) : 1;
  user::PostInput(target, message, static_cast<WPARAM>(virtualKey), flags);
}

void FocusTaken(HWND window) {
  if (IsWindow(window) && user::AcceptsInput(window) && GetFocus() != window) SetFocus(window);
}

void CaptureLost() { user::TakeCaptureAway(); }

void CloseRequested(HWND window) {
  if (!IsWindow(window) || !user::AcceptsInput(window) || user::IsCloseGreyed(window)) return;
  // Posted, so closing starts from the message loop. DefWindowProc turns the command into
  // WM_CLOSE, which the window can still refuse.
  PostMessage(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void FrameResized(HWND window, int clientWidth, int clientHeight) {
  const Window* w = user::Find(window);
  if (!w || !user::IsTopLevel(*w)) return;
  // The view gives the client size, while MoveWindow wants the outer one: 300 by 200 with insets
  // of 4 left, 4 right, 23 top and 4 bottom becomes 308 by 227.
  const RECT insets = user::FrameInsets(*w);
  MoveWindow(window, w->rect.left, w->rect.top, clientWidth + insets.left + insets.right,
             clientHeight + insets.top + insets.bottom, TRUE);
}

void FrameMoved(HWND window, int screenX, int screenY) {
  const Window* w = user::Find(window);
  if (!w || !user::IsTopLevel(*w)) return;
  // The position given is that of the client area, so the left and top insets are taken off; the
  // size is kept.
  const RECT insets = user::FrameInsets(*w);
  MoveWindow(window, screenX - insets.left, screenY - insets.top, w->rect.right - w->rect.left,
             w->rect.bottom - w->rect.top, FALSE);
}

bool EndSessionRequested() {
  const std::vector<HWND> tops = user::TopLevelWindows();
  // A refusal does not end the round: the remaining windows are still asked, and then the
  // surviving ones are told the joint result. IsWindow is checked each time because a procedure
  // may destroy windows in the copied list.
  bool agreed = true;
  for (HWND top : tops)
    if (IsWindow(top) && !SendMessage(top, WM_QUERYENDSESSION, 0, 0)) agreed = false;
  for (HWND top : tops)
    if (IsWindow(top)) SendMessage(top, WM_ENDSESSION, agreed ? 1 : 0, 0);
  return agreed;
}

}  // namespace plat::view
