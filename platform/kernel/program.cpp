// The running program: the system version it reports and its own file.
#include <unistd.h>

#include <climits>
#include <string>

#include "plat/kernel.h"

namespace plat {

namespace {

constexpr BYTE kMajorVersion = 3;
constexpr BYTE kMinorVersion = 10;

}  // namespace

DWORD GetVersion() { return static_cast<DWORD>(kMajorVersion) | (static_cast<DWORD>(kMinorVersion) << 8); }

std::string ProgramFilePath() {
  char path[PATH_MAX];
  const ssize_t length = ::readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

}  // namespace plat
