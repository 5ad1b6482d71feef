/*
 * Runs a modal dialog over a copy of the caller's font, text and glyph geometry, and redraws a
 * sample of the text after each change. RunTypeBoxXY holds the copy on its stack; WM_INITDIALOG
 * hangs its address on the dialog as a window property, where the dialog's and the sample's
 * procedures both find it. Scrolling and editing change the copy and invalidate the sample, and OK
 * reads the controls once more before the copy goes back to the caller. CharPathFontMatrix builds
 * the font matrix for the sample and is also open to other callers.
 */
#include "tools/type_box_xy.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "effects/type_box.h"
#include "framework/dialog_guard.h"
#include "framework/editor_module.h"
#include "framework/value_bars.h"
#include "plat/gdi.h"
#include "resources/editor/dialogs.h"
#include "resources/editor/strings.h"

namespace editor {

namespace {

using namespace plat;
namespace ids = resources::type_box_xy;

constexpr const char* kStateProp = "GyTypeBoxXY";
constexpr int kOk = 1, kCancel = 2;
// Used both as the edit control's limit and for reading texts back, which keeps their lengths well
// inside the int16_t the engine calls take.
constexpr int kTextLimit = 254;

// Halves round away from zero: 143.5 shows as 144.
std::string WholeText(double value) { return std::to_string(std::lround(value)); }

// Indexed by XYValue: the sizes in whole points, the angles in tenths that step finer at
// "High".
constexpr ValueBar kBars[] = {
    {ids::kWidthBar, ids::kWidthValue, 1, 1000, 1, 10, 1, false, WholeText},
    {ids::kHeightBar, ids::kHeightValue, 1, 1000, 1, 10, 1, false, WholeText},
    {ids::kSkewXBar, ids::kSkewXValue, -89, 89, 1, 10, 10, true, TypeValueText},
    {ids::kSkewYBar, ids::kSkewYValue, -89, 89, 1, 10, 10, true, TypeValueText},
    {ids::kRotateBar, ids::kRotateValue, 0, 360, 1, 10, 10, true, TypeValueText},
};

// The order must be that of kBars and XYValue, since the bars are matched to their values by index
// alone. The pointers lead into p, so p has to outlive the array.
std::array<double*, std::size(kBars)> BarValues(TypeBoxXYParams& p) {
  return {&p.width, &p.height, &p.skewX, &p.skewY, &p.rotate};
}

struct DialogState {
  TypeBoxXYParams params;
  int16_t ctx = 0;  // the sample's own engine context
};

// Null until WM_INITDIALOG has set the property; both window procedures check for that, as
// messages can arrive earlier.
DialogState* StateOf(HWND dialog) { return static_cast<DialogState*>(GetProp(dialog, kStateProp)); }

void RepaintSample(HWND dialog) { InvalidateRect(GetDlgItem(dialog, ids::kSample), nullptr, TRUE); }

void InitDialog(HWND dialog, DialogState& state) {
  // Set before the controls are filled, so that a notification they send meanwhile already finds
  // the state.
  SetProp(dialog, kStateProp, &state);
  FillFontCombo(dialog, ids::kFontCombo, state.params.font, state.ctx);
  SetDlgItemText(dialog, ids::kTextEdit, state.params.text.c_str());
  // This limits what the user types; a longer text already set above is not cut.
  SendDlgItemMessage(dialog, ids::kTextEdit, EM_LIMITTEXT, kTextLimit, 0);
  CheckRadioButton(dialog, ids::kHigh, ids::kLow, ids::kLow);
  InitValueBars(dialog, kBars, BarValues(state.params));
}

void Scrolled(HWND dialog, DialogState& state, WPARAM wParam, LPARAM lParam) {
  // Asked at each scroll message, so a change of resolution counts from the next step and needs no
  // handler of its own.
  const bool high = IsDlgButtonChecked(dialog, ids::kHigh) != 0;
  if (ScrollValueBar(dialog, kBars, BarValues(state.params), wParam, lParam, high)) RepaintSample(dialog);
}

void Edited(HWND dialog, DialogState& state, WORD id, WORD code) {
  if (id == ids::kFontCombo && code == CBN_SELCHANGE) {
    // The font comes from ChosenFont because a combo's own text can still be the former one at
    // CBN_SELCHANGE. Without a choice the sample stays as it is.
    if (!ChosenFont(dialog, ids::kFontCombo, state.params.font)) return;
  } else if (id == ids::kTextEdit && code == EN_CHANGE) {
    state.params.text = DialogItemText(dialog, ids::kTextEdit, kTextLimit);
  } else {
    return;
  }
  RepaintSample(dialog);
}

// The values as their texts show them.
void Accept(HWND dialog, DialogState& state) {
  state.params.font = DialogItemText(dialog, ids::kFontCombo, kTextLimit);
  state.params.text = DialogItemText(dialog, ids::kTextEdit, kTextLimit);
  ReadValueBars(dialog, kBars, BarValues(state.params));
}

BOOL TypeBoxXYProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    InitDialog(dialog, *reinterpret_cast<DialogState*>(lParam));
    return TRUE;
  }
  DialogState* state = StateOf(dialog);
  if (!state) return FALSE;
  if (message == WM_HSCROLL) {
    Scrolled(dialog, *state, wParam, lParam);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK:
      Accept(dialog, *state);
      // EndDialog only marks the dialog to close; DialogBoxParam returns the value once this
      // procedure is done.
      EndDialog(dialog, kOk);
      return TRUE;
    case IDCANCEL: EndDialog(dialog, kCancel); return TRUE;
    default: Edited(dialog, *state, LOWORD(wParam), HIWORD(wParam)); return FALSE;
  }
}

// The text at the sample's height, in the proportions and angles chosen.
void PaintSample(HWND sample, HDC dc, const DialogState& state) {
  RECT client{};
  GetClientRect(sample, &client);
  // Cleared before the test below, so an empty text or an engine that did not start leaves a white
  // field.
  PatBlt(dc, 0, 0, client.right, client.bottom, WHITENESS);
  const int16_t ctx = state.ctx;
  if (ctx == 0 || state.params.text.empty()) return;
  VX_AUTOSETUP(ctx, sample, dc, 0, 0, 0, nullptr, 0, 0);
  const std::string& font = state.params.font;
  VX_FINDFONTSETFONT(ctx, font.data(), static_cast<int16_t>(font.size()));
  // A copy, so that fitting the sample leaves the dialog's values alone. In a client 80 pixels
  // high, 144 by 72 points becomes 80 by 40: the height is half the window and the width keeps the
  // proportion. A height below 1 counts as 1, which also avoids a division by zero.
  TypeBoxXYParams shape = state.params;
  const double size = client.bottom / 2.0;
  shape.width = size * state.params.width / std::max(state.params.height, 1.0);
  shape.height = size;
  Matrix matrix{};
  // Read after the font is set, because the shaping is applied on top of the matrix in force.
  VX_CURRENTFONTMATRIX(ctx, &matrix);
  matrix = CharPathFontMatrix(ctx, matrix, shape);
  VX_SETFONTMATRIX(ctx, &matrix);
  VX_MOVETO(ctx, client.right / 10.0, client.bottom / 4.0);
  VX_SETGRAY(ctx, 0.0, 0);
  const std::string& text = state.params.text;
  VX_ASHOW(ctx, dc, 0, 0, text.data(), static_cast<int16_t>(text.size()));
}

LRESULT SampleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint run even without a state: they validate the window, and without them
  // WM_PAINT would keep coming.
  const HDC dc = BeginPaint(window, &ps);
  if (const DialogState* state = StateOf(GetParent(window))) PaintSample(window, dc, *state);
  EndPaint(window, &ps);
  return 0;
}

}  // namespace

double StepXYValue(XYValue which, double value, WORD code, int position, bool high) {
  // The enum value is the index into kBars, so both must keep the same order.
  return StepBarValue(kBars[static_cast<size_t>(which)], value, code, position, high);
}

std::string XYValueText(XYValue which, double value) { return kBars[static_cast<size_t>(which)].show(value); }

Matrix CharPathFontMatrix(int16_t ctx, const Matrix& font, const TypeBoxXYParams& params) {
  Matrix m = font, step{};
  // Width and height enter here as a scale; ShapedFontMatrix then adds the skews and the rotation.
  VX_SCALE(ctx, params.width, params.height, &step);
  VX_CONCATMATRIX(&m, &step, &m);
  return ShapedFontMatrix(ctx, m, GlyphShape{1, params.skewX, params.skewY, params.rotate});
}

int RunTypeBoxXY(HWND owner, TypeBoxXYParams& params) {
  DialogState state;
  state.params = params;
  // A failed start is no error: the dialog still works, with an empty sample.
  if (VX_START(&state.ctx) != 0) state.ctx = 0;
  RegisterSampleClass(resources::kTypexySampleClassName, SampleProc, HBRUSH{GetStockObject(WHITE_BRUSH)});
  DialogGuard guard;
  const int result = DialogBoxParam(EditorModule(), EditorString(resources::kTypeBoxXYTemplate).c_str(), owner,
                                    TypeBoxXYProc, reinterpret_cast<LPARAM>(&state));
  // Ended only after the dialog is gone, when no sample can paint with the context any more.
  if (state.ctx != 0) VX_QUIT(&state.ctx);
  // Whatever is not OK, a dialog that could not be created included, counts as Cancel and leaves
  // params untouched.
  if (result != kOk) return kCancel;
  params = state.params;
  return kOk;
}

}  // namespace editor
