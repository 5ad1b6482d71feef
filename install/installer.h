// The installer: one options dialog, the copy of the files named by the distribution's
// file list into the chosen folder (expanding compressed ones), the menu item made
// through Program Manager's DDE commands, and the readme.
//
// Paths take two forms: an absolute Linux path ("/home/ada/glyphora") or a drive path
// ("C:\GYWIN") that the platform's drive table places on a folder.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "plat/user.h"

namespace install {

constexpr int kExitSuccess = 0;
constexpr int kExitFailure = 1;
constexpr size_t kInstallDirMax = 252;
constexpr size_t kPathMax = 255;
constexpr size_t kFileListLineMax = 255;
constexpr const char* kFileListName = "D-1.DSK";

struct InstallSettings {
  std::string InstallDir = "C:\\GYWIN";
  bool InstallColorFiles = true;
  bool InstallShapeLibraries = true;
  bool InstallSampleFiles = true;
  bool ViewReadme = true;
  bool InstallProgManIcon = true;
};

// The program's one state record.
struct Installer {
  InstallSettings settings;
  std::string sourceRoot;  // ends with its separator
  plat::HINSTANCE module;
  plat::HWND dialog;
  // DDE
  bool DdeConnected = false;
  plat::HWND DdeServer;
  bool initiating = false;                // inside the INITIATE broadcast
  std::vector<plat::HGLOBAL> outstanding; // EXECUTE blocks not yet acknowledged
  // COPY_BOX
  plat::HWND copyBox;
  std::string copySource;
  std::string copyDestination;
};

Installer& TheInstaller();

// Start-up, the SETTINGS dialog and the exit code. sourceRoot is the folder the
// distribution's files are taken from, with its separator.
int InstallMain(const std::string& sourceRoot);
// The folder of the running program, with its separator.
std::string OwnSourceRoot();

// ---- The file list

struct FileListLine {
  std::string kind;
  std::string source;
  std::string destination;
};

// Splits one line: the kind, the source and the destination (which may hold blanks);
// two fields take the source as the destination, one word is all three.
FileListLine SplitFileListLine(std::string_view line);

struct FileList {
  std::vector<std::string> lines;  // the lines after the first
  bool cut = false;                // a line was longer than kFileListLineMax
};
// The list's lines up to the end of the file or a DOS end-of-file mark (^Z); nullopt
// when it cannot be read.
std::optional<FileList> ReadFileList(const std::string& linuxPath);

// Whether a line of this kind is copied under these settings.
bool KindSelected(const std::string& kind, const InstallSettings& settings);

// A file's name joined to a root (which ends with its separator): the path in the
// root's form and its Linux form, once the name is known to stay inside the root.
struct PlacedPath {
  std::string shown;
  std::string onDisk;
};
// Refused: an absolute name, a drive letter, "..", an empty component, a result longer
// than kPathMax, or one whose symlinks lead outside the root.
std::optional<PlacedPath> PlaceInside(const std::string& root, const std::string& name);

// ---- The steps

// The typed folder's text after the character rules (drive form upper-cased, one
// trailing separator dropped), or nullopt.
std::optional<std::string> CheckDirectoryText(const std::string& text);
// Reads control 102 and checks it; the accepted text becomes InstallDir.
bool ValidateInstallDir(plat::HWND dialog);
// Copies the listed files; false after a failure was reported (text 2).
bool CopyListedFiles();
void MakeProgManGroup();
void ShowReadme();

// The settings dialog's DDE messages.
void DdeAcknowledged(plat::HWND sender, plat::LPARAM lParam);
void DdeTerminated(plat::HWND sender);

// A message box with one of the program's texts, system-modal, captioned
// "Glyphora - Installation".
int ShowText(plat::UINT id, plat::UINT type);

}  // namespace install
