// What a backend reads of the layer's records, and the entry points through which
// it hands the user's input back. Texts are UTF-8 here; the layer converts.
#pragma once

#include <string>
#include <vector>

#include "plat/user.h"

namespace plat::view {

enum class ViewKind : uint8_t {
  Frame,        // a top-level window: caption, optional menu bar, a surface client area
  Surface,      // a child of a custom class, or a drawn static (rectangles, frames, icons)
  PushButton,
  RadioButton,
  CheckBox,
  GroupBox,
  Label,
  Edit,
  ComboList,
  ScrollBar,
};

struct WindowInfo {
  ViewKind kind = ViewKind::Surface;
  HWND parent;  // null for top-level windows
  HWND owner;
  std::string className;
  std::string text;
  DWORD style = 0;
  RECT client;  // children: in the parent's client coordinates; top-level: on the screen
  bool visible = false;
  bool enabled = true;
  bool modalDialog = false;
  HMENU menu;
};

// Describes a live window; false for an unknown one.
bool Describe(HWND window, WindowInfo* out);

UINT ButtonCheck(HWND button);
bool IsDefaultButton(HWND button);
int EditLimit(HWND edit);
std::vector<std::string> ComboItems(HWND combo);
int ComboCurrent(HWND combo);
struct ScrollInfo {
  int minimum = 0;
  int maximum = 0;
  int position = 0;
  bool vertical = false;
};
ScrollInfo ScrollBarState(HWND bar);
struct SurfaceImage {
  const uint32_t* pixels = nullptr;  // 0x00RRGGBB, rows top-down
  int width = 0;
  int height = 0;
  int stride = 0;  // pixels per row
};
// The window's backing surface as it is now.
SurfaceImage SurfacePixels(HWND window);
// The colours the control's parent chose through WM_CTLCOLOR: false when it
// answered no brush (the view keeps its own look).
struct ControlColours {
  COLORREF background = 0;
  COLORREF text = 0;
  bool transparent = false;
};
bool AskControlColours(HWND control, ControlColours* out);
// The IDC_ value of a system cursor, 0 for a module's image.
int SystemCursor(HCURSOR cursor);

struct MenuEntry {
  std::string text;  // with "&" mnemonics and "\t" key texts
  UINT id = 0;
  UINT flags = 0;
  HMENU popup;
};
std::vector<MenuEntry> MenuEntries(HMENU menu);

// ---- Input ---------------------------------------------------------------------

// A mouse message at a point of the window's client area; capture, confinement and
// disabled windows are applied here.
void MouseInput(HWND window, UINT message, POINT client, WPARAM keys);
// A key message for the focus window (or the active window without a focus).
void KeyInput(UINT message, int virtualKey);
void ButtonClicked(HWND button);
void EditTyped(HWND edit, const std::string& text);
void ComboChosen(HWND combo, int index);
void ScrollRequested(HWND bar, WORD code, int position);
void FocusTaken(HWND window);
// The view lost its pointer grab (another program took the input): the capture goes.
void CaptureLost();
// The user asks to close a top-level window (close box, window manager).
void CloseRequested(HWND window);
// The window manager resized a top-level window's client area.
void FrameResized(HWND window, int clientWidth, int clientHeight);
void FrameMoved(HWND window, int screenX, int screenY);
void MenuOpening(HWND owner, HMENU menu);
void MenuChosen(HWND owner, UINT id);
// The session is ending: false when a window refused.
bool EndSessionRequested();

// ---- Clipboard -----------------------------------------------------------------

struct ClipboardImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;  // xRGB, rows top-down
};
bool ClipboardBitmap(ClipboardImage* out);
bool ClipboardText(std::string* out);

}  // namespace plat::view
