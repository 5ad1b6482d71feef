// The whole export process at 300 dpi on generated documents of 100, 1,000 and 10,000
// objects: `glyphwin --export-png`, beside Inkscape exporting the same drawing written
// as SVG and Ghostscript rendering our Plexa export of it. Each output is checked
// outside the timed loop. The closing figure is our speed as a multiple of Inkscape's
// at 1,000 objects (the multiple of Ghostscript's is printed before it).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "document/document.h"
#include "document/document_file.h"
#include "framework/block_fields.h"
#include "framework/colors.h"
#include "plat/kernel.h"
#include "render/handlers.h"
#include "mixed_objects.h"
#include "report.h"

// Times whole child processes, so program start-up, reading the drawing and writing the PNG all
// count. DrawingOf makes the input files for a size on first demand, ahead of the timed loop, and
// keeps their paths for the later benchmarks. Export holds the steps the three programs share, and
// each benchmark passes it a Command that builds that program's argument list. Run starts the
// process and waits for it, and main looks the rates up by benchmark name.
extern char** environ;

namespace {

using namespace editor;

constexpr int64_t kSizes[] = {100, 1000, 10000};
constexpr int kDpi = 300;
constexpr int kPageWidth = 792, kPageHeight = 612;  // Letter, landscape

// The same object as an SVG path in page points, y down.
std::string SvgPath(const ObjectRecord& object) {
  std::string d;
  char number[64];
  const auto point = [&](Point p) {
    // Page points have y up and SVG has y down, so a point at y = 600 is written as 12.
    std::snprintf(number, sizeof number, "%.3f %.3f ", p.x, kPageHeight - p.y);
    d += number;
  };
  // Segments are numbered from 1, so the count itself is a valid index.
  for (int i = 1; i <= object.path.count; ++i) {
    const PathSegment& s = object.path.segment(i);
    // The comma operator keeps the letter and its points under the one if.
    if (s.kind == kMoveTo) d += "M ", point(s.p1);
    if (s.kind == kLineTo) d += "L ", point(s.p1);
    if (s.kind == kCurveTo) d += "C ", point(s.p1), point(s.p2), point(s.p3);
    if (s.kind == kClosePath) d += "Z ";
  }
  // Fill and stroke are fixed here apart from the test for type 1, so a change to the look of the
  // mixed objects has to be repeated in this function.
  const std::string fill = object.fillType == 1 ? "#0066ff" : "none";
  return "<path d=\"" + d + "\" fill=\"" + fill +
         "\" stroke=\"#000\" stroke-width=\"1\" stroke-linecap=\"round\" stroke-linejoin=\"round\"/>\n";
}

struct Drawing {
  std::string gyf, svg, plx;
};

std::string Folder() {
  // Function statics run once: every call gives the same path, and the process id keeps
  // simultaneous runs apart.
  static const std::string folder = plat::TempDirectory() + "/bench_export." + std::to_string(getpid());
  static const bool made = std::system(("mkdir -p '" + folder + "'").c_str()) == 0;
  return made ? folder : plat::TempDirectory();
}

// Gives the child's exit code, or -1 when it could not be started or was ended by a signal. The
// arguments are taken by value because argv points into their writable text, which must stay put
// until the spawn.
int Run(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", 1, 0);  // O_WRONLY
  posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", 1, 0);
  pid_t child = 0;
  const int spawned = posix_spawnp(&child, argv[0], &quiet, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (spawned != 0) return -1;
  int status = 0;
  // Blocks until the child ends, which is what makes an iteration last as long as the process.
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The document, its SVG twin and our Plexa export of it, made once per size.
const Drawing& DrawingOf(int64_t objects) {
  static std::map<int64_t, Drawing> drawings;
  // An empty gyf marks a size not made yet. Map entries do not move when others are added, so the
  // returned reference stays good.
  Drawing& drawing = drawings[objects];
  if (!drawing.gyf.empty()) return drawing;
  const std::string base = Folder() + "/mixed" + std::to_string(objects);
  drawing = {base + ".gyf", base + ".svg", base + ".plx"};
  DocumentState doc;
  if (!StartDocument(doc)) std::abort();
  NewDocument(doc, PageLayout{2, kPageHeight, kPageWidth});
  std::ofstream svg(drawing.svg);
  // Size in pt and a viewBox of the same numbers make one SVG unit a point.
  svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kPageWidth << "pt\" height=\"" << kPageHeight
      << "pt\" viewBox=\"0 0 " << kPageWidth << " " << kPageHeight << "\">\n";
  for (int64_t k = 0; k < objects; ++k) {
    const ObjectRecord object = bench::PageMixedObject(k);
    if (!AddObject(doc, object)) std::abort();
    svg << SvgPath(object);
  }
  // The stream's destructor writes out what is still buffered on return, before Inkscape is
  // started.
  svg << "</svg>\n";
  if (!SaveDocument(doc, drawing.gyf)) std::abort();
  EndDocument(doc);
  if (Run({GLYPHWIN_PATH, "--export-plx", drawing.gyf, drawing.plx}) != 0) std::abort();
  return drawing;
}

// The PNG's width and height from its header chunk.
bool IsPagePicture(const std::string& png) {
  std::ifstream in(png, std::ios::binary);
  unsigned char header[24] = {};
  if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
  // PNG stores these numbers high byte first, the width at byte 16 and the height at 20.
  const auto word = [&](int at) { return header[at] << 24 | header[at + 1] << 16 | header[at + 2] << 8 | header[at + 3]; };
  // Multiplying first keeps the division exact: 792 * 300 / 72 is 3300 and 612 gives 2550, whereas
  // 300 / 72 alone would truncate to 4.
  return word(16) == kPageWidth * kDpi / 72 && word(20) == kPageHeight * kDpi / 72;
}

bool Installed(const char* program) {
  return std::system(("command -v " + std::string(program) + " > /dev/null 2>&1").c_str()) == 0;
}

using Command = std::vector<std::string> (*)(const Drawing& drawing, const std::string& png);

void Export(benchmark::State& state, const char* name, const char* program, Command command) {
  if (!Installed(program)) {
    state.SkipWithError((std::string(program) + " is not installed").c_str());
    return;
  }
  const Drawing& drawing = DrawingOf(state.range(0));
  const std::string png = Folder() + "/out." + name + "." + std::to_string(state.range(0)) + ".png";
  bool ran = true;
  // Run stands left of && so that it is still called after a failure, and one failure keeps ran
  // false.
  for (auto _ : state) ran = Run(command(drawing, png)) == 0 && ran;
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(std::to_string(state.range(0)) + " objects");
  bench::Require(ran && IsPagePicture(png), std::string(name) + ": the export did not make the page's picture");
  std::remove(png.c_str());
}

void BM_Glyphwin(benchmark::State& state) {
  Export(state, "glyphwin", GLYPHWIN_PATH, [](const Drawing& d, const std::string& png) -> std::vector<std::string> {
    return {GLYPHWIN_PATH, "--export-png", d.gyf, png, "--dpi", std::to_string(kDpi)};
  });
}

void BM_Inkscape(benchmark::State& state) {
  Export(state, "inkscape", "inkscape", [](const Drawing& d, const std::string& png) -> std::vector<std::string> {
    return {"inkscape", "--export-type=png", "--export-dpi=" + std::to_string(kDpi), "--export-filename=" + png, d.svg};
  });
}

void BM_Ghostscript(benchmark::State& state) {
  Export(state, "gs", "gs", [](const Drawing& d, const std::string& png) -> std::vector<std::string> {
    // EPSCrop takes the page size from the file's bounding box, which the pixel size check relies
    // on.
    return {"gs", "-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-dEPSCrop", "-sDEVICE=png16m",
            "-r" + std::to_string(kDpi), "-sOutputFile=" + png, d.plx};
  });
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (const int64_t n : kSizes) b->Arg(n);
  // Wall time is needed because the work happens in another process. Both settings become part of
  // the benchmark names that main looks up.
  b->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
}

BENCHMARK(BM_Glyphwin)->Apply(Sizes);
BENCHMARK(BM_Inkscape)->Apply(Sizes);
BENCHMARK(BM_Ghostscript)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  // These names must match the registered ones exactly, including the iteration count set in
  // Sizes.
  const double ours = reporter.rate("BM_Glyphwin/1000/iterations:3/real_time");
  const double inkscape = reporter.rate("BM_Inkscape/1000/iterations:3/real_time");
  const double gs = reporter.rate("BM_Ghostscript/1000/iterations:3/real_time");
  std::printf("export against Ghostscript: %.2f x\n", gs > 0 ? ours / gs : 0.0);
  std::printf("export: %.2f x\n", inkscape > 0 ? ours / inkscape : 0.0);
  std::system(("rm -rf '" + Folder() + "'").c_str());
  return 0;
}
