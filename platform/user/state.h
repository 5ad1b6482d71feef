// The USER layer's own records: classes, windows, control models, dialogs, menus.
// Every file of platform/user works on these; views only read them.
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plat/handle_table.h"
#include "plat/user.h"

namespace plat::user {

// ---- Classes -------------------------------------------------------------------

// Held by pointer: wc's two names point into name and menuName.
struct WindowClass {
  WNDCLASS wc;  // as registered; hInstance is null for the layer's own classes
  std::string name;
  std::string menuName;
  ATOM atom = 0;
  int windows = 0;
};

// The class a window would get: the module's own first, then the layer's, then any.
WindowClass* FindClass(const char* name, HINSTANCE module);
void RegisterBuiltinClasses();

// ---- Control models ------------------------------------------------------------

enum class ControlKind : uint8_t { None, Button, Static, Edit, Combo, ScrollBar };

struct ScrollState {
  int minimum = 0;
  int maximum = 100;
  int position = 0;
};

struct ComboItem {
  std::string text;
  uintptr_t data = 0;
};

struct ControlModel {
  ControlKind kind = ControlKind::None;
  UINT check = BST_UNCHECKED;  // buttons
  bool pushed = false;
  HICON icon;                  // icon statics
  int limit = EDIT_DEFAULT_LIMIT;  // edits
  int selectionStart = 0;
  int selectionEnd = 0;
  std::vector<ComboItem> items;  // combos
  int current = -1;
  bool dropped = false;
  ScrollState scroll;  // scroll bar controls
};

// ---- Dialogs -------------------------------------------------------------------

struct DialogState {
  DLGPROC proc = nullptr;
  std::string templateName;
  bool modal = false;
  bool ended = false;
  int result = 0;
  int defaultId = IDOK;
  HWND lastFocus;
  std::optional<LRESULT> messageResult;  // SetDlgMsgResult's answer to the message being handled
};

DialogState* DialogOf(HWND window);
using DialogHook = void (*)(HWND dialog, const char* templateName);
// Called after WM_INITDIALOG, before the dialog is shown (tests script dialogs with it).
void SetDialogHook(DialogHook hook);

// ---- Windows -------------------------------------------------------------------

using CreationHook = bool (*)(const char* className);
// Asked before each window is made; false makes CreateWindow fail (tests inject failures).
void SetCreationHook(CreationHook hook);

// Orders names without regard to case, and finds them by any string type.
struct NoCaseLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const;
};

struct Window {
  HWND self;
  WindowClass* windowClass = nullptr;
  WNDPROC proc = nullptr;
  HWND parent;  // children only
  HWND owner;   // top-level windows only
  HINSTANCE module;
  int id = 0;
  DWORD style = 0;
  RECT rect;  // window rect: parent client coordinates, screen for top-level windows
  std::string text;
  std::vector<uint8_t> extra;
  std::map<std::string, void*, NoCaseLess> properties;
  HMENU menu;
  HMENU systemMenu;
  std::vector<HWND> children;  // in creation (tab) order
  bool invalid = false;
  bool erase = false;
  RECT update;  // client coordinates
  unsigned paintsBegun = 0;
  ControlModel control;
  ScrollState horizontalBar;
  ScrollState verticalBar;
  std::unique_ptr<DialogState> dialog;
  bool destroying = false;
};

Window* Find(HWND window);
// Every window, top-level ones in creation order, each followed by its descendants.
std::vector<HWND> AllWindows();
std::vector<HWND> TopLevelWindows();
bool IsTopLevel(const Window& window);
// The window and all its ancestors visible.
bool IsShown(HWND window);
// Enabled, with a top-level window that is enabled.
bool AcceptsInput(HWND window);
// The top-level window a window belongs to.
HWND RootOf(HWND window);
// Top, left, right, bottom insets of the frame, caption and menu bar of a window.
RECT FrameInsets(const Window& window);
RECT ClientRect(const Window& window);
// The client area's origin in screen coordinates.
POINT ClientOrigin(HWND window);

// Tells the backend (and the surface) about a change of the window.
void NotifyChanged(HWND window, unsigned what);

// ---- Queue and painting --------------------------------------------------------

void PostInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
void PurgeMessages(HWND window);
// Drops all queued messages and the quit flag.
void ResetQueue();
bool HasPendingWork();
// The result of the last GetMessage: it had nothing to give and no input could come.
bool LastGetStalled();
using IdleHandler = void (*)();
// Called when the queue is empty and the backend cannot wait for input.
void SetIdleHandler(IdleHandler handler);
void ForgetInvalid(HWND window);

// ---- Input ---------------------------------------------------------------------

void NoteKeyMessage(const MSG& message);
void InputWindowDestroyed(HWND window);
void ResetInput();
// Releases the capture and sends WM_CANCELMODE to the window that held it.
void TakeCaptureAway();
// A screen point moved into the ClipCursor rectangle.
POINT ClampToClip(POINT screen);
// The IDC_ value of a system cursor, 0 for a module's own.
int SystemCursorId(HCURSOR cursor);

// ---- Menus, accelerators, atoms, clipboard -------------------------------------

struct MenuItem {
  UINT flags = 0;
  UINT id = 0;
  HMENU popup;
  std::string text;     // Windows-1252
  uintptr_t data = 0;   // owner-drawn items
  bool measured = false;  // owner-drawn items are measured once
  UINT width = 0;
  UINT height = 0;
};

struct Menu {
  bool popup = false;
  std::vector<MenuItem> items;
};

Menu* FindMenu(HMENU menu);
bool IsOwnerDrawn(HMENU menu);
// Runs the owner-drawn pop-up; the chosen command, 0 for none.
UINT ChooseFromMenu(HMENU menu, POINT screen, HWND owner);
// The system menu's Close is greyed: the window refuses to be closed by the user.
bool IsCloseGreyed(HWND window);
// The item rectangles of an open owner-drawn pop-up (client coordinates).
bool PopupItemRect(HWND popup, UINT id, RECT* out);
const MenuTemplate* FindMenuTemplate(HINSTANCE module, const char* name);
const AcceleratorTemplate* FindAcceleratorTemplate(HINSTANCE module, const char* name);
void ResetTemplates();
void DestroyMenusOf(Window& window);
void ResetMenus();
void ResetAccelerators();
void ResetClipboard();
void ResetAtoms();
void ResetResources();
void ResetClasses();
void ResetWindows();

// ---- Controls ------------------------------------------------------------------

LRESULT ButtonProc(HWND, UINT, WPARAM, LPARAM);
LRESULT StaticProc(HWND, UINT, WPARAM, LPARAM);
LRESULT EditProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ComboProc(HWND, UINT, WPARAM, LPARAM);
LRESULT ScrollBarProc(HWND, UINT, WPARAM, LPARAM);
LRESULT DialogClassProc(HWND, UINT, WPARAM, LPARAM);
LRESULT PopupMenuProc(HWND, UINT, WPARAM, LPARAM);
// A notification from a control to its parent, posted as WM_COMMAND.
void Notify(HWND control, WORD code);
ScrollState* ScrollStateOf(HWND window, int bar);
// The control kind of a built-in class name.
ControlKind KindOfClass(const WindowClass& windowClass);
// A radio or check button (the dialog manager moves them with the arrow keys).
bool IsCheckable(const Window& window);
// Default push button style changes with the dialog's default id.
void SetDefaultButton(HWND dialog, int id);

// The layer's built-in class names.
constexpr const char* kDialogClass = "#32770";
constexpr const char* kPopupMenuClass = "#32768";

// Clears every record of the layer (tests start from nothing).
void ResetAll();

}  // namespace plat::user
