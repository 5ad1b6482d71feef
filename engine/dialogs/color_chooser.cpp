// The colour chooser COLORBOX: its dialog procedure and the exports that run it and
// keep its rows.
#include <iterator>

#include "dialogs/chooser.h"
#include "dialogs/color_logic.h"
#include "core/library.h"
#include "core/output.h"
#include "resources/engine/chooser_dialogs.h"

namespace vx::dialogs {

namespace {

using namespace plat;
namespace ids = resources;

int ScaleRadioOf(int16_t range) { return range == kUnitRange ? ids::kPercentRadio : ids::kByteRadio; }

int ModelRadioOf(int16_t model) {
  switch (model) {
    case VX_MODEL_RGB: return ids::kRgbRadio;
    case VX_MODEL_CMYK: return ids::kCmykRadio;
    case VX_MODEL_GRAY: return ids::kGrayRadio;
    default: return 0;
  }
}

void RepaintSample(HWND dialog) { VX_PAINTCOLORSTRUCTDIALOGSAMPLE(dialog, ids::kColorSample, 0, 0, 0); }

// Shows the rows of the record's model with their labels, and "Correct Cmyk" for CMYK.
void ShowRowsOfModel(HWND dialog, int16_t model) {
  // The models share controls, so the whole id range is hidden first; otherwise rows of the
  // previous model would stay visible, such as 113 and 114 when CMYK gives way to RGB.
  for (int id = ids::kFirstRowControl; id <= ids::kCorrectCmyk; ++id) ShowWindow(GetDlgItem(dialog, id), SW_HIDE);
  const ModelRows rows = RowsOfModel(model);
  for (int i = 0; i < rows.count; ++i) {
    const ColorRow& row = rows.rows[i];
    char title[32] = "";
    LoadString(TheLibrary().module, row.title, title, sizeof title);
    // The label is rewritten at each change of model since one control serves several: 110 is
    // titled with string 11 under CMYK and with string 8 under RGB.
    SetDlgItemText(dialog, row.label, title);
    for (int id = row.label; id <= row.bar + 1; ++id) ShowWindow(GetDlgItem(dialog, id), SW_SHOW);
  }
  if (model == VX_MODEL_CMYK) ShowWindow(GetDlgItem(dialog, ids::kCorrectCmyk), SW_SHOW);
}

// Carries the record's components to the bars and texts; Scroll is the way back. redraw is false
// where the rows have just been shown anew and true where they stay in place.
void SetRows(HWND dialog, ColorStructEx* record, bool redraw) {
  const ModelRows rows = RowsOfModel(record->color.model);
  for (int i = 0; i < rows.count; ++i) {
    const ColorRow& row = rows.rows[i];
    VX_INITCOLORSCROLLER(dialog, static_cast<int16_t>(row.bar), static_cast<int16_t>(row.bar + 1),
                         Component(record->color, row.component), record->color.range, redraw ? 1 : 0);
  }
}

void Open(HWND dialog, ColorStructEx* record) {
  // Attached before anything else, since the sample and the colour buttons reach the record
  // through this property when they paint.
  AttachColorRecord(dialog, record);
  if (!record->loadColorProc) ShowWindow(GetDlgItem(dialog, ids::kLoadColor), SW_HIDE);
  CheckRadioButton(dialog, ids::kRgbRadio, ids::kGrayRadio, ModelRadioOf(record->color.model));
  CheckRadioButton(dialog, ids::kPercentRadio, ids::kByteRadio, ScaleRadioOf(record->color.range));
  ShowRowsOfModel(dialog, record->color.model);
  SetRows(dialog, record, false);
}

void Scroll(HWND dialog, ColorStructEx* record, WPARAM wParam, LPARAM lParam) {
  const HWND bar = HwndFromParam(static_cast<uintptr_t>(lParam));
  const int id = GetDlgCtrlID(bar);
  const int component = ComponentOfBar(record->color.model, id);
  // The same bar can edit another component under another model: bar 120 is c4 in CMYK and c3 in
  // RGB, and -1 marks a bar the model does not use.
  if (component < 0) return;
  VX_DOCOLORCONTROL(record, dialog, static_cast<int16_t>(LOWORD(wParam)), bar, static_cast<int16_t>(HIWORD(wParam)),
                    static_cast<int16_t>(id + 1), ids::kColorSample, &Component(record->color, component));
}

void ConvertComponents(ColorStruct& color, void (*convert)(double, double*)) {
  // All four components are converted, even those the model does not use, so that c4 stays on the
  // same scale as the rest.
  for (int i = 0; i < 4; ++i) convert(Component(color, i), &Component(color, i));
}

void ChooseScale(HWND dialog, ColorStructEx* record, int radio) {
  CheckRadioButton(dialog, ids::kPercentRadio, ids::kByteRadio, radio);
  ColorStruct& color = record->color;
  // Converts on a real change of scale alone. Command also comes here with the radio of the
  // current scale, after a colour was picked, and then the values must stay as they are while the
  // sample and the rows are refreshed.
  if (radio == ids::kPercentRadio && color.range == kByteRange) {
    color.range = kUnitRange;
    ConvertComponents(color, VX_GDI2PSCOLOR);
  } else if (radio == ids::kByteRadio && color.range == kUnitRange) {
    color.range = kByteRange;
    ConvertComponents(color, VX_PS2GDICOLOR);
  }
  RepaintSample(dialog);
  SetRows(dialog, record, true);
}

struct ModelChoice {
  int radio;
  void (*convert)(ColorStructEx*);
};
constexpr ModelChoice kModelChoices[] = {
    {ids::kRgbRadio, VX_COLORSTRUCT2RGB},
    {ids::kCmykRadio, VX_COLORSTRUCT2CMYK},
    {ids::kGrayRadio, VX_COLORSTRUCT2GRAY},
};

void ChooseModel(HWND dialog, ColorStructEx* record, const ModelChoice& choice) {
  // Conversion comes first because the rows below are chosen by the model that the record then
  // holds.
  choice.convert(record);
  CheckRadioButton(dialog, ids::kRgbRadio, ids::kGrayRadio, choice.radio);
  ShowRowsOfModel(dialog, record->color.model);
  SetRows(dialog, record, false);
  RepaintSample(dialog);
}

void CorrectCmyk(HWND dialog, ColorStructEx* record) {
  if (record->color.model != VX_MODEL_CMYK) return;
  VX_COLORCORRECTCMYK(&record->color);
  SetRows(dialog, record, true);
}

void LoadColor(HWND dialog, ColorStructEx* record) {
  if (!record->loadColorProc) return;
  // The callback fills a copy, so a load that it reports as failed leaves the record untouched.
  ColorStruct copy = record->color;
  if (!record->loadColorProc(dialog, &copy, record->loadColorData)) return;
  record->color = copy;
  if (copy.model == VX_MODEL_CMYK) VX_COLORCORRECTCMYK(&record->color);
  CheckRadioButton(dialog, ids::kPercentRadio, ids::kByteRadio, ScaleRadioOf(record->color.range));
  // A click is sent to the dialog itself so that Command runs ChooseModel, which checks the radio,
  // swaps the rows and repaints the sample.
  if (const int radio = ModelRadioOf(record->color.model))
    SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(radio), BN_CLICKED), 0);
}

void Finish(HWND dialog, ColorStructEx* record) {
  // The bars change the four inks one by one, so the set is corrected once more before the record
  // goes back to the caller.
  if (record->color.model == VX_MODEL_CMYK) VX_COLORCORRECTCMYK(&record->color);
  EndDialog(dialog, IDOK);
}

void Command(HWND dialog, ColorStructEx* record, WPARAM wParam) {
  const int id = LOWORD(wParam);
  for (const ModelChoice& choice : kModelChoices)
    if (choice.radio == id) return ChooseModel(dialog, record, choice);
  switch (id) {
    case ids::kPercentRadio:
    case ids::kByteRadio: ChooseScale(dialog, record, id); break;
    // The strip has already written its colour into the record; passing the current scale's radio
    // makes ChooseScale refresh without converting.
    case ids::kRainbow: ChooseScale(dialog, record, ScaleRadioOf(record->color.range)); break;
    case ids::kCorrectCmyk: CorrectCmyk(dialog, record); break;
    case ids::kLoadColor: LoadColor(dialog, record); break;
    case IDOK: Finish(dialog, record); break;
    case IDCANCEL: EndDialog(dialog, IDCANCEL); break;
    default: break;
  }
}

constexpr ChooserProcs<ColorStructEx> kColorBoxProcs{ColorRecordOf, Open, Scroll, Command};

BOOL ColorBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return ChooserMessage(kColorBoxProcs, dialog, message, wParam, lParam);
}

}  // namespace

}  // namespace vx::dialogs

using namespace vx::dialogs;

extern "C" {

int16_t VX_SELECTCOLORDLG(plat::HWND owner, ColorStruct* color, LoadColorProc loadColor, intptr_t loadColorData) {
  if (!color) return 0;
  ColorStructEx record{};
  // The dialog edits this copy, and the caller's colour is overwritten on OK alone.
  record.color = *color;
  record.loadColorProc = loadColor;
  record.loadColorData = loadColorData;
  record.sourceModel = color->model;
  if (record.color.model == VX_MODEL_CMYK) VX_COLORCORRECTCMYK(&record.color);
  int result = 0;
  // No engine context; memory that runs out ends the chooser as a cancel.
  vx::PaintOrRunShort(0, [&] {
    result = plat::DialogBoxParam(vx::TheLibrary().module, "COLORBOX", owner, ColorBoxProc,
                                  reinterpret_cast<plat::LPARAM>(&record));
  });
  if (result != plat::IDOK) return 0;
  *color = record.color;
  return 1;
}

void VX_DOCOLORCONTROL(ColorStructEx* record, plat::HWND dialog, int16_t code, plat::HWND bar, int16_t thumb,
                       int16_t textId, int16_t sampleId, double* component) {
  if (!record || !component) return;
  // Traced on the unit scale: 0.5 with a page down goes from position 500 to 600, is stored as
  // 0.6, and the text becomes 60.0.
  const int16_t range = record->color.range;
  *component = StepComponent(*component, range, code, thumb);
  plat::SetScrollPos(bar, plat::SB_CTL, ScrollPositionOf(*component, range), TRUE);
  VX_PAINTCOLORSTRUCTDIALOGSAMPLE(dialog, sampleId, 0, 0, 0);
  plat::SetDlgItemText(dialog, textId, ComponentText(*component, range).c_str());
}

void VX_INITCOLORSCROLLER(plat::HWND dialog, int16_t barId, int16_t textId, double v, int16_t range,
                          int16_t redraw) {
  const plat::HWND bar = plat::GetDlgItem(dialog, barId);
  // The range goes in before the position, which Windows holds to the current range: position 700
  // would not fit a bar still set to 0..255.
  plat::SetScrollRange(bar, plat::SB_CTL, 0, ScaleOfRange(range).maximum, FALSE);
  plat::SetScrollPos(bar, plat::SB_CTL, ScrollPositionOf(v, range), redraw);
  plat::SetDlgItemText(dialog, textId, ComponentText(v, range).c_str());
}

void VX_PAINTCOLORSTRUCTDIALOGSAMPLE(plat::HWND dialog, int16_t sampleId, int16_t, int16_t, int16_t) {
  // No erase is asked for, since the sample's procedure fills its whole client area and erasing
  // first would flicker.
  RepaintNow(plat::GetDlgItem(dialog, sampleId), false);
}

int16_t VX_PAINTSAMPLEBOXINDIALOG(plat::HWND dialog, int16_t, int16_t) {
  VX_PAINTCOLORSTRUCTDIALOGSAMPLE(dialog, vx::resources::kColorSample, 0, 0, 0);
  return 1;
}

}  // extern "C"
