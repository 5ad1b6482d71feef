// The engine's dialog window classes, registered while the library is loaded, and the
// dialog class's window procedure.
#include "core/library.h"
#include "dialogs/chooser.h"
#include "plat/gdi.h"
#include "resources/engine/chooser_dialogs.h"

namespace vx::dialogs {

namespace {

using namespace plat;

constexpr const char* kColorRecordProp = "VxColorRecord";
constexpr const char* kFontRecordProp = "VxFontRecord";
constexpr UINT kByteAlignClient = 0x1000;
constexpr UINT kByteAlignWindow = 0x2000;
constexpr int kDialogWindowExtra = 30;

const ClassRow kClasses[] = {
    {resources::kVxDialogClass, VX_DIALOGPROC, CS_SAVEBITS, kDialogWindowExtra},
    {resources::kVxRainbowBtnClass, VX_RAINBOWBTNPROC, 0, 0},
    {resources::kVxColorBtnClass, VX_COLORBTNPROC, CS_VREDRAW | CS_HREDRAW | kByteAlignClient | kByteAlignWindow, 0},
    {resources::kVxColorSampleClass, VX_COLORSAMPLEPROC, 0, 0},
    {resources::kVxFontSampleClass, VX_FONTSAMPLEPROC, 0, 0},
};

// The property of the window itself, else of its parent.
void* PropOfDialog(HWND window, const char* name) {
  // A control carries no record property of its own, so the lookup climbs one level to the dialog.
  // It goes no further: a window nested deeper in the dialog gets null.
  if (void* value = GetProp(window, name)) return value;
  const HWND parent = GetParent(window);
  return parent ? GetProp(parent, name) : nullptr;
}

}  // namespace

// The property holds the bare pointer, with no ownership, so the record must live as long as the
// dialog; the exports that run the choosers keep it in a local for the length of the modal call.
void AttachColorRecord(HWND dialog, ColorStructEx* record) { SetProp(dialog, kColorRecordProp, record); }
void AttachFontRecord(HWND dialog, FontChooserRecord* record) { SetProp(dialog, kFontRecordProp, record); }

ColorStructEx* ColorRecordOf(HWND window) {
  return static_cast<ColorStructEx*>(PropOfDialog(window, kColorRecordProp));
}

FontChooserRecord* FontRecordOf(HWND window) {
  return static_cast<FontChooserRecord*>(PropOfDialog(window, kFontRecordProp));
}

// The returned stock brush fills the control's background and goes with the 0xC0 grey set for the
// text; being a stock object it is not deleted.
LRESULT AnswerControlColor(WPARAM dc) {
  const HDC target{static_cast<uint16_t>(dc)};
  SetBkColor(target, RGB(0xC0, 0xC0, 0xC0));
  SetBkMode(target, TRANSPARENT);
  SetTextColor(target, RGB(0, 0, 0));
  return GetStockObject(LTGRAY_BRUSH).id;
}

void RepaintNow(HWND control, bool erase) {
  InvalidateRect(control, nullptr, erase ? TRUE : FALSE);
  UpdateWindow(control);
}

bool RegisterChooserClasses() {
  const HINSTANCE module = TheLibrary().module;
  resources::RegisterChooserTemplates(module);
  WNDCLASS shared;
  shared.hInstance = module;
  shared.hCursor = LoadCursor(HINSTANCE{}, IDC_ARROW);
  shared.hbrBackground = HBRUSH{GetStockObject(LTGRAY_BRUSH)};
  // The fields set above are common to the classes; the table supplies name, procedure, style and
  // window extra.
  RegisterClassTable(shared, kClasses);
  return true;
}

void UnregisterChooserClasses() { UnregisterClassTable(TheLibrary().module, kClasses); }

}  // namespace vx::dialogs

extern "C" {

plat::LRESULT VX_DIALOGPROC(plat::HWND dialog, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
  // Answered here, ahead of DefDlgProc, because that call is what runs the dialog's own procedure;
  // the grey therefore needs no code in either chooser.
  if (message == plat::WM_CTLCOLOR) return vx::dialogs::AnswerControlColor(wParam);
  return plat::DefDlgProc(dialog, message, wParam, lParam);
}

}  // extern "C"
