// SZDD expansion of the same 50 MB file by the layer and by msexpand, file to file.
// The compressed file is made once by mscompress and kept in the temporary folder.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "plat/lz.h"
#include "report.h"

namespace {

constexpr size_t kSize = 50u << 20;

// The folder is made on the first call and its path kept. An empty TMPDIR counts as unset, and the
// result of mkdir is not looked at because the folder normally remains from an earlier run.
std::string Folder() {
  static const std::string folder = [] {
    const char* tmp = std::getenv("TMPDIR");
    std::string path = std::string(tmp && *tmp ? tmp : "/tmp") + "/glyphora-bench-lz";
    ::mkdir(path.c_str(), 0755);
    return path;
  }();
  return folder;
}

std::string OriginalPath() { return Folder() + "/original"; }
// Prepare gives mscompress no output name, so this must match the name it picks: the input's with
// an underscore added.
std::string CompressedPath() { return OriginalPath() + "_"; }
std::string ExpandedPath() { return Folder() + "/expanded"; }

// Words from a small vocabulary, with a run of random bytes in every megabyte.
std::string MakeOriginal() {
  const char* words[] = {"glyph ", "headline ", "orbit\r\n", "spiral ", "shadow ", "fill ", "stroke\r\n", "path "};
  // The fixed seed gives the same bytes on each run, which lets Prepare recognise and reuse the
  // files of an earlier one.
  std::minstd_rand numbers(11);
  std::string bytes;
  bytes.reserve(kSize + 16);
  while (bytes.size() < kSize) {
    // Words are up to 9 bytes long, so the size can step over a megabyte boundary by as much as 8;
    // a test for exactly 0 would miss most boundaries. The 65536 bytes added then move the size
    // well out of the window.
    if (bytes.size() % (1u << 20) < 16) {
      for (int i = 0; i < 65536; ++i) bytes += static_cast<char>(numbers() & 0xFF);
    } else {
      bytes += words[numbers() % 8];
    }
  }
  bytes.resize(kSize);
  return bytes;
}

const std::string& Original() {
  static const std::string original = MakeOriginal();
  return original;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return in ? out.str() : std::string();
}

bool Prepare() {
  if (ReadAll(OriginalPath()) == Original()) {
    struct stat st {};
    if (::stat(CompressedPath().c_str(), &st) == 0 && st.st_size > 0) return true;
  }
  std::ofstream(OriginalPath(), std::ios::binary) << Original();
  // The original now matches, so an old compressed file left here would pass the size test of a
  // later run if mscompress failed.
  std::remove(CompressedPath().c_str());
  const std::string command = "mscompress '" + OriginalPath() + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// Compares what the last iteration wrote, then removes it so that the next benchmark cannot pass
// on this one's output.
void Check() {
  bench::Require(ReadAll(ExpandedPath()) == Original(), "the expanded file differs from the original");
  std::remove(ExpandedPath().c_str());
}

void BM_LayerExpand(benchmark::State& state) {
  bool copied = true;
  for (auto _ : state) {
    plat::OFSTRUCT info;
    const plat::HFILE source = plat::LZOpenFile(CompressedPath().c_str(), &info, plat::OF_READ);
    const plat::HFILE destination = plat::LZOpenFile(ExpandedPath().c_str(), &info, plat::OF_CREATE);
    const plat::LONG written = plat::LZCopy(source, destination);
    plat::LZClose(source);
    plat::LZClose(destination);
    copied = written == static_cast<plat::LONG>(kSize) && copied;
  }
  bench::Require(copied, "LZCopy failed");
  // Items are bytes, so the reported rate is bytes per second.
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kSize));
  Check();
}
BENCHMARK(BM_LayerExpand)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Msexpand(benchmark::State& state) {
  const std::string command = "msexpand < '" + CompressedPath() + "' > '" + ExpandedPath() + "'";
  bool expanded = true;
  // The command stands left of && so that it still runs after an earlier failure.
  for (auto _ : state) expanded = std::system(command.c_str()) == 0 && expanded;
  bench::Require(expanded, "msexpand failed");
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kSize));
  Check();
}
// msexpand takes over a minute for the file: one run. Both are timed by the clock, as
// msexpand runs in a child process.
BENCHMARK(BM_Msexpand)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  if (!Prepare()) {
    std::fprintf(stderr, "lz: mscompress is needed (scripts/setup.sh installs it)\n");
    return 1;
  }
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  // The names must carry the suffixes the registrations add. A megabyte here is 1e6 bytes: one
  // pass over the 52,428,800 bytes in 0.1 s gives 524.3 MB/s.
  const double ours = reporter.rate("BM_LayerExpand/real_time") / 1e6;
  const double theirs = reporter.rate("BM_Msexpand/iterations:1/real_time") / 1e6;
  if (theirs > 0) std::printf("layer %.1f MB/s, msexpand %.2f MB/s: %.1fx\n", ours, theirs, ours / theirs);
  std::printf("lz: %.1f MB/s\n", ours);
  return 0;
}
