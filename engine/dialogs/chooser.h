// What the engine's choosers share: the working records their dialogs and controls
// reach through the dialog window, the controls' colours, and the window classes.
#pragma once

#include "plat/user.h"
#include "vxcore.h"

namespace vx::dialogs {

struct FontChooserRecord;

// Attaches a chooser's working record to its dialog for the dialog's lifetime.
void AttachColorRecord(plat::HWND dialog, ColorStructEx* record);
void AttachFontRecord(plat::HWND dialog, FontChooserRecord* record);
// The record of the chooser that window is, or whose control it is; null outside one
// (a colour chooser opened from a font chooser has a record of its own kind).
ColorStructEx* ColorRecordOf(plat::HWND window);
FontChooserRecord* FontRecordOf(plat::HWND window);

// The routines of one chooser's dialog procedure.
template <class Record>
struct ChooserProcs {
  Record* (*recordOf)(plat::HWND dialog);
  void (*open)(plat::HWND dialog, Record* record);  // WM_INITDIALOG, with the record
  void (*scroll)(plat::HWND dialog, Record* record, plat::WPARAM wParam, plat::LPARAM lParam);
  void (*command)(plat::HWND dialog, Record* record, plat::WPARAM wParam);
};

// A chooser's dialog procedure: opening with the record in lParam, then scroll and
// command messages with the record attached to the dialog.
template <class Record>
plat::BOOL ChooserMessage(const ChooserProcs<Record>& procs, plat::HWND dialog, plat::UINT message,
                          plat::WPARAM wParam, plat::LPARAM lParam) {
  if (message == plat::WM_INITDIALOG) {
    procs.open(dialog, reinterpret_cast<Record*>(lParam));
    return plat::TRUE;
  }
  Record* record = procs.recordOf(dialog);
  if (!record) return plat::FALSE;
  switch (message) {
    case plat::WM_HSCROLL: procs.scroll(dialog, record, wParam, lParam); return plat::TRUE;
    case plat::WM_COMMAND: procs.command(dialog, record, wParam); return plat::TRUE;
    default: return plat::FALSE;
  }
}

// The answer of the engine's windows to WM_CTLCOLOR: black text on a transparent
// light grey background, and the light grey stock brush.
plat::LRESULT AnswerControlColor(plat::WPARAM dc);

// Invalidates a control (erasing its background when asked) and repaints it at once.
void RepaintNow(plat::HWND control, bool erase);

// The library load stage: the chooser templates and the five window classes. It
// always succeeds: without its classes a chooser cannot open and reports failure.
bool RegisterChooserClasses();
void UnregisterChooserClasses();

}  // namespace vx::dialogs
