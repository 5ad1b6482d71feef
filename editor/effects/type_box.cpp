/*
 * Runs the modal dialog that edits an effect's text, font and glyph geometry, with a painted
 * sample. RunTypeBox copies the block's values into a TypeBoxState on its stack, and the dialog
 * and the sample window reach that state through a window property. Scrolling and font choices
 * change the state at once and repaint the sample, while the typed text is collected on OK. The
 * block itself is written only after OK, so Cancel has nothing to undo.
 */
#include "effects/type_box.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "effects/effect_header.h"
#include "framework/dialog_guard.h"
#include "framework/editor_module.h"
#include "framework/value_bars.h"
#include "plat/gdi.h"
#include "resources/editor/dialogs.h"
#include "resources/editor/strings.h"
#include "vxcore.h"

namespace editor {

namespace {

using namespace plat;
namespace ids = resources::type_box;

constexpr const char* kStateProp = "GyTypeBox";
constexpr int kOk = 1, kCancel = 2;
// Ten positions a unit match the single decimal of TypeValueText: a scale of 0.1 is position 1.
constexpr int kPositionsPerUnit = 10;
constexpr int kTextLimit = static_cast<int>(kTextFieldCapacity);
constexpr char kSampleText[] = "Abc";

// Indexed by TypeValue.
constexpr ValueBar kBars[] = {
    {ids::kScaleYBar, ids::kScaleYValue, 0.1, 10.0, 0.1, 1.0, kPositionsPerUnit, false, TypeValueText},
    {ids::kSkewXBar, ids::kSkewXValue, -89.0, 89.0, 1, 10, kPositionsPerUnit, true, TypeValueText},
    {ids::kSkewYBar, ids::kSkewYValue, -89.0, 89.0, 1, 10, kPositionsPerUnit, true, TypeValueText},
    {ids::kRotateBar, ids::kRotateValue, 0.0, 360.0, 1, 10, kPositionsPerUnit, true, TypeValueText},
};

// The order must match kBars. The pointers lead into the shape itself, so a moved bar changes the
// state directly.
std::array<double*, std::size(kBars)> BarValues(GlyphShape& shape) {
  return {&shape.scaleY, &shape.skewX, &shape.skewY, &shape.rotate};
}

// Must outlive the dialog, because the window property holds only its address.
struct TypeBoxState {
  TypeBoxParams params;
  int16_t ctx = 0;  // the sample's own engine context
};

// Null until InitDialog has set the property, so callers have to test for it.
TypeBoxState* StateOf(HWND dialog) { return static_cast<TypeBoxState*>(GetProp(dialog, kStateProp)); }

std::string EngineFontName(int32_t index) {
  char name[256] = {};
  VX_FONTDIRECTORY(index, name, static_cast<int16_t>(sizeof name));
  return name;
}

// A start index of -1 searches the list from its top. The match covers the whole name but ignores
// case.
LRESULT FindFont(HWND dialog, int combo, const std::string& font) {
  return SendDlgItemMessage(dialog, combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                            reinterpret_cast<LPARAM>(font.c_str()));
}

}  // namespace

void FillFontCombo(HWND dialog, int combo, const std::string& font, int16_t ctx) {
  // Index 0 without a buffer asks for the number of fonts; the names themselves count from 1.
  const int32_t count = VX_FONTDIRECTORY(0, nullptr, 0);
  for (int32_t i = 1; i <= count; ++i)
    SendDlgItemMessage(dialog, combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(EngineFontName(i).c_str()));
  std::string chosen = font;
  // A font the engine does not list is replaced by the engine's current one. If that is not in the
  // list either, nothing is selected.
  if (FindFont(dialog, combo, chosen) == CB_ERR) {
    char current[256] = {};
    VX_CURRENTFONT(ctx, current, static_cast<int16_t>(sizeof current));
    chosen = current;
  }
  const LRESULT at = FindFont(dialog, combo, chosen);
  if (at != CB_ERR) SendDlgItemMessage(dialog, combo, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
}

// Without a selection it returns false and leaves font as it was.
bool ChosenFont(HWND dialog, int combo, std::string& font) {
  const LRESULT at = SendDlgItemMessage(dialog, combo, CB_GETCURSEL, 0, 0);
  if (at == CB_ERR) return false;
  char name[256] = {};
  SendDlgItemMessage(dialog, combo, CB_GETLBTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(name));
  font = name;
  return true;
}

std::string DialogItemText(HWND dialog, int id, int limit) {
  // One byte more than the limit, for the closing zero. The string is then cut to what arrived:
  // with limit 10 and "Abc", 11 bytes shrink to 3.
  std::string text(static_cast<size_t>(limit) + 1, '\0');
  GetDlgItemText(dialog, id, text.data(), limit + 1);
  text.resize(std::strlen(text.c_str()));
  return text;
}

namespace {

void InitDialog(HWND dialog, TypeBoxState& state) {
  // Set before the controls are filled, so that messages they cause already find the state.
  SetProp(dialog, kStateProp, &state);
  FillFontCombo(dialog, ids::kFontCombo, state.params.font, state.ctx);
  SetDlgItemText(dialog, ids::kTextEdit, state.params.text.c_str());
  // This limits what the user types, not the text set by the line above.
  SendDlgItemMessage(dialog, ids::kTextEdit, EM_LIMITTEXT, kTextLimit, 0);
  CheckRadioButton(dialog, ids::kHigh, ids::kLow, ids::kLow);
  InitValueBars(dialog, kBars, BarValues(state.params.shape));
}

// Only marks the sample as stale; the drawing happens when its WM_PAINT reaches TypeSampleProc.
void RepaintSample(HWND dialog) { InvalidateRect(GetDlgItem(dialog, ids::kSample), nullptr, TRUE); }

void Scrolled(HWND dialog, TypeBoxState& state, WPARAM wParam, LPARAM lParam) {
  // Read at each scroll, so the radio buttons need no handler of their own.
  const bool high = IsDlgButtonChecked(dialog, ids::kHigh) != 0;
  if (ScrollValueBar(dialog, kBars, BarValues(state.params.shape), wParam, lParam, high)) RepaintSample(dialog);
}

void FontChosen(HWND dialog, TypeBoxState& state) {
  if (ChosenFont(dialog, ids::kFontCombo, state.params.font)) RepaintSample(dialog);
}

// The values as the value texts show them, one decimal each.
void Accept(HWND dialog, TypeBoxState& state) {
  // Read from the controls again, because typing in the text field does not update the state. The
  // bar values come back rounded as displayed, so 1.24 is kept as 1.2.
  state.params.font = DialogItemText(dialog, ids::kFontCombo, kTextLimit);
  state.params.text = DialogItemText(dialog, ids::kTextEdit, kTextLimit);
  ReadValueBars(dialog, kBars, BarValues(state.params.shape));
}

BOOL TypeBoxProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Handled before the lookup, since the property does not exist yet. Returning TRUE lets Windows
  // set the first focus.
  if (message == WM_INITDIALOG) {
    InitDialog(dialog, *reinterpret_cast<TypeBoxState*>(lParam));
    return TRUE;
  }
  TypeBoxState* state = StateOf(dialog);
  // Messages that arrive before WM_INITDIALOG, such as WM_SETFONT, get the default handling.
  if (!state) return FALSE;
  if (message == WM_HSCROLL) {
    Scrolled(dialog, *state, wParam, lParam);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  switch (LOWORD(wParam)) {
    case ids::kFontCombo:
      // Other notifications of the combo box are taken as handled without any action.
      if (HIWORD(wParam) == CBN_SELCHANGE) FontChosen(dialog, *state);
      return TRUE;
    case IDOK:
      Accept(dialog, *state);
      EndDialog(dialog, kOk);
      return TRUE;
    case IDCANCEL: EndDialog(dialog, kCancel); return TRUE;
    default: return FALSE;
  }
}

void PaintSample(HWND sample, HDC dc, const TypeBoxState& state) {
  RECT client{};
  GetClientRect(sample, &client);
  PatBlt(dc, 0, 0, client.right, client.bottom, WHITENESS);
  // When the engine did not start, the sample stays a white field and the dialog works on.
  if (state.ctx == 0) return;
  const int16_t ctx = state.ctx;
  VX_AUTOSETUP(ctx, sample, dc, 0, 0, 0, nullptr, 0, 0);
  const std::string& font = state.params.font;
  VX_FINDFONTSETFONT(ctx, font.data(), static_cast<int16_t>(font.size()));
  Matrix matrix{};
  VX_CURRENTFONTMATRIX(ctx, &matrix);
  // Shaped before the size is set, by the same function the glyph drawing uses, so the sample
  // shows the same geometry.
  matrix = ShapedFontMatrix(ctx, matrix, state.params.shape);
  VX_SETFONTMATRIX(ctx, &matrix);
  // The size follows the window: at a height of 80 the font is 40 high and the text starts at 20,
  // a tenth of the width in.
  VX_SCALEFONT(ctx, client.bottom / 2.0);
  VX_MOVETO(ctx, client.right / 10.0, client.bottom / 4.0);
  VX_SETGRAY(ctx, 0.0, 0);
  // sizeof counts the closing zero, hence 4 - 1 = 3 characters.
  VX_SHOW(ctx, dc, kSampleText, static_cast<int16_t>(sizeof kSampleText - 1));
}

}  // namespace

double StepTypeValue(TypeValue which, double value, WORD code, int position, bool high) {
  // The enum's order must match kBars, because its value is used as the index.
  return StepBarValue(kBars[static_cast<size_t>(which)], value, code, position, high);
}

std::string TypeValueText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  // Small negative values round to "-0.0", for example -0.04; they are shown without the sign.
  return std::string(text) == "-0.0" ? "0.0" : text;
}

// Returns kOk after writing the block, otherwise kCancel with the block unchanged.
int RunTypeBox(HWND owner, BlockBytes effect) {
  using namespace effect_field;
  TypeBoxState state;
  state.params = {ReadText(effect, kEffectFont), ReadText(effect, kText), ReadGlyphShape(effect)};
  // A failed start is not fatal: 0 marks the missing context for PaintSample and for the VX_QUIT
  // test below.
  if (VX_START(&state.ctx) != 0) state.ctx = 0;
  // The sample's window class has to exist before the dialog is created, or a template that uses
  // it cannot be opened.
  RegisterSampleClass(resources::kTypeSampleClassName, TypeSampleProc, HBRUSH{GetStockObject(WHITE_BRUSH)});
  DialogGuard guard;
  const int result = DialogBoxParam(EditorModule(), resources::kTypeBoxTemplate, owner, TypeBoxProc,
                                    reinterpret_cast<LPARAM>(&state));
  // Closed before the result is tested, so that OK and Cancel both release the context. The dialog
  // is gone by now and no longer paints with it.
  if (state.ctx != 0) VX_QUIT(&state.ctx);
  // This also turns a dialog that could not be created into a cancel.
  if (result != kOk) return kCancel;
  WriteText(effect, kEffectFont, state.params.font);
  WriteText(effect, kText, state.params.text);
  WriteReal(effect, kScaleY, state.params.shape.scaleY);
  WriteReal(effect, kSkewX, state.params.shape.skewX);
  WriteReal(effect, kSkewY, state.params.shape.skewY);
  WriteReal(effect, kRotate, state.params.shape.rotate);
  return kOk;
}

LRESULT TypeSampleProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_PAINT) return DefWindowProc(window, message, wParam, lParam);
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint run even without a state: they validate the window, and Windows would
  // otherwise keep sending WM_PAINT.
  const HDC dc = BeginPaint(window, &ps);
  // The state hangs on the dialog, which is the sample's parent.
  if (const TypeBoxState* state = StateOf(GetParent(window))) PaintSample(window, dc, *state);
  EndPaint(window, &ps);
  return 0;
}

}  // namespace editor
