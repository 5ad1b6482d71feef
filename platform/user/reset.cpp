// Back to a layer with no windows, menus, templates or other records.
#include "user/pixels.h"
#include "user/state.h"

namespace plat::user {

void ResetAll() {
  SetDialogHook(nullptr);
  SetCreationHook(nullptr);
  SetIdleHandler(nullptr);
  ReleaseCapture();
  ClipCursor(nullptr);
  ResetWindows();
  ResetQueue();
  ResetInput();
  ResetMenus();
  ResetAccelerators();
  ResetClipboard();
  ResetAtoms();
  ResetTemplates();
  ResetResources();
  ResetClasses();
  pixels::Reset();
}

}  // namespace plat::user
