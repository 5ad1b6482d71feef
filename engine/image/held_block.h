// A global memory block held locked by one routine: either allocated by it (and freed
// at the end unless handed out) or the caller's (only unlocked at the end).
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/library.h"

namespace vx {

class HeldBlock {
 public:
  HeldBlock() = default;
  HeldBlock(const HeldBlock&) = delete;
  HeldBlock& operator=(const HeldBlock&) = delete;
  ~HeldBlock();

  // A new zero-filled movable block: 0 or -9.
  int16_t allocate(uint32_t size);
  // Locks the caller's block; false for a null or unknown handle.
  bool borrow(plat::HGLOBAL handle);
  // Unlocks an allocated block and hands it out; the holder forgets it.
  plat::HGLOBAL handOut();

  uint8_t* data() const { return static_cast<uint8_t*>(block_.data); }
  size_t size() const { return size_; }

 private:
  LockedBlock block_;
  size_t size_ = 0;
  bool owned_ = false;
};

}  // namespace vx
