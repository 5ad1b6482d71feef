/*
 * Gathers from the editor state what applying and preview installation need, and registers both
 * functions as hooks.
 */
#include "editor/shell/apply_commands.h"

#include "apply/apply_dialog.h"
#include "apply/installation.h"
#include "editor/shell/main_window.h"
#include "editor/shell/view_windows.h"

namespace editor {

namespace {

ColorSettings ColorsOf(const EditorState& s) { return {s.settings.colorMode, s.settings.colorRange}; }

}  // namespace

void RunApply(EditorState& s) {
  ApplySession session{s.engine, &s.doc, s.currentFont, ColorsOf(s), DefaultPreviewFolders(s.programDirectory)};
  RunApplyDialog(s.windows.main, session);
  // The session points at the live document, which the dialog may have changed, so the menus are
  // refreshed whatever the dialog answered.
  UpdateMenus(s);
}

void InstallAtFirstPaint(EditorState& s) {
  InstallPreviews(s.windows.main,
                  InstallSession{s.engine, s.currentFont, ColorsOf(s), DefaultPreviewFolders(s.programDirectory)});
}

void InstallApplyHooks() {
  SetApplyHook(RunApply);
  SetFirstPaintHook(InstallAtFirstPaint);
}

}  // namespace editor
