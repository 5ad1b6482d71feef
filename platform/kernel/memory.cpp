// Global memory blocks with a bounded budget.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "plat/handle_table.h"
#include "plat/kernel.h"

namespace plat {

namespace {

struct Block {
  // The data comes from malloc or calloc, so it has to go back through free and not delete.
  struct Free {
    void operator()(void* p) const { std::free(p); }
  };
  std::unique_ptr<uint8_t, Free> data;
  DWORD size = 0;
  uint32_t locks = 0;
};

// A quarter of the physical memory, at most 1 GiB: a 2 GiB machine gets 512 MiB, an 8 GiB one the
// full 1 GiB. The ceiling also serves when the system does not tell.
uint64_t DefaultBudget() {
  constexpr uint64_t kCeiling = uint64_t{1} << 30;
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGE_SIZE);
  if (pages <= 0 || pageSize <= 0) return kCeiling;
  return std::min<uint64_t>(static_cast<uint64_t>(pages) * static_cast<uint64_t>(pageSize) / 4, kCeiling);
}

struct Heap {
  HandleTable<Block> blocks;
  uint64_t budget = DefaultBudget();
  // Sum of the requested sizes of the live blocks; it must change together with the table.
  uint64_t used = 0;
};

Heap& TheHeap() {
  static Heap heap;
  return heap;
}

}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD size) {
  Heap& heap = TheHeap();
  // The budget can be set below what is in use. With 100 used and a budget of 60, min makes this
  // 60 - 60 = 0, where a plain unsigned subtraction would wrap to a huge value.
  if (size > heap.budget - std::min(heap.used, heap.budget)) return HGLOBAL{};
  // A zero-sized block still gets an address of its own.
  const size_t bytes = size == 0 ? 1 : size;
  void* p = (flags & GMEM_ZEROINIT) ? std::calloc(bytes, 1) : std::malloc(bytes);
  if (!p) return HGLOBAL{};
  Block block;
  block.data.reset(static_cast<uint8_t*>(p));
  block.size = size;
  const uint16_t id = heap.blocks.insert(std::move(block));
  if (id == 0) return HGLOBAL{};
  // Counted only once the block has its handle, so a failed allocation leaves the sum unchanged.
  heap.used += size;
  return HGLOBAL{id};
}

// Each successful lock needs its own GlobalUnlock, as GlobalFree refuses a locked block.
void* GlobalLock(HGLOBAL handle) {
  Block* block = TheHeap().blocks.find(handle.id);
  if (!block) return nullptr;
  ++block->locks;
  return block->data.get();
}

// TRUE means the block is still locked. FALSE covers the last unlock, a block that was not locked
// and an unknown handle.
BOOL GlobalUnlock(HGLOBAL handle) {
  Block* block = TheHeap().blocks.find(handle.id);
  if (!block || block->locks == 0) return FALSE;
  --block->locks;
  return block->locks > 0 ? TRUE : FALSE;
}

// An empty handle means success; getting the same handle back means nothing was freed.
HGLOBAL GlobalFree(HGLOBAL handle) {
  Heap& heap = TheHeap();
  Block* block = heap.blocks.find(handle.id);
  if (!block || block->locks > 0) return handle;
  heap.used -= block->size;
  heap.blocks.erase(handle.id);
  return HGLOBAL{};
}

DWORD GlobalSize(HGLOBAL handle) {
  const Block* block = TheHeap().blocks.find(handle.id);
  return block ? block->size : 0;
}

// Moves nothing and ignores its argument: it reports the room left under the budget, cut to 32
// bits.
DWORD GlobalCompact(DWORD) {
  const Heap& heap = TheHeap();
  const uint64_t free = heap.budget - std::min(heap.used, heap.budget);
  return static_cast<DWORD>(std::min<uint64_t>(free, 0xFFFFFFFFu));
}

void SetGlobalMemoryBudget(uint64_t bytes) { TheHeap().budget = bytes; }

uint64_t GlobalMemoryBudget() { return TheHeap().budget; }

}  // namespace plat
