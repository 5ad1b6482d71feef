/*
 * Swaps in the wait cursor and raises the optional flag; destruction clears the flag and restores
 * the previous cursor.
 */
#include "editor/interchange/export_scope.h"

namespace editor {

ExportScope::ExportScope(bool* epsOutput)
    : epsOutput_(epsOutput), previous_(plat::SetCursor(plat::LoadCursor(plat::HINSTANCE{}, plat::IDC_WAIT))) {
  if (epsOutput_) *epsOutput_ = true;
}

ExportScope::~ExportScope() {
  if (epsOutput_) *epsOutput_ = false;
  plat::SetCursor(previous_);
}

}  // namespace editor
