// Copies, fills and file transfers on large memory blocks, in steps of 16 KB.
#include <cstring>

#include "plat/kernel.h"
#include "vxcore.h"

namespace {

constexpr int32_t kStep = 16384;

// The last step is the remainder: 40000 bytes go as 16384, 16384 and 7232. Comparing the
// difference avoids overflow in done + kStep.
int32_t StepSize(int32_t done, int32_t count) { return count - done < kStep ? count - done : kStep; }

bool ValidRange(int32_t count, int32_t offset) { return count >= 0 && offset >= 0; }

// Moves count bytes in steps through transfer(position, step), which answers the bytes
// it moved; a short step ends the transfer, its bytes not counted.
template <class Transfer>
int32_t TransferInSteps(int32_t count, Transfer&& transfer) {
  int32_t done = 0;
  while (done < count) {
    const int32_t step = StepSize(done, count);
    // Errors end the loop like short steps. Reading 40000 bytes from a file with 20000 left
    // answers 16384, though the block has received more and the file position has moved on.
    if (transfer(done, step) != step) return done;
    done += step;
  }
  return done;
}

}  // namespace

extern "C" {

void* VX_GETBIGPOINTER(void* block, int16_t segment, int16_t offset) {
  // Both parts are taken as unsigned 16-bit values, so segment 1 with offset −1 is 65536 + 65535 =
  // 131071.
  const size_t position = size_t{static_cast<uint16_t>(segment)} * 65536u + static_cast<uint16_t>(offset);
  return static_cast<uint8_t*>(block) + position;
}

int32_t VX_LHMEMCOPY(const void* src, int32_t srcOffset, void* dst, int32_t dstOffset, int32_t count) {
  // A count of 0 succeeds before the pointers are looked at, so null blocks are accepted then.
  if (count == 0) return 0;
  if (!src || !dst || !ValidRange(count, srcOffset) || dstOffset < 0) return -1;
  const auto* from = static_cast<const uint8_t*>(src) + srcOffset;
  auto* to = static_cast<uint8_t*>(dst) + dstOffset;
  // The ranges may overlap, which memmove allows and memcpy would not.
  std::memmove(to, from, static_cast<size_t>(count));
  return count;
}

int32_t VX_LHFILLCHAR(void* block, int32_t count, int32_t offset, int16_t value) {
  if (count == 0) return 0;
  if (!block || !ValidRange(count, offset)) return -1;
  // Only the low byte of value is used: 0x1FF fills with 0xFF.
  std::memset(static_cast<uint8_t*>(block) + offset, value & 0xFF, static_cast<size_t>(count));
  return count;
}

int32_t VX_LFILESIZE(int16_t file) {
  // The size is the position reached by seeking to the end; the old position is saved first and
  // restored afterwards, so a caller can ask in the middle of reading.
  const int32_t here = plat::_llseek(file, 0, plat::FILE_CURRENT);
  if (here < 0) return -1;
  const int32_t size = plat::_llseek(file, 0, plat::FILE_END);
  plat::_llseek(file, here, plat::FILE_BEGIN);
  return size;
}

// The offset is into the block, not the file: reading starts at the current file position, and
// each step continues where the last one ended.
int32_t VX_LHREAD(int16_t file, void* block, int32_t count, int32_t offset) {
  if (count == 0) return 0;
  if (!block || file < 0 || !ValidRange(count, offset)) return -1;
  auto* base = static_cast<uint8_t*>(block) + offset;
  return TransferInSteps(count, [&](int32_t at, int32_t step) {
    return plat::_lread(file, base + at, static_cast<uint32_t>(step));
  });
}

// Writes at the current file position, with offset again counted in the block. A result below
// count means a step failed or fell short.
int32_t VX_LHWRITE(int16_t file, const void* block, int32_t count, int32_t offset) {
  if (count == 0) return 0;
  if (!block || file < 0 || !ValidRange(count, offset)) return -1;
  const auto* base = static_cast<const uint8_t*>(block) + offset;
  return TransferInSteps(count, [&](int32_t at, int32_t step) {
    return plat::_lwrite(file, base + at, static_cast<uint32_t>(step));
  });
}

}  // extern "C"
