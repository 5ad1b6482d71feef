// The dialog manager: dialogs built from templates, modal loops on the layer's own
// queue, the default dialog procedure and the dialog keyboard.
#include <cstdlib>
#include <string>

#include "base/copy_text.h"
#include "plat/codepage.h"
#include "user/pixels.h"
#include "user/state.h"

namespace plat::user {

namespace {

// Builds dialogs from templates, runs modal ones in a nested message loop and gives dialog windows
// their default behaviour. CreateFromTemplate makes a hidden window, attaches a DialogState, adds
// the controls and sends WM_INITDIALOG. RunModal then pumps messages until EndDialog marks the
// state as ended; modeless dialogs depend on the application's loop calling IsDialogMessage.
// DefDlgProc offers messages to the application's procedure before its own handling. That
// procedure may destroy the dialog, so the state is fetched again with DialogOf after such calls.
DialogHook& Hook() {
  static DialogHook hook = nullptr;
  return hook;
}

// Converts the two corners and not the size, so controls that touch in dialog units also touch in
// pixels. The null dialog means that the scale does not come from a particular window.
RECT DialogUnitsToPixels(int x, int y, int cx, int cy) {
  RECT r{x, y, x + cx, y + cy};
  MapDialogRect(HWND{}, &r);
  return r;
}

// Template texts are UTF-8 and may be null; windows hold code page 1252.
std::string TemplateText(const char* text) { return Utf8ToCp1252(text ? text : ""); }

// The window rect of a dialog whose client area is the template's size, placed in
// the owner's client area (or on the screen without an owner).
RECT DialogWindowRect(const DialogTemplate& t, HWND owner, bool hasMenu) {
  const RECT client = DialogUnitsToPixels(t.x, t.y, t.cx, t.cy);
  // A throwaway window that carries just the style and menu, so that the frame can be measured
  // before the real window exists.
  Window probe;
  probe.style = t.style;
  if (hasMenu) probe.menu = HMENU{1};
  const RECT insets = FrameInsets(probe);
  const POINT origin = owner ? ClientOrigin(owner) : POINT{};
  // The template's position places the outer corner, and the insets are added to the size. Origin
  // (50,60), client (10,10)-(210,110) and insets of 4 left, right and bottom and 20 on top give
  // (60,70)-(268,194).
  return RECT{origin.x + client.left, origin.y + client.top,
              origin.x + client.right + insets.left + insets.right,
              origin.y + client.bottom + insets.top + insets.bottom};
}

bool CreateControls(HWND dialog, HINSTANCE module, const DialogTemplate& t) {
  for (size_t i = 0; i < t.count; ++i) {
    const DialogItemTemplate& item = t.items[i];
    const RECT r = DialogUnitsToPixels(item.x, item.y, item.cx, item.cy);
    const std::string text = TemplateText(item.text);
    // For a child window the menu argument carries the control's id.
    const HWND control = CreateWindow(item.className, text.c_str(), item.style | WS_CHILD, r.left, r.top,
                                      r.right - r.left, r.bottom - r.top, dialog,
                                      HMENU{static_cast<uint16_t>(item.id)}, module, nullptr);
    if (!control) return false;
    // The low style bits mean different things in different classes, so the kind must be checked
    // as well. The dialog's state has to be attached by now, as DialogOf is used without a test.
    if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON && Find(control)->control.kind == ControlKind::Button)
      DialogOf(dialog)->defaultId = item.id;
  }
  return true;
}

// A control's own visibility and state count, not the dialog's (it may not show yet).
bool Usable(const Window& w) { return (w.style & WS_VISIBLE) && !(w.style & WS_DISABLED); }

bool CanTakeFocus(HWND control) {
  const Window* w = Find(control);
  return w && (w->style & WS_TABSTOP) && Usable(*w);
}

// The null control starts the search at the first child.
HWND FirstTabStop(HWND dialog) { return GetNextDlgTabItem(dialog, HWND{}, FALSE); }

HWND CreateFromTemplate(HINSTANCE module, const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM param,
                        bool modal) {
  if (!t) return HWND{};
  const char* className = t->className ? t->className : kDialogClass;
  if (!FindClass(className, module)) return HWND{};
  // The owner may be given as a control or other child; its root window is what the dialog belongs
  // to.
  const HWND root = owner ? RootOf(owner) : HWND{};
  const RECT r = DialogWindowRect(*t, root, false);
  // WS_VISIBLE is taken out so that the dialog does not appear before its controls exist and
  // WM_INITDIALOG has run.
  const DWORD style = (t->style & ~(WS_VISIBLE | WS_CHILD)) | ((t->style & WS_CHILD) ? WS_CHILD : WS_POPUP);
  const std::string caption = TemplateText(t->caption);
  const HWND dialog = CreateWindow(className, caption.c_str(), style, r.left, r.top, r.right - r.left,
                                   r.bottom - r.top, root, HMENU{}, module, nullptr);
  if (!dialog) return HWND{};
  Window* w = Find(dialog);
  // Until here DefDlgProc finds no state and uses the default window procedure, so the
  // application's procedure does not see the messages of creation. CreateControls needs the state
  // for the default id.
  w->dialog = std::make_unique<DialogState>();
  w->dialog->proc = proc;
  w->dialog->modal = modal;
  w->dialog->templateName = t->name ? t->name : "";
  if (!CreateControls(dialog, module, *t)) {
    // One control that fails makes the whole dialog fail; destroying the window leaves nothing
    // half built.
    DestroyWindow(dialog);
    return HWND{};
  }
  const HWND first = FirstTabStop(dialog);
  // A nonzero answer lets the manager set the focus; zero means the procedure has placed it. The
  // procedure may also have destroyed the control, hence the check.
  if (SendMessage(dialog, WM_INITDIALOG, first.id, param) && IsWindow(first)) SetFocus(first);
  // WM_INITDIALOG may have destroyed the dialog, and the caller then gets a null handle.
  if (!IsWindow(dialog)) return HWND{};
  // The hook runs after initialisation but before the dialog is shown. It may close the dialog
  // too, so IsWindow is asked again afterwards.
  if (Hook()) Hook()(dialog, DialogOf(dialog)->templateName.c_str());
  // A modal dialog is left hidden here, since RunModal shows it whatever its template says.
  if (IsWindow(dialog) && !modal && (t->style & WS_VISIBLE)) ShowWindow(dialog, SW_SHOW);
  return IsWindow(dialog) ? dialog : HWND{};
}

// Runs the dialog until EndDialog, dispatching every window's messages meanwhile.
int RunModal(HWND dialog, HWND owner) {
  // A window that still held the capture would go on getting mouse input meant for the dialog.
  TakeCaptureAway();
  // An owner that was already disabled, by an outer modal dialog for instance, must not be enabled
  // when this one ends.
  const bool disableOwner = owner && IsWindowEnabled(owner);
  if (disableOwner) EnableWindow(owner, FALSE);
  DialogState* d = DialogOf(dialog);
  int result = d->result;
  // The procedure may have called EndDialog during WM_INITDIALOG; the dialog is then never shown,
  // the loop does not run and its result is returned.
  if (!d->ended) ShowWindow(dialog, SW_SHOW);
  // Fetched anew on each round, because a dispatched message can destroy the dialog and its state
  // with it.
  while ((d = DialogOf(dialog)) && !d->ended) {
    MSG m;
    if (!GetMessage(&m, HWND{}, 0, 0)) {
      // GetMessage fails either because the queue stalled, which gives -1, or because of WM_QUIT.
      // The quit is posted again so that the loop outside this one ends as well.
      if (LastGetStalled()) result = -1;
      else PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    // Messages for windows outside the dialog are not taken by IsDialogMessage, so they are
    // dispatched here and the rest of the program keeps working.
    if (!IsDialogMessage(dialog, &m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  // The result must be read before DestroyWindow frees the state. If the dialog vanished without
  // EndDialog, the earlier value stands.
  if ((d = DialogOf(dialog)) && d->ended) result = d->result;
  // Comes before the dialog is destroyed, so that the owner can take the activation again.
  if (disableOwner) EnableWindow(owner, TRUE);
  DestroyWindow(dialog);
  if (IsWindow(owner)) SetActiveWindow(owner);
  return result;
}

int DialogBoxFrom(HINSTANCE module, const DialogTemplate* t, HWND owner, DLGPROC proc, LPARAM param) {
  const HWND dialog = CreateFromTemplate(module, t, owner, proc, param, true);
  // -1 also covers a dialog that its own procedure destroyed during WM_INITDIALOG.
  if (!dialog) return -1;
  return RunModal(dialog, owner ? RootOf(owner) : HWND{});
}

void PressButton(HWND dialog, int id) {
  const HWND button = GetDlgItem(dialog, id);
  // A disabled button beeps and sends nothing. An id without a button still sends the command,
  // with 0 for the handle, so Escape works in a dialog that has no Cancel button.
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), button.id);
}

// The neighbour of a control inside its group (WS_GROUP starts a group), wrapping.
HWND NextInGroup(HWND dialog, HWND control, bool previous) {
  const Window* d = Find(dialog);
  const auto& c = d->children;
  size_t at = 0;
  while (at < c.size() && c[at] != control) ++at;
  // A control that is not a direct child of the dialog has no group here and is its own neighbour.
  if (at == c.size()) return control;
  size_t start = at;
  while (start > 0 && !(Find(c[start])->style & WS_GROUP)) --start;
  size_t end = at + 1;
  while (end < c.size() && !(Find(c[end])->style & WS_GROUP)) ++end;
  const size_t n = end - start;
  for (size_t step = 1; step < n; ++step) {
    // With a group at 2..4, stepping back from 2 gives 2 + (0 + 3 - 1) % 3 = 4, and forward from 4
    // gives 2 + (2 + 1) % 3 = 2. Adding n first keeps the unsigned subtraction from wrapping.
    const size_t i = previous ? start + (at - start + n - step) % n : start + (at - start + step) % n;
    if (Usable(*Find(c[i]))) return c[i];
  }
  return control;
}

bool HandleDialogKey(HWND dialog, const MSG& m) {
  if (m.message != WM_KEYDOWN) return false;
  const HWND focus = GetFocus();
  switch (static_cast<int>(m.wParam)) {
    case VK_RETURN: {
      const Window* f = Find(focus);
      // Enter presses the focused push button; from a radio button, check box or any other control
      // it presses the default button.
      const bool focusedButton = f && f->control.kind == ControlKind::Button && !IsCheckable(*f) &&
                                 (f->style & BS_TYPEMASK) != BS_GROUPBOX && IsChild(dialog, focus);
      PressButton(dialog, focusedButton ? f->id : DialogOf(dialog)->defaultId);
      return true;
    }
    case VK_ESCAPE: PressButton(dialog, IDCANCEL); return true;
    case VK_TAB: {
      // A negative key state means that the key is down, so Shift+Tab goes backwards.
      const HWND next = GetNextDlgTabItem(dialog, focus, GetKeyState(VK_SHIFT) < 0);
      if (next) SetFocus(next);
      return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      const Window* f = Find(focus);
      // Arrows move between checkable buttons only. Otherwise the key is left to the focused
      // control, for example an edit or scroll bar.
      if (!f || !IsCheckable(*f) || !IsChild(dialog, focus)) return false;
      const bool back = m.wParam == static_cast<WPARAM>(VK_LEFT) || m.wParam == static_cast<WPARAM>(VK_UP);
      const HWND next = NextInGroup(dialog, focus, back);
      SetFocus(next);
      const Window* n = Find(next);
      // Moving to a radio button also clicks it, while a check box just gets the focus and keeps
      // its state.
      if (n && ((n->style & BS_TYPEMASK) == BS_RADIOBUTTON || (n->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON))
        SendMessage(next, BM_CLICK, 0, 0);
      return true;
    }
    default: return false;
  }
}

}  // namespace

// Null for a window that is gone or is no dialog. The Window owns the state, so the pointer ends
// with it.
DialogState* DialogOf(HWND window) {
  Window* w = Find(window);
  return w ? w->dialog.get() : nullptr;
}

// There is one hook for all dialogs: a new one replaces the old, and null switches it off.
void SetDialogHook(DialogHook hook) { Hook() = hook; }

LRESULT DialogClassProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefDlgProc(dialog, message, wParam, lParam);
}

}  // namespace plat::user

namespace plat {

using namespace user;

int DialogBox(HINSTANCE module, const char* name, HWND owner, DLGPROC proc) {
  return DialogBoxParam(module, name, owner, proc, 0);
}

int DialogBoxParam(HINSTANCE module, const char* name, HWND owner, DLGPROC proc, LPARAM param) {
  return DialogBoxFrom(module, FindDialogTemplate(module, name), owner, proc, param);
}

int DialogBoxIndirectParam(HINSTANCE module, const DialogTemplate* dialog, HWND owner, DLGPROC proc,
                           LPARAM param) {
  return DialogBoxFrom(module, dialog, owner, proc, param);
}

HWND CreateDialog(HINSTANCE module, const char* name, HWND owner, DLGPROC proc) {
  return CreateDialogParam(module, name, owner, proc, 0);
}

HWND CreateDialogParam(HINSTANCE module, const char* name, HWND owner, DLGPROC proc, LPARAM param) {
  return CreateFromTemplate(module, FindDialogTemplate(module, name), owner, proc, param, false);
}

HWND CreateDialogIndirectParam(HINSTANCE module, const DialogTemplate* dialog, HWND owner, DLGPROC proc,
                               LPARAM param) {
  return CreateFromTemplate(module, dialog, owner, proc, param, false);
}

BOOL EndDialog(HWND dialog, int result) {
  DialogState* d = DialogOf(dialog);
  if (!d) return FALSE;
  // Only marks the dialog, so the procedure that called this can finish. RunModal sees the mark
  // and destroys a modal dialog; a modeless one is hidden and remains for the application to
  // destroy.
  d->ended = true;
  d->result = result;
  if (!d->modal) ShowWindow(dialog, SW_HIDE);
  return TRUE;
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* d = DialogOf(dialog);
  if (d && d->proc) {
    const std::optional<LRESULT> outer = d->messageResult;  // procedures nest through SendMessage
    d->messageResult.reset();
    const BOOL handled = d->proc(dialog, message, wParam, lParam);
    // The procedure may have destroyed the dialog, so d must not be used again before it is
    // fetched anew.
    DialogState* after = DialogOf(dialog);
    const std::optional<LRESULT> answer = after ? after->messageResult : std::nullopt;
    // Puts back the answer of the message being handled further out, which a nested message would
    // otherwise have wiped.
    if (after) after->messageResult = outer;
    // An answer left by SetDlgMsgResult counts only if the procedure also reported the message as
    // handled.
    if (handled && answer) return *answer;
    // For WM_INITDIALOG and WM_CTLCOLOR the return value is itself the answer, so even 0 goes back
    // without default handling.
    if (handled || message == WM_INITDIALOG || message == WM_CTLCOLOR) return handled;
  }
  if (!(d = DialogOf(dialog))) return DefWindowProc(dialog, message, wParam, lParam);
  switch (message) {
    case WM_CLOSE:
      // Closing acts as Cancel: the procedure gets the command and decides, and the dialog is not
      // destroyed here.
      PostMessage(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), GetDlgItem(dialog, IDCANCEL).id);
      return 0;
    // The low word is the id; the flag in the high word tells the caller that there is an answer.
    case DM_GETDEFID: return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(d->defaultId), DC_HASDEFID));
    case DM_SETDEFID:
      d->defaultId = static_cast<int>(wParam);
      SetDefaultButton(dialog, d->defaultId);
      return TRUE;
    case WM_SETFOCUS: {
      // Focus given to the dialog itself passes to the child that last had it, or to the first tab
      // stop. Without either, it stays on the dialog.
      const HWND target = IsChild(dialog, d->lastFocus) ? d->lastFocus : FirstTabStop(dialog);
      if (target) SetFocus(target);
      return 0;
    }
    case WM_KILLFOCUS:
      if (IsChild(dialog, HwndFromParam(wParam))) d->lastFocus = HwndFromParam(wParam);
      return 0;
    case WM_LBUTTONDBLCLK: {
      // The caption belongs to the window manager, which may not report it: a double-click
      // on the dialog's own surface stands in for one on the caption.
      POINT at{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
      // WM_NCLBUTTONDBLCLK carries screen coordinates, while the point arrives in client
      // coordinates.
      ClientToScreen(dialog, &at);
      return SendMessage(dialog, WM_NCLBUTTONDBLCLK, HTCAPTION, MAKEPOINTLPARAM(at.x, at.y));
    }
    case WM_ERASEBKGND: {
      // The dialog's procedure may choose the background through WM_CTLCOLOR.
      const LRESULT brush = SendMessage(dialog, WM_CTLCOLOR, wParam, MAKELPARAM(dialog.id, CTLCOLOR_DLG));
      // The answer is a brush handle; 0 means that the procedure chose none, and the default
      // background is used.
      if (!brush) return DefWindowProc(dialog, message, wParam, lParam);
      const Window* w = Find(dialog);
      if (w) pixels::Fill(dialog, ClientRect(*w), HBRUSH{static_cast<uint16_t>(brush)});
      return 1;
    }
    default: return DefWindowProc(dialog, message, wParam, lParam);
  }
}

BOOL IsDialogMessage(HWND dialog, MSG* message) {
  if (!message || !IsWindow(dialog)) return FALSE;
  // FALSE leaves the message to the caller. After TRUE it has been dealt with or dispatched, and
  // dispatching it again would deliver it twice.
  if (message->hwnd != dialog && !IsChild(dialog, message->hwnd)) return FALSE;
  if (HandleDialogKey(dialog, *message)) return TRUE;
  TranslateMessage(message);
  DispatchMessage(message);
  return TRUE;
}

// To be called from inside the dialog procedure, which must then return nonzero for the value to
// be used.
void SetDlgMsgResult(HWND dialog, LRESULT result) {
  if (DialogState* d = DialogOf(dialog)) d->messageResult = result;
}

HWND GetDlgItem(HWND dialog, int id) {
  const Window* d = Find(dialog);
  if (!d) return HWND{};
  // Looks at direct children only; if an id occurs twice, the first child in the list wins.
  for (HWND child : d->children)
    if (Find(child)->id == id) return child;
  return HWND{};
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND control = GetDlgItem(dialog, id);
  // A missing control gives 0, which the caller cannot tell from a control that answered 0.
  return control ? SendMessage(control, message, wParam, lParam) : 0;
}

void SetDlgItemText(HWND dialog, int id, const char* text) { SetWindowText(GetDlgItem(dialog, id), text); }

int GetDlgItemText(HWND dialog, int id, char* out, int size) {
  const HWND control = GetDlgItem(dialog, id);
  if (!control) return CopyCut("", out, size);
  return GetWindowText(control, out, size);
}

void SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  // The same bits read two ways: 0xFFFFFFFF becomes "-1" when signed and "4294967295" otherwise.
  const std::string text = isSigned ? std::to_string(static_cast<int>(value)) : std::to_string(value);
  SetDlgItemText(dialog, id, text.c_str());
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  char text[64];
  GetDlgItemText(dialog, id, text, sizeof text);
  const char* start = text;
  while (*start == ' ') ++start;
  char* end = nullptr;
  // A number too long for long long is capped at its limit by strtoll, so it fails the range test
  // below.
  const long long value = std::strtoll(start, &end, 10);
  while (end && *end == ' ') ++end;
  // Spaces around the number are allowed, other characters are not: " 42 " counts and "42x" does
  // not. strtoll would accept a minus sign, so unsigned reading has to refuse it here.
  const bool digits = end != start && end && *end == '\0' && (isSigned || *start != '-');
  // The ranges are those of 16-bit integers: "40000" is accepted as unsigned but not as signed.
  const bool fits = isSigned ? (value >= -32768 && value <= 32767) : (value >= 0 && value <= 65535);
  // This flag is how the caller tells a real 0 from text that could not be read.
  if (translated) *translated = digits && fits ? TRUE : FALSE;
  return digits && fits ? static_cast<UINT>(value) : 0;
}

void CheckDlgButton(HWND dialog, int id, UINT check) { SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0); }

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

void CheckRadioButton(HWND dialog, int first, int last, int check) {
  const Window* d = Find(dialog);
  if (!d) return;
  // A copy, because the messages sent below could lead to changes in the dialog's list of children
  // while it is walked.
  const std::vector<HWND> children = d->children;
  for (HWND child : children) {
    const Window* c = Find(child);
    if (c && c->id >= first && c->id <= last && c->control.kind == ControlKind::Button)
      SendMessage(child, BM_SETCHECK, c->id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  const Window* d = Find(dialog);
  if (!d || d->children.empty()) return HWND{};
  const auto& c = d->children;
  const size_t n = c.size();
  // The value n stands for a control that is null or not among the children.
  size_t at = n;
  for (size_t i = 0; i < n; ++i)
    if (c[i] == control) at = i;
  for (size_t step = 1; step <= n; ++step) {
    // With four children and the control at 1, forward tries 2, 3, 0, 1 and backward 0, 3, 2, 1,
    // so a lone tab stop finds itself. Without a control the search runs 0 to 3, or 3 to 0
    // backwards.
    const size_t i = at == n ? (previous ? n - step : step - 1) : (previous ? (at + n - step) % n : (at + step) % n);
    if (CanTakeFocus(c[i])) return c[i];
  }
  return HWND{};
}

}  // namespace plat
