// The view's panes as windows: the canvas, the rulers and their corner, the status bar
// and the tool bar; the tool choice by button or menu; Other Size; the view modes.
#pragma once

#include "editor/shell/editor_state.h"
#include "plat/user.h"
#include "view/view_transform.h"

namespace editor {

plat::LRESULT CanvasProc(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);
plat::LRESULT HorzRulerProc(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);
plat::LRESULT VertRulerProc(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);
plat::LRESULT RulerCornerProc(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);
plat::LRESULT StatusBarProc(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);
plat::LRESULT ToolBarProc(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);

// The view's start: the tool bar's buttons and cursors, and the paint guard made the
// one every dialog enters.
void StartView(EditorState& s);
void EndView(EditorState& s);

// The canvas's mouse messages for the current tool (the drawing tools set it).
using CanvasMouseHook = void (*)(EditorState& s, plat::UINT message, int x, int y, plat::WPARAM keys);
void SetCanvasMouseHook(CanvasMouseHook hook);
// What the Apply button runs before the Arrow is pressed again.
using ApplyHook = void (*)(EditorState& s);
void SetApplyHook(ApplyHook hook);

// Presses the button at position and makes its tool current, as a click does; a
// disabled or already pressed button does nothing.
void ClickToolButton(EditorState& s, int position);
// The Tools menu's pick of a tool: its button pressed as by a click.
void ChooseTool(EditorState& s, int tool);
// Enables the drawing tools unless the view is WYSIWYG, presses the Arrow and redraws
// the tool bar.
void RefreshToolBar(EditorState& s);

// The canvas's view transform as it stands.
ViewGeometry CanvasGeometry(const EditorState& s);

// Other Size: the VIEW dialog; true when it set a new zoom.
bool AskZoom(EditorState& s);

// The view mode commands 101 … 104.
void SetViewMode(EditorState& s, plat::UINT mode);

}  // namespace editor
