// The library frame: load and unload, the context table, the library-wide state and
// the hooks through which the font subsystem joins a context's lifecycle.
#pragma once

#include <cstdint>

#include "core/context.h"
#include "plat/kernel.h"
#include "vxcore.h"

namespace vx {

struct ContextSlot {
  plat::HGLOBAL block;  // null: a free slot
  EngineContext* context = nullptr;
  bool quitting = false;  // a VX_QUIT failed half-way: only VX_QUIT takes the slot
};

// What the font subsystem does for a context; entries may be null.
struct FontFrame {
  // Step of VX_START that gives the new context its default font: 0 or -15.
  int16_t (*startContext)(int16_t ctx, EngineContext& context);
  // VX_QUIT: gives the context's device font up.
  void (*quitContext)(int16_t ctx, EngineContext& context);
  // VX_GRESTORE, before the level drops: re-creates the lower level's font when the
  // current level's differs.
  void (*restoreLevel)(int16_t ctx, EngineContext& context);
};

struct Library {
  bool loaded = false;
  LockedBlock tableBlock;
  ContextSlot* table = nullptr;  // kMaxContexts entries, slot k - 1 for handle k
  Matrix aspectMatrix{};          // rebuilt by every VX_START
  const FontFrame* fonts = nullptr;
  plat::HINSTANCE module;         // the engine's module: its string table
};

Library& TheLibrary();

// The context table: allocated, all slots free, or false; and freed.
bool AllocateContextTable();
void FreeContextTable();

// Runs the load stages (engine/stages.cpp) in order; when one fails, the stages done are undone in
// reverse and the library stays unloaded (every export then refuses). True on success.
// Both run once by themselves when the library is loaded and unloaded; tests call them.
bool LoadLibraryFrame();
// Runs the unload stages in reverse order. Contexts that were never quit are not freed.
void UnloadLibraryFrame();

// The scale that makes measuring-device units square: scale(ry/rx, 1) or scale(1, rx/ry).
Matrix AspectMatrix();

// Allocates size bytes and locks them, compacting the heap and retrying once when the
// first allocation fails: 0 or -9 (block all zero).
int16_t AllocateLocked(uint16_t flags, uint32_t size, LockedBlock* block);
// Unlocks (when locked) and frees; the block := zero; 0, or -9 when the free failed.
int16_t FreeLocked(LockedBlock* block);

// Allocation flags of the context table and the context blocks.
constexpr uint16_t kSharedBlock = plat::GMEM_SHARE | plat::GMEM_MOVEABLE | plat::GMEM_ZEROINIT;

}  // namespace vx
