// Accelerator tables: a key-down that matches an entry becomes the entry's command.
#include "user/state.h"

namespace plat::user {

namespace {

struct Table {
  const AcceleratorTemplate* source = nullptr;
  std::vector<ACCEL> entries;
};

HandleTable<Table>& Tables() {
  static HandleTable<Table> tables;
  return tables;
}

bool Down(int key) { return GetKeyState(key) < 0; }

bool Matches(const ACCEL& entry, const MSG& m) {
  const bool system = m.message == WM_SYSKEYDOWN;
  if (!(entry.fVirt & FVIRTKEY)) return false;
  if (entry.key != (m.wParam & 0xFF)) return false;
  if (bool(entry.fVirt & FALT) != system) return false;
  return bool(entry.fVirt & FSHIFT) == Down(VK_SHIFT) && bool(entry.fVirt & FCONTROL) == Down(VK_CONTROL);
}

// A command whose item in the window's menu is grey or disabled is not sent.
bool MenuRefuses(HWND window, WORD command) {
  const HMENU menu = GetMenu(window);
  if (!menu) return false;
  const UINT state = GetMenuState(menu, command, MF_BYCOMMAND);
  return state != MF_ERROR && (state & (MF_GRAYED | MF_DISABLED)) != 0;
}

}  // namespace

void ResetAccelerators() { Tables() = HandleTable<Table>(); }

}  // namespace plat::user

namespace plat {

using namespace user;

HACCEL LoadAccelerators(HINSTANCE module, const char* name) {
  const AcceleratorTemplate* t = FindAcceleratorTemplate(module, name);
  if (!t) return HACCEL{};
  // Every load of a table shares one handle.
  uint16_t found = 0;
  Tables().forEach([&](uint16_t id, const Table& table) {
    if (!found && table.source == t) found = id;
  });
  if (found) return HACCEL{found};
  return HACCEL{Tables().insert(Table{t, std::vector<ACCEL>(t->entries, t->entries + t->count)})};
}

int TranslateAccelerator(HWND window, HACCEL table, const MSG* message) {
  const Table* entries = Tables().find(table.id);
  if (!entries || !message || !IsWindow(window)) return FALSE;
  if (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN) return FALSE;
  for (const ACCEL& entry : entries->entries) {
    if (!Matches(entry, *message)) continue;
    if (!MenuRefuses(window, entry.cmd)) SendMessage(window, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
    return TRUE;
  }
  return FALSE;
}

}  // namespace plat
