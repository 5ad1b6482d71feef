// Window classes and windows: creation, destruction, geometry, text, words,
// properties, enabling, focus and activation.
#include <strings.h>

#include <algorithm>
#include <cctype>

#include "base/copy_text.h"
#include "plat/codepage.h"
#include "user/pixels.h"
#include "user/state.h"
#include "view/backend.h"

namespace plat::user {

namespace {

// Keeps the window tree, the class list, the focus and the active window in one Registry, and
// carries out the calls that change them. CreateWindow resolves a class, stores a record, links it
// into its parent's or the top-level list, and only then sends WM_CREATE. DestroyWindow sends
// WM_DESTROY from the parent down, then ReleaseWindow frees the tree from the children up.
// SendMessage can run code that destroys windows, so handles are kept across sends and records
// looked up again with Find. SetFocus and SetActiveWindow store the new state before sending
// messages about it.
struct Registry {
  std::vector<std::unique_ptr<WindowClass>> classes;
  HandleTable<Window> windows;
  std::vector<HWND> topLevel;
  HWND focus;
  HWND active;
  int defaultPlacements = 0;
};

Registry& State() {
  static Registry registry = [] {
    Registry r;
    r.windows.limitCapacity(HWND_BROADCAST.id - 1u);  // the broadcast id names no window
    return r;
  }();
  return registry;
}

// The second name must not be null; callers test for that first.
bool SameName(const std::string& a, const char* b) { return ::strcasecmp(a.c_str(), b) == 0; }

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// Depth first, with the parent ahead of its children, which also makes it the order in which
// TakePaint offers windows.
void AppendTree(HWND window, std::vector<HWND>& out) {
  out.push_back(window);
  if (const Window* w = Find(window))
    for (HWND child : w->children) AppendTree(child, out);
}

// Where a top-level window goes when its creator leaves the placement to us.
RECT DefaultPlacement(int x, int y, int width, int height) {
  const int screenW = GetSystemMetrics(SM_CXSCREEN);
  const int screenH = GetSystemMetrics(SM_CYSCREEN);
  if (x == CW_USEDEFAULT) {
    // Cascades through eight places, 24 pixels apart: the first window lands at 32, the eighth at
    // 32 + 168 = 200, the ninth at 32 again. A default x also overrides the y given.
    const int step = 24 * (State().defaultPlacements++ % 8);
    x = 32 + step;
    y = 32 + step;
  }
  // A default width sets the height too: a 1024 by 768 screen gives 768 by 576.
  if (width == CW_USEDEFAULT) {
    width = screenW * 3 / 4;
    height = screenH * 3 / 4;
  }
  return RECT{x, y, x + width, y + height};
}

void SendActivation(HWND window, WPARAM state, HWND other) {
  // The check lets callers pass a null or already destroyed window as the previously active one.
  if (IsWindow(window)) SendMessage(window, WM_ACTIVATE, MAKEWPARAM(static_cast<WORD>(state), 0), other.id);
}

// The window that takes over activation when the active one goes away.
HWND NextActive(HWND leaving) {
  const Window* w = Find(leaving);
  // A visible owner comes first, so closing a dialog returns to the window that opened it. The
  // owner is known only while the leaving window's record exists.
  if (w && w->owner && IsWindowVisible(w->owner)) return w->owner;
  const auto& tops = State().topLevel;
  // Searches backwards, so the most recently created window that is visible and enabled wins.
  for (auto it = tops.rbegin(); it != tops.rend(); ++it)
    if (*it != leaving && IsWindowVisible(*it) && IsWindowEnabled(*it)) return *it;
  return HWND{};
}

void DetachFromParent(Window& w) {
  // The parent's record must still exist here. ReleaseWindow guarantees it by releasing children
  // before it detaches the parent.
  auto& siblings = w.parent ? Find(w.parent)->children : State().topLevel;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), w.self), siblings.end());
}

void SendDestroyMessages(HWND window) {
  SendMessage(window, WM_DESTROY, 0, 0);
  // Looked up after the send, as the handler may have destroyed the window. The child list is
  // copied below because handlers may change it.
  if (const Window* w = Find(window)) {
    const std::vector<HWND> children = w->children;
    for (HWND child : children) SendDestroyMessages(child);
  }
}

void ReleaseWindow(HWND window) {
  Window* w = Find(window);
  if (!w) return;
  // A copy, since each released child removes itself from the parent's own list.
  const std::vector<HWND> children = w->children;
  for (HWND child : children) ReleaseWindow(child);
  SendMessage(window, WM_NCDESTROY, 0, 0);
  w = Find(window);
  // From here on, what other parts hold under this handle is dropped before the id is freed, so a
  // later window with the same id inherits no messages or surface.
  view::Current().destroyed(window);
  pixels::Detach(window);
  PurgeMessages(window);
  ForgetInvalid(window);
  InputWindowDestroyed(window);
  Registry& state = State();
  if (state.focus == window) state.focus = HWND{};
  DestroyMenusOf(*w);
  // UnregisterClass relies on this count to refuse while windows still point to the class.
  if (w->windowClass) --w->windowClass->windows;
  DetachFromParent(*w);
  // Must come last, because it ends the record that w points to.
  state.windows.erase(window.id);
}

}  // namespace

bool NoCaseLess::operator()(std::string_view a, std::string_view b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The casts matter: toupper is undefined for negative char values, which bytes above 127 can
    // be.
    return std::toupper(static_cast<unsigned char>(x)) < std::toupper(static_cast<unsigned char>(y));
  });
}

// ---- Classes ----------------------------------------------------------------------

WindowClass* FindClass(const char* name, HINSTANCE module) {
  if (!name) return nullptr;
  static bool builtinsRegistered = false;
  if (!builtinsRegistered) {
    // Set before the call, so a class lookup made during registration does not start it again.
    builtinsRegistered = true;
    RegisterBuiltinClasses();
  }
  WindowClass* builtin = nullptr;
  WindowClass* other = nullptr;
  for (auto& c : State().classes) {
    if (!SameName(c->name, name)) continue;
    // An exact module match ends the search, which lets a module's own class hide a built-in one
    // of the same name. The other two candidates are only remembered.
    if (c->wc.hInstance == module) return c.get();
    if (!c->wc.hInstance) builtin = c.get();
    else if (!other) other = c.get();
  }
  return builtin ? builtin : other;
}

Window* Find(HWND window) { return State().windows.find(window.id); }

std::vector<HWND> TopLevelWindows() { return State().topLevel; }

std::vector<HWND> AllWindows() {
  std::vector<HWND> out;
  for (HWND top : State().topLevel) AppendTree(top, out);
  return out;
}

bool IsTopLevel(const Window& window) { return !(window.style & WS_CHILD); }

bool IsShown(HWND window) {
  // Climbs by parent only, so an owner's visibility does not count. The loop also ends at once for
  // an unknown handle, which the final Find tells apart from a chain that passed.
  for (const Window* w = Find(window); w; w = Find(w->parent))
    if (!(w->style & WS_VISIBLE)) return false;
  return Find(window) != nullptr;
}

HWND RootOf(HWND window) {
  const Window* w = Find(window);
  while (w && w->parent) w = Find(w->parent);
  return w ? w->self : HWND{};
}

bool AcceptsInput(HWND window) {
  // One disabled ancestor is enough to refuse input.
  for (const Window* w = Find(window); w; w = Find(w->parent))
    if (w->style & WS_DISABLED) return false;
  return Find(window) != nullptr;
}

RECT ClientRect(const Window& window) {
  const RECT insets = FrameInsets(window);
  // Held at 0 when the frame is larger than the window: a width of 5 with insets of 4 and 4 gives
  // 0, not -3.
  const LONG w = std::max<LONG>(0, Width(window.rect) - insets.left - insets.right);
  const LONG h = std::max<LONG>(0, Height(window.rect) - insets.top - insets.bottom);
  return RECT{0, 0, w, h};
}

POINT ClientOrigin(HWND window) {
  POINT origin;
  // Adds position and insets at each level. A child at (10, 20) without insets, in a top-level
  // window at (100, 50) with left 4 and top 23, starts at (114, 93).
  for (const Window* w = Find(window); w; w = Find(w->parent)) {
    const RECT insets = FrameInsets(*w);
    origin.x += w->rect.left + insets.left;
    origin.y += w->rect.top + insets.top;
  }
  return origin;
}

void NotifyChanged(HWND window, unsigned what) {
  const Window* w = Find(window);
  if (!w) return;
  // The surface gets its new size before the backend hears of the change.
  if (what & view::kGeometry) {
    const RECT client = ClientRect(*w);
    pixels::Attach(window, client.right, client.bottom);
  }
  view::Current().changed(window, what);
}

void ResetClasses() {
  auto& classes = State().classes;
  // Keeps classes without a module, as the built-in ones are registered only once. Windows hold
  // plain pointers to classes, so they must be gone first; ResetAll keeps that order.
  classes.erase(std::remove_if(classes.begin(), classes.end(), [](const auto& c) { return bool(c->wc.hInstance); }),
                classes.end());
}

namespace {

CreationHook& TheCreationHook() {
  static CreationHook hook = nullptr;
  return hook;
}

}  // namespace

void SetCreationHook(CreationHook hook) { TheCreationHook() = hook; }

}  // namespace plat::user

namespace plat {

using namespace user;

ATOM RegisterClass(const WNDCLASS* windowClass) {
  if (!windowClass || !windowClass->lpszClassName || !windowClass->lpfnWndProc) return 0;
  if (windowClass->cbWndExtra < 0 || windowClass->cbClsExtra < 0) return 0;
  auto& classes = State().classes;
  // Names need to be unique only within a module, so two modules may each register the same one.
  for (const auto& c : classes)
    if (c->wc.hInstance == windowClass->hInstance && SameName(c->name, windowClass->lpszClassName)) return 0;
  // Allocated separately so that its address holds while the vector grows; windows and the two
  // name pointers depend on that.
  auto record = std::make_unique<WindowClass>();
  record->wc = *windowClass;
  record->name = windowClass->lpszClassName;
  record->menuName = windowClass->lpszMenuName ? windowClass->lpszMenuName : "";
  // Redirected to the record's own strings, as the caller's buffers may not last.
  record->wc.lpszClassName = record->name.c_str();
  record->wc.lpszMenuName = record->menuName.empty() ? nullptr : record->menuName.c_str();
  static ATOM nextAtom = 0xC000;
  // Stops at 0xFFFF instead of wrapping round to 0, which callers read as failure.
  record->atom = nextAtom == 0xFFFF ? 0xFFFF : nextAtom++;
  classes.push_back(std::move(record));
  return classes.back()->atom;
}

BOOL UnregisterClass(const char* className, HINSTANCE module) {
  auto& classes = State().classes;
  for (auto it = classes.begin(); it != classes.end(); ++it) {
    if ((*it)->wc.hInstance != module || !className || !SameName((*it)->name, className)) continue;
    // Live windows hold a pointer to the class, so it cannot go while they exist. A null module
    // would name the layer's own classes, which stay.
    if ((*it)->windows > 0 || !module) return FALSE;
    classes.erase(it);
    return TRUE;
  }
  return FALSE;
}

BOOL GetClassInfo(HINSTANCE module, const char* className, WNDCLASS* out) {
  // The structure copied out points to name strings owned by the class, so they last only while it
  // is registered.
  const WindowClass* c = FindClass(className, module);
  if (!c || !out) return FALSE;
  *out = c->wc;
  return TRUE;
}

bool RegisterClassTable(const WNDCLASS& shared, std::span<const ClassRow> rows) {
  bool all = true;
  for (const ClassRow& row : rows) {
    WNDCLASS c = shared;
    c.lpszClassName = row.name;
    c.lpfnWndProc = row.proc;
    c.style = row.style;
    c.cbWndExtra = row.windowExtra;
    // RegisterClass stands left of the &&, so the remaining rows are still tried after one fails.
    all = RegisterClass(&c) != 0 && all;
  }
  return all;
}

void UnregisterClassTable(HINSTANCE module, std::span<const ClassRow> rows) {
  for (const ClassRow& row : rows) UnregisterClass(row.name, module);
}

// ---- Creation and destruction -------------------------------------------------------

HWND CreateWindow(const char* className, const char* windowName, DWORD style, int x, int y, int width,
                  int height, HWND parent, HMENU menu, HINSTANCE module, void* lpParam) {
  WindowClass* windowClass = FindClass(className, module);
  if (!windowClass || (TheCreationHook() && !TheCreationHook()(className))) return HWND{};
  const bool child = style & WS_CHILD;
  if (child && !IsWindow(parent)) return HWND{};

  Window record;
  record.windowClass = windowClass;
  record.proc = windowClass->wc.lpfnWndProc;
  record.module = module;
  // Visibility is held back so that ShowWindow at the end finds a hidden window and goes through
  // its full sequence of messages and repainting.
  record.style = style & ~WS_VISIBLE;
  record.text = windowName ? windowName : "";
  record.extra.assign(static_cast<size_t>(windowClass->wc.cbWndExtra), 0);
  record.control.kind = KindOfClass(*windowClass);
  if (child) {
    record.parent = parent;
    // For a child the menu argument carries the control id.
    record.id = menu.id;
    record.rect = RECT{x, y, x + width, y + height};
  } else {
    // A child passed as parent stands for its top-level window, so ownership links top-level
    // windows.
    record.owner = parent ? RootOf(parent) : HWND{};
    record.rect = DefaultPlacement(x, y, width, height);
    if (style & WS_MAXIMIZE)
      record.rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    record.menu = menu ? menu : (windowClass->menuName.empty() ? HMENU{} : LoadMenu(module, windowClass->menuName.c_str()));
  }
  Registry& state = State();
  const uint16_t id = state.windows.insert(std::move(record));
  // An id of 0 means the table took no window. Nothing is linked or counted yet, so there is
  // nothing to undo.
  if (!id) return HWND{};
  const HWND window{id};
  Window* w = Find(window);
  w->self = window;
  // Count, list entry, surface and backend are all in place before WM_CREATE, so its handler can
  // use the window like a finished one.
  ++windowClass->windows;
  (child ? Find(parent)->children : state.topLevel).push_back(window);
  const RECT client = ClientRect(*w);
  pixels::Attach(window, client.right, client.bottom);
  view::Current().created(window);

  CREATESTRUCT create;
  create.lpCreateParams = lpParam;
  create.hInstance = module;
  create.hMenu = menu;
  create.hwndParent = parent;
  // Position and size are the resolved ones, with defaults already replaced, while the style is
  // the caller's, including WS_VISIBLE.
  create.cx = Width(w->rect);
  create.cy = Height(w->rect);
  create.x = w->rect.left;
  create.y = w->rect.top;
  create.style = style;
  create.lpszName = windowName;
  create.lpszClass = className;
  // A result of -1 refuses creation. The window is fully linked by now, so it has to go through
  // the whole of DestroyWindow.
  if (SendMessage(window, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
    DestroyWindow(window);
    return HWND{};
  }
  // The WM_CREATE handler may have destroyed the window itself and still returned another value.
  if (!IsWindow(window)) return HWND{};
  SendMessage(window, WM_SIZE, SIZE_RESTORED,
              MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
  if (style & WS_VISIBLE) ShowWindow(window, (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED : SW_SHOW);
  return window;
}

BOOL DestroyWindow(HWND window) {
  Window* w = Find(window);
  // The flag makes a second DestroyWindow from inside a handler return FALSE instead of tearing
  // the window down twice.
  if (!w || w->destroying) return FALSE;
  w->destroying = true;
  if (IsTopLevel(*w)) {
    // Owned windows go first. The list is a copy, and each entry is looked up again because an
    // earlier round may have destroyed it.
    for (HWND other : TopLevelWindows())
      if (const Window* o = Find(other); o && o->owner == window) DestroyWindow(other);
  }
  // Hiding passes activation on while the record still names its owner; after ReleaseWindow,
  // NextActive could no longer find that owner.
  ShowWindow(window, SW_HIDE);
  // Done while the parent chain is intact, as IsChild needs it. The focus is simply cleared,
  // without WM_KILLFOCUS.
  if (IsChild(window, GetFocus()) || GetFocus() == window) State().focus = HWND{};
  SendDestroyMessages(window);
  // Still true if the hiding step did not move activation away, for example because the window was
  // already hidden.
  const bool wasActive = State().active == window;
  ReleaseWindow(window);
  if (wasActive) {
    State().active = HWND{};
    if (const HWND next = NextActive(window)) SetActiveWindow(next);
  }
  return TRUE;
}

BOOL IsWindow(HWND window) { return Find(window) != nullptr; }

BOOL IsChild(HWND parent, HWND window) {
  const Window* w = Find(window);
  // Follows parents, not owners, and a window does not count as its own child.
  while (w && w->parent) {
    if (w->parent == parent) return TRUE;
    w = Find(w->parent);
  }
  return FALSE;
}

// ---- Visibility and geometry --------------------------------------------------------

BOOL ShowWindow(HWND window, int command) {
  Window* w = Find(window);
  if (!w) return FALSE;
  const BOOL wasVisible = (w->style & WS_VISIBLE) ? TRUE : FALSE;
  const bool show = command != SW_HIDE;
  // Comes before the visibility test, so a window that is already visible is maximised too.
  if (command == SW_SHOWMAXIMIZED && IsTopLevel(*w)) {
    w->style |= WS_MAXIMIZE;
    MoveWindow(window, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), FALSE);
    w = Find(window);
  }
  if (show == bool(wasVisible)) return wasVisible;
  SendMessage(window, WM_SHOWWINDOW, show ? 1 : 0, 0);
  // The WM_SHOWWINDOW handler may destroy the window, so the record is fetched again before its
  // style is changed.
  if (!(w = Find(window))) return wasVisible;
  if (show) w->style |= WS_VISIBLE;
  else w->style &= ~WS_VISIBLE;
  NotifyChanged(window, view::kVisibility);
  if (show) {
    std::vector<HWND> tree;
    AppendTree(window, tree);
    // The whole tree is invalidated, descendants included, so that each gets its own paint.
    for (HWND shown : tree) InvalidateRect(shown, nullptr, TRUE);
    if (IsTopLevel(*w) && command != SW_SHOWNA) SetActiveWindow(window);
  } else if (w->parent) {
    // The rectangle is in the parent's client coordinates, so it names the area now uncovered.
    InvalidateRect(w->parent, &w->rect, TRUE);
  }
  if (!show && State().active == window) {
    // Cleared first: if NextActive finds no successor, no window is left active.
    State().active = HWND{};
    if (const HWND next = NextActive(window)) SetActiveWindow(next);
  }
  return wasVisible;
}

BOOL IsWindowVisible(HWND window) { return IsShown(window) ? TRUE : FALSE; }

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  Window* w = Find(window);
  if (!w) return FALSE;
  const RECT old = w->rect;
  // Negative sizes become 0, so right and bottom do not fall below left and top.
  const RECT now{x, y, x + std::max(0, width), y + std::max(0, height)};
  // An unchanged rectangle sends no messages and repaints nothing, even when repaint is set.
  if (old == now) return TRUE;
  w->rect = now;
  // The surface is resized first, so WM_MOVE and WM_SIZE handlers already work with the new
  // geometry.
  NotifyChanged(window, view::kGeometry);
  const RECT client = ClientRect(*w);
  if (old.left != now.left || old.top != now.top)
    SendMessage(window, WM_MOVE, 0, MAKEPOINTLPARAM(x, y));
  if (Width(old) != Width(now) || Height(old) != Height(now)) {
    SendMessage(window, WM_SIZE, SIZE_RESTORED,
                MAKELPARAM(static_cast<WORD>(client.right), static_cast<WORD>(client.bottom)));
    const Window* sized = Find(window);
    // Either redraw style repaints the window on a change in width or height, whatever the repaint
    // argument says.
    if (sized && sized->windowClass && (sized->windowClass->wc.style & (CS_HREDRAW | CS_VREDRAW)))
      InvalidateRect(window, nullptr, TRUE);
  }
  if (repaint && IsWindow(window)) {
    InvalidateRect(window, nullptr, TRUE);
    if (const Window* moved = Find(window); moved && moved->parent) {
      // The parent repaints both the area left behind and the one now covered.
      InvalidateRect(moved->parent, &old, TRUE);
      InvalidateRect(moved->parent, &now, TRUE);
    }
  }
  return TRUE;
}

void GetClientRect(HWND window, RECT* out) {
  if (!out) return;
  const Window* w = Find(window);
  *out = w ? ClientRect(*w) : RECT{};
}

void GetWindowRect(HWND window, RECT* out) {
  if (!out) return;
  const Window* w = Find(window);
  if (!w) {
    *out = RECT{};
    return;
  }
  // A child's rectangle is relative to its parent's client area and needs shifting; a top-level
  // one is already in screen coordinates.
  const POINT origin = w->parent ? ClientOrigin(w->parent) : POINT{};
  *out = RECT{w->rect.left + origin.x, w->rect.top + origin.y, w->rect.right + origin.x,
              w->rect.bottom + origin.y};
}

void ClientToScreen(HWND window, POINT* point) {
  if (!point || !IsWindow(window)) return;
  const POINT origin = ClientOrigin(window);
  point->x += origin.x;
  point->y += origin.y;
}

void ScreenToClient(HWND window, POINT* point) {
  if (!point || !IsWindow(window)) return;
  const POINT origin = ClientOrigin(window);
  point->x -= origin.x;
  point->y -= origin.y;
}

// ---- Text --------------------------------------------------------------------------

void SetWindowText(HWND window, const char* text) {
  // Goes through the window procedure, so a control can react to the new text. Null is passed on
  // as empty text.
  SendMessage(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int GetWindowText(HWND window, char* out, int size) {
  if (!out || size <= 0) return 0;
  // Terminated in advance, so the buffer holds a valid string even if the procedure ignores
  // WM_GETTEXT.
  out[0] = '\0';
  return static_cast<int>(SendMessage(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(out)));
}

int GetWindowTextLength(HWND window) { return static_cast<int>(SendMessage(window, WM_GETTEXTLENGTH, 0, 0)); }

// ---- Relations ---------------------------------------------------------------------

HWND GetParent(HWND window) {
  const Window* w = Find(window);
  if (!w) return HWND{};
  // A top-level window answers with its owner, so this is wider than the parent link that IsChild
  // follows.
  return w->parent ? w->parent : w->owner;
}

HWND GetWindow(HWND window, UINT relation) {
  const Window* w = Find(window);
  if (!w) return HWND{};
  if (relation == GW_CHILD) return w->children.empty() ? HWND{} : w->children.front();
  if (relation == GW_OWNER) return w->owner;
  const auto& siblings = w->parent ? Find(w->parent)->children : State().topLevel;
  const auto at = std::find(siblings.begin(), siblings.end(), window);
  // Next and previous follow creation order among windows with the same parent, and the ends give
  // a null handle.
  if (relation == GW_HWNDNEXT) return (at + 1 < siblings.end()) ? *(at + 1) : HWND{};
  if (relation == GW_HWNDPREV) return at > siblings.begin() ? *(at - 1) : HWND{};
  return HWND{};
}

int GetDlgCtrlID(HWND window) {
  const Window* w = Find(window);
  return w ? w->id : 0;
}

int GetClassName(HWND window, char* out, int size) {
  const Window* w = Find(window);
  return CopyCut(w && w->windowClass ? w->windowClass->name : "", out, size);
}

// ---- Window words and properties ----------------------------------------------------

namespace {

bool ExtraFits(const Window& w, int offset, size_t bytes) {
  // The sign is tested before the cast, which would turn a negative offset into a huge one. Four
  // bytes at offset 2 need at least 6 extra bytes.
  return offset >= 0 && static_cast<size_t>(offset) + bytes <= w.extra.size();
}

DWORD ReadExtra(const Window& w, int offset, size_t bytes) {
  DWORD value = 0;
  // Lowest byte first: the bytes 0x34, 0x12 read as 0x1234. WriteExtra stores in the same order,
  // so words and longs may overlap predictably.
  for (size_t i = 0; i < bytes; ++i) value |= static_cast<DWORD>(w.extra[static_cast<size_t>(offset) + i]) << (8 * i);
  return value;
}

void WriteExtra(Window& w, int offset, size_t bytes, DWORD value) {
  for (size_t i = 0; i < bytes; ++i) w.extra[static_cast<size_t>(offset) + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

WORD GetWindowWord(HWND window, int offset) {
  const Window* w = Find(window);
  if (!w) return 0;
  switch (offset) {
    case GWW_ID: return static_cast<WORD>(w->id);
    case GWW_HWNDPARENT: return GetParent(window).id;
    case GWW_HINSTANCE: return w->module.id;
    default: return ExtraFits(*w, offset, 2) ? static_cast<WORD>(ReadExtra(*w, offset, 2)) : 0;
  }
}

WORD SetWindowWord(HWND window, int offset, WORD value) {
  Window* w = Find(window);
  if (!w) return 0;
  if (offset == GWW_ID) {
    const WORD previous = static_cast<WORD>(w->id);
    w->id = value;
    return previous;
  }
  if (!ExtraFits(*w, offset, 2)) return 0;
  const WORD previous = static_cast<WORD>(ReadExtra(*w, offset, 2));
  WriteExtra(*w, offset, 2, value);
  return previous;
}

LONG GetWindowLong(HWND window, int offset) {
  const Window* w = Find(window);
  if (!w) return 0;
  if (offset == GWL_STYLE) return static_cast<LONG>(w->style);
  if (offset == GWL_EXSTYLE) return 0;
  return ExtraFits(*w, offset, 4) ? static_cast<LONG>(ReadExtra(*w, offset, 4)) : 0;
}

LONG SetWindowLong(HWND window, int offset, LONG value) {
  Window* w = Find(window);
  if (!w) return 0;
  if (offset == GWL_STYLE) {
    const LONG previous = static_cast<LONG>(w->style);
    const DWORD visible = w->style & WS_VISIBLE;
    // The visible bit keeps its old value whatever the caller passes, leaving visibility to
    // ShowWindow with its messages and repainting.
    w->style = (static_cast<DWORD>(value) & ~WS_VISIBLE) | visible;
    NotifyChanged(window, view::kStyle);
    return previous;
  }
  if (!ExtraFits(*w, offset, 4)) return 0;
  const LONG previous = static_cast<LONG>(ReadExtra(*w, offset, 4));
  WriteExtra(*w, offset, 4, static_cast<DWORD>(value));
  return previous;
}

BOOL SetProp(HWND window, const char* name, void* value) {
  Window* w = Find(window);
  if (!w || !name) return FALSE;
  // Setting a name again, in whatever case, replaces the value. Only the pointer is kept, so what
  // it refers to stays the caller's to free.
  w->properties.insert_or_assign(std::string(name), value);
  return TRUE;
}

void* GetProp(HWND window, const char* name) {
  const Window* w = Find(window);
  if (!w || !name) return nullptr;
  const auto it = w->properties.find(std::string_view(name));
  return it == w->properties.end() ? nullptr : it->second;
}

void* RemoveProp(HWND window, const char* name) {
  Window* w = Find(window);
  if (!w || !name) return nullptr;
  const auto it = w->properties.find(std::string_view(name));
  if (it == w->properties.end()) return nullptr;
  // Read before the erase, then handed back so the caller can release what it points to.
  void* value = it->second;
  w->properties.erase(it);
  return value;
}

// ---- Enabling, focus, activation ----------------------------------------------------

BOOL EnableWindow(HWND window, BOOL enable) {
  Window* w = Find(window);
  if (!w) return FALSE;
  const BOOL wasDisabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  // Nothing changes and no message goes out if the state is already as asked. The result reports
  // whether the window was disabled before.
  if (bool(enable) == !wasDisabled) return wasDisabled;
  if (enable) w->style &= ~WS_DISABLED;
  else w->style |= WS_DISABLED;
  // A disabled window may not keep the focus, nor may its descendants. The style is already
  // changed, so handlers see the window as disabled.
  if (!enable && (GetFocus() == window || IsChild(window, GetFocus()))) SetFocus(HWND{});
  SendMessage(window, WM_ENABLE, enable ? 1 : 0, 0);
  NotifyChanged(window, view::kEnabled);
  return wasDisabled;
}

BOOL IsWindowEnabled(HWND window) {
  const Window* w = Find(window);
  return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

HWND SetFocus(HWND window) {
  Registry& state = State();
  const HWND previous = state.focus;
  if (window && !IsWindow(window)) return previous;
  if (window == previous) return previous;
  if (window) {
    const HWND root = RootOf(window);
    // The top-level window is activated before the focus moves, so activation handlers run while
    // the old focus is still stored.
    if (root != state.active) SetActiveWindow(root);
  }
  state.focus = window;
  if (IsWindow(previous)) SendMessage(previous, WM_KILLFOCUS, window.id, 0);
  // The WM_KILLFOCUS handler may have moved the focus elsewhere. That inner call then sent its own
  // WM_SETFOCUS, and this one is skipped.
  if (window && state.focus == window) SendMessage(window, WM_SETFOCUS, previous.id, 0);
  // Reports the stored focus, not the one requested, so the backend ends up with the final state
  // after nested changes.
  view::Current().focusChanged(state.focus);
  return previous;
}

HWND GetFocus() { return State().focus; }

HWND SetActiveWindow(HWND window) {
  Registry& state = State();
  const HWND previous = state.active;
  const HWND root = RootOf(window);
  // A null or unknown window changes nothing, so this call cannot clear activation; hiding and
  // destroying a window do that directly.
  if (!root || root == previous) return previous;
  state.active = root;
  // The old window hears of its deactivation (0) before the new one hears of its activation (1),
  // each with the other's handle.
  SendActivation(previous, 0, root);
  SendActivation(root, 1, previous);
  return previous;
}

HWND GetActiveWindow() { return State().active; }

HWND FindWindow(const char* className, const char* windowName) {
  for (HWND top : State().topLevel) {
    const Window* w = Find(top);
    // A null argument matches everything. Class names are compared without case, titles exactly,
    // and the earliest created match wins.
    if (className && (!w->windowClass || !SameName(w->windowClass->name, className))) continue;
    if (windowName && w->text != windowName) continue;
    return top;
  }
  return HWND{};
}

}  // namespace plat

namespace plat::user {

void ResetWindows() {
  // Works on a copy. Windows already destroyed along with their owner are harmless here, as
  // DestroyWindow returns FALSE for them.
  for (HWND top : TopLevelWindows()) DestroyWindow(top);
  Registry& state = State();
  state.focus = HWND{};
  state.active = HWND{};
  // Restarts the cascade, so default placements are the same after each reset.
  state.defaultPlacements = 0;
}

}  // namespace plat::user
