// Start-up, the SETTINGS dialog, the installation's order and the readme.
#include "install/install_resources.h"
#include "install/installer.h"
#include "plat/dde.h"
#include "plat/directories.h"
#include "plat/gdi.h"
#include "plat/kernel.h"
#include "plat/program.h"

namespace install {

namespace {

using namespace plat;
using namespace resources::install;

constexpr const char* kCaption = "Glyphora - Installation";
constexpr const char* kInstanceLock = "install";

// Ties a check box to its setting through a member pointer, so that OpenSettings and FlipOption
// work from one table.
struct OptionBox {
  int id;
  bool InstallSettings::*flag;
};

constexpr OptionBox kOptionBoxes[] = {
    {kColorFilesBox, &InstallSettings::InstallColorFiles},
    {kShapeLibrariesBox, &InstallSettings::InstallShapeLibraries},
    {kSampleFilesBox, &InstallSettings::InstallSampleFiles},
    {kViewReadmeBox, &InstallSettings::ViewReadme},
    {kProgManIconBox, &InstallSettings::InstallProgManIcon},
};

constexpr int kInstallControls[] = {kDirectoryEdit, kColorFilesBox, kShapeLibrariesBox, kSampleFilesBox,
                                    kViewReadmeBox, kProgManIconBox, kOkButton,     kExitButton};

void StartUpFailure(const char* text) { MessageBox(HWND{}, text, kCaption, MB_OK | MB_ICONSTOP | MB_SYSTEMMODAL); }

void CentreOnScreen(HWND window) {
  RECT r;
  GetWindowRect(window, &r);
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  // Half the screen less half the window: 300 wide on a 640 screen starts at 320 - 150 = 170. The
  // size stays as it was.
  MoveWindow(window, GetSystemMetrics(SM_CXSCREEN) / 2 - width / 2, GetSystemMetrics(SM_CYSCREEN) / 2 - height / 2,
             width, height, TRUE);
}

void OpenSettings(HWND dialog) {
  Installer& state = TheInstaller();
  // Stored first, as message boxes, the copy box and the DDE messages all take their owner or
  // sender from here.
  state.dialog = dialog;
  CentreOnScreen(dialog);
  SetDlgItemText(dialog, kDirectoryEdit, state.settings.InstallDir.c_str());
  SendDlgItemMessage(dialog, kDirectoryEdit, EM_LIMITTEXT, kDirectoryEditLimit, 0);
  for (const OptionBox& box : kOptionBoxes) CheckDlgButton(dialog, box.id, state.settings.*box.flag ? 1 : 0);
}

// The setting leads and the box is redrawn from it. An id outside the table changes nothing, so
// SettingsProc can pass on a click from any other control.
void FlipOption(HWND dialog, int id) {
  for (const OptionBox& box : kOptionBoxes) {
    if (box.id != id) continue;
    bool& flag = TheInstaller().settings.*box.flag;
    flag = !flag;
    CheckDlgButton(dialog, id, flag ? 1 : 0);
  }
}

// Runs once ValidateInstallDir has stored the folder. Only a failed copy makes the exit code a
// failure; CopyListedFiles has then shown its message. Trouble with the menu item is reported by
// MakeProgManGroup, and the installation still ends as a success.
void PerformInstall(HWND dialog) {
  const InstallSettings& settings = TheInstaller().settings;
  // The message boxes and windows shown below let messages through, so the controls are disabled
  // to keep a second click from starting another run.
  for (int id : kInstallControls) EnableWindow(GetDlgItem(dialog, id), FALSE);
  if (!CopyListedFiles()) {
    EndDialog(dialog, kExitFailure);
    return;
  }
  if (settings.InstallProgManIcon) MakeProgManGroup();
  ShowText(kTextInstalled, MB_OK | MB_ICONEXCLAMATION);
  if (settings.ViewReadme) ShowReadme();
  EnableWindow(GetDlgItem(dialog, kExitButton), TRUE);
  EndDialog(dialog, kExitSuccess);
}

BOOL SettingsProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: OpenSettings(dialog); return TRUE;
    case WM_CLOSE: EndDialog(dialog, kExitSuccess); return TRUE;
    case WM_QUERYENDSESSION:
      ShowText(kTextCantEndSession, MB_OK);
      // The procedure's own return value only says that the message was handled; the answer FALSE,
      // which refuses to end the session, has to be set separately.
      SetDlgMsgResult(dialog, FALSE);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kOkButton:
          if (ValidateInstallDir(dialog)) PerformInstall(dialog);
          return TRUE;
        case kExitButton:
        case IDCANCEL: EndDialog(dialog, kExitSuccess); return TRUE;
        default:
          // BN_CLICKED keeps the edit control's notifications away from FlipOption.
          if (HIWORD(wParam) == BN_CLICKED) FlipOption(dialog, LOWORD(wParam));
          return TRUE;
      }
    case WM_DDE_ACK: DdeAcknowledged(HwndFromParam(wParam), lParam); return TRUE;
    case WM_DDE_TERMINATE: DdeTerminated(HwndFromParam(wParam)); return TRUE;
    default: return FALSE;
  }
}

bool RegisterDialogClass(HINSTANCE module) {
  WNDCLASS wc;
  wc.style = CS_VREDRAW;
  wc.lpfnWndProc = DefDlgProc;
  // A dialog class of the program's own runs on DefDlgProc, which keeps its data in these extra
  // window bytes.
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.hInstance = module;
  wc.hIcon = LoadIcon(module, kIconName);
  wc.hCursor = LoadCursor(HINSTANCE{}, IDC_ARROW);
  wc.hbrBackground = HBRUSH{GetStockObject(WHITE_BRUSH)};
  wc.lpszClassName = kDialogClass;
  return RegisterClass(&wc) != 0;
}

// The major version is in the low byte and the minor in the next: 3.10 arrives as 0x0A03, giving 3
// and 10. Any 4.x passes whatever its minor number.
bool RecentEnough(DWORD version) {
  const int major = version & 0xFF;
  const int minor = (version >> 8) & 0xFF;
  return major > 3 || (major == 3 && minor >= 10);
}

}  // namespace

Installer& TheInstaller() {
  static Installer installer;
  return installer;
}

int ShowText(UINT id, UINT type) {
  char text[256] = {};
  LoadString(TheInstaller().module, id, text, sizeof text);
  return MessageBox(TheInstaller().dialog, text, kCaption, type | MB_SYSTEMMODAL);
}

// Both names are taken from the distribution folder, not from the folder installed to.
void ShowReadme() {
  const std::string& root = TheInstaller().sourceRoot;
  WinExec({LinuxPath(root + "README.EXE"), LinuxPath(root + "README.TXT")}, SW_SHOWNORMAL);
}

std::string OwnSourceRoot() {
  const std::string path = ProgramFilePath();
  // Keeps the last '/', which sourceRoot must end with: "/opt/g/install" gives "/opt/g/". Without
  // a '/', npos + 1 wraps to 0 and the result is empty.
  return path.substr(0, path.rfind('/') + 1);
}

int InstallMain(const std::string& sourceRoot) {
  Installer& state = TheInstaller();
  // Starts from default settings and no conversation, even if an earlier run in the same process
  // left its state behind.
  state = Installer{};
  state.module = RegisterModule("install");
  state.sourceRoot = sourceRoot;
  resources::install::RegisterInstallResources(state.module);
  if (!RecentEnough(GetVersion())) {
    StartUpFailure("Microsoft Windows 3.10 or greater required!");
    return kExitFailure;
  }
  // From here on each way out has to release the lock.
  if (!AcquireInstanceLock(kInstanceLock)) {
    StartUpFailure("Multiple Sessions Not Allowed!");
    return kExitFailure;
  }
  WNDCLASS known;
  if (!GetClassInfo(state.module, kDialogClass, &known) && !RegisterDialogClass(state.module)) {
    StartUpFailure("Init Failure - Register Class");
    ReleaseInstanceLock(kInstanceLock);
    return kExitFailure;
  }
  const int result = DialogBox(state.module, kSettingsTemplate, HWND{}, SettingsProc);
  ReleaseInstanceLock(kInstanceLock);
  // A negative result means the dialog failed to run; otherwise it is the code given to EndDialog.
  return result < 0 ? kExitFailure : result;
}

}  // namespace install
