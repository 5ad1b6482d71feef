// File › Print (command 15): the document printed through the interchange's print job.
#pragma once

#include "editor/interchange/printing.h"
#include "editor/shell/editor_state.h"

namespace editor {

// The print request of the editor's state: its page, flatness, print mode and file.
PrintRequest PrintRequestOf(EditorState& s);

// Prints with the printing flag set; a session end that arrives meanwhile is carried out
// once the job is over.
void OnPrintCommand(EditorState& s, plat::UINT id);

}  // namespace editor
