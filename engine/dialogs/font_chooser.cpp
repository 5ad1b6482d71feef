// The font chooser TYPEBOX.
#include "dialogs/chooser.h"

extern "C" {

plat::LRESULT VX_FONTSAMPLEPROC(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
  return plat::DefWindowProc(window, message, wParam, lParam);
}

}  // extern "C"
