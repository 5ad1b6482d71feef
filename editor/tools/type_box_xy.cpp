#include "tools/type_box_xy.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "effects/type_box.h"
#include "framework/dialog_guard.h"
#include "framework/editor_module.h"
#include "plat/gdi.h"
#include "resources/editor/dialogs.h"
#include "resources/editor/strings.h"

namespace editor {

namespace {

using namespace plat;
namespace ids = resources::type_box_xy;

constexpr const char* kStateProp = "GyTypeBoxXY";
constexpr int kOk = 1, kCancel = 2;
constexpr int kTextLimit = 254;

struct BarRow {
  XYValue which;
  int bar, text;
  double low, high;
  int positionsPerUnit;  // 1 for the sizes, 10 for the angles, which step finer at "High"
};

constexpr BarRow kBars[] = {
    {XYValue::Width, ids::kWidthBar, ids::kWidthValue, 1, 1000, 1},
    {XYValue::Height, ids::kHeightBar, ids::kHeightValue, 1, 1000, 1},
    {XYValue::SkewX, ids::kSkewXBar, ids::kSkewXValue, -89, 89, 10},
    {XYValue::SkewY, ids::kSkewYBar, ids::kSkewYValue, -89, 89, 10},
    {XYValue::Rotate, ids::kRotateBar, ids::kRotateValue, 0, 360, 10},
};

const BarRow& RowOf(XYValue which) { return kBars[static_cast<size_t>(which)]; }

double& ValueOf(TypeBoxXYParams& p, XYValue which) {
  switch (which) {
    case XYValue::Width: return p.width;
    case XYValue::Height: return p.height;
    case XYValue::SkewX: return p.skewX;
    case XYValue::SkewY: return p.skewY;
    case XYValue::Rotate: break;
  }
  return p.rotate;
}

struct DialogState {
  TypeBoxXYParams params;
  int16_t ctx = 0;  // the sample's own engine context
};

DialogState* StateOf(HWND dialog) { return static_cast<DialogState*>(GetProp(dialog, kStateProp)); }

int Position(const BarRow& row, double value) { return static_cast<int>(std::lround(value * row.positionsPerUnit)); }

void ShowValue(HWND dialog, const BarRow& row, double value) {
  SetScrollPos(GetDlgItem(dialog, row.bar), SB_CTL, Position(row, value), TRUE);
  SetDlgItemText(dialog, row.text, XYValueText(row.which, value).c_str());
}

void RepaintSample(HWND dialog) { InvalidateRect(GetDlgItem(dialog, ids::kSample), nullptr, TRUE); }

void InitDialog(HWND dialog, DialogState& state) {
  SetProp(dialog, kStateProp, &state);
  FillFontCombo(dialog, ids::kFontCombo, state.params.font, state.ctx);
  SetDlgItemText(dialog, ids::kTextEdit, state.params.text.c_str());
  SendDlgItemMessage(dialog, ids::kTextEdit, EM_LIMITTEXT, kTextLimit, 0);
  CheckRadioButton(dialog, ids::kHigh, ids::kLow, ids::kLow);
  for (const BarRow& row : kBars) {
    SetScrollRange(GetDlgItem(dialog, row.bar), SB_CTL, Position(row, row.low), Position(row, row.high), FALSE);
    ShowValue(dialog, row, ValueOf(state.params, row.which));
  }
}

void Scrolled(HWND dialog, DialogState& state, HWND bar, WORD code, int position) {
  for (const BarRow& row : kBars) {
    if (GetDlgItem(dialog, row.bar) != bar) continue;
    double& value = ValueOf(state.params, row.which);
    const double stepped = StepXYValue(row.which, value, code, position, IsDlgButtonChecked(dialog, ids::kHigh) != 0);
    if (stepped == value) return;
    value = stepped;
    ShowValue(dialog, row, value);
    RepaintSample(dialog);
    return;
  }
}

void Edited(HWND dialog, DialogState& state, WORD id, WORD code) {
  if (id == ids::kFontCombo && code == CBN_SELCHANGE) {
    const LRESULT at = SendDlgItemMessage(dialog, ids::kFontCombo, CB_GETCURSEL, 0, 0);
    if (at == CB_ERR) return;
    char name[256] = {};
    SendDlgItemMessage(dialog, ids::kFontCombo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name));
    state.params.font = name;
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
  for (const BarRow& row : kBars)
    ValueOf(state.params, row.which) = std::strtod(DialogItemText(dialog, row.text, kTextLimit).c_str(), nullptr);
}

BOOL TypeBoxXYProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    InitDialog(dialog, *reinterpret_cast<DialogState*>(lParam));
    return TRUE;
  }
  DialogState* state = StateOf(dialog);
  if (!state) return FALSE;
  if (message == WM_HSCROLL) {
    Scrolled(dialog, *state, HwndFromParam(static_cast<uintptr_t>(lParam)), LOWORD(wParam),
             static_cast<int16_t>(HIWORD(wParam)));
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case IDOK:
      Accept(dialog, *state);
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
  PatBlt(dc, 0, 0, client.right, client.bottom, WHITENESS);
  const int16_t ctx = state.ctx;
  if (ctx == 0 || state.params.text.empty()) return;
  VX_AUTOSETUP(ctx, sample, dc, 0, 0, 0, nullptr, 0, 0);
  const std::string& font = state.params.font;
  VX_FINDFONTSETFONT(ctx, font.data(), static_cast<int16_t>(font.size()));
  TypeBoxXYParams shape = state.params;
  const double size = client.bottom / 2.0;
  shape.width = size * state.params.width / std::max(state.params.height, 1.0);
  shape.height = size;
  Matrix matrix{};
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
  const HDC dc = BeginPaint(window, &ps);
  if (const DialogState* state = StateOf(GetParent(window))) PaintSample(window, dc, *state);
  EndPaint(window, &ps);
  return 0;
}

}  // namespace

double StepXYValue(XYValue which, double value, WORD code, int position, bool high) {
  const BarRow& row = RowOf(which);
  const double r = row.positionsPerUnit > 1 && high ? 10 : 1;
  double step = 0;
  switch (code) {
    case SB_LINEUP: step = -1 / r; break;
    case SB_LINEDOWN: step = 1 / r; break;
    case SB_PAGEUP: step = -10 / r; break;
    case SB_PAGEDOWN: step = 10 / r; break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: return static_cast<double>(position) / row.positionsPerUnit;
    default: return value;
  }
  return std::clamp(value + step, row.low, row.high);
}

std::string XYValueText(XYValue which, double value) {
  if (RowOf(which).positionsPerUnit == 1) return std::to_string(std::lround(value));
  return TypeValueText(value);
}

Matrix CharPathFontMatrix(int16_t ctx, const Matrix& font, const TypeBoxXYParams& params) {
  Matrix m = font, step{};
  VX_SCALE(ctx, params.width, params.height, &step);
  VX_CONCATMATRIX(&m, &step, &m);
  return ShapedFontMatrix(ctx, m, GlyphShape{1, params.skewX, params.skewY, params.rotate});
}

int RunTypeBoxXY(HWND owner, TypeBoxXYParams& params) {
  DialogState state;
  state.params = params;
  if (VX_START(&state.ctx) != 0) state.ctx = 0;
  RegisterSampleClass(resources::kTypexySampleClassName, SampleProc, HBRUSH{GetStockObject(WHITE_BRUSH)});
  DialogGuard guard;
  const int result = DialogBoxParam(EditorModule(), EditorString(resources::kTypeBoxXYTemplate).c_str(), owner,
                                    TypeBoxXYProc, reinterpret_cast<LPARAM>(&state));
  if (state.ctx != 0) VX_QUIT(&state.ctx);
  if (result != kOk) return kCancel;
  params = state.params;
  return kOk;
}

}  // namespace editor
