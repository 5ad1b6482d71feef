/*
 * Keeps the editor's state pointer; Editor() dereferences it, so SetEditorPointer must come first.
 */
#include "editor/shell/editor_state.h"

namespace editor {

namespace {

EditorState* gState = nullptr;

}  // namespace

EditorState* EditorPointer() { return gState; }
EditorState& Editor() { return *gState; }
void SetEditorPointer(EditorState* state) { gState = state; }

}  // namespace editor
