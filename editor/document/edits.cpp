/*
 * Carries out whole-object commands as a range check, one record operation and then one undo
 * record. The undo record is made after the operation succeeded, so a refused command leaves the
 * previous undo in place. Delete and Duplicate also reset the selection, because another object
 * has become current.
 */
#include "document/edits.h"

#include "document/selection.h"
#include "document/undo.h"

namespace editor {

namespace {

constexpr double kDuplicateOffsetX = 18;
// Negative because y grows upwards on the page, so the copy lands lower.
constexpr double kDuplicateOffsetY = -18;

// Moved points are held as they will be stored, so that the copy in memory and the
// copy in the file agree.
void Translate(Point& p, double dx, double dy) {
  p.x = StoredReal(p.x + dx);
  p.y = StoredReal(p.y + dy);
}

bool MoveRecorded(DocumentState& doc, uint32_t from, uint32_t to) {
  if (!MoveObject(doc, from, to)) return false;
  RecordStackingUndo(doc, from, to);
  return true;
}

bool Exists(const DocumentState& doc, uint32_t i) { return i >= 1 && i <= ObjectCount(doc); }

}  // namespace

void TranslatePath(PathBlock& path, double dx, double dy) {
  for (int i = 1; i <= path.count; ++i) {
    PathSegment& s = path.segment(i);
    // A closepath has no point of its own to move, and segments other than curves use p1 alone.
    if (s.kind == kClosePath) continue;
    Translate(s.p1, dx, dy);
    if (s.kind != kCurveTo) continue;
    Translate(s.p2, dx, dy);
    Translate(s.p3, dx, dy);
  }
  if (path.hasFrame()) Translate(path.frame.origin, dx, dy);
}

bool SwapWithNext(DocumentState& doc, uint32_t i) {
  return Exists(doc, i) && i < ObjectCount(doc) && MoveRecorded(doc, i, i + 1);
}

bool SwapWithPrevious(DocumentState& doc, uint32_t i) {
  return Exists(doc, i) && i > 1 && MoveRecorded(doc, i, i - 1);
}

bool MoveToTop(DocumentState& doc, uint32_t i) {
  // The last object is refused here, so a move that would change nothing does not replace the undo
  // record.
  return Exists(doc, i) && i < ObjectCount(doc) && MoveRecorded(doc, i, ObjectCount(doc));
}

bool MoveToBottom(DocumentState& doc, uint32_t i) { return Exists(doc, i) && i > 1 && MoveRecorded(doc, i, 1); }

bool DeleteObject(DocumentState& doc, uint32_t i) {
  ObjectRecord deleted;
  if (!Exists(doc, i) || !ReadObject(doc, i, deleted)) return false;
  // doc.selection belongs to the current object, so it is saved for that one alone. It has to be
  // taken before ResetSelection clears it.
  const Selection selection = i == doc.current ? doc.selection : Selection{};
  if (!RemoveObject(doc, i)) return false;
  RecordDeletedUndo(doc, i, deleted, selection);
  ResetSelection(doc);
  return true;
}

bool DuplicateObject(DocumentState& doc, uint32_t i) {
  ObjectRecord copy;
  if (!Exists(doc, i) || !ReadObject(doc, i, copy)) return false;
  // Shifts the local copy; object i itself stays where it is.
  TranslatePath(copy.path, kDuplicateOffsetX, kDuplicateOffsetY);
  if (!InsertObject(doc, i + 1, copy)) return false;
  RecordDuplicatedUndo(doc, i, i + 1);
  ResetSelection(doc);
  return true;
}

}  // namespace editor
