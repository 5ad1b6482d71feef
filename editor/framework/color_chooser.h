// The colour chooser every colour edit opens: the engine's VX_SELECTCOLORDLG unless a
// test puts another in its place (the engine's dialogs need the engine's own load,
// which a headless test session undoes).
#pragma once

#include <cstdint>

#include "plat/user.h"
#include "vxcore.h"

namespace editor {

using ColorChooser = int16_t (*)(plat::HWND owner, ColorStruct* color, LoadColorProc loadColor, intptr_t data);

// Null puts the engine's chooser back.
void SetColorChooser(ColorChooser chooser);
// 1 and the colour updated on OK, 0 and the colour untouched otherwise.
int16_t ChooseColor(plat::HWND owner, ColorStruct* color, LoadColorProc loadColor, intptr_t data);

}  // namespace editor
