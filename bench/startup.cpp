// glyphwin's start-up, from process start to its first idle loop and to its exit after
// closing at once, side by side with a minimal Qt Widgets program opening one window.
// Both run on Qt's offscreen platform with private settings and temporary folders.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "report.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::filesystem::path Beside(const char* name) {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / name;
}

struct Run {
  double idleSeconds = 0;
  double exitSeconds = 0;
  bool ok = false;
};

// Starts the program with "--close-when-idle" (ignored by the peer), waits for its
// "idle" line and for its end with status 0.
Run Start(const std::filesystem::path& program) {
  Run run;
  int out[2];
  if (pipe(out) != 0) return run;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const std::string path = program.string();
  char* const argv[] = {const_cast<char*>(path.c_str()), const_cast<char*>("--close-when-idle"), nullptr};
  const Clock::time_point begin = Clock::now();
  pid_t child = 0;
  const int spawned = posix_spawn(&child, path.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(out[1]);
  if (spawned != 0) {
    close(out[0]);
    return run;
  }
  char line[16] = {};
  const ssize_t got = read(out[0], line, sizeof line - 1);
  run.idleSeconds = std::chrono::duration<double>(Clock::now() - begin).count();
  char rest[256];
  while (read(out[0], rest, sizeof rest) > 0) {
  }
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  run.exitSeconds = std::chrono::duration<double>(Clock::now() - begin).count();
  run.ok = got > 0 && std::string(line).rfind("idle", 0) == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

void Measure(benchmark::State& state, const char* name) {
  const std::filesystem::path program = Beside(name);
  // Untimed: glyphwin's first start installs its preview images, which later starts find.
  bench::Require(Start(program).ok, std::string(name) + " did not start, idle and end with 0");
  double idle = 0, exit = 0;
  for (auto _ : state) {
    const Run run = Start(program);
    bench::Require(run.ok, std::string(name) + " did not start, idle and end with 0");
    idle += run.idleSeconds;
    exit += run.exitSeconds;
    state.SetIterationTime(run.exitSeconds);
  }
  state.counters["idle_ms"] = benchmark::Counter(idle * 1000 / static_cast<double>(state.iterations()));
  state.counters["exit_ms"] = benchmark::Counter(exit * 1000 / static_cast<double>(state.iterations()));
  state.SetItemsProcessed(state.iterations());
}

void BM_Glyphwin(benchmark::State& state) { Measure(state, "glyphwin"); }
void BM_QtWindow(benchmark::State& state) { Measure(state, "bench_qt_window"); }

BENCHMARK(BM_Glyphwin)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_QtWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path home = std::filesystem::temp_directory_path() / "glyphora-bench-startup";
  std::filesystem::create_directories(home / "config");
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("TMPDIR", home.c_str(), 1);
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  const double ours = reporter.rate("BM_Glyphwin/iterations:20/manual_time");
  const double theirs = reporter.rate("BM_QtWindow/iterations:20/manual_time");
  std::filesystem::remove_all(home);
  std::printf("startup: %.2f x the start-up and exit of a minimal Qt window\n", ours > 0 ? theirs / ours : 0.0);
  return 0;
}
