// A page of mixed objects printed on a virtual raster printer (bands of 512 rows) in fast
// mode (straight on the printer's bands) and compatible mode (screen bitmaps strip by
// strip, copied to the printer) at 300 and 600 dpi: time and object renders per page.
// Both modes must print the same pixels, checked outside the timed loops. The closing
// figure is compatible mode's time as a multiple of fast mode's, the worse resolution.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "editor/interchange/printing.h"
#include "engine_context.h"
#include "mixed_objects.h"
#include "plat/print.h"
#include "report.h"
#include "testing/session.h"

namespace {

using namespace editor;

constexpr int kObjects = 200;
constexpr int kBandRows = 512;
const PageLayout kLetter{1, 612, 792};

struct Printing {
  plat::testing::Session session;
  bench::Context context;
  DocumentState doc;

  Printing() {
    if (!StartDocument(doc)) std::abort();
    NewDocument(doc, kLetter);
    for (int k = 0; k < kObjects; ++k)
      if (!AddObject(doc, bench::PageMixedObject(k))) std::abort();
  }
  ~Printing() { EndDocument(doc); }

  // One page on a printer of the page's size at dpi.
  PrintOutcome print(plat::VirtualPrinter& printer, int dpi, int16_t mode) {
    printer = plat::RasterPrinter(dpi, kBandRows);
    printer.printingOffset = plat::POINT{};
    printer.pageWidth = dpi * 17 / 2;
    printer.pageHeight = dpi * 11;
    session.choosePrinter(&printer);
    PrintRequest request;
    request.ctx = context.handle();
    request.printMode = mode;
    request.page = kLetter;
    request.showMessages = false;
    return PrintDocument(request, doc);
  }
};

Printing& Shared() {
  static Printing printing;
  return printing;
}

// Fast and compatible mode print the same page.
bool SamePages(int dpi) {
  plat::VirtualPrinter fast, compatible;
  return Shared().print(fast, dpi, kFastPrint).printed &&
         Shared().print(compatible, dpi, kCompatiblePrint).printed && fast.pages.size() == 1 &&
         compatible.pages.size() == 1 && fast.pages[0].pixels == compatible.pages[0].pixels &&
         std::count(fast.pages[0].pixels.begin(), fast.pages[0].pixels.end(), 0xFFFFFFu) <
             static_cast<long>(fast.pages[0].pixels.size());
}

void BM_Print(benchmark::State& state, int16_t mode) {
  const int dpi = static_cast<int>(state.range(0));
  PrintOutcome outcome;
  bool printed = true;
  for (auto _ : state) {
    plat::VirtualPrinter printer;
    outcome = Shared().print(printer, dpi, mode);
    printed = outcome.printed && printed;
  }
  bench::Require(printed, "the page was not printed: " + outcome.message);
  state.SetItemsProcessed(state.iterations());
  state.counters["object_renders"] = outcome.objectRenders;
  state.counters["strips"] = outcome.strips;
  state.SetLabel(std::to_string(dpi) + " dpi, " + std::to_string(kObjects) + " objects");
  bench::Require(SamePages(dpi), "fast and compatible mode printed different pages");
}

constexpr int kRepetitions = 3;

void Register() {
  for (const int dpi : {300, 600}) {
    benchmark::RegisterBenchmark("BM_PrintFast", BM_Print, kFastPrint)->Arg(dpi)->Repetitions(kRepetitions)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_PrintCompatible", BM_Print, kCompatiblePrint)->Arg(dpi)
        ->Repetitions(kRepetitions)->Unit(benchmark::kMillisecond);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  double worst = 0;
  for (const int dpi : {300, 600}) {
    const std::string arg = "/" + std::to_string(dpi) + "/repeats:" + std::to_string(kRepetitions);
    const double fast = reporter.rate("BM_PrintFast" + arg), compatible = reporter.rate("BM_PrintCompatible" + arg);
    if (fast > 0 && compatible > 0) worst = std::max(worst, fast / compatible);
  }
  std::printf("print: %.2f x\n", worst);
  return 0;
}
