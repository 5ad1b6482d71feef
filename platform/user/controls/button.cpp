// Push buttons, radio buttons, check boxes and group boxes. Radio and check states
// change only when the application sets them, except for the automatic styles.
#include "user/state.h"
#include "view/backend.h"
#include "view/view_api.h"

namespace plat::user {

namespace {

// Turns mouse, keyboard, message and view input into button behaviour. A mouse release, the space
// key, BM_CLICK and the view's ButtonClicked meet in Click, which first updates the automatic
// styles and then notifies the parent with BN_CLICKED. Check states change through SetCheck, which
// tells the view about real changes only. SetDefaultButton moves the default look among a dialog's
// push buttons.
DWORD TypeOf(const Window& w) { return w.style & BS_TYPEMASK; }

void SetCheck(HWND button, UINT check) {
  Window* w = Find(button);
  if (!w || !IsCheckable(*w) || w->control.check == check) return;
  w->control.check = check;
  NotifyChanged(button, view::kState);
}

// An automatic radio button unchecks the other automatic ones of its group.
void CheckAutoRadio(HWND button) {
  const Window* w = Find(button);
  const Window* parent = w ? Find(w->parent) : nullptr;
  if (!parent) return;
  const auto& siblings = parent->children;
  // Finds the last WS_GROUP sibling at or before the button. With A (group), B, C, D (group) and a
  // click on C, start is 0 and at is 2; the second loop clears A, checks C and stops at D, with B
  // cleared on the way.
  size_t start = 0;
  size_t at = 0;
  for (size_t i = 0; i < siblings.size(); ++i) {
    if (Find(siblings[i])->style & WS_GROUP) start = i;
    if (siblings[i] == button) {
      at = i;
      break;
    }
  }
  for (size_t i = start; i < siblings.size(); ++i) {
    const Window* s = Find(siblings[i]);
    // The test i > at lets the loop pass the group's own first control, which carries WS_GROUP
    // itself.
    if (i > at && (s->style & WS_GROUP)) break;
    if (s->control.kind == ControlKind::Button && TypeOf(*s) == BS_AUTORADIOBUTTON)
      SetCheck(siblings[i], siblings[i] == button ? BST_CHECKED : BST_UNCHECKED);
  }
}

void Click(HWND button) {
  const Window* w = Find(button);
  if (!w || !AcceptsInput(button)) return;
  switch (TypeOf(*w)) {
    case BS_GROUPBOX: return;
    case BS_AUTOCHECKBOX: SetCheck(button, w->control.check ? BST_UNCHECKED : BST_CHECKED); break;
    case BS_AUTORADIOBUTTON: CheckAutoRadio(button); break;
    default: break;
  }
  // The automatic styles have changed state by now, so a parent that asks for the check on
  // BN_CLICKED gets the new one.
  Notify(button, BN_CLICKED);
}

bool Inside(HWND window, LPARAM point) {
  RECT client;
  GetClientRect(window, &client);
  const int x = GET_X_LPARAM(point);
  const int y = GET_Y_LPARAM(point);
  return x >= client.left && x < client.right && y >= client.top && y < client.bottom;
}

}  // namespace

LRESULT ButtonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(button);
  switch (message) {
    case BM_GETCHECK: return w->control.check;
    case BM_SETCHECK: SetCheck(button, static_cast<UINT>(wParam)); return 0;
    // The pushed flag is added to the check value as bit 0x4: a checked button (1) that is held
    // down gives 5.
    case BM_GETSTATE: return static_cast<LRESULT>(w->control.check | (w->control.pushed ? 0x4u : 0u));
    case BM_SETSTATE: w->control.pushed = wParam != 0; return 0;
    case BM_SETSTYLE:
      w->style = (w->style & ~BS_TYPEMASK) | (static_cast<DWORD>(wParam) & BS_TYPEMASK);
      NotifyChanged(button, view::kStyle);
      return 0;
    case BM_CLICK: Click(button); return 0;
    case WM_LBUTTONDOWN:
      w->control.pushed = true;
      // With the capture the button gets the release even when the pointer has left it, so pushed
      // cannot stay set.
      SetCapture(button);
      return 0;
    case WM_LBUTTONUP: {
      // A click needs both a press that began here and a release inside the client area; dragging
      // off cancels it.
      const bool clicked = w->control.pushed && Inside(button, lParam);
      w->control.pushed = false;
      if (GetCapture() == button) ReleaseCapture();
      if (clicked) Click(button);
      return 0;
    }
    case WM_KEYUP:
      if (wParam == static_cast<WPARAM>(VK_SPACE)) Click(button);
      return 0;
    default: return DefWindowProc(button, message, wParam, lParam);
  }
}

void SetDefaultButton(HWND dialog, int id) {
  const Window* d = Find(dialog);
  if (!d) return;
  for (HWND child : d->children) {
    const Window* c = Find(child);
    if (c->control.kind != ControlKind::Button) continue;
    const DWORD type = TypeOf(*c);
    // Other types are skipped, because the style change below would turn a radio button or check
    // box into a push button.
    if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) continue;
    const DWORD wanted = c->id == id ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    // Goes through the message so that ButtonProc also tells the view; buttons that already have
    // the wanted type get none.
    if (type != wanted) SendMessage(child, BM_SETSTYLE, wanted, TRUE);
  }
}

}  // namespace plat::user

namespace plat::view {

void ButtonClicked(HWND button) { user::Click(button); }

UINT ButtonCheck(HWND button) {
  const user::Window* w = user::Find(button);
  return w ? w->control.check : 0;
}

bool IsDefaultButton(HWND button) {
  const user::Window* w = user::Find(button);
  return w && w->control.kind == user::ControlKind::Button && user::TypeOf(*w) == BS_DEFPUSHBUTTON;
}

}  // namespace plat::view
