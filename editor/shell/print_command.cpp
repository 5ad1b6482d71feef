#include "editor/shell/print_command.h"

#include "editor/shell/export_commands.h"
#include "framework/dialog_guard.h"
#include "editor/shell/startup.h"

namespace editor {

PrintRequest PrintRequestOf(EditorState& s) {
  PrintRequest request;
  request.owner = s.windows.main;
  request.ctx = s.engine;
  request.printMode = s.settings.printMode;
  request.page = SettingsPage(s.settings);
  request.printSetflat = s.settings.printSetflat;
  request.documentFile = s.fileName;
  request.epsOutput = &s.epsOutput;
  return request;
}

void OnPrintCommand(EditorState& s, plat::UINT) {
  s.printing = true;
  s.epsOutput = false;
  {
    const DialogGuard guard;  // the canvas waits for the job, then repaints once
    PrintDocument(PrintRequestOf(s), s.doc);
  }
  s.epsOutput = false;
  s.printing = false;
  if (s.endSessionOwed) {
    ShutDownEditor();  // the state is gone from here on
    return;
  }
  plat::InvalidateRect(s.windows.canvas, nullptr, plat::FALSE);
}

}  // namespace editor
