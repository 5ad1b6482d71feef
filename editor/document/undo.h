// The single level of undo: what each edit records and what Undo does for each kind.
#pragma once

#include "document/document.h"

namespace editor {

// Kind 1: the current object's path and the selection, before a path change.
void RecordUndo(DocumentState& doc);
// The path, blocks and type codes of the current object and the selection, under kind
// (2 attributes, 4 deleted, 1 a sub-path deleted).
void RecordUndoObject(DocumentState& doc, UndoKind kind);
// Kind 2 for an edit of the current object's blocks and type codes: before holds them as
// they were, the path is the current one.
void RecordAttributesUndo(DocumentState& doc, const ObjectRecord& before);
// Kind 3: the current object went from place oldIndex to newIndex.
void RecordStackingUndo(DocumentState& doc, uint32_t oldIndex, uint32_t newIndex);
// Kind 5: the current object was just added.
void RecordAddedUndo(DocumentState& doc);
// Kind 4: object, then at place index with the selection it had, was deleted.
void RecordDeletedUndo(DocumentState& doc, uint32_t index, const ObjectRecord& object, const Selection& selection);
// Kind 6: object index was copied to place copyIndex.
void RecordDuplicatedUndo(DocumentState& doc, uint32_t index, uint32_t copyIndex);

bool UndoAvailable(const DocumentState& doc);
void ClearUndo(DocumentState& doc);

// Undoes the record and empties it. A record whose object no longer exists is dropped
// and nothing changes; a failed file transfer keeps the record and changes nothing.
bool Undo(DocumentState& doc);

}  // namespace editor
