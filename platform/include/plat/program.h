// Other programs started by the running one, and the lock that keeps a program to one
// running instance.
#pragma once

#include <string>
#include <vector>

#include "plat/types.h"

namespace plat {

// Starts a program from an argument vector, with no shell in between: args[0] is the
// program and the others reach it unchanged. A program name of the Parts (such as
// "README.EXE") is first looked up, by its file name and case-insensitively, in the
// command map; otherwise args[0] is a path, or a name searched in PATH. The show mode
// is accepted for the callers' sake. Returns a value above 31 when the program was
// started, 2 when it was not found, 0 on other failures.
UINT WinExec(const std::vector<std::string>& args, int show);
// Runs a program as WinExec starts it and waits for its end: its exit status (0-255),
// kProgramNotFound when it was not found, kProgramFailed when it could not be started
// or was ended by a signal.
constexpr int kProgramNotFound = -2;
constexpr int kProgramFailed = -1;
int RunProgram(const std::vector<std::string>& args);
// Maps a program name to the Linux command that stands in for it; the caller's own
// arguments follow the command's. An empty command removes the name. README.EXE maps
// to xdg-open, which shows the file given to it.
void MapCommand(const std::string& name, const std::vector<std::string>& command);

// Takes the lock named (a lock file in the runtime folder) for the rest of the
// process's life; false when another process holds it.
bool AcquireInstanceLock(const std::string& name);
void ReleaseInstanceLock(const std::string& name);
// The lock file of the name.
std::string InstanceLockPath(const std::string& name);

}  // namespace plat
