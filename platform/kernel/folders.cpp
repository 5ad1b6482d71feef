// The folders the programs keep their files in.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "plat/kernel.h"

namespace plat {

namespace {

// An empty HOME counts as unset. The user database comes next, and /tmp is the last resort.
std::string HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home && *home) return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
  return "/tmp";
}

// $variable when it names an absolute path, else the fallback below the home folder.
std::string XdgFolder(const char* variable, const char* fallback) {
  if (const char* value = std::getenv(variable); value && value[0] == '/') return value;
  return JoinPath(HomeDirectory(), fallback);
}

// Creates the folder and its parents when missing.
void MakeFolders(const std::string& path) {
  // The search starts at 1 to pass over the root slash: "/a/b/c" makes "/a", then "/a/b", and the
  // call below the loop makes the last folder. Results are ignored, because mkdir also fails for a
  // folder that already exists.
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    ::mkdir(path.substr(0, slash).c_str(), 0755);
  ::mkdir(path.c_str(), 0755);
}

// Returns the path even when the folder could not be made, so a failure shows up only when a file
// in it is used.
std::string MadeFolder(const std::string& folder) {
  MakeFolders(folder);
  return folder;
}

std::string ProductFolder(const char* variable, const char* fallback) {
  return MadeFolder(JoinPath(XdgFolder(variable, fallback), "glyphora"));
}

}  // namespace

// An absolute name wins over the folder, and a slash is added only where the folder lacks one.
std::string JoinPath(const std::string& folder, const std::string& name) {
  if (!name.empty() && name.front() == '/') return name;
  if (folder.empty()) return name;
  return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string WindowsDirectory() { return ProductFolder("XDG_CONFIG_HOME", ".config"); }

std::string ProgramDataDirectory() { return ProductFolder("XDG_DATA_HOME", ".local/share"); }

std::string CacheDirectory() { return ProductFolder("XDG_CACHE_HOME", ".cache"); }

std::string UserDataHome() { return MadeFolder(XdgFolder("XDG_DATA_HOME", ".local/share")); }

std::string UserConfigHome() { return MadeFolder(XdgFolder("XDG_CONFIG_HOME", ".config")); }

// A relative TMPDIR is ignored. Unlike the folders above, this one is not created.
std::string TempDirectory() {
  if (const char* value = std::getenv("TMPDIR"); value && value[0] == '/') return value;
  return "/tmp";
}

// Returns the length without the null on success, or the size needed with it. A 20-character path
// with size 20 returns 21 and writes nothing; with size 21 it is copied and 20 is returned.
UINT GetWindowsDirectory(char* buffer, UINT size) {
  const std::string folder = WindowsDirectory();
  const auto length = static_cast<UINT>(folder.size());
  if (!buffer || size <= length) return length + 1;
  std::memcpy(buffer, folder.c_str(), length + 1);
  return length;
}

}  // namespace plat
