/*
 * Ties a movable global block's lock to its holder's lifetime: the flag allocate sets on success,
 * and borrow leaves alone, decides whether the destructor frees the block or merely unlocks it.
 */
#include "image/held_block.h"

namespace vx {

HeldBlock::~HeldBlock() {
  if (owned_) {
    FreeLocked(&block_);
  } else if (block_.handle) {
    plat::GlobalUnlock(block_.handle);
  }
}

int16_t HeldBlock::allocate(uint32_t size) {
  const int16_t result = AllocateLocked(plat::GHND, size, &block_);
  owned_ = result == VX_OK;
  size_ = owned_ ? size : 0;
  return result;
}

bool HeldBlock::borrow(plat::HGLOBAL handle) {
  void* data = handle ? plat::GlobalLock(handle) : nullptr;
  if (!data) return false;
  block_ = {handle, data};
  size_ = plat::GlobalSize(handle);
  return true;
}

plat::HGLOBAL HeldBlock::handOut() {
  const plat::HGLOBAL handle = block_.handle;
  plat::GlobalUnlock(handle);
  // Forgetting the handle here keeps the destructor from unlocking it again.
  block_ = LockedBlock{};
  owned_ = false;
  size_ = 0;
  return handle;
}

}  // namespace vx
