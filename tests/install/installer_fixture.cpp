/*
 * Gives installer tests a private distribution folder and a folder that stands for drive C, and
 * plays the user. A test writes the distribution and starts a run, which fills in the settings
 * dialog, presses Ok, answers the message boxes in turn and returns the installer's exit code. The
 * answers pass through a helper window that delays them, so other queued messages are handled
 * while a box is open. The session keeps the texts of the boxes for the test to read, and has to
 * be replaced between runs that should not share them.
 */
#include "installer_fixture.h"

#include <sys/stat.h>

#include <deque>
#include <memory>

#include "install/install_resources.h"
#include "plat/directories.h"
#include "plat/user.h"
#include "support/mscompress.h"

namespace install_tests {

using namespace plat;
using testing_support::WriteFileBytes;

// The three environment settings take their values from root_, so root_ has to be constructed
// before them.
InstallerTest::InstallerTest()
    : runtime_("XDG_RUNTIME_DIR", root_.path()),
      data_("XDG_DATA_HOME", root_.file("data")),
      config_("XDG_CONFIG_HOME", root_.file("config")) {
  ::mkdir(distribution().c_str(), 0755);
  ::mkdir(driveC().c_str(), 0755);
  SetDriveFolder('C', driveC());
}

// The drive mapping is not owned by the fixture, so it is cleared by hand.
InstallerTest::~InstallerTest() { SetDriveFolder('C', ""); }

// The name of a compressed file must end in "_": for glyphwin_ the plain bytes go to glyphwin,
// mscompress writes glyphwin_ and the plain file is removed. A failed assertion leaves only this
// function, not the test that called it.
void InstallerTest::writeDistribution(const std::string& fileList, const std::vector<DistributionFile>& files) {
  WriteFileBytes(distribution() + install::kFileListName, fileList);
  for (const DistributionFile& f : files) {
    const std::string where = distribution() + f.name;
    if (!f.compressed) {
      WriteFileBytes(where, f.bytes);
      continue;
    }
    // mscompress appends "_" to the name it writes.
    WriteFileBytes(where.substr(0, where.size() - 1), f.bytes);
    ASSERT_EQ(testing_support::Mscompress(where.substr(0, where.size() - 1)), where);
    std::remove(where.substr(0, where.size() - 1).c_str());
  }
}

namespace {

using namespace resources::install;

// Posts the click and returns at once; the dialog acts on it when its message loop gets there.
void Press(HWND dialog, int id) { PostMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0); }

// Answers a message box after a number of trips through the queue: wParam the box,
// lParam the answer and the trips left.
constexpr UINT kAnswerLater = WM_USER + 7;
constexpr int kTrips = 32;
constexpr const char* kAnswererClass = "GyTestLateAnswerer";

LRESULT AnswererProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != kAnswerLater) return DefWindowProc(window, message, wParam, lParam);
  const auto packed = static_cast<uintptr_t>(lParam);
  const HWND box = HwndFromParam(wParam);
  // The high word counts down from 32 to 0 and the low word keeps the button. The message is thus
  // posted again 32 times, and the button is pressed on the next arrival.
  if (HIWORD(packed) > 0)
    PostMessage(window, kAnswerLater, wParam, MAKELPARAM(LOWORD(packed), static_cast<WORD>(HIWORD(packed) - 1)));
  else
    Press(box, LOWORD(packed));
  return 0;
}

HWND MakeAnswerer() {
  WNDCLASS known;
  // The class stays registered when a run destroys its window, so later runs in the same process
  // must not register it again.
  if (!GetClassInfo(HINSTANCE{}, kAnswererClass, &known)) {
    WNDCLASS wc;
    wc.lpfnWndProc = AnswererProc;
    wc.lpszClassName = kAnswererClass;
    RegisterClass(&wc);
  }
  return CreateWindow(kAnswererClass, "", WS_OVERLAPPED, 0, 0, 0, 0, HWND{}, HMENU{}, HINSTANCE{}, nullptr);
}

}  // namespace

void InstallerTest::ClearReadmeAndIcon(HWND dialog) {
  // Clicks toggle, so this clears the boxes only if both are ticked. They are sent, not posted,
  // and so take effect before the Ok that follows.
  for (int id : {kViewReadmeBox, kProgManIconBox}) SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
}

int InstallerTest::runScripted(const std::string& dir, const std::vector<int>& answers,
                               const std::function<void(HWND)>& adjust, bool thenExit) {
  const HWND answerer = MakeAnswerer();
  // Shared, so that copies of the handler draw from one queue and each answer is used once.
  auto pending = std::make_shared<std::deque<int>>(answers.begin(), answers.end());
  session.onDialog(MESSAGEBOX_TEMPLATE, [answerer, pending](HWND box) {
    // With no answers left the box stays open, so a run needs an answer for each box it shows.
    if (pending->empty()) return;
    PostMessage(answerer, kAnswerLater, HandleParam(box), MAKELPARAM(static_cast<WORD>(pending->front()), kTrips));
    pending->pop_front();
  });
  session.onDialog(kSettingsTemplate, [dir, adjust, thenExit](HWND dialog) {
    SetDlgItemText(dialog, kDirectoryEdit, dir.c_str());
    if (adjust) adjust(dialog);
    Press(dialog, kOkButton);
    // Queued behind Ok: the box that Ok opens dispatches it, and the dialog ends.
    if (thenExit) Press(dialog, kExitButton);
  });
  const int result = install::InstallMain(distribution());
  // The window must outlive InstallMain, since the answers go through it during the run.
  DestroyWindow(answerer);
  return result;
}

int InstallerTest::runInstall(const std::string& dir, const std::vector<int>& answers,
                              const std::function<void(HWND)>& adjust) {
  return runScripted(dir, answers, adjust, false);
}

// The empty function skips the adjustment, so the boxes keep their defaults, readme and icon
// included.
int InstallerTest::runInstallThenExit(const std::string& dir, const std::vector<int>& answers) {
  return runScripted(dir, answers, {}, true);
}

// Handlers set on the old session are lost, so a test has to register its own after this call.
void InstallerTest::freshSession() {
  sessionStore_.reset();
  sessionStore_.emplace();
}

std::vector<std::string> InstallerTest::texts() const {
  std::vector<std::string> out;
  for (const auto& box : session.messageBoxes()) out.push_back(box.text);
  return out;
}

}  // namespace install_tests
