// SZDD streams of any shape: the expander either gives exactly the header's length
// (or the input itself for other files) or refuses, and never reads or writes outside
// its buffers.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "plat/lz.h"

namespace {

// Runs the expander from memory to memory: Memory is the read cursor over the input, and
// ReadMemory and WriteMemory are the callbacks Expand pulls from and pushes to. The result is then
// checked against the collected output and the input's header.
struct Memory {
  const uint8_t* data;
  size_t size;
  size_t at = 0;
};

// Gives fewer bytes than asked near the end and 0 once the input is used up; at never passes size,
// so the subtraction cannot wrap.
int64_t ReadMemory(void* context, uint8_t* buffer, uint32_t count) {
  auto* in = static_cast<Memory*>(context);
  const size_t n = std::min<size_t>(count, in->size - in->at);
  std::memcpy(buffer, in->data + in->at, n);
  in->at += n;
  return static_cast<int64_t>(n);
}

bool WriteMemory(void* context, const uint8_t* data, uint32_t count) {
  static_cast<std::vector<uint8_t>*>(context)->insert(static_cast<std::vector<uint8_t>*>(context)->end(), data,
                                                      data + count);
  return true;
}

bool IsCompressed(const uint8_t* data, size_t size) {
  return size >= 8 && std::memcmp(data, "SZDD\x88\xF0\x27\x33", 8) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Shared by all runs, so each expansion starts with whatever the previous one left in the
  // buffers.
  static const std::unique_ptr<plat::lz::Buffers> buffers(new plat::lz::Buffers);
  Memory in{data, size};
  std::vector<uint8_t> out;
  const int64_t result = plat::lz::Expand({ReadMemory, &in}, {WriteMemory, &out}, *buffers);
  if (result < 0) return 0;
  if (static_cast<size_t>(result) != out.size()) std::abort();
  if (IsCompressed(data, size)) {
    // The expanded length is little-endian at offset 10: bytes 0, 1, 0, 0 mean 256. IsCompressed
    // vouches for 8 bytes only, so reading up to data[13] relies on Expand having refused shorter
    // streams.
    const uint32_t expected = static_cast<uint32_t>(data[10]) | static_cast<uint32_t>(data[11]) << 8 |
                              static_cast<uint32_t>(data[12]) << 16 | static_cast<uint32_t>(data[13]) << 24;
    if (out.size() != expected) std::abort();
  } else if (out.size() != size || !std::equal(out.begin(), out.end(), data)) {
    std::abort();
  }
  return 0;
}
