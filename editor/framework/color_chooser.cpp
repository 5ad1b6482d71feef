/*
 * Routes colour choices through one replaceable function pointer, which starts as the engine's
 * dialog and is never null.
 */
#include "framework/color_chooser.h"

namespace editor {

namespace {

ColorChooser g_chooser = VX_SELECTCOLORDLG;

}  // namespace

void SetColorChooser(ColorChooser chooser) { g_chooser = chooser ? chooser : VX_SELECTCOLORDLG; }

int16_t ChooseColor(plat::HWND owner, ColorStruct* color, LoadColorProc loadColor, intptr_t data) {
  return g_chooser(owner, color, loadColor, data);
}

}  // namespace editor
