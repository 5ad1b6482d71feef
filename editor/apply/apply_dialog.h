// APPLY: the current object's effect, fill and stroke chosen on three type bars, each
// with a live preview and its type's settings, kept on OK (one undoable attribute
// change) and put back exactly on Cancel.
#pragma once

#include <cstdint>
#include <string>

#include "apply/samples.h"
#include "document/document.h"
#include "framework/colors.h"
#include "plat/user.h"

namespace editor {

// What the dialog and its previews work with while it runs.
struct ApplySession {
  int16_t ctx = 0;
  DocumentState* doc = nullptr;
  std::string fontName;  // the editor's current font
  ColorSettings colors;
  PreviewFolders folders;
  bool previewsEnabled = true;  // false while a type's settings are edited
  bool redrawEffect = true;     // the "Redraw" check box
};

// Where a type bar goes for a scroll code from position p in [lo, hi].
struct BarStep {
  enum Kind { kNone, kMove, kTrack, kApply } kind = kNone;  // kMove: the bar alone, kTrack: bar and button
  int position = 0;
};
BarStep StepTypeBar(plat::WORD code, int position, int thumb, int lo, int hi, int currentCode);

// Runs APPLY on the current object: 1 when it was kept (the document is modified and
// the undo record holds the object as it was), 2 otherwise, with the object, its
// stored copy and the modified flag as before. An object kept with no effect (or
// Headline) and neither fill nor stroke gets a single stroke.
int RunApplyDialog(plat::HWND owner, ApplySession& session);

// The window procedure of the three preview classes.
plat::LRESULT PreviewProc(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam);

}  // namespace editor
