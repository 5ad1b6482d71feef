// A test's USER session: the null backend, a fake clock, a layer with no records,
// and scripted answers for everything that would ask the user.
//
//   Session s;
//   s.onDialog("ABOUT", [&](HWND dlg) { s.post(dlg, WM_COMMAND, IDOK, 0); });
//   s.answerMessageBox(IDYES);
//   ... run the code under test ...
//   s.pumpUntilIdle();
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "plat/gdi.h"
#include "plat/print.h"
#include "plat/user.h"
#include "view/backend.h"

namespace plat::testing {

struct MessageBoxRecord {
  std::string text;     // Windows-1252, as passed
  std::string caption;
  int answer = 0;
};

class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // ---- Clock
  DWORD now() const;
  void advance(DWORD milliseconds);

  // ---- Queue
  void post(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Dispatches until nothing is queued and nothing is invalid; the messages dispatched.
  int pumpUntilIdle();
  bool quitPosted() const { return quit_.has_value(); }
  int quitCode() const { return quit_.value_or(0); }
  // GetMessage calls that found nothing to give (a modal loop no script ended).
  int stalls() const { return stalls_; }

  // ---- Windows
  HWND findWindowByClass(const char* className) const;
  HWND findDialog(const char* templateName) const;
  uint32_t pixel(HWND window, int x, int y) const;

  // ---- What a user does, through the same entry points as the views
  void clickButton(HWND button);
  void scroll(HWND bar, WORD code, int position);
  void chooseComboItem(HWND combo, int index);
  void type(HWND edit, const std::string& utf8);
  void mouse(HWND window, UINT message, int x, int y, WPARAM keys = 0);
  void key(UINT message, int virtualKey);
  // The view loses its pointer grab, as when another program takes the input.
  void loseCapture();

  // ---- Failures
  // The next window made of this class is refused, as if the system had no room for it.
  void failNextWindow(const std::string& className);
  // While on, closing a file open for writing reports failure, as a device reporting a
  // deferred write error does.
  void failWrittenCloses(bool on);

  // ---- Scripted answers
  // Runs after WM_INITDIALOG of every dialog made from the template.
  void onDialog(const std::string& templateName, std::function<void(HWND)> script);
  // The next pop-up menu picks this command (0 dismisses it).
  void choosePopup(UINT id);
  void nextOpenFile(const std::string& path);
  void nextSaveFile(const std::string& path);
  void cancelNextFile();
  void answerMessageBox(int id);
  // The next PrintDlg answers this printer (which must outlive its DC; its faults make
  // single calls fail); null cancels it. Without one, PrintDlg is cancelled.
  void choosePrinter(VirtualPrinter* printer);
  int printerRequests() const { return printerRequests_; }
  const std::vector<MessageBoxRecord>& messageBoxes() const { return boxes_; }
  const std::vector<view::FileRequest>& fileRequests() const { return fileRequests_; }
  const std::vector<UINT>& beeps() const { return beeps_; }

 private:
  static void DialogCreated(HWND dialog, const char* templateName);
  static bool WindowAllowed(const char* className);
  static bool CloseAllowed(int fd);
  static void Idle();
  void answerOpenPopup(HWND popup);

  std::optional<int> quit_;
  int stalls_ = 0;
  std::map<std::string, std::function<void(HWND)>> scripts_;
  std::deque<UINT> popups_;
  std::multiset<std::string> failingClasses_;
  bool failingCloses_ = false;
  std::deque<std::optional<std::string>> files_;
  std::deque<int> answers_;
  std::deque<VirtualPrinter*> printers_;
  int printerRequests_ = 0;
  std::vector<MessageBoxRecord> boxes_;
  std::vector<view::FileRequest> fileRequests_;
  std::vector<UINT> beeps_;
  DeviceProfile savedScreen_;
};

}  // namespace plat::testing
