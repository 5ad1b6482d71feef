// The library-wide state, the context table and the engine's memory blocks.
#include "core/library.h"

#include <memory>

namespace vx {

// Keeps the library-wide state in one object built on first use, maps context handles to contexts,
// and hands out locked global memory blocks. The context table lives in such a block and must
// exist before loaded is set, because lookups then index it unchecked. The two memory exports wrap
// the same allocate and free pair.
Library& TheLibrary() {
  static Library library;
  return library;
}

bool AllocateContextTable() {
  Library& lib = TheLibrary();
  if (AllocateLocked(kSharedBlock, kMaxContexts * sizeof(ContextSlot), &lib.tableBlock) != VX_OK) return false;
  lib.table = static_cast<ContextSlot*>(lib.tableBlock.data);
  // Zeroed memory holds no slot objects yet; this builds each one in place as a free slot.
  std::uninitialized_value_construct_n(lib.table, kMaxContexts);
  return true;
}

void FreeContextTable() {
  Library& lib = TheLibrary();
  lib.table = nullptr;
  FreeLocked(&lib.tableBlock);
}

Matrix AspectMatrix() { return TheLibrary().aspectMatrix; }

// Handles count from 1, so handle 1 is slot 0. A slot whose quit failed half-way is refused
// although its block is still held.
EngineContext* ContextOf(int16_t ctx) {
  const Library& lib = TheLibrary();
  if (!lib.loaded || ctx < 1 || ctx > kMaxContexts) return nullptr;
  const ContextSlot& slot = lib.table[ctx - 1];
  return slot.block && !slot.quitting ? slot.context : nullptr;
}

GState* CurrentGState(int16_t ctx) {
  EngineContext* c = ContextOf(ctx);
  return c ? &c->current() : nullptr;
}

int16_t AllocateLocked(uint16_t flags, uint32_t size, LockedBlock* block) {
  *block = LockedBlock{};
  plat::HGLOBAL handle = plat::GlobalAlloc(flags, size);
  // Retried only if compacting reports a large enough free block.
  if (!handle && plat::GlobalCompact(size) >= size) handle = plat::GlobalAlloc(flags, size);
  if (!handle) return VX_ERR_MEMORY;
  void* data = plat::GlobalLock(handle);
  if (!data) {
    plat::GlobalFree(handle);
    return VX_ERR_MEMORY;
  }
  *block = {handle, data};
  return VX_OK;
}

int16_t FreeLocked(LockedBlock* block) {
  // Cleared before freeing, so a repeated call finds no handle and returns VX_OK.
  const LockedBlock held = *block;
  *block = LockedBlock{};
  if (!held.handle) return VX_OK;
  if (held.data) plat::GlobalUnlock(held.handle);
  // GlobalFree returns null on success and the handle on failure.
  return plat::GlobalFree(held.handle) ? VX_ERR_MEMORY : VX_OK;
}

}  // namespace vx

using namespace vx;

extern "C" {

int16_t VX_ALLOCGLOBALMEM(plat::HGLOBAL* handle, void** ptr, int16_t flags, int32_t size) {
  *handle = plat::HGLOBAL{};
  *ptr = nullptr;
  // Cast to unsigned, -1 would ask for 4294967295 bytes.
  if (size < 0) return VX_ERR_MEMORY;
  LockedBlock block;
  const int16_t result = AllocateLocked(static_cast<uint16_t>(flags), static_cast<uint32_t>(size), &block);
  *handle = block.handle;
  *ptr = block.data;
  return result;
}

int16_t VX_DEALLOCGLOBALMEM(plat::HGLOBAL* handle, void** ptr) {
  LockedBlock block{*handle, *ptr};
  *handle = plat::HGLOBAL{};
  *ptr = nullptr;
  return FreeLocked(&block);
}

}  // extern "C"
