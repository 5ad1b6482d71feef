// The main window: its nine children, its procedure, the command dispatch, the menu
// state and the title.
#pragma once

#include "editor/shell/editor_state.h"
#include "editor/shell/menu_state.h"
#include "plat/user.h"

namespace editor {

// The main window and its children; false when a window could not be made.
bool CreateMainWindow(EditorState& s);
plat::LRESULT MainWindowProc(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);

// An empty, unnamed document on the page of the settings, in PreView at 100 %.
void StartNewDocument(EditorState& s);

// What the menus depend on, read from the state.
MenuInput MenuInputOf(EditorState& s);
// The menu state less the commands nothing handles yet, applied to the main menu.
void UpdateMenus(EditorState& s);
// True when the command has a handler and the state enables it.
bool CommandAvailable(EditorState& s, plat::UINT id);
// "Glyphora - NAME" fitted to the window.
void UpdateTitle(EditorState& s);

// Repaints the whole main window with its children.
void RepaintAll(EditorState& s);
void RepaintCanvas(EditorState& s);

// Runs once, after the main window's first paint (the first-run previews).
using FirstPaintHook = void (*)(EditorState& s);
void SetFirstPaintHook(FirstPaintHook hook);

}  // namespace editor
