// Menus: bars and pop-ups as records, templates, grey and check states, and
// TrackPopupMenu, which delivers the chosen command before it returns.
#include "base/copy_text.h"
#include "plat/codepage.h"
#include "user/state.h"
#include "view/backend.h"
#include "view/view_api.h"

namespace plat::user {

namespace {

constexpr UINT kStateBits = MF_GRAYED | MF_DISABLED | MF_CHECKED;

HandleTable<Menu>& Menus() {
  static HandleTable<Menu> menus;
  return menus;
}

// Where an item was found. The menu may be a submenu of the one searched, and item is null when
// nothing matched. The pointer leads into that menu's item list, so adding or removing items there
// invalidates it.
struct Located {
  HMENU menu;
  size_t index = 0;
  MenuItem* item = nullptr;
};

// An item by position, or by command anywhere below the menu.
Located Locate(HMENU menu, UINT item, UINT flags) {
  Menu* m = FindMenu(menu);
  if (!m) return {};
  // A position refers to this menu alone; only the search by command goes down into submenus.
  if (flags & MF_BYPOSITION) {
    if (item >= m->items.size()) return {};
    return Located{menu, item, &m->items[item]};
  }
  for (size_t i = 0; i < m->items.size(); ++i) {
    MenuItem& entry = m->items[i];
    // Depth first, and the first match wins. An item that opens a pop-up is searched through but
    // cannot match itself, as it has no command.
    if (entry.popup) {
      if (const Located inner = Locate(entry.popup, item, flags); inner.item) return inner;
    } else if (entry.id == item && !(entry.flags & MF_SEPARATOR)) {
      return Located{menu, i, &entry};
    }
  }
  return {};
}

void Changed(HMENU menu) { view::Current().menuChanged(menu); }

MenuItem MakeItem(UINT flags, uintptr_t idOrPopup, const char* text) {
  MenuItem item;
  // These two flags say how to address an item or where a template level ends; they are not part
  // of the item.
  item.flags = flags & ~(MF_BYPOSITION | MF_END);
  if (flags & MF_POPUP) item.popup = HMENU{static_cast<uint16_t>(idOrPopup)};
  else item.id = static_cast<UINT>(idOrPopup);
  // For an owner-drawn item the text argument is the owner's own value. It is stored as a number
  // and not read as a string.
  if (flags & MF_OWNERDRAW) item.data = reinterpret_cast<uintptr_t>(text);
  else if (!(flags & MF_SEPARATOR) && text) item.text = text;
  return item;
}

// Replaces only the bits in mask and returns their old value. Unchecking an item that is grey and
// checked returns MF_CHECKED and leaves MF_GRAYED set. The backend is told only if a bit changed.
UINT SetStateBits(HMENU menu, UINT item, UINT flags, UINT mask) {
  const Located at = Locate(menu, item, flags);
  if (!at.item) return MF_ERROR;
  const UINT previous = at.item->flags & mask;
  at.item->flags = (at.item->flags & ~mask) | (flags & mask);
  if (previous != (flags & mask)) Changed(at.menu);
  return previous;
}

// Builds one level of a template; index moves past the level's last item.
void BuildLevel(HMENU menu, const MenuTemplate& t, size_t& index) {
  while (index < t.count) {
    const MenuItemTemplate& entry = t.items[index++];
    const std::string text = Utf8ToCp1252(entry.text ? entry.text : "");
    if (entry.flags & MF_POPUP) {
      const HMENU popup = CreatePopupMenu();
      // The recursion shares index, so on return it stands at the entry after the submenu's last
      // one. The pop-up is filled before it is attached to its parent.
      BuildLevel(popup, t, index);
      AppendMenu(menu, entry.flags & ~MF_END, popup.id, text.c_str());
    } else {
      AppendMenu(menu, entry.flags & ~MF_END, entry.id, text.c_str());
    }
    // The flag is the entry's own, even after a recursion. In the list File (pop-up), Open, Exit
    // with MF_END, Help with MF_END, Exit closes the File level and Help closes the bar.
    if (entry.flags & MF_END) return;
  }
}

// True only if the command is still in the menu and enabled, whatever the backend or the user
// picked.
bool Chosen(HMENU menu, UINT id) {
  const Located at = Locate(menu, id, MF_BYCOMMAND);
  return at.item && !(at.item->flags & (MF_GRAYED | MF_DISABLED));
}

}  // namespace

Menu* FindMenu(HMENU menu) { return Menus().find(menu.id); }

// Each handle is checked first because the program may already have destroyed the menu itself.
void DestroyMenusOf(Window& window) {
  if (IsMenu(window.menu)) DestroyMenu(window.menu);
  if (IsMenu(window.systemMenu)) DestroyMenu(window.systemMenu);
  window.menu = HMENU{};
  window.systemMenu = HMENU{};
}

void ResetMenus() { Menus() = HandleTable<Menu>(); }

// A window whose system menu was not yet asked for counts as not greyed, and asking here does not
// create one.
bool IsCloseGreyed(HWND window) {
  const Window* w = Find(window);
  if (!w || !w->systemMenu) return false;
  return (GetMenuState(w->systemMenu, static_cast<UINT>(SC_CLOSE), MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED)) != 0;
}

// Looks at the menu's own items, not at those of its submenus.
bool IsOwnerDrawn(HMENU menu) {
  const Menu* m = FindMenu(menu);
  if (!m) return false;
  for (const MenuItem& item : m->items)
    if (item.flags & MF_OWNERDRAW) return true;
  return false;
}

}  // namespace plat::user

namespace plat {

using namespace user;

HMENU CreateMenu() { return HMENU{Menus().insert(Menu{})}; }

HMENU CreatePopupMenu() {
  Menu popup;
  popup.popup = true;
  return HMENU{Menus().insert(std::move(popup))};
}

BOOL DestroyMenu(HMENU menu) {
  Menu* m = FindMenu(menu);
  if (!m) return FALSE;
  // Destroying submenus erases from the same table that holds this menu, so the loop runs over a
  // copy of the items.
  const std::vector<MenuItem> items = m->items;
  for (const MenuItem& item : items)
    if (item.popup) DestroyMenu(item.popup);
  Menus().erase(menu.id);
  return TRUE;
}

BOOL IsMenu(HMENU menu) { return FindMenu(menu) ? TRUE : FALSE; }

// The position lies past any real end, so InsertMenu keeps its default index, the end of the list.
BOOL AppendMenu(HMENU menu, UINT flags, uintptr_t idOrPopup, const char* text) {
  return InsertMenu(menu, 0xFFFFFFFF, flags | MF_BYPOSITION, idOrPopup, text);
}

BOOL InsertMenu(HMENU menu, UINT position, UINT flags, uintptr_t idOrPopup, const char* text) {
  Menu* m = FindMenu(menu);
  if (!m) return FALSE;
  // A pop-up must be a live menu before it can be attached; otherwise nothing is changed.
  if ((flags & MF_POPUP) && !IsMenu(HMENU{static_cast<uint16_t>(idOrPopup)})) return FALSE;
  HMENU target = menu;
  size_t index = m->items.size();
  if (!(flags & MF_BYPOSITION)) {
    // By command, the new item goes in front of the one found, in whichever submenu holds it.
    const Located at = Locate(menu, position, MF_BYCOMMAND);
    if (!at.item) return FALSE;
    target = at.menu;
    index = at.index;
  } else if (position < m->items.size()) {
    index = position;
  }
  auto& items = FindMenu(target)->items;
  items.insert(items.begin() + static_cast<std::ptrdiff_t>(index), MakeItem(flags, idOrPopup, text));
  Changed(target);
  return TRUE;
}

// The flags both locate the item and become its new flags. The item is replaced whole, so a check
// mark or grey state not given again is lost.
BOOL ModifyMenu(HMENU menu, UINT position, UINT flags, uintptr_t idOrPopup, const char* text) {
  const Located at = Locate(menu, position, flags);
  if (!at.item) return FALSE;
  if ((flags & MF_POPUP) && !IsMenu(HMENU{static_cast<uint16_t>(idOrPopup)})) return FALSE;
  *at.item = MakeItem(flags, idOrPopup, text);
  Changed(at.menu);
  return TRUE;
}

// Only detaches: a pop-up under the item stays alive and belongs to the caller. DeleteMenu
// destroys it as well.
BOOL RemoveMenu(HMENU menu, UINT position, UINT flags) {
  const Located at = Locate(menu, position, flags);
  if (!at.item) return FALSE;
  auto& items = FindMenu(at.menu)->items;
  items.erase(items.begin() + static_cast<std::ptrdiff_t>(at.index));
  Changed(at.menu);
  return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
  const Located at = Locate(menu, position, flags);
  if (!at.item) return FALSE;
  // Saved now, because removing the item invalidates at.item. The pop-up is destroyed only after
  // the removal, so that the item is not left pointing at a dead menu.
  const HMENU popup = at.item->popup;
  RemoveMenu(menu, position, flags);
  if (popup) DestroyMenu(popup);
  return TRUE;
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  return SetStateBits(menu, item, flags, MF_GRAYED | MF_DISABLED);
}

UINT CheckMenuItem(HMENU menu, UINT item, UINT flags) { return SetStateBits(menu, item, flags, MF_CHECKED); }

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  const Located at = Locate(menu, item, flags);
  if (!at.item) return MF_ERROR;
  UINT state = at.item->flags & (kStateBits | MF_SEPARATOR | MF_OWNERDRAW | MF_MENUBREAK | MF_MENUBARBREAK | MF_POPUP);
  // For a pop-up the item count goes in from bit 8 up: three items add 0x300.
  if (const Menu* popup = FindMenu(at.item->popup)) state |= static_cast<UINT>(popup->items.size()) << 8;
  return state;
}

int GetMenuString(HMENU menu, UINT item, char* out, int size, UINT flags) {
  const Located at = Locate(menu, item, flags);
  // A missing item yields an empty string.
  return CopyCut(at.item ? at.item->text : "", out, size);
}

int GetMenuItemCount(HMENU menu) {
  const Menu* m = FindMenu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

// Pop-up items and positions out of range both give MF_ERROR, as neither has a command.
UINT GetMenuItemID(HMENU menu, int position) {
  const Menu* m = FindMenu(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return MF_ERROR;
  const MenuItem& item = m->items[static_cast<size_t>(position)];
  return item.popup ? MF_ERROR : item.id;
}

HMENU GetSubMenu(HMENU menu, int position) {
  const Menu* m = FindMenu(menu);
  if (!m || position < 0 || static_cast<size_t>(position) >= m->items.size()) return HMENU{};
  return m->items[static_cast<size_t>(position)].popup;
}

// Each call builds a new, independent menu from the template, which the caller must attach or
// destroy. Without a template the result is a null handle.
HMENU LoadMenu(HINSTANCE module, const char* name) {
  const MenuTemplate* t = FindMenuTemplate(module, name);
  if (!t) return HMENU{};
  const HMENU menu = CreateMenu();
  size_t index = 0;
  BuildLevel(menu, *t, index);
  return menu;
}

HMENU GetMenu(HWND window) {
  const Window* w = Find(window);
  return w ? w->menu : HMENU{};
}

// A null menu removes the bar. The menu that was there before is not destroyed, so the caller can
// put it back or must destroy it.
BOOL SetMenu(HWND window, HMENU menu) {
  Window* w = Find(window);
  if (!w || !IsTopLevel(*w) || (menu && !IsMenu(menu))) return FALSE;
  w->menu = menu;
  NotifyChanged(window, view::kMenuBar | view::kGeometry);
  return TRUE;
}

void DrawMenuBar(HWND window) {
  if (const Window* w = Find(window); w && w->menu) Changed(w->menu);
}

HMENU GetSystemMenu(HWND window, BOOL revert) {
  Window* w = Find(window);
  if (!w) return HMENU{};
  // Reverting discards the changed menu and returns a null handle; the next plain call builds a
  // fresh one.
  if (revert && w->systemMenu) {
    DestroyMenu(w->systemMenu);
    w->systemMenu = HMENU{};
    return HMENU{};
  }
  // Built on first request, with Close as its only item.
  if (!w->systemMenu) {
    w->systemMenu = CreatePopupMenu();
    AppendMenu(w->systemMenu, MF_STRING, SC_CLOSE, "&Close");
  }
  return w->systemMenu;
}

BOOL TrackPopupMenu(HMENU menu, UINT, int x, int y, int, HWND owner, const RECT*) {
  if (!IsMenu(menu) || !IsWindow(owner)) return FALSE;
  // Lets the owner set grey and check states before the menu shows.
  SendMessage(owner, WM_INITMENUPOPUP, menu.id, 0);
  // Checked again because the owner's handler may have destroyed the menu or the window.
  if (!IsMenu(menu) || !IsWindow(owner)) return FALSE;
  const POINT at{x, y};
  // Owner-drawn menus are run by the layer itself, others by the backend. Either way 0 means
  // nothing was chosen.
  const UINT id = IsOwnerDrawn(menu) ? ChooseFromMenu(menu, at, owner) : view::Current().trackPopup(menu, at, owner);
  if (!id || !IsWindow(owner) || !Chosen(menu, id)) return FALSE;
  SendMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
  return TRUE;
}

}  // namespace plat

namespace plat::view {

// A snapshot with the text in UTF-8; later menu changes do not reach it. An unknown menu gives an
// empty list.
std::vector<MenuEntry> MenuEntries(HMENU menu) {
  std::vector<MenuEntry> out;
  if (const user::Menu* m = user::FindMenu(menu))
    for (const user::MenuItem& item : m->items) out.push_back(MenuEntry{Cp1252ToUtf8(item.text), item.id, item.flags, item.popup});
  return out;
}

void MenuOpening(HWND owner, HMENU menu) {
  if (IsWindow(owner) && IsMenu(menu)) SendMessage(owner, WM_INITMENUPOPUP, menu.id, 0);
}

// Unlike TrackPopupMenu, this posts the command, so it is handled later from the message queue.
// Commands that are disabled or absent from the window's bar are dropped.
void MenuChosen(HWND owner, UINT id) {
  const HMENU bar = GetMenu(owner);
  if (bar && user::Chosen(bar, id)) PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

}  // namespace plat::view
