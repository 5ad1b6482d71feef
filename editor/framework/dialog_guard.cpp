/*
 * Counts nested modal dialogs and puts off a refused repaint until the outermost one closes.
 * DialogGuard remembers the guard that was active when it was built, so its enter and leave reach
 * the same counter.
 */
#include "framework/dialog_guard.h"

namespace editor {

namespace {

PaintGuard*& Active() {
  static PaintGuard* guard = nullptr;
  return guard;
}

}  // namespace

PaintGuard* ActivePaintGuard() { return Active(); }
void SetActivePaintGuard(PaintGuard* guard) { Active() = guard; }

bool PaintAllowed(const PaintGuard& guard) { return guard.depth == 0; }

void RefusePaint(PaintGuard& guard) { guard.owed = true; }

void EnterDialog(PaintGuard& guard) {
  if (guard.depth++ == 0) guard.owed = false;
}

bool LeaveDialog(PaintGuard& guard) {
  // The order of the tests matters: a leave at depth 0 stops before the decrement, and a nested
  // leave, say from 2 to 1, counts down but keeps owed.
  if (guard.depth == 0 || --guard.depth > 0 || !guard.owed) return false;
  guard.owed = false;
  if (guard.repaint) guard.repaint(guard.context);
  return true;
}

DialogGuard::DialogGuard(Leave leave) : guard_(ActivePaintGuard()), leave_(leave) {
  if (guard_) EnterDialog(*guard_);
}

DialogGuard::~DialogGuard() {
  if (!guard_) return;
  if (leave_ == kRepaintAfter) guard_->owed = true;
  LeaveDialog(*guard_);
}

}  // namespace editor
