// The Apply tool-bar button (and command 71, its click) and the first-run installation
// at the main window's first paint, over the editor's state.
#pragma once

#include "editor/shell/editor_state.h"

namespace editor {

// APPLY on the current object; the menus follow what it kept.
void RunApply(EditorState& s);

// The preview images installed when the display changed or one is missing.
void InstallAtFirstPaint(EditorState& s);

// Hands both to the shell's windows.
void InstallApplyHooks();

}  // namespace editor
