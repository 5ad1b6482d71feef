// Current, changed and new directories, and the drive table that gives drive paths
// their folders.
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <map>

#include "plat/directories.h"
#include "plat/kernel.h"

namespace plat {

namespace {

constexpr const char* kDriveProfile = "DRIVES.INI";

// Folders set while the program runs, keyed by upper-case letter; DriveFolder looks here before it
// reads the profile.
std::map<char, std::string>& ChosenDrives() {
  static std::map<char, std::string> drives;
  return drives;
}

char DriveKey(char letter) { return static_cast<char>(std::toupper(static_cast<unsigned char>(letter))); }

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

}  // namespace

// "C:" and "C:\x" pass, but "C:x" does not, since a third character has to be a separator.
bool IsDrivePath(const std::string& path) {
  return path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':' &&
         (path.size() == 2 || IsSeparator(path[2]));
}

// Tries the chosen folder, then the [Drives] entry of the profile, then HOME for drive C alone.
// The last two count only when they start with a slash. An empty result means the drive has no
// folder.
std::string DriveFolder(char letter) {
  const char key = DriveKey(letter);
  if (const auto chosen = ChosenDrives().find(key); chosen != ChosenDrives().end()) return chosen->second;
  char folder[MAX_PATH * 4];
  const char name[2] = {key, '\0'};
  if (GetPrivateProfileString("Drives", name, "", folder, sizeof folder, kDriveProfile) > 0 && folder[0] == '/')
    return folder;
  if (key != 'C') return {};
  const char* home = std::getenv("HOME");
  return home && home[0] == '/' ? home : "";
}

// An empty folder drops the choice, so the profile and HOME decide again.
void SetDriveFolder(char letter, const std::string& folder) {
  if (folder.empty()) {
    ChosenDrives().erase(DriveKey(letter));
  } else {
    ChosenDrives()[DriveKey(letter)] = folder;
  }
}

// With D at "/mnt/d/", "D:\a\\b" becomes "/mnt/d/a/b": separators turn into slashes and one that
// follows a slash is skipped. Relative paths and drives without a folder give an empty string,
// which the callers below treat as failure.
std::string LinuxPath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  if (!IsDrivePath(path)) return {};
  std::string mapped = DriveFolder(path[0]);
  if (mapped.empty()) return {};
  for (size_t i = 2; i < path.size(); ++i) {
    const char c = IsSeparator(path[i]) ? '/' : path[i];
    if (c == '/' && !mapped.empty() && mapped.back() == '/') continue;
    mapped += c;
  }
  return mapped;
}

std::string DosGetCurrentDirectory() {
  // Called this way, getcwd allocates a buffer of the right size, which must be freed here.
  char* here = ::getcwd(nullptr, 0);
  if (!here) return {};
  std::string folder = here;
  std::free(here);
  return folder;
}

bool DosChangeDirectory(const std::string& path) {
  const std::string folder = LinuxPath(path);
  return !folder.empty() && ::chdir(folder.c_str()) == 0;
}

bool DosMakeDirectory(const std::string& path) {
  const std::string folder = LinuxPath(path);
  // Only the last folder is made; its parent must exist.
  return !folder.empty() && ::mkdir(folder.c_str(), 0755) == 0;
}

}  // namespace plat
