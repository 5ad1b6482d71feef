// New, Open, Save, Save As, Page Setup and Exit, and the question before a changed
// document is given up.
#include <cstdio>
#include <string>

#include "document/document_file.h"
#include "document/undo.h"
#include "editor/shell/commands.h"
#include "framework/busy_cursor.h"
#include "framework/editor_module.h"
#include "editor/shell/main_window.h"
#include "editor/shell/page_setup.h"
#include "editor/shell/view_windows.h"
#include "render/handlers.h"
#include "resources/editor/menus.h"
#include "resources/editor/strings.h"

namespace editor {

namespace {

using namespace plat;
namespace res = resources;
namespace cmd = resources::cmd;

constexpr char kDocumentFilter[] = "GyFiles(*.gyf)\0*.gyf\0";
constexpr const char* kDocumentExtension = "gyf";

void Tell(EditorState& s, UINT text) {
  SetMessageText(s.message, EditorString(text).c_str());
  Announce(s.windows.main, s.message);
}

void SetFileName(EditorState& s, const char* name) {
  std::snprintf(s.fileName, sizeof s.fileName, "%s", name);
}

// The view a freshly replaced document starts with, shown at once.
void ShowReplacedDocument(EditorState& s) {
  s.view.scrollX = s.view.scrollY = 0;
  s.view.zoom = 1.0;
  s.view.fullPage = true;
  RefreshToolBar(s);
  RepaintAll(s);
  UpdateMenus(s);
  UpdateTitle(s);
}

// A loaded document is shown in WYSIWYG on the page its header gives.
bool Load(EditorState& s, const std::string& name) {
  BusyCursor busy;
  if (name.empty() || !LoadDocument(s.doc, name, LoadedObjectDefaults(s.currentFont))) return false;
  SetFileName(s, name.c_str());
  s.settings.pageOrient = static_cast<int16_t>(s.doc.page.orientation);
  s.settings.origPageSizeX = static_cast<int16_t>(s.doc.page.sizeX);
  s.settings.origPageSizeY = static_cast<int16_t>(s.doc.page.sizeY);
  s.view.viewMode = cmd::kWysiwyg;
  return true;
}

// On failure the file on disk is as it was, the document stays modified, and the user
// is told.
bool SaveNamed(EditorState& s, const char* name) {
  BusyCursor busy;
  if (SaveDocument(s.doc, name)) return true;
  Tell(s, res::kSaveFailed);
  return false;
}

void New(EditorState& s) {
  if (!AskSaveChanges(s)) return;
  StartNewDocument(s);
  ShowReplacedDocument(s);
}

// Cancelling the dialog goes back to the document's saved state; a file that cannot be
// loaded leaves the open document as it is.
void Open(EditorState& s) {
  if (!AskSaveChanges(s)) return;
  const std::string remembered = s.fileName;
  FileChoice choice;
  PrepareFileChoice(choice, s.fileName, kDocumentFilter, kDocumentExtension);
  if (ChooseOpenFile(choice, s.windows.main, res::kLoadTitle)) {
    if (!Load(s, choice.fileName)) Tell(s, res::kBadFileLoad);
  } else if (!Load(s, remembered)) {
    if (!remembered.empty()) Tell(s, res::kBadFileLoad);
    StartNewDocument(s);
  }
  ShowReplacedDocument(s);
}

void PageSetup(EditorState& s) {
  if (RunPageSetup(s.windows.main, s.settings) == PageSetupResult::kAccepted) {
    ClearUndo(s.doc);
    s.doc.page = PageLayout{s.settings.pageOrient, s.settings.origPageSizeX, s.settings.origPageSizeY};
    s.doc.modified = true;
    s.view.scrollX = s.view.scrollY = 0;
    s.view.zoom = 1.0;
    s.view.fullPage = true;
    RepaintAll(s);
  }
  UpdateMenus(s);
}

}  // namespace

bool AskSaveChanges(EditorState& s) {
  if (!s.doc.modified || ObjectCount(s.doc) == 0) return true;
  SetMessageText(s.message, EditorString(res::kFileNotSaved).c_str());
  switch (AskYesNoCancel(s.windows.main, s.message)) {
    case IDYES: return SaveCurrent(s);
    case IDNO: return true;
    default: return false;
  }
}

bool SaveCurrent(EditorState& s) {
  if (!s.fileName[0]) return SaveAs(s);
  const bool saved = SaveNamed(s, s.fileName);
  UpdateTitle(s);
  return saved;
}

// A cancelled choice keeps the document's name; a failed save keeps the old name too.
bool SaveAs(EditorState& s) {
  FileChoice choice;
  PrepareFileChoice(choice, s.fileName, kDocumentFilter, kDocumentExtension);
  if (!ChooseSaveFile(choice, s.windows.main, res::kSaveTitle)) return false;
  const bool saved = SaveNamed(s, choice.fileName);
  if (saved) SetFileName(s, choice.fileName);
  UpdateTitle(s);
  return saved;
}

void OpenDocumentAtStart(EditorState& s, const char* path) {
  if (!Load(s, path)) Tell(s, res::kBadFileLoad);
  ShowReplacedDocument(s);
}

void OnFileCommand(EditorState& s, UINT id) {
  switch (id) {
    case cmd::kNew: New(s); break;
    case cmd::kOpen: Open(s); break;
    case cmd::kSave: SaveCurrent(s); break;
    case cmd::kSaveAs: SaveAs(s); break;
    case cmd::kPageSetup: PageSetup(s); return;
    case cmd::kExit:
      if (AskSaveChanges(s)) SendMessage(s.windows.main, WM_CLOSE, 0, 0);
      return;
    default: return;
  }
  UpdateMenus(s);
}

}  // namespace editor
