// Programs started by argument vector, and the single-instance lock.
#include <fcntl.h>
#include <spawn.h>
#include <strings.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>

#include "plat/kernel.h"
#include "plat/program.h"

extern char** environ;

namespace plat {

namespace {

// WinExec reports success as any value above 31, so callers that test for that range accept 33,
// while 2 and 0 read as errors.
constexpr UINT kStarted = 33;
constexpr UINT kNotFound = 2;
constexpr UINT kFailed = 0;

// Orders command names without regard to case, so "readme.exe" finds the entry "README.EXE" and
// two spellings of one name cannot both be in the map.
struct NoCase {
  bool operator()(const std::string& a, const std::string& b) const { return ::strcasecmp(a.c_str(), b.c_str()) < 0; }
};

std::map<std::string, std::vector<std::string>, NoCase>& Commands() {
  static std::map<std::string, std::vector<std::string>, NoCase> commands{{"README.EXE", {"xdg-open"}}};
  return commands;
}

// Cuts at the last slash of either kind, so "C:\WIN\readme.exe" gives "readme.exe"; a path that
// ends in a slash gives an empty name.
std::string FileNameOf(const std::string& path) {
  const size_t cut = path.find_last_of("/\\");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// The started programs not yet reaped: finished ones are collected at the next start.
std::vector<pid_t>& Children() {
  static std::vector<pid_t> children;
  return children;
}

void ReapFinished() {
  auto& children = Children();
  for (size_t i = 0; i < children.size();) {
    // Zero means the child still runs. A pid means it was just reaped, and an error means there is
    // nothing left to wait for, so both drop the entry. The last entry moves into the gap, which
    // is why i stays put.
    if (::waitpid(children[i], nullptr, WNOHANG) != 0) {
      children[i] = children.back();
      children.pop_back();
    } else {
      ++i;
    }
  }
}

std::map<std::string, int>& HeldLocks() {
  static std::map<std::string, int> locks;
  return locks;
}

// Starts args through the command map: 0, or the error of the start.
int Spawn(const std::vector<std::string>& args, pid_t& child) {
  if (args.empty() || args[0].empty()) return ENOENT;
  std::vector<std::string> full;
  const auto mapped = Commands().find(FileNameOf(args[0]));
  if (mapped != Commands().end()) {
    // The mapped command replaces only args[0]: {"README.EXE", "a.txt"} starts as {"xdg-open",
    // "a.txt"}.
    full = mapped->second;
    full.insert(full.end(), args.begin() + 1, args.end());
  } else {
    full = args;
  }
  // argv points into the strings of full, so full must not change from here until the spawn call
  // returns.
  std::vector<char*> argv;
  for (std::string& arg : full) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return ::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ);
}

bool IsNotFound(int error) { return error == ENOENT || error == EACCES; }

}  // namespace

UINT WinExec(const std::vector<std::string>& args, int) {
  ReapFinished();
  pid_t child = 0;
  const int error = Spawn(args, child);
  if (error != 0) return IsNotFound(error) ? kNotFound : kFailed;
  Children().push_back(child);
  return kStarted;
}

// Waits for the program and returns its exit code. The child is not added to Children(), or
// ReapFinished could collect its status first. A program ended by a signal counts as
// kProgramFailed.
int RunProgram(const std::vector<std::string>& args) {
  pid_t child = 0;
  const int error = Spawn(args, child);
  if (error != 0) return IsNotFound(error) ? kProgramNotFound : kProgramFailed;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return kProgramFailed;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : kProgramFailed;
}

// An empty command removes the mapping, the built-in README.EXE one included.
void MapCommand(const std::string& name, const std::vector<std::string>& command) {
  if (command.empty()) {
    Commands().erase(name);
  } else {
    Commands()[name] = command;
  }
}

std::string InstanceLockPath(const std::string& name) {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  // Only an absolute XDG_RUNTIME_DIR is used. The temporary folder may be shared between users, so
  // the user id in the file name keeps their locks apart.
  const std::string folder = runtime && runtime[0] == '/' ? runtime : TempDirectory();
  return JoinPath(folder, "glyphora-" + name + "-" + std::to_string(::getuid()) + ".lock");
}

bool AcquireInstanceLock(const std::string& name) {
  // flock treats a second open of the same file as a rival even within one process, so a name
  // already held must be answered here.
  if (HeldLocks().count(name)) return true;
  // Without O_CLOEXEC a started program would inherit the descriptor and keep the lock after this
  // process released it or ended.
  const int fd = ::open(InstanceLockPath(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  HeldLocks()[name] = fd;
  return true;
}

// Closing the descriptor drops the lock; the lock file itself stays on disk for the next open.
void ReleaseInstanceLock(const std::string& name) {
  const auto held = HeldLocks().find(name);
  if (held == HeldLocks().end()) return;
  ::close(held->second);
  HeldLocks().erase(held);
}

}  // namespace plat
