// The layer's own window classes and what the controls share.
#include <strings.h>

#include "plat/gdi.h"
#include "user/state.h"

namespace plat::user {

namespace {

struct Builtin {
  const char* name;
  WNDPROC proc;
  ControlKind kind;
  UINT style;
};

const Builtin kBuiltins[] = {
    {"BUTTON", ButtonProc, ControlKind::Button, CS_DBLCLKS},
    {"STATIC", StaticProc, ControlKind::Static, 0},
    {"EDIT", EditProc, ControlKind::Edit, CS_DBLCLKS},
    {"COMBOBOX", ComboProc, ControlKind::Combo, CS_DBLCLKS},
    {"SCROLLBAR", ScrollBarProc, ControlKind::ScrollBar, CS_DBLCLKS},
    {kDialogClass, DialogClassProc, ControlKind::None, 0},
    {kPopupMenuClass, PopupMenuProc, ControlKind::None, CS_SAVEBITS},
};

}  // namespace

void RegisterBuiltinClasses() {
  for (const Builtin& b : kBuiltins) {
    if (FindClass(b.name, HINSTANCE{})) continue;
    WNDCLASS c;
    c.style = b.style;
    c.lpfnWndProc = b.proc;
    c.lpszClassName = b.name;
    if (b.proc == DialogClassProc) c.hbrBackground = HBRUSH{GetStockObject(LTGRAY_BRUSH)};
    RegisterClass(&c);
  }
}

ControlKind KindOfClass(const WindowClass& windowClass) {
  if (windowClass.module) return ControlKind::None;
  for (const Builtin& b : kBuiltins)
    if (::strcasecmp(b.name, windowClass.name.c_str()) == 0) return b.kind;
  return ControlKind::None;
}

void Notify(HWND control, WORD code) {
  const Window* w = Find(control);
  if (!w || !w->parent) return;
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
