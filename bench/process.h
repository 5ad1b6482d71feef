// Running a whole program as a benchmark's work: its time from start to exit and its
// peak memory.
//
// A child started straight from a process inherits that process's peak memory in its
// own, so the program is started from a fresh copy of the benchmark (RunProcess), whose
// memory is still small, and that copy reports on it (ReportOnProcess).
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace bench {

// The first argument that makes a benchmark program call ReportOnProcess.
constexpr const char* kReportOnProcess = "--report-on-process";

struct ProcessRun {
  bool succeeded = false;  // started and exited with 0
  double seconds = 0;
  long peakKiB = 0;  // the largest resident set
};

// Runs argv (the program looked up on PATH) with the file actions given.
inline ProcessRun SpawnAndWait(char* const argv[], posix_spawn_file_actions_t* actions) {
  ProcessRun run;
  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  if (posix_spawnp(&pid, argv[0], actions, nullptr, argv, environ) != 0) return run;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  run.peakKiB = usage.ru_maxrss;
  return run;
}

// In the fresh copy: runs the program of argv with its output thrown away and prints
// "<succeeded> <seconds> <peak KiB>".
inline int ReportOnProcess(char* const argv[]) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  const ProcessRun run = SpawnAndWait(argv, &actions);
  posix_spawn_file_actions_destroy(&actions);
  std::printf("%d %.9f %ld\n", run.succeeded ? 1 : 0, run.seconds, run.peakKiB);
  return 0;
}

// Runs the program through a fresh copy of this benchmark program.
inline ProcessRun RunProcess(const std::vector<std::string>& args) {
  std::vector<std::string> all = {"/proc/self/exe", kReportOnProcess};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  int report[2];
  if (pipe(report) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, report[1], 1);
  posix_spawn_file_actions_addclose(&actions, report[0]);
  const ProcessRun copy = SpawnAndWait(argv.data(), &actions);
  posix_spawn_file_actions_destroy(&actions);
  close(report[1]);
  char text[128] = {};
  const ssize_t got = read(report[0], text, sizeof text - 1);
  close(report[0]);
  ProcessRun run;
  int succeeded = 0;
  if (!copy.succeeded || got <= 0 || std::sscanf(text, "%d %lf %ld", &succeeded, &run.seconds, &run.peakKiB) != 3)
    return {};
  run.succeeded = succeeded == 1;
  return run;
}

}  // namespace bench
