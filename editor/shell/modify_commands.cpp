// The Modify menu's path commands, the sub-path Delete and Duplicate, and Constrain.
#include <optional>

#include "document/undo.h"
#include "editor/shell/commands.h"
#include "editor/shell/constrain_dialog.h"
#include "editor/shell/main_window.h"
#include "editor/shell/view_windows.h"
#include "framework/busy_cursor.h"
#include "framework/editor_module.h"
#include "resources/editor/menus.h"
#include "resources/editor/strings.h"
#include "tools/path_edit_commands.h"
#include "view/view_transform.h"

namespace editor {

namespace {

using namespace plat;
namespace cmd = resources::cmd;

// Puts the path and selection back as recorded, and the record before it.
void Revert(DocumentState& doc, const UndoRecord& before, const LassoMove& lasso) {
  doc.object.path = doc.undo.object.path;
  doc.selection = doc.undo.selection;
  doc.undo = before;
  doc.lasso = lasso;
}

// An edit that leaves no segment deletes the object; Undo brings it back whole.
bool DeleteEmptiedObject(DocumentState& doc) {
  doc.undo.kind = kUndoDeleted;
  if (!RemoveObject(doc, doc.current)) return false;
  ResetSelection(doc);
  return true;
}

// Runs edit on the current path as one undoable change, then stores the object, marks
// the document modified and shows it. A refused edit changes nothing, not even the undo
// record; a failed store puts everything back and says so.
template <typename Edit>
void ChangePath(EditorState& s, Edit edit) {
  DocumentState& doc = s.doc;
  if (doc.current == 0) return;
  const UndoRecord before = doc.undo;
  const LassoMove lasso = doc.lasso;
  RecordUndoObject(doc, kUndoPath);
  if (!edit(doc)) return Revert(doc, before, lasso);
  const bool stored = doc.object.path.count == 0 ? DeleteEmptiedObject(doc) : StoreObject(doc, doc.current);
  if (!stored) {
    Revert(doc, before, lasso);
    SetMessageText(s.message, EditorString(resources::kWorkFileError).c_str());
    Announce(s.windows.main, s.message);
    return;
  }
  UpdateMenus(s);
  doc.modified = true;
  RepaintCanvas(s);
}

PathEditContext ContextOf(const EditorState& s) {
  return PathEditContext{s.view.tool, ViewMappingOf(CanvasGeometry(s))};
}

}  // namespace

void OnModifyCommand(EditorState& s, UINT id) {
  if (id == cmd::kConstrain) {
    AskConstrain(s.windows.main, s.tools.constrain);
    return;
  }
  const auto command = static_cast<PathCommand>(id);
  const PathEditContext context = ContextOf(s);
  std::optional<BusyCursor> busy;
  if (command == PathCommand::kReducePath) busy.emplace();
  ChangePath(s, [&](DocumentState& doc) { return RunPathCommand(doc, command, context); });
}

void OnSubPathEditCommand(EditorState& s, UINT id) {
  ChangePath(s, id == cmd::kDelete ? DeleteSelectedSubPath : DuplicateSelectedSubPath);
}

}  // namespace editor
