// The document store at 100, 1,000 and 10,000 objects of a mixed document: each edit
// with its Undo, the hit tests, Save and Load; time and work-file bytes per operation.
// The closing figure is the largest growth from 100 to 10,000 objects of the cost of an
// edit with its Undo, or of Save and Load per object.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "document/document.h"
#include "document/document_file.h"
#include "document/edits.h"
#include "document/selection.h"
#include "document/undo.h"
#include "plat/kernel.h"
#include "mixed_shapes.h"
#include "report.h"

namespace {

using namespace editor;

// The closing figure looks up the names ending in /100 and /10000, so those two sizes must stay
// here; without them every pair in main is skipped.
constexpr int64_t kSizes[] = {100, 1000, 10000};
const ViewMapping kView{1, 0, 0, -1, 0, 800};

// One document per size, built once.
DocumentState& Document(int64_t objects) {
  // The documents are shared by all benchmarks of a size, so each benchmark has to leave its
  // document as it found it.
  static std::map<int64_t, std::unique_ptr<DocumentState>> documents;
  auto& doc = documents[objects];
  if (!doc) {
    doc = std::make_unique<DocumentState>();
    // A failure here ends the process, because the map already holds the new document and the next
    // call would hand it out half built.
    if (!StartDocument(*doc)) std::abort();
    for (int64_t k = 0; k < objects; ++k)
      if (!AddObject(*doc, bench::MixedObject(k))) std::abort();
    if (!SwitchToObject(*doc, 1)) std::abort();
  }
  return *doc;
}

// The process id keeps two runs at once apart, and the size keeps documents apart: process 4711 at
// 100 objects gives bench_store.4711.100.gyf.
std::string SavedPath(int64_t objects) {
  return plat::TempDirectory() + "/bench_store." + std::to_string(getpid()) + "." + std::to_string(objects) + ".gyf";
}

// Takes the counters' values from before the loop and divides the growth by the iterations: 5,000
// before, 45,000 after and 20 iterations give 2,000 B/op. The counters must run on through the
// loop, which is why BM_Load sums its own.
void CountBytes(benchmark::State& state, const DocumentState& doc, uint64_t read, uint64_t written) {
  const auto per = [&](uint64_t bytes) {
    return static_cast<double>(bytes) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  };
  state.counters["read B/op"] = per(doc.work.bytesRead - read);
  state.counters["written B/op"] = per(doc.work.bytesWritten - written);
}

// Runs edit then its Undo each iteration; both must succeed.
template <class Edit>
void EditAndUndo(benchmark::State& state, Edit edit) {
  DocumentState& doc = Document(state.range(0));
  // Read after Document has returned, so that the bytes of building it are not counted.
  const uint64_t read = doc.work.bytesRead, written = doc.work.bytesWritten;
  bool succeeded = true;
  // The old result stands last in the chain; if it stood first, one failure would skip the work of
  // all later iterations.
  for (auto _ : state) succeeded = edit(doc) && Undo(doc) && succeeded;
  bench::Require(succeeded, "the edit or its undo failed");
  bench::Require(ObjectCount(doc) == static_cast<uint32_t>(state.range(0)), "the count changed");
  state.SetItemsProcessed(state.iterations());
  CountBytes(state, doc, read, written);
}

void BM_ToTop(benchmark::State& state) {
  // Object 1 is the lowest, so it passes every other object on its way up, and Undo makes it the
  // lowest again for the next iteration.
  EditAndUndo(state, [](DocumentState& doc) { return MoveToTop(doc, 1); });
}
void BM_ToBottom(benchmark::State& state) {
  EditAndUndo(state, [](DocumentState& doc) { return MoveToBottom(doc, ObjectCount(doc)); });
}
void BM_Delete(benchmark::State& state) {
  EditAndUndo(state, [](DocumentState& doc) { return DeleteObject(doc, 1); });
}
void BM_Duplicate(benchmark::State& state) {
  EditAndUndo(state, [](DocumentState& doc) { return DuplicateObject(doc, 1); });
}

// Argument: the number of objects; the second, 1 for a hit on the lowest object (every
// object above it is looked at) and 0 for a miss.
void BM_HitTest(benchmark::State& state) {
  DocumentState& doc = Document(state.range(0));
  const bool hit = state.range(1) == 1;
  const uint64_t read = doc.work.bytesRead, written = doc.work.bytesWritten;
  bool right = true;
  for (auto _ : state) {
    const bool found = hit ? HitTestPoints(doc, kView, 751, 99) : HitTestPoints(doc, kView, 780, 20);
    // A hit must also leave object 1 current; for a miss only the answer is checked.
    right = found == hit && (!hit || doc.current == 1) && right;
  }
  bench::Require(right, "the hit test answered wrongly");
  state.SetItemsProcessed(state.iterations());
  CountBytes(state, doc, read, written);
}

void BM_Save(benchmark::State& state) {
  DocumentState& doc = Document(state.range(0));
  const std::string path = SavedPath(state.range(0));
  const uint64_t read = doc.work.bytesRead, written = doc.work.bytesWritten;
  bool saved = true;
  for (auto _ : state) saved = SaveDocument(doc, path) && saved;
  bench::Require(saved, "the save failed");
  // Items are objects here, not saves, so the growth main works out is per object.
  state.SetItemsProcessed(state.iterations() * state.range(0));
  CountBytes(state, doc, read, written);
}

void BM_Load(benchmark::State& state) {
  DocumentState& doc = Document(state.range(0));
  const std::string path = SavedPath(state.range(0));
  // Writes the file itself, so that it also works when the command line leaves BM_Save out.
  if (!SaveDocument(doc, path)) std::abort();
  uint64_t written = 0;
  bool loaded = true;
  for (auto _ : state) {
    // Loads into the shared document what was just saved from it, so its objects stay the same for
    // later benchmarks.
    loaded = LoadDocument(doc, path) && ObjectCount(doc) == static_cast<uint32_t>(state.range(0)) && loaded;
    written += doc.work.bytesWritten;  // a fresh work file each time
  }
  bench::Require(loaded, "the load failed");
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.counters["written B/op"] = static_cast<double>(written) / static_cast<double>(state.iterations());
  // Makes object 1 current again, as Document left it.
  if (!SwitchToObject(doc, 1)) std::abort();
  plat::OpenFile(path.c_str(), nullptr, plat::OF_DELETE);
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : kSizes) b->Arg(n);
}
void HitSizes(benchmark::internal::Benchmark* b) {
  for (int64_t n : kSizes) b->Args({n, 1})->Args({n, 0});
}

// Apply adds the size to the name, as in BM_ToTop/100, and main finds the rates by these names.
BENCHMARK(BM_ToTop)->Apply(Sizes);
BENCHMARK(BM_ToBottom)->Apply(Sizes);
BENCHMARK(BM_Delete)->Apply(Sizes);
BENCHMARK(BM_Duplicate)->Apply(Sizes);
BENCHMARK(BM_HitTest)->Apply(HitSizes);
BENCHMARK(BM_Save)->Apply(Sizes);
BENCHMARK(BM_Load)->Apply(Sizes);

}  // namespace

int main(int argc, char** argv) {
  bench::RecordingReporter reporter;
  if (!bench::RunBenchmarks(argc, argv, reporter)) return 1;
  double worst = 0;
  for (const char* name : {"BM_ToTop", "BM_ToBottom", "BM_Delete", "BM_Duplicate", "BM_Save", "BM_Load"}) {
    const double small = reporter.rate(std::string(name) + "/100");
    const double large = reporter.rate(std::string(name) + "/10000");
    // The rate is 0 for a benchmark that was not selected; skipping it also avoids a division by
    // zero.
    if (small <= 0 || large <= 0) continue;
    // Cost is the inverse of rate, so the small size goes on top: 50,000 per second at 100 and
    // 40,000 at 10,000 make 1.25.
    const double growth = small / large;
    std::printf("%s: %.2fx the cost per %s at 10,000 objects as at 100\n", name + 3, growth,
                std::string(name) == "BM_Save" || std::string(name) == "BM_Load" ? "object" : "operation");
    worst = std::max(worst, growth);
  }
  std::printf("store: %.2f x\n", worst);
  return 0;
}
