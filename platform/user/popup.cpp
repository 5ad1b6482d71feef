// The owner-drawn pop-up menu: a layer window whose items the owner measures
// (once) and draws through WM_MEASUREITEM and WM_DRAWITEM; a break flag starts a
// new column. It runs its own loop until an item is chosen or it is dismissed.
#include <algorithm>

#include "user/state.h"

namespace plat::user {

namespace {

// Runs a menu as a modal loop around a temporary window. ChooseFromMenu measures the items, lays
// them out, creates the window and pumps messages until the state says done, while PopupMenuProc
// and HandleKey turn mouse and keys into a selection or a choice. The PopupState lives on
// ChooseFromMenu's stack, and the window reaches it through a property that is set after creation
// and removed before destruction.
constexpr const char* kStateProp = "PopupMenuState";

struct PopupState {
  HMENU menu;
  HWND owner;
  std::vector<RECT> rects;  // one per item, client coordinates
  // An index into rects and the menu's items, or -1 while nothing is selected.
  int selected = -1;
  bool done = false;
  // The id handed back to the caller; 0 means dismissed without a choice.
  UINT chosen = 0;
};

PopupState* StateOf(HWND popup) { return static_cast<PopupState*>(GetProp(popup, kStateProp)); }

void Measure(HMENU menu, HWND owner) {
  const size_t count = FindMenu(menu)->items.size();
  for (size_t i = 0; i < count; ++i) {
    // A copy, since the owner runs its own code during WM_MEASUREITEM and may change the menu,
    // which would leave a reference dangling.
    const MenuItem item = FindMenu(menu)->items[i];
    if (item.measured) continue;
    MEASUREITEMSTRUCT measure;
    measure.CtlType = ODT_MENU;
    measure.itemID = item.id;
    measure.itemData = item.data;
    if (item.flags & MF_OWNERDRAW) {
      SendMessage(owner, WM_MEASUREITEM, 0, reinterpret_cast<LPARAM>(&measure));
    } else {
      // Without an owner to ask, the width is 8 per byte of text plus 16, so a text of five
      // letters gets 56.
      measure.itemWidth = static_cast<UINT>(8 * item.text.size() + 16);
      measure.itemHeight = 16;
    }
    // Looked up again after the message: the menu may be gone or shorter by now, and then
    // measuring stops.
    Menu* m = FindMenu(menu);
    if (!m || i >= m->items.size()) return;
    m->items[i].measured = true;
    m->items[i].width = measure.itemWidth;
    m->items[i].height = measure.itemHeight;
  }
}

// Item rectangles in columns; every item is as wide as its column.
std::vector<RECT> Layout(const Menu& menu) {
  std::vector<RECT> rects;
  LONG x = 0;
  LONG y = 0;
  size_t columnStart = 0;
  // Widens the items from columnStart up to end to the widest of them and returns that width,
  // which is how far the next column moves right.
  auto closeColumn = [&](size_t end) {
    LONG width = 0;
    for (size_t i = columnStart; i < end; ++i) width = std::max(width, rects[i].right - rects[i].left);
    for (size_t i = columnStart; i < end; ++i) rects[i].right = rects[i].left + width;
    return width;
  };
  for (size_t i = 0; i < menu.items.size(); ++i) {
    const MenuItem& item = menu.items[i];
    // A break on the first item is ignored, as there is no column to close yet. With widths 40 and
    // 60 and then a break item of 30, the first two become 60 wide and the third starts at x 60, y
    // 0.
    if (i > 0 && (item.flags & (MF_MENUBREAK | MF_MENUBARBREAK))) {
      x += closeColumn(i);
      y = 0;
      columnStart = i;
    }
    rects.push_back(RECT{x, y, x + static_cast<LONG>(item.width), y + static_cast<LONG>(item.height)});
    y += static_cast<LONG>(item.height);
  }
  // No break follows the last column, so it is closed here.
  closeColumn(rects.size());
  return rects;
}

RECT Bounds(const std::vector<RECT>& rects) {
  RECT bounds;
  for (const RECT& r : rects) {
    bounds.right = std::max(bounds.right, r.right);
    bounds.bottom = std::max(bounds.bottom, r.bottom);
  }
  return bounds;
}

void DrawItem(HWND popup, HDC dc, int index, UINT action) {
  const PopupState* s = StateOf(popup);
  const Menu* m = s ? FindMenu(s->menu) : nullptr;
  // An index of -1 is normal and draws nothing, which lets Select pass the old and the new
  // selection without checking them.
  if (!m || index < 0 || static_cast<size_t>(index) >= m->items.size()) return;
  const MenuItem& item = m->items[static_cast<size_t>(index)];
  if (!(item.flags & MF_OWNERDRAW)) return;
  DRAWITEMSTRUCT draw;
  draw.CtlType = ODT_MENU;
  draw.itemID = item.id;
  draw.itemAction = action;
  if (index == s->selected) draw.itemState |= ODS_SELECTED;
  if (item.flags & (MF_GRAYED | MF_DISABLED)) draw.itemState |= ODS_GRAYED;
  if (item.flags & MF_CHECKED) draw.itemState |= ODS_CHECKED;
  draw.hwndItemMenu = s->menu;
  draw.hDC = dc;
  draw.rcItem = s->rects[static_cast<size_t>(index)];
  draw.itemData = item.data;
  SendMessage(s->owner, WM_DRAWITEM, 0, reinterpret_cast<LPARAM>(&draw));
}

void Select(HWND popup, int index) {
  PopupState* s = StateOf(popup);
  if (!s || s->selected == index) return;
  const int previous = s->selected;
  // Set before drawing, because DrawItem compares each index with it: the previous item is then
  // drawn plain and the new one selected.
  s->selected = index;
  const HDC dc = GetDC(popup);
  DrawItem(popup, dc, previous, ODA_SELECT);
  DrawItem(popup, dc, index, ODA_SELECT);
  ReleaseDC(popup, dc);
}

int HitItem(const PopupState& s, LPARAM point) {
  const LONG x = GET_X_LPARAM(point);
  const LONG y = GET_Y_LPARAM(point);
  for (size_t i = 0; i < s.rects.size(); ++i) {
    const RECT& r = s.rects[i];
    // Right and bottom edges are outside, so a point on the border of two items hits just one:
    // with items 16 high, y 16 belongs to the second.
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return static_cast<int>(i);
  }
  return -1;
}

bool Selectable(const PopupState& s, int index) {
  const Menu* m = FindMenu(s.menu);
  if (!m || index < 0 || static_cast<size_t>(index) >= m->items.size()) return false;
  const MenuItem& item = m->items[static_cast<size_t>(index)];
  return !(item.flags & (MF_GRAYED | MF_DISABLED | MF_SEPARATOR)) && !item.popup;
}

// Ends the loop in either case; an item that is grayed, disabled, a separator or the head of a
// submenu yields 0 like a dismissal.
void Finish(PopupState& s, int index) {
  s.done = true;
  s.chosen = Selectable(s, index) ? FindMenu(s.menu)->items[static_cast<size_t>(index)].id : 0;
}

// Keys reach the pop-up whichever window has the focus.
bool HandleKey(HWND popup, const MSG& m) {
  if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) return false;
  PopupState* s = StateOf(popup);
  const int count = static_cast<int>(s->rects.size());
  switch (static_cast<int>(m.wParam)) {
    case VK_ESCAPE: s->done = true; break;
    case VK_RETURN: Finish(*s, s->selected); break;
    case VK_DOWN:
    // From no selection (-1) this goes to item 0, and from the last item it wraps round to 0. The
    // count test prevents a remainder by zero.
    case VK_RIGHT: if (count) Select(popup, (s->selected + 1) % count); break;
    case VK_UP:
    case VK_LEFT: if (count) Select(popup, (s->selected + count - 1) % count); break;
    default: break;
  }
  // Key presses the menu has no use for are swallowed too, so they do not reach the window with
  // the focus.
  return true;
}

}  // namespace

LRESULT PopupMenuProc(HWND popup, UINT message, WPARAM wParam, LPARAM lParam) {
  PopupState* s = StateOf(popup);
  // There is no state while the window is being created or destroyed, and such messages get the
  // default treatment.
  if (!s) return DefWindowProc(popup, message, wParam, lParam);
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(popup, &paint);
      for (size_t i = 0; i < s->rects.size(); ++i) DrawItem(popup, paint.hdc, static_cast<int>(i), ODA_DRAWENTIRE);
      EndPaint(popup, &paint);
      return 0;
    }
    case WM_MOUSEMOVE: Select(popup, HitItem(*s, lParam)); return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // Pressing outside the items dismisses the menu; pressing on one does nothing until the
      // button comes up.
      if (HitItem(*s, lParam) < 0) s->done = true;
      return 0;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP: {
      const int hit = HitItem(*s, lParam);
      // A release outside the items is ignored, so letting go there of the button that opened the
      // menu does not close it.
      if (hit >= 0) Finish(*s, hit);
      return 0;
    }
    case WM_CLOSE: s->done = true; return 0;
    default: return DefWindowProc(popup, message, wParam, lParam);
  }
}

// The rectangle is in the pop-up's client coordinates. The first item with the id wins, and items
// that open a submenu are passed over.
bool PopupItemRect(HWND popup, UINT id, RECT* out) {
  const PopupState* s = StateOf(popup);
  const Menu* m = s ? FindMenu(s->menu) : nullptr;
  if (!m || !out) return false;
  for (size_t i = 0; i < m->items.size(); ++i)
    if (m->items[i].id == id && !m->items[i].popup) {
      *out = s->rects[i];
      return true;
    }
  return false;
}

UINT ChooseFromMenu(HMENU menu, POINT screen, HWND owner) {
  Measure(menu, owner);
  const Menu* m = FindMenu(menu);
  // Measuring ran the owner's code, so both the menu and the owner are checked only now.
  if (!m || !IsWindow(owner)) return 0;
  PopupState state;
  state.menu = menu;
  state.owner = owner;
  state.rects = Layout(*m);
  const RECT bounds = Bounds(state.rects);
  const int border = GetSystemMetrics(SM_CXBORDER);
  // The items fill the client area, so the border is added on both sides of each dimension.
  const HWND popup = CreateWindow(kPopupMenuClass, "", WS_POPUP | WS_BORDER, screen.x, screen.y,
                                  bounds.right + 2 * border, bounds.bottom + 2 * border, RootOf(owner), HMENU{},
                                  HINSTANCE{}, nullptr);
  if (!popup) return 0;
  SetProp(popup, kStateProp, &state);
  // Shown without activation, so the focus stays where it was; HandleKey picks the keys out of the
  // loop for that reason.
  ShowWindow(popup, SW_SHOWNA);
  // The capture brings clicks outside the pop-up to it as well, which is how they can dismiss it.
  const HWND previousCapture = SetCapture(popup);
  while (!state.done && IsWindow(popup)) {
    MSG msg;
    if (!GetMessage(&msg, HWND{}, 0, 0)) {
      // A quit message ends this inner loop but is meant for the outer one, so it is posted again.
      // A stalled wait is no quit and only ends the menu.
      if (!LastGetStalled()) PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (!HandleKey(popup, msg)) DispatchMessage(&msg);
  }
  if (IsWindow(popup)) {
    // Removed first, so that messages sent during destruction no longer reach the state on this
    // stack.
    RemoveProp(popup, kStateProp);
    DestroyWindow(popup);
  }
  if (IsWindow(previousCapture)) SetCapture(previousCapture);
  else ReleaseCapture();
  return state.chosen;
}

}  // namespace plat::user
