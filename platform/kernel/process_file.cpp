// Files private to one running process.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "plat/kernel.h"

namespace plat {

namespace {

// A folder of this user's only: made with mode 0700, or an existing real folder
// owned by the user and closed to everyone else.
bool PrivateFolder(const std::string& path) {
  ::mkdir(path.c_str(), 0700);
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return false;
  return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

std::string ProcessFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
    const std::string folder = JoinPath(runtime, "glyphora");
    if (PrivateFolder(folder)) return folder;
  }
  const std::string folder = JoinPath(TempDirectory(), "glyphora-" + std::to_string(::getuid()));
  return PrivateFolder(folder) ? folder : std::string();
}

}  // namespace

std::string ProcessFilePath(const char* name) {
  if (!name || !*name || std::string(name).find('/') != std::string::npos) return {};
  const std::string folder = ProcessFolder();
  if (folder.empty()) return {};
  return JoinPath(folder, std::to_string(::getpid()) + "-" + name);
}

}  // namespace plat
