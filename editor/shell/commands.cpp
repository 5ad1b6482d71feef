// The command table and the view commands: zoom presets, the bars and rulers, the
// ruler units, the tools and Apply, the view modes, and About.
#include "editor/shell/commands.h"

#include <cstdio>
#include <iterator>

#include "document/undo.h"
#include "editor/interchange/color_list_dialogs.h"
#include "editor/shell/export_commands.h"
#include "framework/dialog_guard.h"
#include "framework/editor_module.h"
#include "editor/shell/layout.h"
#include "editor/shell/main_window.h"
#include "editor/shell/view_windows.h"
#include "editor/shell/print_command.h"
#include "resources/editor/dialogs.h"
#include "resources/editor/menus.h"
#include "resources/editor/strings.h"
#include "vxcore.h"

namespace editor {

namespace {

using namespace plat;
namespace res = resources;
namespace cmd = resources::cmd;

// A run of consecutive command ids, both ends included, with the handler that takes them; a single
// command has first equal to last.
struct CommandRow {
  UINT first;
  UINT last;
  CommandHandler handler;
};

// File commands (with the exports), edit commands, zoom and bars, rulers and units, tools and
// Apply, view modes, path editing, colour lists, about.
constexpr CommandRow kCommands[] = {
    {cmd::kNew, cmd::kSaveAs, OnFileCommand},
    {cmd::kExportPlexa, cmd::kExportPlexa, OnExportCommand},
    {cmd::kPrint, cmd::kPrint, OnPrintCommand},
    {cmd::kPageSetup, cmd::kExit, OnFileCommand},
    {cmd::kBitmapToFile, cmd::kBitmapToClipboard, OnExportCommand},
    {cmd::kUndo, cmd::kUndo, OnEditCommand},
    {cmd::kDelete, cmd::kToBottom, OnEditCommand},
    {cmd::kDuplicate, cmd::kDuplicate, OnEditCommand},
    {cmd::kZoomFullPage, cmd::kZoomOther, OnViewCommand},
    {cmd::kToggleToolBar, cmd::kToggleRulers, OnViewCommand},
    {cmd::kInches, cmd::kPicas, OnViewCommand},
    {cmd::kToolArrow, cmd::kToolLasso, OnViewCommand},
    {cmd::kApply, cmd::kApply, OnViewCommand},
    {cmd::kPathToShapeFile, cmd::kPathToShapeFile, OnExportCommand},
    {cmd::kPathsOnly, cmd::kWysiwyg, OnViewCommand},
    {cmd::kCloseSubPath, cmd::kReducePath, OnModifyCommand},
    {cmd::kModifyColorList, cmd::kNewColorList, OnColorListCommand},
    {cmd::kAbout, cmd::kAbout, OnViewCommand},
};

// The common end of every zoom change: the undo record is dropped and scrolling returns to zero
// before the repaint, so the canvas is drawn from its new position.
void ApplyZoom(EditorState& s, double zoom, bool fullPage) {
  s.view.zoom = zoom;
  s.view.fullPage = fullPage;
  ClearUndo(s.doc);
  s.view.scrollX = s.view.scrollY = 0;
  RepaintAll(s);
}

void Zoom(EditorState& s, UINT id) {
  if (id == cmd::kZoomOther) {
    // The new factor is read back from s.view.zoom, where AskZoom leaves it; a false answer skips
    // the repaint and keeps the undo record.
    if (AskZoom(s)) ApplyZoom(s, s.view.zoom, false);
    return;
  }
  if (id == cmd::kZoomFullPage) {
    // The stored zoom is passed on unchanged. When full page is already on, nothing happens, which
    // spares the undo record.
    if (!s.view.fullPage) ApplyZoom(s, s.view.zoom, true);
    return;
  }
  // Preset ids follow kZoomFullPage directly, so the id two above it picks kZoomPresets[1]; the
  // menu ids and the table must keep the same order.
  const double preset = kZoomPresets[id - cmd::kZoomFullPage - 1];
  // In full-page view a preset is applied even if it equals the stored zoom, because the full-page
  // flag still has to be cleared.
  if (!s.view.fullPage && s.view.zoom == preset) return;
  ApplyZoom(s, preset, false);
}

void Toggle(EditorState& s, UINT id) {
  // A reference to the chosen flag, so the line below flips the view state itself; an id that is
  // neither of the two tested means the rulers.
  bool& shown = id == cmd::kToggleToolBar    ? s.view.toolBarShown
                : id == cmd::kToggleStatusBar ? s.view.statusBarShown
                                               : s.view.rulersShown;
  shown = !shown;
  RepaintAll(s);
}

void SetUnits(EditorState& s, UINT id) {
  // Indexed by the distance from kInches, so the unit commands need consecutive ids: kInches + 1
  // stores 28.
  constexpr int16_t kUnits[] = {72, 28, 12};
  s.settings.mappingUnits = kUnits[id - cmd::kInches];
  UpdateMenus(s);
  InvalidateRect(s.windows.horzRuler, nullptr, TRUE);
  InvalidateRect(s.windows.vertRuler, nullptr, TRUE);
}

BOOL AboutProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      char version[64];
      // The label's own text is read first and written back with the engine version added:
      // "Editor" with engine 1.5 becomes "Editor VX:1.50".
      GetDlgItemText(dialog, res::kAboutVersion, version, sizeof version);
      double engine = 0;
      VX_VERSION(&engine);
      char text[96];
      std::snprintf(text, sizeof text, "%s VX:%.2f", version, engine);
      SetDlgItemText(dialog, res::kAboutVersion, text);
      SetFocus(GetDlgItem(dialog, IDOK));
      // FALSE tells the dialog manager to leave the focus where SetFocus has just put it.
      return FALSE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) != IDOK && LOWORD(wParam) != IDCANCEL) return FALSE;
      EndDialog(dialog, LOWORD(wParam));
      return TRUE;
    default: return FALSE;
  }
}

void ShowAbout(EditorState& s) {
  const DialogGuard guard;
  DialogBox(EditorModule(), EditorString(res::kAboutTemplate).c_str(), s.windows.main, AboutProc);
}

}  // namespace

// Null means that no row covers the id, so a caller must test the result before calling through
// it.
CommandHandler FindCommand(UINT id) {
  for (const CommandRow& row : kCommands)
    if (id >= row.first && id <= row.last) return row.handler;
  return nullptr;
}

void OnColorListCommand(EditorState& s, UINT id) {
  if (id == cmd::kModifyColorList) ModifyColorList(s.windows.main, s.engine);
  else NewColorList(s.windows.main, s.engine);
}

void OnViewCommand(EditorState& s, UINT id) {
  // Each family is recognised by its id range, so its ids must stay together in the menu
  // resources; an id outside them all has no effect.
  if (id >= cmd::kZoomFullPage && id <= cmd::kZoomOther) return Zoom(s, id);
  // The tool number is the distance from kToolArrow, which makes the arrow tool 0.
  if (id >= cmd::kToolArrow && id <= cmd::kToolLasso) return ChooseTool(s, static_cast<int>(id - cmd::kToolArrow));
  if (id == cmd::kApply) return ChooseTool(s, kApplyButton);  // the tool bar's Apply clicked
  if (id >= cmd::kToggleToolBar && id <= cmd::kToggleRulers) return Toggle(s, id);
  if (id >= cmd::kInches && id <= cmd::kPicas) return SetUnits(s, id);
  if (id >= cmd::kPathsOnly && id <= cmd::kWysiwyg) return SetViewMode(s, id);
  if (id == cmd::kAbout) ShowAbout(s);
}

}  // namespace editor
