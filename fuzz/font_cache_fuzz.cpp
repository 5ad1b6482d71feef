// The font cache's records: any bytes decode without fault, and what decodes is
// encoded again to bytes that decode to the same records.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fonts/catalog_cache.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<plat::CachedFace> faces = plat::DecodeFontCache(std::vector<uint8_t>(data, data + size));
  if (faces.empty()) return 0;
  const std::vector<uint8_t> encoded = plat::EncodeFontCache(faces);
  if (plat::EncodeFontCache(plat::DecodeFontCache(encoded)) != encoded) std::abort();
  return 0;
}
