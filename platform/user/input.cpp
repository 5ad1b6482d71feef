// Mouse capture, cursor confinement, the key-state table, cursors and icons.
#include <strings.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "user/pixels.h"
#include "user/state.h"
#include "view/backend.h"

namespace plat::user {

namespace {

constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;

// An icon or cursor: a module's image, or a system shape (image.name null).
struct Shape {
  HINSTANCE module;
  std::string name;  // the resource name, "#id" for system shapes
  IconImage image;
};

// Everything the input functions share. ResetInput clears the capture, cursor and key part,
// ResetResources the handles and registered images.
struct InputState {
  HWND capture;
  // The clip rectangle counts only while this is set; ResetInput leaves the old rectangle in
  // place.
  bool clipped = false;
  RECT clip;
  // Last position set through SetCursorPos, already clamped. NoteKeyMessage does not update it
  // from mouse messages.
  POINT cursor;
  // One byte per virtual key, made of kDown and kToggled.
  std::array<BYTE, 256> keys{};
  HCURSOR current;
  HandleTable<Shape> cursors;
  HandleTable<Shape> icons;
  std::vector<Shape> cursorImages;  // registered by modules
  std::vector<Shape> iconImages;
};

InputState& State() {
  static InputState state;
  return state;
}

// The toggle bit flips only on a change from up to down, so auto-repeat leaves it alone. From
// 0x00, a press gives 0x81, a repeat 0x81, release 0x01, the next press 0x80 and release 0x00.
void SetKey(int key, bool down) {
  BYTE& entry = State().keys[static_cast<size_t>(key & 0xFF)];
  if (down && !(entry & kDown)) entry ^= kToggled;
  entry = static_cast<BYTE>(down ? (entry | kDown) : (entry & ~kDown));
}

std::string ResourceKey(const char* name) {
  // An integer resource is a small number stored in the pointer, so this test must come before any
  // read through it. The number 101 becomes "#101".
  if (IS_INTRESOURCE(name)) return "#" + std::to_string(reinterpret_cast<uintptr_t>(name));
  return name;
}

// Keeps one image per module and name, ignoring case; the later registration wins. A handle
// already loaded keeps its earlier image, because Load finds the handle before it looks at the
// images.
void Register(std::vector<Shape>& images, HINSTANCE module, const IconImage* list, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (!list[i].name) continue;
    auto same = [&](const Shape& s) { return s.module == module && ::strcasecmp(s.name.c_str(), list[i].name) == 0; };
    images.erase(std::remove_if(images.begin(), images.end(), same), images.end());
    images.push_back(Shape{module, list[i].name, list[i]});
  }
}

// One handle per resource, shared by every load of it.
uint16_t Load(HandleTable<Shape>& handles, const std::vector<Shape>& images, HINSTANCE module, const char* name) {
  if (!name) return 0;
  const std::string key = ResourceKey(name);
  uint16_t found = 0;
  // Existing handles are searched first, which is what makes repeated loads return the same id.
  handles.forEach([&](uint16_t id, const Shape& s) {
    if (!found && s.module == module && ::strcasecmp(s.name.c_str(), key.c_str()) == 0) found = id;
  });
  if (found) return found;
  // Without a module the name must be an integer. The system shape is made on first use with a
  // blank image and is known by its "#id" name alone.
  if (!module) {
    if (!IS_INTRESOURCE(name)) return 0;
    return handles.insert(Shape{module, key, IconImage{}});
  }
  // A module's image must be registered before it is loaded. A miss is not remembered, so a load
  // after registration succeeds.
  for (const Shape& s : images)
    if (s.module == module && ::strcasecmp(s.name.c_str(), key.c_str()) == 0) return handles.insert(s);
  return 0;
}

}  // namespace

void NoteKeyMessage(const MSG& m) {
  switch (m.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: SetKey(static_cast<int>(m.wParam), true); break;
    case WM_KEYUP:
    case WM_SYSKEYUP: SetKey(static_cast<int>(m.wParam), false); break;
    case WM_LBUTTONDOWN: SetKey(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: SetKey(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: SetKey(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: SetKey(VK_RBUTTON, false); break;
    default: return;
  }
  // Button messages carry the Shift and Ctrl state in wParam, so the table is brought into line
  // with it. Key messages must stay out of this range check, as their wParam is a key code.
  if (m.message >= WM_MOUSEMOVE && m.message <= WM_RBUTTONUP) {
    SetKey(VK_SHIFT, (m.wParam & MK_SHIFT) != 0);
    SetKey(VK_CONTROL, (m.wParam & MK_CONTROL) != 0);
  }
}

// Drops the capture silently if the window held it; no WM_CANCELMODE goes to a window being
// destroyed.
void InputWindowDestroyed(HWND window) {
  if (State().capture == window) State().capture = HWND{};
}

void ResetInput() {
  InputState& state = State();
  state.capture = HWND{};
  state.clipped = false;
  state.cursor = POINT{};
  state.keys.fill(0);
  state.current = HCURSOR{};
}

// Ends every cursor and icon handle given out so far; modules must register their images again
// before loading them.
void ResetResources() {
  InputState& state = State();
  state.cursors = HandleTable<Shape>();
  state.icons = HandleTable<Shape>();
  state.cursorImages.clear();
  state.iconImages.clear();
}

void TakeCaptureAway() {
  const HWND holder = State().capture;
  if (!holder) return;
  // Cleared before the message goes out, so the holder's WM_CANCELMODE handler already sees no
  // capture.
  State().capture = HWND{};
  if (IsWindow(holder)) SendMessage(holder, WM_CANCELMODE, 0, 0);
}

// Right and bottom are exclusive: with left 10 and right 20, x = 25 becomes 19. The inner max
// keeps the upper bound from falling below the lower one for an empty rectangle, which std::clamp
// does not allow.
POINT ClampToClip(POINT screen) {
  const InputState& state = State();
  if (!state.clipped) return screen;
  screen.x = std::clamp(screen.x, state.clip.left, std::max(state.clip.left, state.clip.right - 1));
  screen.y = std::clamp(screen.y, state.clip.top, std::max(state.clip.top, state.clip.bottom - 1));
  return screen;
}

}  // namespace plat::user

namespace plat {

using namespace user;

HWND SetCapture(HWND window) {
  const HWND previous = State().capture;
  // Setting the capture to its present holder sends no WM_CANCELMODE.
  if (previous != window) TakeCaptureAway();
  // Stored after the message, so it overrides a capture taken by the old holder's handler. An
  // invalid window leaves no capture.
  State().capture = IsWindow(window) ? window : HWND{};
  return previous;
}

void ReleaseCapture() { State().capture = HWND{}; }

HWND GetCapture() { return State().capture; }

void ClipCursor(const RECT* rect) {
  InputState& state = State();
  state.clipped = rect != nullptr;
  if (rect) {
    state.clip = *rect;
    // Setting the position again pulls the cursor into the new rectangle at once and tells the
    // backend.
    SetCursorPos(state.cursor.x, state.cursor.y);
  }
}

// With no confinement in force, reports the whole screen.
void GetClipCursor(RECT* out) {
  if (!out) return;
  const InputState& state = State();
  *out = state.clipped ? state.clip
                       : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

BOOL GetCursorPos(POINT* out) {
  if (!out) return FALSE;
  *out = State().cursor;
  return TRUE;
}

// The backend receives the clamped point, so it and GetCursorPos agree.
BOOL SetCursorPos(int x, int y) {
  const POINT clamped = ClampToClip(POINT{x, y});
  State().cursor = clamped;
  view::Current().cursorMoved(clamped);
  return TRUE;
}

// Moves the down bit to bit 15, which makes the result negative while the key is down: 0x81 in the
// table returns as 0x8001.
int16_t GetKeyState(int virtualKey) {
  const BYTE entry = State().keys[static_cast<size_t>(virtualKey & 0xFF)];
  int value = entry & kToggled;
  if (entry & kDown) value |= 0x8000;
  return static_cast<int16_t>(value);
}

void RegisterIcons(HINSTANCE module, const IconImage* icons, size_t count) {
  Register(State().iconImages, module, icons, count);
}

void RegisterCursors(HINSTANCE module, const IconImage* cursors, size_t count) {
  Register(State().cursorImages, module, cursors, count);
}

// Cursors and icons have separate handle tables, so an id means something only in its own table.
HCURSOR LoadCursor(HINSTANCE module, const char* name) {
  return HCURSOR{Load(State().cursors, State().cursorImages, module, name)};
}

HICON LoadIcon(HINSTANCE module, const char* name) {
  return HICON{Load(State().icons, State().iconImages, module, name)};
}

HCURSOR SetCursor(HCURSOR cursor) {
  InputState& state = State();
  const HCURSOR previous = state.current;
  // The backend hears only of real changes, so setting the same cursor on each mouse move costs
  // nothing there.
  if (cursor == previous) return previous;
  state.current = cursor;
  view::Current().cursorChanged(cursor);
  return previous;
}

HCURSOR GetCursor() { return State().current; }

// Loaded shapes are shared by every load; they live as long as the layer.
BOOL DestroyCursor(HCURSOR cursor) { return State().cursors.find(cursor.id) ? TRUE : FALSE; }
BOOL DestroyIcon(HICON icon) { return State().icons.find(icon.id) ? TRUE : FALSE; }

// The pointer leads into the table's own record and must not be kept past ResetResources.
const IconImage* GetIconImage(HICON icon) {
  const Shape* s = State().icons.find(icon.id);
  return s ? &s->image : nullptr;
}

const IconImage* GetCursorImage(HCURSOR cursor) {
  const Shape* s = State().cursors.find(cursor.id);
  return s ? &s->image : nullptr;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  const IconImage* image = GetIconImage(icon);
  if (!image || !image->pixels) return FALSE;
  pixels::DrawImage(dc, x, y, *image);
  return TRUE;
}

}  // namespace plat

namespace plat::user {

// Recovers the number from a system shape's name, "#101" giving 101. Returns 0 for an unknown
// handle or a module's cursor.
int SystemCursorId(HCURSOR cursor) {
  const Shape* s = State().cursors.find(cursor.id);
  if (!s || s->module || s->name.size() < 2) return 0;
  return std::atoi(s->name.c_str() + 1);
}

}  // namespace plat::user
