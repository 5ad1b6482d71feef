/*
 * Holds the last edit in doc.undo and can take it back once. The recording functions each fill one
 * UndoRecord, which replaces the one before; Undo picks the opposite action by kind and carries it
 * out through the document's object operations. The kind alone says whether a record is there. A
 * successful undo empties it, as does finding its object gone, while a failed transfer keeps it
 * for another try.
 */
#include "document/undo.h"

#include "document/lasso_list.h"
#include "document/selection.h"

namespace editor {

namespace {

// A pending lasso move belongs to the record made just before it. Were an older move kept here,
// undoing the new path change would also shift points by the old distance.
void Record(DocumentState& doc, const UndoRecord& record) {
  doc.undo = record;
  doc.lasso = LassoMove{};
}

UndoRecord CurrentObjectRecord(const DocumentState& doc, UndoKind kind) {
  UndoRecord record;
  record.kind = kind;
  record.objectIndex = doc.current;
  record.selection = doc.selection;
  record.object = doc.object;
  return record;
}

bool Exists(const DocumentState& doc, uint32_t i) { return i >= 1 && i <= ObjectCount(doc); }

// A record about an object that is gone is dropped.
bool Drop(DocumentState& doc) {
  ClearUndo(doc);
  return false;
}

// Puts the recorded path (kind 1) or the whole recorded object (kind 2) back.
bool RestoreObject(DocumentState& doc) {
  const UndoRecord& record = doc.undo;
  if (!Exists(doc, record.objectIndex)) return Drop(doc);
  if (!SwitchToObject(doc, record.objectIndex)) return false;
  // Taken after the switch, so a failed store puts back the recorded object's own contents, not
  // those of the object that was current earlier.
  const ObjectRecord before = doc.object;
  // RecordUndo fills in only the path, so the rest of a kind 1 record may be defaults that must
  // not reach the object.
  if (record.kind == kUndoPath)
    doc.object.path = record.object.path;
  else
    doc.object = record.object;
  if (!StoreObject(doc, doc.current)) {
    doc.object = before;
    return false;
  }
  doc.selection = record.selection;
  return true;
}

bool RemoveRecordedObject(DocumentState& doc, uint32_t i) {
  if (!Exists(doc, i)) return Drop(doc);
  if (!RemoveObject(doc, i)) return false;
  ResetSelection(doc);
  return true;
}

bool UndoRecordedKind(DocumentState& doc) {
  const UndoRecord& record = doc.undo;
  switch (record.kind) {
    case kUndoPath:
      if (!RestoreObject(doc)) return false;
      return !doc.lasso.pending || MoveLassoedPoints(doc, -doc.lasso.dx, -doc.lasso.dy);
    case kUndoAttributes:
      return RestoreObject(doc);
    case kUndoStacking:
      if (!Exists(doc, record.oldIndex) || !Exists(doc, record.newIndex)) return Drop(doc);
      return MoveObject(doc, record.newIndex, record.oldIndex);
    case kUndoDeleted:
      // One place past the end is valid: with the last of 5 objects deleted 4 remain, and it
      // returns to place 5.
      if (record.objectIndex < 1 || record.objectIndex > ObjectCount(doc) + 1) return Drop(doc);
      if (!InsertObject(doc, record.objectIndex, record.object)) return false;
      doc.selection = record.selection;
      return true;
    case kUndoAdded:
      return RemoveRecordedObject(doc, record.objectIndex);
    case kUndoDuplicated:
      return RemoveRecordedObject(doc, record.newIndex);
    default:
      return false;
  }
}

}  // namespace

void RecordUndo(DocumentState& doc) {
  UndoRecord record;
  record.kind = kUndoPath;
  record.objectIndex = doc.current;
  record.selection = doc.selection;
  record.object.path = doc.object.path;
  Record(doc, record);
}

void RecordUndoObject(DocumentState& doc, UndoKind kind) { Record(doc, CurrentObjectRecord(doc, kind)); }

void RecordAttributesUndo(DocumentState& doc, const ObjectRecord& before) {
  UndoRecord record = CurrentObjectRecord(doc, kUndoAttributes);
  record.object = before;
  // Undo puts the whole object back for this kind, so the current path replaces the one in before.
  record.object.path = doc.object.path;
  Record(doc, record);
}

void RecordStackingUndo(DocumentState& doc, uint32_t oldIndex, uint32_t newIndex) {
  UndoRecord record;
  record.kind = kUndoStacking;
  record.objectIndex = doc.current;
  record.oldIndex = oldIndex;
  record.newIndex = newIndex;
  record.selection = doc.selection;
  Record(doc, record);
}

void RecordAddedUndo(DocumentState& doc) {
  UndoRecord record;
  record.kind = kUndoAdded;
  record.objectIndex = doc.current;
  record.selection = doc.selection;
  Record(doc, record);
}

void RecordDeletedUndo(DocumentState& doc, uint32_t index, const ObjectRecord& object, const Selection& selection) {
  UndoRecord record;
  record.kind = kUndoDeleted;
  record.objectIndex = index;
  record.selection = selection;
  record.object = object;
  Record(doc, record);
}

void RecordDuplicatedUndo(DocumentState& doc, uint32_t index, uint32_t copyIndex) {
  UndoRecord record;
  record.kind = kUndoDuplicated;
  record.objectIndex = index;
  record.newIndex = copyIndex;
  record.selection = doc.selection;
  Record(doc, record);
}

bool UndoAvailable(const DocumentState& doc) { return doc.undo.kind != kUndoEmpty; }

void ClearUndo(DocumentState& doc) { doc.undo.kind = kUndoEmpty; }

// False can mean no record, a dropped one or a failure; after a failure UndoAvailable still
// answers true.
bool Undo(DocumentState& doc) {
  if (!UndoRecordedKind(doc)) return false;
  ClearUndo(doc);
  doc.lasso = LassoMove{};
  doc.modified = true;
  return true;
}

}  // namespace editor
