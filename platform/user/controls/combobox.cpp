// Drop-down combo lists: items (kept sorted with CBS_SORT) and a current item.
// CBN_SELCHANGE follows the user's choice only, never the application's.
#include <strings.h>

#include <algorithm>

#include "base/copy_text.h"
#include "plat/codepage.h"
#include "user/state.h"
#include "view/backend.h"
#include "view/view_api.h"

namespace plat::user {

namespace {

// Stores a combo's items and the index of the current one, and answers the CB_ messages on them.
// Insert, delete and reset adjust the index so that it is always -1 or a valid position, which the
// text messages rely on. The application's changes go through ComboProc, the user's choice through
// Chosen; both use Select, but just Chosen posts CBN_SELCHANGE.
bool Before(const std::string& a, const std::string& b) { return ::strcasecmp(a.c_str(), b.c_str()) < 0; }

bool Matches(const std::string& item, const char* text, bool exact) {
  const size_t n = std::strlen(text);
  if (exact) return ::strcasecmp(item.c_str(), text) == 0;
  // An empty text is a prefix of every item, so a prefix search for it takes the first item it
  // looks at.
  return item.size() >= n && ::strncasecmp(item.c_str(), text, n) == 0;
}

// Searches from the item after start, wrapping round to start; -1 searches all.
LRESULT FindItem(const ControlModel& model, WPARAM start, const char* text, bool exact) {
  const int count = static_cast<int>(model.items.size());
  if (!text || count == 0) return CB_ERR;
  // A start of -1 arrives as a huge unsigned number; the casts bring the sign back.
  int first = static_cast<int>(static_cast<intptr_t>(start));
  // With three items and start 1 the order is 2, 0, 1, so the start item comes last. Start 2 gives
  // first = 3, which the remainder below turns into 0.
  first = (first < 0 || first >= count) ? 0 : first + 1;
  for (int i = 0; i < count; ++i) {
    const int at = (first + i) % count;
    if (Matches(model.items[static_cast<size_t>(at)].text, text, exact)) return at;
  }
  return CB_ERR;
}

// The index is unsigned, so a -1 from the caller is larger than any size and fails as well.
bool ValidIndex(const ControlModel& model, WPARAM index) { return index < model.items.size(); }

LRESULT Insert(HWND combo, Window& w, int index, const char* text) {
  if (!text) return CB_ERR;
  auto& items = w.control.items;
  // An index out of range, -1 included, appends.
  if (index < 0 || index > static_cast<int>(items.size())) index = static_cast<int>(items.size());
  items.insert(items.begin() + index, ComboItem{text, 0});
  // Keeps the same item current: with current 2, an insert at 1 moves it to 3. With no current
  // item, -1 is below every index and stays.
  if (w.control.current >= index) ++w.control.current;
  NotifyChanged(combo, view::kItems);
  return index;
}

LRESULT Add(HWND combo, Window& w, const char* text) {
  if (!text) return CB_ERR;
  int index = static_cast<int>(w.control.items.size());
  if (w.style & CBS_SORT) {
    // The binary search needs the list to be in this order already. Equal names go behind those
    // present: adding "pear" to "apple", "Pear" gives index 2.
    const auto at = std::upper_bound(w.control.items.begin(), w.control.items.end(), std::string(text),
                                     [](const std::string& t, const ComboItem& item) { return Before(t, item.text); });
    index = static_cast<int>(at - w.control.items.begin());
  }
  return Insert(combo, w, index, text);
}

void Select(HWND combo, Window& w, int index) {
  if (w.control.current == index) return;
  w.control.current = index;
  NotifyChanged(combo, view::kState);
}

void Chosen(HWND combo, int index) {
  Window* w = Find(combo);
  // The choice comes in from the view, so the window's existence, its kind and its state are
  // checked first.
  if (!w || w->control.kind != ControlKind::Combo || !AcceptsInput(combo)) return;
  if (!ValidIndex(w->control, static_cast<WPARAM>(index))) return;
  Select(combo, *w, index);
  // Posted even when the chosen item was already current, although Select then does nothing.
  Notify(combo, CBN_SELCHANGE);
}

}  // namespace

LRESULT ComboProc(HWND combo, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = Find(combo);
  ControlModel& model = w->control;
  // Meaningful just for the messages that carry a string; the others read lParam in their own way.
  const char* text = reinterpret_cast<const char*>(lParam);
  switch (message) {
    case CB_ADDSTRING: return Add(combo, *w, text);
    case CB_INSERTSTRING: return Insert(combo, *w, static_cast<int>(static_cast<intptr_t>(wParam)), text);
    case CB_DELETESTRING: {
      if (!ValidIndex(model, wParam)) return CB_ERR;
      const int index = static_cast<int>(wParam);
      model.items.erase(model.items.begin() + index);
      // Deleting the current item leaves none current. Deleting one before it shifts the index:
      // current 3 becomes 2 when item 1 goes.
      if (model.current == index) model.current = -1;
      else if (model.current > index) --model.current;
      NotifyChanged(combo, view::kItems);
      return static_cast<LRESULT>(model.items.size());
    }
    case CB_RESETCONTENT:
      model.items.clear();
      model.current = -1;
      NotifyChanged(combo, view::kItems);
      return 0;
    case CB_GETCOUNT: return static_cast<LRESULT>(model.items.size());
    case CB_GETCURSEL: return model.current;
    case CB_SETCURSEL: {
      const bool valid = ValidIndex(model, wParam);
      // An invalid index, such as -1, clears the selection, and the caller still gets CB_ERR.
      Select(combo, *w, valid ? static_cast<int>(wParam) : -1);
      return valid ? static_cast<LRESULT>(wParam) : CB_ERR;
    }
    case CB_GETLBTEXT:
      if (!ValidIndex(model, wParam) || !lParam) return CB_ERR;
      // The message carries no buffer size, so the caller must provide room for the
      // CB_GETLBTEXTLEN length plus the terminator.
      std::strcpy(reinterpret_cast<char*>(lParam), model.items[wParam].text.c_str());
      return static_cast<LRESULT>(model.items[wParam].text.size());
    case CB_GETLBTEXTLEN:
      return ValidIndex(model, wParam) ? static_cast<LRESULT>(model.items[wParam].text.size()) : CB_ERR;
    case CB_FINDSTRING: return FindItem(model, wParam, text, false);
    case CB_FINDSTRINGEXACT: return FindItem(model, wParam, text, true);
    case CB_SELECTSTRING: {
      const LRESULT found = FindItem(model, wParam, text, false);
      // When nothing matches, the old selection stays.
      if (found != CB_ERR) Select(combo, *w, static_cast<int>(found));
      return found;
    }
    case CB_GETITEMDATA: return ValidIndex(model, wParam) ? static_cast<LRESULT>(model.items[wParam].data) : CB_ERR;
    case CB_SETITEMDATA:
      if (!ValidIndex(model, wParam)) return CB_ERR;
      // The value belongs to the application; the control stores it, starting from 0, and does not
      // interpret it.
      model.items[wParam].data = static_cast<uintptr_t>(lParam);
      return 0;
    case CB_SHOWDROPDOWN:
      // The view is told only when the list really opens or closes, so repeating the message has
      // no effect.
      if (model.dropped != (wParam != 0)) {
        model.dropped = wParam != 0;
        NotifyChanged(combo, view::kState);
      }
      return TRUE;
    case WM_GETTEXT:
      return CopyCut(model.current >= 0 ? model.items[static_cast<size_t>(model.current)].text : "",
                     reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH:
      return model.current >= 0 ? static_cast<LRESULT>(model.items[static_cast<size_t>(model.current)].text.size()) : 0;
    // The combo's text is that of its current item, so it cannot be set separately.
    case WM_SETTEXT: return CB_ERR;
    case WM_SETFOCUS: Notify(combo, CBN_SETFOCUS); return 0;
    case WM_KILLFOCUS: Notify(combo, CBN_KILLFOCUS); return 0;
    default: return DefWindowProc(combo, message, wParam, lParam);
  }
}

}  // namespace plat::user

namespace plat::view {

void ComboChosen(HWND combo, int index) { user::Chosen(combo, index); }

std::vector<std::string> ComboItems(HWND combo) {
  // Items are held in code page 1252, while the view gets UTF-8 copies.
  std::vector<std::string> out;
  if (const user::Window* w = user::Find(combo))
    for (const auto& item : w->control.items) out.push_back(Cp1252ToUtf8(item.text));
  return out;
}

int ComboCurrent(HWND combo) {
  const user::Window* w = user::Find(combo);
  return w ? w->control.current : -1;
}

}  // namespace plat::view
