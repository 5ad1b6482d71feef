// The layer's own window classes and what the controls share.

#include "plat/gdi.h"
#include "user/state.h"

namespace plat::user {

namespace {

// Ties the layer's window classes to their procedures and registers them, controls first and then
// the dialog class. KindOfClass later works backwards from the procedure to the kind of control.
// Notify and IsCheckable are the helpers that the controls and the dialog code share.
const ClassRow kControlClasses[] = {
    {"BUTTON", ButtonProc, CS_DBLCLKS},
    {"STATIC", StaticProc},
    {"EDIT", EditProc, CS_DBLCLKS},
    {"COMBOBOX", ComboProc, CS_DBLCLKS},
    {"SCROLLBAR", ScrollBarProc, CS_DBLCLKS},
    {kPopupMenuClass, PopupMenuProc, CS_SAVEBITS},
};
const ClassRow kDialogClasses[] = {{kDialogClass, DialogClassProc}};

}  // namespace

void RegisterBuiltinClasses() {
  RegisterClassTable(WNDCLASS{}, kControlClasses);
  WNDCLASS dialog;
  dialog.hbrBackground = HBRUSH{GetStockObject(LTGRAY_BRUSH)};
  RegisterClassTable(dialog, kDialogClasses);
}

ControlKind KindOfClass(const WindowClass& windowClass) {
  // A class with a module instance counts as the application's own, so it gets no control kind
  // even if it uses ButtonProc.
  if (windowClass.wc.hInstance) return ControlKind::None;
  const WNDPROC proc = windowClass.wc.lpfnWndProc;
  if (proc == ButtonProc) return ControlKind::Button;
  if (proc == StaticProc) return ControlKind::Static;
  if (proc == EditProc) return ControlKind::Edit;
  if (proc == ComboProc) return ControlKind::Combo;
  if (proc == ScrollBarProc) return ControlKind::ScrollBar;
  return ControlKind::None;
}

void Notify(HWND control, WORD code) {
  const Window* w = Find(control);
  if (!w || !w->parent) return;
  // The message is posted, not sent, so the parent reacts after the control has finished its own
  // work.
  PostMessage(w->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(w->id), code), control.id);
}

bool IsCheckable(const Window& window) {
  if (window.control.kind != ControlKind::Button) return false;
  switch (window.style & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return true;
    default: return false;
  }
}

}  // namespace plat::user
