// Undo, Delete, Duplicate and the four stacking moves on the current object; with the
// SubPathTool, Delete and Duplicate work on the selected sub-path.
#include "document/edits.h"
#include "document/selection.h"
#include "document/undo.h"
#include "editor/shell/commands.h"
#include "editor/shell/main_window.h"
#include "resources/editor/menus.h"

namespace editor {

namespace {

using namespace plat;
namespace cmd = resources::cmd;

bool Apply(EditorState& s, UINT id) {
  DocumentState& doc = s.doc;
  switch (id) {
    case cmd::kUndo: return Undo(doc);
    case cmd::kDelete: return DeleteObject(doc, doc.current);
    case cmd::kDuplicate: return DuplicateObject(doc, doc.current);
    case cmd::kForward: return SwapWithNext(doc, doc.current);
    case cmd::kBackward: return SwapWithPrevious(doc, doc.current);
    case cmd::kToTop: return MoveToTop(doc, doc.current);
    case cmd::kToBottom: return MoveToBottom(doc, doc.current);
    default: return false;
  }
}

}  // namespace

void OnEditCommand(EditorState& s, UINT id) {
  if (s.view.tool == kToolSubPath && (id == cmd::kDelete || id == cmd::kDuplicate)) return OnSubPathEditCommand(s, id);
  if (!Apply(s, id)) return;
  if (id == cmd::kDelete) ResetSelection(s.doc);
  s.doc.modified = true;
  RepaintCanvas(s);
  UpdateMenus(s);
}

}  // namespace editor
