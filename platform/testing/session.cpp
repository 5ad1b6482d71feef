/*
 * Runs the layer without a user by putting test hooks where a person, a clock or a printer would
 * act. The constructor installs the hooks; tests then queue answers, which the hooks take from the
 * front as the code under test asks, while requests, beeps and message boxes are recorded for
 * checking. Static hooks find the session through current, the others capture this, so the session
 * must outlive the code it drives. Posted work runs when pumpUntilIdle, or a modal loop in the
 * tested code, dispatches it.
 */
#include "testing/session.h"

#include <fcntl.h>

#include "kernel/descriptors.h"
#include "plat/kernel.h"
#include "print/print_backend.h"
#include "user/pixels.h"
#include "user/state.h"
#include "view/null_backend.h"
#include "view/view_api.h"

namespace plat::testing {

namespace {

Session* current = nullptr;
// Time moves only through advance. A new session restarts it at 1000, so advance(250) makes the
// clock read 1250.
DWORD fakeNow = 0;

DWORD FakeClock() { return fakeNow; }

constexpr int kMessageTextId = 0xFFFF;
constexpr int kPumpLimit = 1000000;

}  // namespace

// The screen profile is saved in the initializer list, before the body replaces it with the test
// one, so the destructor can put it back.
Session::Session() : savedScreen_(GetScreenProfile()) {
  current = this;
  SetScreenProfile(TestDisplayProfile());
  view::Install(nullptr);
  user::ResetAll();
  fakeNow = 1000;
  SetClockSource(FakeClock);
  user::SetDialogHook(DialogCreated);
  user::SetCreationHook(WindowAllowed);
  SetCloseHook(CloseAllowed);
  user::SetIdleHandler(Idle);
  view::SetPopupChooser([this](HMENU, HWND) {
    // With nothing queued the menu is dismissed, which command 0 stands for.
    if (popups_.empty()) return UINT{0};
    const UINT id = popups_.front();
    popups_.pop_front();
    return id;
  });
  print::SetPrinterHook([this](VirtualPrinter** printer) {
    // Requests are counted before the queue is looked at, so cancelled ones count too. A queued
    // null is used up and cancels just that request.
    printerRequests_++;
    if (printers_.empty()) return false;
    *printer = printers_.front();
    printers_.pop_front();
    return *printer != nullptr;
  });
  view::SetFileChooser([this](const view::FileRequest& request, std::string* path) {
    fileRequests_.push_back(request);
    // An empty queue and a queued nullopt both cancel, but only the nullopt is an entry to remove;
    // popping an empty deque would be undefined.
    if (files_.empty() || !files_.front()) {
      if (!files_.empty()) files_.pop_front();
      return false;
    }
    *path = *files_.front();
    files_.pop_front();
    return true;
  });
  view::SetBeepListener([this](UINT type) { beeps_.push_back(type); });
}

Session::~Session() {
  // current is still set here, so static hooks that run during the reset can reach this session.
  user::ResetAll();
  view::SetPopupChooser(nullptr);
  view::SetFileChooser(nullptr);
  view::SetBeepListener(nullptr);
  print::SetPrinterHook(nullptr);
  SetClockSource(nullptr);
  SetCloseHook(nullptr);
  SetScreenProfile(savedScreen_);
  current = nullptr;
}

DWORD Session::now() const { return fakeNow; }
void Session::advance(DWORD milliseconds) { fakeNow += milliseconds; }

void Session::post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  PostMessage(window, message, wParam, lParam);
}

int Session::pumpUntilIdle() {
  int dispatched = 0;
  MSG m;
  // The limit ends the loop when handlers keep producing new messages, which would otherwise hang
  // the test.
  while (dispatched < kPumpLimit && PeekMessage(&m, HWND{}, 0, 0, PM_REMOVE)) {
    // WM_QUIT is removed and remembered but not counted. Messages still queued behind it wait for
    // the next call.
    if (m.message == WM_QUIT) {
      quit_ = static_cast<int>(m.wParam);
      break;
    }
    TranslateMessage(&m);
    DispatchMessage(&m);
    ++dispatched;
  }
  return dispatched;
}

HWND Session::findWindowByClass(const char* className) const {
  for (HWND window : user::AllWindows()) {
    char name[64];
    GetClassName(window, name, sizeof name);
    if (std::string(name) == className) return window;
  }
  return HWND{};
}

HWND Session::findDialog(const char* templateName) const {
  for (HWND window : user::TopLevelWindows())
    if (const user::DialogState* d = user::DialogOf(window); d && d->templateName == templateName) return window;
  return HWND{};
}

uint32_t Session::pixel(HWND window, int x, int y) const {
  const user::pixels::Frame frame = user::pixels::Read(window);
  // A point outside the frame gives 0xFFFFFFFF instead of reading out of bounds. The stride counts
  // array elements, not bytes: with a stride of 100, point (3, 2) is element 203.
  if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) return 0xFFFFFFFF;
  return frame.pixels[y * frame.stride + x];
}

void Session::clickButton(HWND button) { view::ButtonClicked(button); }
void Session::scroll(HWND bar, WORD code, int position) { view::ScrollRequested(bar, code, position); }
void Session::chooseComboItem(HWND combo, int index) { view::ComboChosen(combo, index); }
void Session::type(HWND edit, const std::string& utf8) { view::EditTyped(edit, utf8); }
void Session::mouse(HWND window, UINT message, int x, int y, WPARAM keys) {
  view::MouseInput(window, message, POINT{x, y}, keys);
}
void Session::key(UINT message, int virtualKey) { view::KeyInput(message, virtualKey); }
void Session::loseCapture() { view::CaptureLost(); }

void Session::onDialog(const std::string& templateName, std::function<void(HWND)> script) {
  scripts_[templateName] = std::move(script);
}

// The set holds duplicates, so naming a class twice refuses its next two windows.
void Session::failNextWindow(const std::string& className) { failingClasses_.insert(className); }

void Session::failWrittenCloses(bool on) { failingCloses_ = on; }

bool Session::CloseAllowed(int fd) {
  const Session* s = current;
  // The descriptor's access mode decides: read-only files still close normally, while write-only
  // and read-write ones report failure for as long as the switch is on.
  return !s || !s->failingCloses_ || (::fcntl(fd, F_GETFL) & O_ACCMODE) == O_RDONLY;
}

bool Session::WindowAllowed(const char* className) {
  Session* s = current;
  if (!s) return true;
  const auto it = s->failingClasses_.find(className);
  if (it == s->failingClasses_.end()) return true;
  // Erasing by iterator drops one entry; erasing by name would drop all the refusals queued for
  // the class.
  s->failingClasses_.erase(it);
  return false;
}

void Session::choosePopup(UINT id) { popups_.push_back(id); }
// Open and save answers share one queue with cancellations, so they must be queued in the order
// the code will ask, whichever kind of dialog comes next.
void Session::nextOpenFile(const std::string& path) { files_.push_back(path); }
void Session::nextSaveFile(const std::string& path) { files_.push_back(path); }
void Session::choosePrinter(VirtualPrinter* printer) { printers_.push_back(printer); }
void Session::cancelNextFile() { files_.push_back(std::nullopt); }
void Session::answerMessageBox(int id) { answers_.push_back(id); }

void Session::DialogCreated(HWND dialog, const char* templateName) {
  Session* s = current;
  if (!s) return;
  if (std::string(templateName) == MESSAGEBOX_TEMPLATE) {
    MessageBoxRecord record;
    char text[1024];
    GetDlgItemText(dialog, kMessageTextId, text, sizeof text);
    record.text = text;
    GetWindowText(dialog, text, sizeof text);
    record.caption = text;
    // Without a queued answer the record keeps 0 and nothing is posted, so the box stays open
    // until a script or the test ends it.
    if (!s->answers_.empty()) {
      record.answer = s->answers_.front();
      s->answers_.pop_front();
      // Posting lets the dialog finish being created; the button command is handled once its
      // message loop runs.
      PostMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(record.answer), BN_CLICKED), 0);
    }
    s->boxes_.push_back(record);
  }
  // Message boxes come through here as well, so a script set for their template runs after the box
  // is recorded.
  const auto it = s->scripts_.find(templateName);
  if (it != s->scripts_.end()) it->second(dialog);
}

// An owner-drawn pop-up waits for a click: the scripted choice gives it one.
void Session::answerOpenPopup(HWND popup) {
  UINT id = 0;
  if (!popups_.empty()) {
    id = popups_.front();
    popups_.pop_front();
  }
  RECT item;
  // An id of 0, or one with no item in this pop-up, closes the menu. Otherwise the click goes to
  // the middle of the item: one spanning 10 to 50 across and 20 to 40 down is clicked at (30, 30).
  if (id && user::PopupItemRect(popup, id, &item)) {
    const int x = (item.left + item.right) / 2;
    const int y = (item.top + item.bottom) / 2;
    PostMessage(popup, WM_MOUSEMOVE, 0, MAKEPOINTLPARAM(x, y));
    PostMessage(popup, WM_LBUTTONUP, 0, MAKEPOINTLPARAM(x, y));
  } else {
    PostMessage(popup, WM_CLOSE, 0, 0);
  }
}

void Session::Idle() {
  Session* s = current;
  if (!s) return;
  for (HWND window : user::TopLevelWindows()) {
    char name[16];
    GetClassName(window, name, sizeof name);
    if (std::string(name) == user::kPopupMenuClass) {
      s->answerOpenPopup(window);
      // A waiting pop-up is answered instead of being counted as a stall, and only the first one
      // found, since its messages give the loop something to do.
      return;
    }
  }
  ++s->stalls_;
}

}  // namespace plat::testing
