/*
 * Keeps the objects of a document in a work file, with one of them, the current object, held in
 * memory. Edits go to the copy in memory, so operations that change the current index or the order
 * of the objects first store it under its old index. The insert, move and remove functions then
 * change the work file and set doc.object and doc.current together, which keeps the pair in step.
 */
#include "document/document.h"

namespace editor {

bool StartDocument(DocumentState& doc, WorkStorage storage) {
  doc = DocumentState{};
  if (!CreateWorkFile(doc.work, storage)) return false;
  if (CreateTempFile(doc.spare)) return true;
  RemoveWorkFile(doc.work);
  return false;
}

void EndDocument(DocumentState& doc) {
  RemoveWorkFile(doc.work);
  RemoveTempFile(doc.spare);
}

void NewDocument(DocumentState& doc, const PageLayout& page) {
  RemoveAllWorkObjects(doc.work);
  doc.current = 0;
  doc.object = ObjectRecord{};
  doc.page = page;
  doc.modified = false;
  doc.selection = Selection{};
  doc.undo = UndoRecord{};
  doc.lasso = LassoMove{};
}

uint32_t ObjectCount(const DocumentState& doc) { return doc.work.count(); }

// The region counts only while it is current and last: with 5 objects and such a path in object 5,
// SavedObjectCount gives 4.
bool HasLassoRegion(const DocumentState& doc) {
  return doc.current != 0 && doc.current == ObjectCount(doc) && doc.object.path.kind == kLassoPath &&
         doc.object.path.count == kBoxSegments;
}

uint32_t SavedObjectCount(const DocumentState& doc) { return ObjectCount(doc) - (HasLassoRegion(doc) ? 1 : 0); }

bool FetchObject(DocumentState& doc, uint32_t i) {
  if (i == 0 || ObjectCount(doc) == 0) {
    doc.current = i;
    return true;
  }
  // Read into a local record first, so that a failed read cannot damage the current object.
  ObjectRecord staged;
  if (!ReadWorkObject(doc.work, i, staged)) return false;
  doc.object = staged;
  doc.current = i;
  return true;
}

bool StoreObject(DocumentState& doc, uint32_t i) {
  if (i == 0 || ObjectCount(doc) == 0) return true;
  return WriteWorkObject(doc.work, i, doc.object);
}

bool SwitchToObject(DocumentState& doc, uint32_t i) {
  // Nothing is stored or fetched for the index already in memory; a fetch would replace unsaved
  // edits with the older stored record.
  if (i == doc.current) return i <= ObjectCount(doc);
  return StoreObject(doc, doc.current) && FetchObject(doc, i);
}

bool ReadObject(DocumentState& doc, uint32_t i, ObjectRecord& out) {
  if (i == doc.current && i >= 1 && i <= ObjectCount(doc)) {
    out = doc.object;
    return true;
  }
  return ReadWorkObject(doc.work, i, out);
}

bool AddObject(DocumentState& doc, const ObjectRecord& object) {
  return InsertObject(doc, ObjectCount(doc) + 1, object);
}

bool InsertObject(DocumentState& doc, uint32_t i, const ObjectRecord& object) {
  if (i < 1 || i > ObjectCount(doc) + 1) return false;
  // The store has to come before the insertion, which shifts the objects from i upwards and would
  // make doc.current point at another one.
  if (!StoreObject(doc, doc.current) || !InsertWorkObject(doc.work, i, object)) return false;
  doc.object = object;
  doc.current = i;
  return true;
}

bool MoveObject(DocumentState& doc, uint32_t from, uint32_t to) {
  const uint32_t count = ObjectCount(doc);
  if (from < 1 || to < 1 || from > count || to > count) return false;
  ObjectRecord moved;
  if (!ReadObject(doc, from, moved) || !StoreObject(doc, doc.current)) return false;
  MoveWorkObject(doc.work, from, to);
  doc.object = moved;
  doc.current = to;
  return true;
}

bool RemoveObject(DocumentState& doc, uint32_t i) {
  const uint32_t count = ObjectCount(doc);
  if (i < 1 || i > count) return false;
  ObjectRecord last;
  // With 5 objects, removing 5 makes old object 4 the last one; removing 2 makes old object 5 the
  // last, now at index 4. Removing the sole object gives 0, which leaves a blank record and no
  // current object.
  const uint32_t lastBefore = i == count ? count - 1 : count;  // the new last, before removal
  if (lastBefore > 0 && !ReadObject(doc, lastBefore, last)) return false;
  // The current object needs no storing when it is the one being removed.
  if (doc.current != i && !StoreObject(doc, doc.current)) return false;
  RemoveWorkObject(doc.work, i);
  doc.object = last;
  doc.current = count - 1;
  return true;
}

}  // namespace editor
