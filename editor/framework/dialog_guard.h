// Keeps the canvas from painting the document while a modal dialog is up. Dialogs
// nest, so the guard counts: the outermost enter clears the owed repaint, the
// outermost leave lets the canvas paint again and repaints it once if a paint was
// refused meanwhile.
#pragma once

namespace editor {

struct PaintGuard {
  int depth = 0;        // modal dialogs open
  bool owed = false;    // a paint was refused while one was up
  void (*repaint)(void* context) = nullptr;  // called at the outermost leave when owed
  void* context = nullptr;
};

// The guard every modal dialog of the editor enters; null while no editor runs.
PaintGuard* ActivePaintGuard();
void SetActivePaintGuard(PaintGuard* guard);

bool PaintAllowed(const PaintGuard& guard);
// A paint refused: the update area shows grey and the document is painted later.
void RefusePaint(PaintGuard& guard);
void EnterDialog(PaintGuard& guard);
// True when this was the outermost leave and a repaint was owed (then repaint ran).
bool LeaveDialog(PaintGuard& guard);

// Enters the active guard for its lifetime; nothing when no guard is active. A dialog
// that draws with the engine the canvas shares leaves with kRepaintAfter: the canvas is
// repainted once, owed or not, which sets the engine up for it again.
class DialogGuard {
 public:
  enum Leave { kRepaintWhenOwed, kRepaintAfter };
  explicit DialogGuard(Leave leave = kRepaintWhenOwed);
  ~DialogGuard();
  DialogGuard(const DialogGuard&) = delete;
  DialogGuard& operator=(const DialogGuard&) = delete;

 private:
  PaintGuard* guard_;
  Leave leave_;
};

}  // namespace editor
