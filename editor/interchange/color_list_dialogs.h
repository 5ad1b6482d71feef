// The colour lists' dialogs: "Custom Color Creator" (NEWCOLOR), which edits a list through
// a temporary copy, and "Custom Color Selector" (CUSTOMCOLOR), which picks a colour of
// the list remembered in GLYPHWIN.INI, section "ColorFile", key "DefaultColorFile".
#pragma once

#include <cstdint>
#include <string>

#include "plat/user.h"
#include "vxcore.h"

namespace editor {

// The procedure of "GyColorSampleClass": fills the control with the current colour of
// the list its dialog shows; a colour of an unknown model or range shows nothing.
plat::LRESULT ColorSampleProc(plat::HWND sample, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);

// The colour chooser's "Load Color..." procedure, loadColorData being the engine context:
// 1 when the user picked a colour of a list (written into color), 0 otherwise.
int16_t PickListColor(plat::HWND owner, ColorStruct* color, intptr_t ctx);

// Modify Color List: a chosen list, expanded when it is stored compressed, is edited in
// a temporary copy that replaces the list on OK; on any failure the list stays as it was.
void ModifyColorList(plat::HWND owner, int16_t ctx);
// The same on a list already chosen.
void EditColorListFile(plat::HWND owner, int16_t ctx, const std::string& list);
// New Color List: a new list is edited in a temporary copy, and the chosen file is
// written only on OK.
void NewColorList(plat::HWND owner, int16_t ctx);

// The list's index after a scroll code: lines by 1, pages by 10, 5 or 1, whichever stays
// within 1 .. count, the thumb to its place.
int32_t StepListIndex(int32_t current, int32_t count, plat::WORD code, int thumb);

// Puts the bytes of the working file in place of target through a sibling and a rename:
// false, and target as it was, when any of it fails.
bool CopyListBack(const std::string& workFile, const std::string& target);

}  // namespace editor
