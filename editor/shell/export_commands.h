// The File › Export commands: "Plexa (EPS) File..." (14), "Windows Bitmap To File..."
// (18) and "Windows Bitmap To Clipboard..." (19), with their dialogs and messages.
#pragma once

#include <cstdint>

#include "document/document.h"
#include "editor/shell/editor_state.h"
#include "editor/shell/settings.h"
#include "plat/user.h"

namespace editor {

struct ExportCommandContext {
  plat::HWND owner;
  int16_t ctx = 0;
  DocumentState* doc = nullptr;
  const Settings* settings = nullptr;  // the page and the print flatness
  bool* epsOutput = nullptr;
};

// The page of the page setup.
PageLayout SettingsPage(const Settings& settings);

// Each asks what it needs and exports; a failure is announced. True when something was
// exported.
bool ExportPlexaCommand(const ExportCommandContext& context);
bool ExportBitmapFileCommand(const ExportCommandContext& context);
bool ExportBitmapClipboardCommand(const ExportCommandContext& context);
// The current object's path into a shape file, on the page of the page setup.
bool PathToShapeFileCommand(const ExportCommandContext& context);

// Commands 14, 18, 19 and 88 of the main menu on the editor's state.
void OnExportCommand(EditorState& s, plat::UINT id);

}  // namespace editor
