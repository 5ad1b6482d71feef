// The fontconfig snapshot's records: any bytes decode without fault, and what decodes
// is encoded again to bytes that decode to the same snapshot.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fonts/catalog_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto snapshot = plat::DecodeConfigSnapshot(std::vector<uint8_t>(data, data + size));
  if (!snapshot) return 0;
  const std::vector<uint8_t> encoded = plat::EncodeConfigSnapshot(*snapshot);
  const auto again = plat::DecodeConfigSnapshot(encoded);
  if (!again || plat::EncodeConfigSnapshot(*again) != encoded) std::abort();
  return 0;
}
