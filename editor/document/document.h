// The open document: its objects in the work file, the current object in memory, the
// page, the selection inside the current object and the undo record.
//
// The current object in memory is the truth for its index: walks over the objects use
// it for that index and fetch only the others.
#pragma once

#include <array>
#include <cstdint>

#include "document/records.h"
#include "document/work_file.h"

namespace editor {

struct PageLayout {
  int32_t orientation = 2;  // 1 portrait, 2 landscape
  int32_t sizeX = 612;      // portrait width, points
  int32_t sizeY = 792;
};

// The point of the current path a drag moves.
struct DraggedPoint {
  int32_t segment = 0;
  int32_t point = 0;  // 1 = p1, 2 = p2, 3 = p3
};

struct Selection {
  int32_t segment = 0;  // the segment holding the selected point, 0 = none
  int32_t point = 0;    // 1 = p1, 2 = p2, 3 = p3
  int32_t shown = 0;    // the segment whose handles are shown
  int32_t handleCount = 0;
  std::array<Point, 4> handles{};
  DraggedPoint dragged;
};

enum UndoKind : uint16_t {
  kUndoEmpty = 0,
  kUndoPath = 1,
  kUndoAttributes = 2,
  kUndoStacking = 3,
  kUndoDeleted = 4,
  kUndoAdded = 5,
  kUndoDuplicated = 6,
};

// The single level of undo.
struct UndoRecord {
  uint16_t kind = kUndoEmpty;
  uint32_t objectIndex = 0;  // the object the record is about
  uint32_t oldIndex = 0;     // stacking: where the object was
  uint32_t newIndex = 0;     // stacking: where it went; duplicate: the copy
  Selection selection;
  ObjectRecord object;  // the path always; blocks and types for kinds 2 and 4
};

// The last lasso drag's total offset, undone with the path record that precedes it.
struct LassoMove {
  bool pending = false;
  double dx = 0;
  double dy = 0;
};

struct DocumentState {
  WorkFile work;
  TempFile spare;  // the lasso's list of points
  uint32_t current = 0;  // 1-based index of the object in memory, 0 = none
  ObjectRecord object;
  PageLayout page;
  bool modified = false;
  Selection selection;
  UndoRecord undo;
  LassoMove lasso;
};

// Creates the work file and the spare file; false (nothing left behind) on failure.
bool StartDocument(DocumentState& doc, WorkStorage storage = WorkStorage::kFile);
// Closes and deletes both files.
void EndDocument(DocumentState& doc);
// An empty document on the given page; the records of the old one become unreachable.
void NewDocument(DocumentState& doc, const PageLayout& page);

uint32_t ObjectCount(const DocumentState& doc);
// A lasso region is a transient last object, never counted in a header nor saved.
bool HasLassoRegion(const DocumentState& doc);
uint32_t SavedObjectCount(const DocumentState& doc);

// Makes object i current, read from the work file; on failure nothing changes. Object
// 0 and any object of an empty document succeed without reading.
bool FetchObject(DocumentState& doc, uint32_t i);
// Writes the current object's buffers as object i (0 and an empty document: nothing).
bool StoreObject(DocumentState& doc, uint32_t i);
// Stores the current object, then fetches object i.
bool SwitchToObject(DocumentState& doc, uint32_t i);
// Object i as it is now: the in-memory copy for the current index, else read.
bool ReadObject(DocumentState& doc, uint32_t i, ObjectRecord& out);
// Stores the current object, then adds object as the new last one and makes it current.
bool AddObject(DocumentState& doc, const ObjectRecord& object);

// The record operations below record no undo. Each first stores the current object,
// and on failure changes nothing.

// Inserts object at place i (1..count + 1) and makes it current.
bool InsertObject(DocumentState& doc, uint32_t i, const ObjectRecord& object);
// Moves object from to place to, the objects between shifting by one; it becomes current.
bool MoveObject(DocumentState& doc, uint32_t from, uint32_t to);
// Removes object i; the new last object becomes current (none when nothing is left).
bool RemoveObject(DocumentState& doc, uint32_t i);

}  // namespace editor
