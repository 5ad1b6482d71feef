// The null backend: views are not made; questions go to the test's hooks.
#include "view/null_backend.h"

namespace plat::view {

namespace {

// Stands in for a display by ignoring notifications and passing questions to replaceable hooks.
// The setters fill one shared set, which AskPopup, AskFile and Beep read at call time; an empty
// std::function means unset.
struct Hooks {
  PopupChooser popup;
  FileChooser file;
  BeepListener beep;
};

Hooks& TheHooks() {
  static Hooks hooks;
  return hooks;
}

void NoWindow(HWND) {}
void NoChange(HWND, unsigned) {}
void NoPixels(HWND, const RECT&) {}
void NoMenu(HMENU) {}
void NoCursor(HCURSOR) {}
void NoMove(POINT) {}
bool NoInput() { return false; }
void Nothing() {}

UINT AskPopup(HMENU menu, POINT, HWND owner) { return TheHooks().popup ? TheHooks().popup(menu, owner) : 0; }

bool AskFile(const FileRequest& request, std::string* path) {
  return TheHooks().file ? TheHooks().file(request, path) : false;
}

void Beep(UINT type) {
  if (TheHooks().beep) TheHooks().beep(type);
}

// Filled by position, so the order must follow Backend's members. NoWindow serves created,
// destroyed and focusChanged, which share a signature; the compiler cannot notice two such entries
// being swapped.
const Backend kNullBackend = {
    "null",  NoWindow, NoWindow, NoChange, NoPixels, NoWindow, NoMenu, NoCursor, NoMove,
    NoInput, Nothing,  Nothing,  AskPopup, AskFile,  Beep,     Nothing,
};

}  // namespace

void SetPopupChooser(PopupChooser chooser) { TheHooks().popup = std::move(chooser); }
void SetFileChooser(FileChooser chooser) { TheHooks().file = std::move(chooser); }
void SetBeepListener(BeepListener listener) { TheHooks().beep = std::move(listener); }

const Backend& NullBackend() { return kNullBackend; }

}  // namespace plat::view
