// The command handlers of the main menu, by family, and the table that dispatches them.
#pragma once

#include "editor/shell/editor_state.h"
#include "plat/user.h"

namespace editor {

using CommandHandler = void (*)(EditorState& s, plat::UINT id);

// The handler of the first row of the table that covers the id, or null: the rows are
// tried in order (file, edit, zoom and bars, rulers and units, tools and Apply, view modes, path
// editing, colour lists, about).
CommandHandler FindCommand(plat::UINT id);

// The file commands.
void OnFileCommand(EditorState& s, plat::UINT id);
// Asks whether to save a changed document: false when the user cancelled or the save
// did not complete.
bool AskSaveChanges(EditorState& s);
// Saves under the current name, or through Save As when there is none.
bool SaveCurrent(EditorState& s);
bool SaveAs(EditorState& s);

// Opens the document named on the command line; a file that cannot be loaded is
// reported and the empty document stays.
void OpenDocumentAtStart(EditorState& s, const char* path);

// Undo, Delete, Duplicate and the four stacking moves.
void OnEditCommand(EditorState& s, plat::UINT id);

// The Modify menu's path commands and Constrain.
void OnModifyCommand(EditorState& s, plat::UINT id);
// Delete and Duplicate of the selected sub-path, while the SubPathTool is current.
void OnSubPathEditCommand(EditorState& s, plat::UINT id);

// Modify Color List and New Color List.
void OnColorListCommand(EditorState& s, plat::UINT id);

// Zoom, the bars and rulers, the ruler units, the tools and Apply, the view modes, About.
void OnViewCommand(EditorState& s, plat::UINT id);

}  // namespace editor
