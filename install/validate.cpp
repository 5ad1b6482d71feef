// The folder the user types: its character rules, then whether it exists or can be made.
#include <cctype>
#include <cstring>

#include "install/install_resources.h"
#include "install/installer.h"
#include "plat/directories.h"

namespace install {

namespace {

using namespace plat;
using namespace resources::install;

// The Part's characters, and those that would break the DDE command or the menu entry.
constexpr const char* kRefused = ".,+|><?* ()[]\"";
constexpr size_t kShortest = 3;

bool AllowedCharacters(const std::string& text) { return text.find_first_of(kRefused) == std::string::npos; }

std::optional<std::string> CheckDriveForm(std::string text) {
  if (text.size() < kShortest || text[1] != ':' || text[2] != '\\') return std::nullopt;
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (text[0] < 'A' || text[0] > 'Z') return std::nullopt;
  return text;
}

enum class Folder { Accepted, Declined, Refused };

// Changes to the folder to learn whether it exists (asking to overwrite it then), or
// makes it; the current directory is restored.
Folder ExistingOrMade(const std::string& dir) {
  const std::string saved = DosGetCurrentDirectory();
  Folder answer = Folder::Accepted;
  if (DosChangeDirectory(dir)) {
    if (ShowText(kTextDirectoryExists, MB_YESNO | MB_ICONQUESTION) != IDYES) answer = Folder::Declined;
  } else if (!DosMakeDirectory(dir)) {
    answer = Folder::Refused;
  }
  DosChangeDirectory(saved);
  return answer;
}

}  // namespace

std::optional<std::string> CheckDirectoryText(const std::string& typed) {
  std::string text = typed;
  if (!text.empty() && (text.back() == '\\' || (text.back() == '/' && text[0] == '/'))) text.pop_back();
  if (text.size() > kInstallDirMax || !AllowedCharacters(text)) return std::nullopt;
  if (!text.empty() && text[0] == '/') return text.size() >= 2 ? std::optional<std::string>(text) : std::nullopt;
  return CheckDriveForm(text);
}

bool ValidateInstallDir(HWND dialog) {
  // Room for more than the edit's limit, so that nothing typed is cut unseen.
  char typed[kDirectoryEditLimit + 64] = {};
  GetDlgItemText(dialog, kDirectoryEdit, typed, sizeof typed);
  const std::optional<std::string> dir = CheckDirectoryText(typed);
  const Folder folder = dir ? ExistingOrMade(*dir) : Folder::Refused;
  if (folder == Folder::Accepted) TheInstaller().settings.InstallDir = *dir;
  if (folder == Folder::Refused) ShowText(kTextInvalidDirectory, MB_OK | MB_ICONSTOP);
  return folder == Folder::Accepted;
}

}  // namespace install
