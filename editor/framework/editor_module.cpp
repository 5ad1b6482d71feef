/*
 * Sets up the editor's module on demand. EditorModule registers the resources and the dialog class
 * when they are missing, and EditorString and RegisterSampleClass call it first, so their callers
 * need not have done so. GyDialogProc supplies the look of the dialogs and leaves other messages
 * to DefDlgProc.
 */
#include "framework/editor_module.h"

#include "plat/gdi.h"
#include "resources/editor/dialogs.h"
#include "resources/editor/menus.h"
#include "resources/editor/strings.h"
#include "resources/editor/tool_icons.h"

namespace editor {

namespace {

using namespace plat;

constexpr COLORREF kDialogGrey = RGB(0xC0, 0xC0, 0xC0);

void RegisterDialogClass(HINSTANCE module) {
  WNDCLASS wc;
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_BYTEALIGNCLIENT | CS_BYTEALIGNWINDOW | CS_SAVEBITS;
  wc.lpfnWndProc = GyDialogProc;
  // DefDlgProc keeps its dialog state in these extra window bytes, so a class that hands messages
  // to it must reserve them.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hInstance = module;
  wc.hCursor = LoadCursor(HINSTANCE{}, IDC_ARROW);
  wc.hbrBackground = HBRUSH{GetStockObject(LTGRAY_BRUSH)};
  wc.lpszClassName = resources::kGyDialogClass;
  RegisterClass(&wc);
}

}  // namespace

HINSTANCE EditorModule() {
  const HINSTANCE module = RegisterModule(kEditorModuleName);
  // The layer keeps templates and classes until it is reset; tests reset it often.
  if (!FindDialogTemplate(module, "CONFIRM")) {
    // The one template looked up above stands for all four tables, so they have to be registered
    // together.
    resources::RegisterEditorStrings(module);
    resources::RegisterEditorMenus(module);
    resources::RegisterEditorDialogs(module);
    resources::RegisterEditorIcons(module);
  }
  WNDCLASS known;
  if (!GetClassInfo(module, resources::kGyDialogClass, &known)) RegisterDialogClass(module);
  return module;
}

void RegisterSampleClass(UINT id, WNDPROC proc, HBRUSH background) {
  const HINSTANCE module = EditorModule();
  // Kept in a local because lpszClassName only points at the characters, which must live until
  // RegisterClass returns.
  const std::string name = EditorString(id);
  WNDCLASS known;
  if (GetClassInfo(module, name.c_str(), &known)) return;
  WNDCLASS wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = module;
  wc.hCursor = LoadCursor(HINSTANCE{}, IDC_ARROW);
  wc.hbrBackground = background;
  wc.lpszClassName = name.c_str();
  RegisterClass(&wc);
}

std::string EditorString(UINT id) {
  char text[256];
  LoadString(EditorModule(), id, text, sizeof text);
  return text;
}

LRESULT GyDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_CTLCOLOR) return DefDlgProc(dialog, message, wParam, lParam);
  const HDC dc{static_cast<uint16_t>(wParam)};
  SetBkColor(dc, kDialogGrey);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, RGB(0, 0, 0));
  // The answer to WM_CTLCOLOR is the brush for the background; the transparent mode set above lets
  // it show behind the text.
  return static_cast<LRESULT>(GetStockObject(LTGRAY_BRUSH).id);
}

}  // namespace editor
