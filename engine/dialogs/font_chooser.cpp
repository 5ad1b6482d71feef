// The font chooser TYPEBOX: its dialog procedure, the sample painted by the engine
// through the caller's context, and the export that runs it.
#include <cstring>
#include <string>

#include "dialogs/chooser.h"
#include "dialogs/font_logic.h"
#include "core/library.h"
#include "core/output.h"
#include "plat/gdi.h"
#include "plat/kernel.h"
#include "resources/engine/chooser_dialogs.h"
#include "text/font_list.h"

namespace vx::dialogs {

namespace {

using namespace plat;
namespace ids = resources;

constexpr const char* kEngineName = "Vellix";
constexpr const char* kFileError = "File Error";
constexpr const char* kNoFonts = "No Fonts!";
constexpr const char kSampleText[] = "Abc";
constexpr double kSampleFlatness = 8;
constexpr int kPaintFill = 1, kPaintStroke = 2;

// Tells the user why the chooser cannot open and closes it.
void Refuse(HWND dialog, const char* text) {
  MessageBox(dialog, text, kEngineName, MB_OK);
  EndDialog(dialog, IDCANCEL);
}

std::string CurrentFontName(int16_t ctx) {
  char name[256] = "";
  // A result of 0 or less becomes an empty string, which callers read as no current font.
  return VX_CURRENTFONT(ctx, name, sizeof name) > 0 ? name : "";
}

// Opens and closes the list to learn whether it can be read at all, so that Open can tell a file
// error from an empty list.
bool FontListOpens() {
  const HFILE file = _lopen(Fonts().listPath.c_str(), OF_READ);
  if (file == HFILE_ERROR) return false;
  _lclose(file);
  return true;
}

// Lists every font of the font list: false on a read error. found tells whether the
// chosen name is among them.
bool ListFonts(HWND dialog, const char* chosen, bool* found) {
  *found = false;
  // Records are numbered from 1. The combo box gets the names as they are read, so a failure
  // midway leaves it partly filled, and Open then refuses.
  for (int32_t i = 1; i <= Fonts().FontCount; ++i) {
    const std::optional<FontListEntry> entry = ReadFontListRecord(i);
    if (!entry) return false;
    SendDlgItemMessage(dialog, ids::kFontCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry->FullName.c_str()));
    if (entry->FullName == chosen) *found = true;
  }
  return true;
}

// The chosen font when the list has it, else the context's current font, else the
// default font.
std::string NameToSelect(const FontChooserRecord& record, bool found) {
  if (found) return record.ChosenFontName;
  const std::string current = CurrentFontName(record.ctx);
  return current.empty() ? Fonts().DefaultFontEntry.FullName : current;
}

void ShowValue(HWND dialog, const FontBar& bar, double v, BOOL redraw) {
  const int rounded = RoundedFontValue(v);
  SetScrollPos(GetDlgItem(dialog, bar.bar), SB_CTL, rounded, redraw);
  // The last argument asks for a signed number, so a negative value survives the cast to UINT and
  // is shown with its sign.
  SetDlgItemInt(dialog, bar.bar + 1, static_cast<UINT>(rounded), TRUE);
}

void SetBars(HWND dialog, const FontChooserRecord& record) {
  int count = 0;
  const FontBar* bars = FontBars(&count);
  for (int i = 0; i < count; ++i) {
    SetScrollRange(GetDlgItem(dialog, bars[i].bar), SB_CTL, bars[i].minimum, bars[i].maximum, FALSE);
    ShowValue(dialog, bars[i], record.values[bars[i].value], FALSE);
  }
}

void Open(HWND dialog, FontChooserRecord* record) {
  AttachFontRecord(dialog, record);
  // Three refusals in turn: the list cannot be opened, holds no fonts, or has an unreadable
  // record. Each ends the dialog as a cancel, before the bars are filled.
  if (!FontListOpens()) return Refuse(dialog, kFileError);
  if (Fonts().FontCount == 0) return Refuse(dialog, kNoFonts);
  bool found = false;
  if (!ListFonts(dialog, record->ChosenFontName, &found)) return Refuse(dialog, kFileError);
  const std::string name = NameToSelect(*record, found);
  SendDlgItemMessage(dialog, ids::kFontCombo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>(name.c_str()));
  SetBars(dialog, *record);
  CheckRadioButton(dialog, ids::kFillRadio, ids::kStrokeRadio,
                   record->PaintType == kPaintFill ? ids::kFillRadio : ids::kStrokeRadio);
}

HWND SampleOf(HWND dialog) { return GetDlgItem(dialog, ids::kFontSample); }

void Scroll(HWND dialog, FontChooserRecord* record, WPARAM wParam, LPARAM lParam) {
  const HWND control = HwndFromParam(static_cast<uintptr_t>(lParam));
  const FontBar* bar = FontBarOf(GetDlgCtrlID(control));
  // In fill mode the outline width bar is ignored, and its value stays as it was.
  if (!bar || (bar->value == kOutlineWidth && record->PaintType != kPaintStroke)) return;
  const WORD code = LOWORD(wParam);
  double& v = record->values[bar->value];
  v = StepFontValue(v, *bar, code, static_cast<int16_t>(HIWORD(wParam)));
  ShowValue(dialog, *bar, v, TRUE);
  // While the thumb is dragged only the number follows. The sample waits for another code and is
  // skipped when the value equals the one last painted, as when a drag from 10 to 40 returns to
  // 10.
  if (code == SB_THUMBTRACK || v == record->painted[bar->value]) return;
  record->painted[bar->value] = v;
  // Queued rather than painted at once; no erase, since PaintSample whitens the whole area itself.
  InvalidateRect(SampleOf(dialog), nullptr, FALSE);
}

void ChoosePaintType(HWND dialog, FontChooserRecord* record, int16_t paintType, int radio) {
  if (record->PaintType == paintType) return;
  CheckRadioButton(dialog, ids::kFillRadio, ids::kStrokeRadio, radio);
  record->PaintType = paintType;
  RepaintNow(SampleOf(dialog), true);
}

void ChooseFont(HWND dialog, FontChooserRecord* record) {
  const LRESULT index = SendDlgItemMessage(dialog, ids::kFontCombo, CB_GETCURSEL, 0, 0);
  if (index == CB_ERR) return;
  const LRESULT length =
      SendDlgItemMessage(dialog, ids::kFontCombo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
  // CB_GETLBTEXT takes no buffer size, so the length is checked first; equal to the size is
  // already too long, because the terminating zero needs a place. A name that does not fit leaves
  // the choice unchanged.
  if (length < 0 || length >= static_cast<LRESULT>(sizeof record->ChosenFontName)) return;
  SendDlgItemMessage(dialog, ids::kFontCombo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(record->ChosenFontName));
  RepaintNow(SampleOf(dialog), true);
}

void ChangeColor(HWND dialog, FontChooserRecord* record) {
  VX_SELECTCOLORDLG(dialog, &record->TextColor, record->loadColorProc, record->loadColorData);
  RepaintNow(SampleOf(dialog), true);
}

void Command(HWND dialog, FontChooserRecord* record, WPARAM wParam) {
  switch (LOWORD(wParam)) {
    case ids::kFillRadio: ChoosePaintType(dialog, record, kPaintFill, ids::kFillRadio); break;
    case ids::kStrokeRadio: ChoosePaintType(dialog, record, kPaintStroke, ids::kStrokeRadio); break;
    case ids::kFontCombo:
      // The combo box sends other notifications under the same id, and these are ignored.
      if (HIWORD(wParam) == CBN_SELCHANGE) ChooseFont(dialog, record);
      break;
    case ids::kChangeColor: ChangeColor(dialog, record); break;
    case IDOK:
    // The button's id becomes the result of DialogBoxParam, which the export compares with IDOK.
    case IDCANCEL: EndDialog(dialog, LOWORD(wParam)); break;
    default: break;
  }
}

constexpr ChooserProcs<FontChooserRecord> kTypeBoxProcs{FontRecordOf, Open, Scroll, Command};

BOOL TypeBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return ChooserMessage(kTypeBoxProcs, dialog, message, wParam, lParam);
}

// Device pixels per point vertically over horizontally; 1 when the device does not say.
double PixelAspect(HDC dc) {
  const double horzRes = GetDeviceCaps(dc, HORZRES), horzSize = GetDeviceCaps(dc, HORZSIZE);
  const double vertRes = GetDeviceCaps(dc, VERTRES), vertSize = GetDeviceCaps(dc, VERTSIZE);
  if (horzRes <= 0 || horzSize <= 0 || vertRes <= 0 || vertSize <= 0) return 1;
  // Sizes are in millimetres, hence 25.4 to the inch and 72 points. A device of 640 by 200 pixels
  // on 240 by 150 mm has half as many pixels per point vertically, so the result is 0.5.
  const double px = horzRes / (horzSize / 25.4) / 72;
  const double py = vertRes / (vertSize / 25.4) / 72;
  return py / px;
}

// User space of the sample: pixels with y up, the origin in the middle of the control.
void SetUpSampleSpace(int16_t ctx, HDC dc, int width, int height) {
  VX_INITGRAPHICS(ctx);
  const IntRect clip{0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)};
  VX_SETCLIPRECT(ctx, &clip);
  // Moving by the height and flipping y puts the origin at the lower left; the second move brings
  // it to the middle. In a control of 200 by 80, user point 0, 0 is pixel 100, 40.
  VX_TRANSLATE(ctx, 0, height, nullptr);
  VX_SCALE(ctx, 1, -1, nullptr);
  VX_TRANSLATE(ctx, width / 2.0, height / 2.0, nullptr);
  VX_SCALE(ctx, 1, PixelAspect(dc), nullptr);
}

void PaintSample(HWND sample, HDC dc, FontChooserRecord& record) {
  RECT client;
  GetClientRect(sample, &client);
  const int16_t ctx = record.ctx;
  // Set up on the first paint, when the size and the device are known; later paints rely on the
  // state staying in the context.
  if (!record.sampleSetUp) {
    record.sampleSetUp = true;
    SetUpSampleSpace(ctx, dc, client.right, client.bottom);
  }
  const ColorStruct& color = record.TextColor;
  VX_SETCOLOR(ctx, color.c1, color.c2, color.c3, color.c4, color.model, color.range);
  PatBlt(dc, 0, 0, client.right, client.bottom, WHITENESS);
  const double* v = record.values;
  VX_SETFLAT(ctx, kSampleFlatness);
  VX_SETLINEWIDTH(ctx, v[kOutlineWidth]);
  // The order matters: the matrix and the paint type calls name no font and act on the one set
  // here.
  VX_FINDFONTSETFONT(ctx, record.ChosenFontName, static_cast<int16_t>(std::strlen(record.ChosenFontName)));
  VX_MAKEFONT(ctx, v[kMatrixA], v[kMatrixB], v[kMatrixC], v[kMatrixD], v[kMatrixTx], v[kMatrixTy], nullptr);
  // The outline width is in thousandths here: 30 gives 0.03, while the line width above takes the
  // 30 undivided.
  VX_SETFONTPAINTTYPE(ctx, record.PaintType, v[kOutlineWidth] / 1000);
  VX_MOVETO(ctx, 0, 0);
  // The terminating zero is left out of the count, so 3 characters are shown.
  VX_ASHOW(ctx, dc, v[kSpacingX], v[kSpacingY], kSampleText, static_cast<int16_t>(sizeof kSampleText - 1));
}

}  // namespace

}  // namespace vx::dialogs

using namespace vx::dialogs;

extern "C" {

plat::LRESULT VX_FONTSAMPLEPROC(plat::HWND window, plat::UINT message, plat::WPARAM wParam, plat::LPARAM lParam) {
  if (message != plat::WM_PAINT) return plat::DefWindowProc(window, message, wParam, lParam);
  plat::PAINTSTRUCT ps;
  const plat::HDC dc = plat::BeginPaint(window, &ps);
  if (FontChooserRecord* record = FontRecordOf(window)) PaintSample(window, dc, *record);
  plat::EndPaint(window, &ps);
  return 0;
}

int16_t VX_SELECTFONTDLG(plat::HWND owner, int16_t ctx, FontChoice* choice, LoadColorProc loadColor,
                         intptr_t loadColorData) {
  // The null test stands first so that no state is saved for a call that is refused, which would
  // leave nothing to restore it.
  if (!choice || VX_GSAVE(ctx) != VX_OK) return 0;
  int result = 0;
  // Memory that runs out ends the chooser as a cancel.
  vx::PaintOrRunShort(ctx, [&] {
    // Read before the dialog runs, because the sample sets other fonts in the same context.
    const std::string callersFont = CurrentFontName(ctx);
    FontChooserRecord record = MakeFontChooserRecord(ctx, *choice, loadColor, loadColorData);
    result = plat::DialogBoxParam(vx::TheLibrary().module, "TYPEBOX", owner, TypeBoxProc,
                                  reinterpret_cast<plat::LPARAM>(&record));
    if (result == plat::IDOK) WriteBackFontChoice(record, choice);
    // A restore onto another font name would take the caller's paint type back to 1.
    if (!callersFont.empty() && CurrentFontName(ctx) != callersFont)
      VX_FINDFONTSETFONT(ctx, callersFont.c_str(), static_cast<int16_t>(callersFont.size()));
  });
  // Outside the callback, so the saved state is put back after OK, cancel and a shortage of memory
  // alike.
  VX_GRESTORE(ctx);
  return result == plat::IDOK ? 1 : 0;
}

}  // extern "C"
