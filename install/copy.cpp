// Copying the listed files, expanding the compressed ones. Each file is written beside
// its destination and renamed over it only once it is complete, so a failure never
// leaves a damaged file where a good one was.
#include <sys/stat.h>

#include "install/install_resources.h"
#include "install/installer.h"
#include "plat/directories.h"
#include "plat/kernel.h"
#include "plat/lz.h"

namespace install {

namespace {

using namespace plat;
using namespace resources::install;

BOOL CopyBoxProc(HWND box, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message == WM_COMMAND && LOWORD(wParam) == kCopyRefresh) {
    SetDlgItemText(box, kCopySource, TheInstaller().copySource.c_str());
    SetDlgItemText(box, kCopyDestination, TheInstaller().copyDestination.c_str());
    return TRUE;
  }
  return FALSE;
}

bool IsRegularFile(const std::string& path, mode_t* mode) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
  *mode = st.st_mode;
  return true;
}

// A program file keeps its execute permission: whoever may read the copy may run it.
void KeepExecutable(const ReplaceFile& replace, mode_t sourceMode) {
  struct stat st {};
  if (!(sourceMode & S_IXUSR) || ::stat(replace.sibling.c_str(), &st) != 0) return;
  ::chmod(replace.sibling.c_str(), (st.st_mode & 07777) | ((st.st_mode & 0444) >> 2));
}

bool CopyOne(const PlacedPath& source, const PlacedPath& destination) {
  mode_t mode = 0;
  if (!IsRegularFile(source.onDisk, &mode)) return false;
  OFSTRUCT info;
  const HFILE from = LZOpenFile(source.onDisk.c_str(), &info, OF_READ);
  if (from < 0) return false;
  ReplaceFile replace;
  if (!ReplaceBegin(replace, destination.onDisk.c_str())) {
    LZClose(from);
    return false;
  }
  const LONG copied = CopyLZFile(from, replace.file);
  LZClose(from);
  KeepExecutable(replace, mode);
  if (copied < 0) {
    ReplaceAbandon(replace);
    return false;
  }
  return ReplaceCommit(replace);
}

// What CopyListedFiles opened, closed again whichever way it ends.
struct Copying {
  bool started = false;
  HCURSOR savedCursor;

  ~Copying() {
    Installer& state = TheInstaller();
    if (started) {
      SetCursor(savedCursor);
      if (IsWindow(state.copyBox)) DestroyWindow(state.copyBox);
      state.copyBox = HWND{};
      LZDone();
    }
  }
};

void Refresh(const PlacedPath& source, const PlacedPath& destination) {
  Installer& state = TheInstaller();
  state.copySource = source.shown;
  state.copyDestination = destination.shown;
  SendMessage(state.copyBox, WM_COMMAND, MAKEWPARAM(kCopyRefresh, BN_CLICKED), 0);
}

// The list's files, copied in order; false at the first failure.
bool CopyAll(Copying& copying) {
  Installer& state = TheInstaller();
  const std::optional<FileList> list = ReadFileList(LinuxPath(state.sourceRoot + kFileListName));
  if (!list || list->cut) return false;
  if (LZStart() < 0) return false;
  copying.started = true;
  state.copyBox = CreateDialog(state.module, kCopyBoxTemplate, state.dialog, CopyBoxProc);
  copying.savedCursor = SetCursor(LoadCursor(HINSTANCE{}, IDC_WAIT));
  const std::string installRoot = state.settings.InstallDir + (IsDrivePath(state.settings.InstallDir) ? "\\" : "/");
  for (const std::string& text : list->lines) {
    const FileListLine line = SplitFileListLine(text);
    if (line.kind.empty() || line.source.empty() || line.destination.empty()) continue;
    if (!KindSelected(line.kind, state.settings)) continue;
    const std::optional<PlacedPath> source = PlaceInside(state.sourceRoot, line.source);
    const std::optional<PlacedPath> destination = PlaceInside(installRoot, line.destination);
    if (!source || !destination) return false;
    Refresh(*source, *destination);
    if (!CopyOne(*source, *destination)) return false;
  }
  return true;
}

}  // namespace

bool CopyListedFiles() {
  bool copied = false;
  {
    Copying copying;
    copied = CopyAll(copying);
  }
  if (!copied) ShowText(kTextFileError, MB_OK | MB_ICONSTOP);
  return copied;
}

}  // namespace install
