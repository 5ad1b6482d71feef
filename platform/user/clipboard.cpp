// The clipboard: open, empty, put and take data. What is put there belongs to the
// clipboard; the backend offers a bitmap to other programs as PNG and BMP.
#include <cstring>
#include <map>

#include "plat/codepage.h"
#include "plat/kernel.h"
#include "user/pixels.h"
#include "user/state.h"
#include "view/backend.h"
#include "view/view_api.h"

namespace plat::user {

namespace {

// Keeps one handle per format, CF_TEXT or CF_BITMAP, and owns it: replacing, emptying or resetting
// frees the old one. A program opens the clipboard, usually empties it, sets its data and closes
// it. Changes are just flagged in between, and the view backend hears of them once, on closing.
// The view's readers share the same state but do not look at the open flag.
struct Clipboard {
  bool open = false;
  // The window given to OpenClipboard; EmptyClipboard makes it the owner.
  HWND opener;
  HWND owner;
  bool changed = false;
  std::map<UINT, uint16_t> data;
};

Clipboard& State() {
  static Clipboard clipboard;
  return clipboard;
}

void Release(UINT format, uint16_t handle) {
  // The handle is a bare number, so the format alone decides how it is freed.
  if (format == CF_BITMAP) pixels::DeleteBitmap(HBITMAP{handle});
  else GlobalFree(HGLOBAL{handle});
}

void ReleaseAll() {
  for (const auto& [format, handle] : State().data) Release(format, handle);
  State().data.clear();
}

}  // namespace

void ResetClipboard() {
  // The handles must be freed before the state is overwritten, since the assignment would merely
  // forget them.
  ReleaseAll();
  State() = Clipboard{};
}

}  // namespace plat::user

namespace plat {

using namespace user;

BOOL OpenClipboard(HWND owner) {
  Clipboard& c = State();
  if (c.open) return FALSE;
  c.open = true;
  c.opener = owner;
  return TRUE;
}

BOOL CloseClipboard() {
  Clipboard& c = State();
  if (!c.open) return FALSE;
  c.open = false;
  if (c.changed) {
    c.changed = false;
    // Both flags are already down here, so the backend meets a closed clipboard with its new
    // contents in place.
    view::Current().clipboardChanged();
  }
  return TRUE;
}

BOOL EmptyClipboard() {
  Clipboard& c = State();
  if (!c.open) return FALSE;
  ReleaseAll();
  c.owner = c.opener;
  c.changed = true;
  return TRUE;
}

uint16_t SetClipboardData(UINT format, uint16_t handle) {
  Clipboard& c = State();
  if (!c.open || !handle || (format != CF_TEXT && format != CF_BITMAP)) return 0;
  const auto it = c.data.find(format);
  // Setting the same handle again must not free it, because it stays in the map.
  if (it != c.data.end() && it->second != handle) Release(format, it->second);
  c.data[format] = handle;
  c.changed = true;
  return handle;
}

uint16_t GetClipboardData(UINT format) {
  const Clipboard& c = State();
  if (!c.open) return 0;
  const auto it = c.data.find(format);
  return it == c.data.end() ? 0 : it->second;
}

BOOL IsClipboardFormatAvailable(UINT format) { return State().data.count(format) ? TRUE : FALSE; }

}  // namespace plat

namespace plat::view {

bool ClipboardBitmap(ClipboardImage* out) {
  const auto& data = user::State().data;
  const auto it = data.find(CF_BITMAP);
  if (it == data.end() || !out) return false;
  return user::pixels::ReadBitmap(HBITMAP{it->second}, &out->width, &out->height, &out->pixels);
}

bool ClipboardText(std::string* out) {
  const auto& data = user::State().data;
  const auto it = data.find(CF_TEXT);
  if (it == data.end() || !out) return false;
  const HGLOBAL block{it->second};
  // The read is bounded by the block's size, so text that fills its block without a terminator
  // still ends there.
  const auto* text = static_cast<const char*>(GlobalLock(block));
  if (!text) return false;
  *out = Cp1252ToUtf8(std::string(text, strnlen(text, GlobalSize(block))));
  GlobalUnlock(block);
  return true;
}

}  // namespace plat::view
