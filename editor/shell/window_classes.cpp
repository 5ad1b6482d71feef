/*
 * Registers the editor's window classes from one table and holds two small window procedures of
 * its own. Registration walks the rows in order, looks up each name from its string id and fills a
 * WNDCLASS from the row, passing over names the module already has. The procedures run later, when
 * messages reach windows of those classes, so registration has to come before the first such
 * window is created.
 */
#include "editor/shell/window_classes.h"

#include <string>

#include "apply/apply_dialog.h"
#include "editor/interchange/color_list_dialogs.h"
#include "effects/type_box.h"
#include "framework/editor_module.h"
#include "editor/shell/main_window.h"
#include "editor/shell/view_windows.h"
#include "plat/gdi.h"
#include "resources/editor/menus.h"
#include "resources/editor/strings.h"

namespace editor {

namespace {

using namespace plat;
namespace res = resources;

constexpr UINT kWindowStyle = CS_VREDRAW | CS_HREDRAW | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW;
// CS_SAVEBITS keeps the screen under a dialog, so closing it can put the pixels back without
// repainting the windows below.
constexpr UINT kDialogStyle = kWindowStyle | CS_SAVEBITS;

enum class Background { kLightGrey, kWhite, kNone };

struct ClassRow {
  UINT name;  // string id
  WNDPROC proc;
  UINT style;
  Background background;
  bool arrow;
  // Extra bytes per window: DefDlgProc keeps its state in DLGWINDOWEXTRA of them, so the two
  // dialog classes ask for that many.
  int extra;
};

// The scroller corner and the Apply dialog's samples, which show their background.
LRESULT PaneProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

const ClassRow kClasses[] = {
    {res::kMainClassName, MainWindowProc, kWindowStyle, Background::kLightGrey, true, 0},
    {res::kStatusBarClassName, StatusBarProc, kWindowStyle, Background::kLightGrey, true, 0},
    {res::kHorzRulerClassName, HorzRulerProc, kWindowStyle, Background::kLightGrey, true, 0},
    {res::kVertRulerClassName, VertRulerProc, kWindowStyle, Background::kLightGrey, true, 0},
    {res::kRulerCornerClassName, RulerCornerProc, kWindowStyle, Background::kLightGrey, true, 0},
    {res::kScrollerCornerClassName, PaneProc, kWindowStyle, Background::kLightGrey, true, 0},
    {res::kCanvasClassName, CanvasProc, kWindowStyle, Background::kWhite, false, 0},
    {res::kToolBarClassName, ToolBarProc, kWindowStyle, Background::kLightGrey, true, 0},
    {res::kDialogClassName, GyDialogProc, kDialogStyle, Background::kLightGrey, true, DLGWINDOWEXTRA},
    {res::kColorSampleClassName, ColorSampleProc, 0, Background::kLightGrey, true, 0},
    {res::kTypeSampleClassName, TypeSampleProc, 0, Background::kWhite, true, 0},
    {res::kTypexySampleClassName, PaneProc, 0, Background::kWhite, true, 0},
    {res::kEffectClassName, PreviewProc, 0, Background::kWhite, true, 0},
    {res::kFillClassName, PreviewProc, 0, Background::kWhite, true, 0},
    {res::kStrokeClassName, PreviewProc, 0, Background::kWhite, true, 0},
    {res::kBogusClassName, GyBogusProc, 0, Background::kNone, true, DLGWINDOWEXTRA},
};

HBRUSH BrushOf(Background background) {
  switch (background) {
    case Background::kLightGrey: return HBRUSH{GetStockObject(LTGRAY_BRUSH)};
    case Background::kWhite: return HBRUSH{GetStockObject(WHITE_BRUSH)};
    // Erasing with the null brush paints nothing, so what was on the screen stays there.
    default: return HBRUSH{GetStockObject(NULL_BRUSH)};
  }
}

}  // namespace

void RegisterWindowClasses(HINSTANCE module) {
  for (const ClassRow& row : kClasses) {
    const std::string name = EditorString(row.name);
    WNDCLASS known;
    // Registering a name twice for one module fails, so a repeated call passes over the classes it
    // finds.
    if (GetClassInfo(module, name.c_str(), &known)) continue;
    WNDCLASS wc;
    wc.style = row.style;
    wc.lpfnWndProc = row.proc;
    wc.cbWndExtra = row.extra;
    wc.hInstance = module;
    // The system puts a class cursor back at each mouse move; the canvas has none, so a cursor set
    // for it stays.
    wc.hCursor = row.arrow ? LoadCursor(HINSTANCE{}, IDC_ARROW) : HCURSOR{};
    wc.hbrBackground = BrushOf(row.background);
    if (row.name == res::kMainClassName) {
      wc.hIcon = LoadIcon(module, res::kMainIconName);
      wc.lpszMenuName = res::kMainMenuName;
    }
    wc.lpszClassName = name.c_str();
    RegisterClass(&wc);
  }
}

// Control text is drawn white on white, and the null brush leaves the rest of the control's
// background unpainted. Other messages get the ordinary dialog handling.
LRESULT GyBogusProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_CTLCOLOR) return DefDlgProc(dialog, message, wParam, lParam);
  const HDC dc{static_cast<uint16_t>(wParam)};
  SetBkColor(dc, RGB(255, 255, 255));
  SetTextColor(dc, RGB(255, 255, 255));
  return static_cast<LRESULT>(GetStockObject(NULL_BRUSH).id);
}

}  // namespace editor
