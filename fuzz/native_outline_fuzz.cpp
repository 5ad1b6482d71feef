// Native outline buffers from anywhere: the engine's decoder refuses what is malformed
// without reading outside the buffer, and what it emits is a run of whole contours of
// finite points, never more elements than the buffer has bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "text/outline.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);  // exactly sized, so a read past it is caught
  bool open = false;
  size_t elements = 0;
  const bool ok = vx::DecodeNativeOutline(bytes.data(), bytes.size(), [&](const vx::PathElement& e) {
    Check(++elements <= size);
    Check(e.kind == vx::kMoveTo ? !open : open);
    for (int i = 0; i < vx::PointCount(e.kind); ++i)
      Check(std::isfinite(e.points[i].x) && std::isfinite(e.points[i].y));
    if (e.kind == vx::kMoveTo) open = true;
    if (e.kind == vx::kClosePath) open = false;
  });
  Check(!ok || !open);
  return 0;
}
