// The editor's module: its string table, menus, accelerators, dialog templates and the
// private dialog class are registered with it once.
#pragma once

#include <string>

#include "plat/kernel.h"
#include "plat/user.h"

namespace editor {

constexpr const char* kEditorModuleName = "GLYPHWIN";
// The private profile file of the editor's settings.
constexpr const char* kSettingsFile = "GLYPHWIN.INI";

// The module, its resources and the dialog classes registered on first use (again after
// the layer was reset).
plat::HINSTANCE EditorModule();
// A string of the editor's table.
std::string EditorString(plat::UINT id);

// Registers the sample window class named by string id of the editor's table (arrow
// cursor, the background brush), unless the start-up registered it already.
void RegisterSampleClass(plat::UINT id, plat::WNDPROC proc, plat::HBRUSH background);

// The procedure of "GyDialogClass": grey dialogs with black text.
plat::LRESULT GyDialogProc(plat::HWND dialog, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);

}  // namespace editor
