// The editor's window classes, registered at start-up in the order of their table.
#pragma once

#include "plat/user.h"

namespace editor {

void RegisterWindowClasses(plat::HINSTANCE module);

// The procedure of "GyBogusClass", the invisible host of the settings pop-ups.
plat::LRESULT GyBogusProc(plat::HWND dialog, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);

}  // namespace editor
