// The clip path as a device region: built once per clip change and kept for each level
// of the graphics state, for every painting on a device to be clipped to.
#pragma once

#include "core/context.h"
#include "plat/types.h"

namespace vx {

constexpr int kBandAlign = 8;

// v rounded down or up to a multiple of 8.
int AlignDown(int v);
int AlignUp(int v);
// A box limited to [lo, hi], negative coordinates raised to 0, widened to multiples of 8.
plat::RECT BandBox(plat::RECT r, int lo, int hi);

// The current level's clip region: the pixels every segment of the clip path covers
// when filled with its rule, as the level's flatness and coordinate limits give them.
struct ClipRegion {
  plat::HRGN region;     // owned by the context; 0 when it could not be made
  plat::RECT box{};      // the region's box
  plat::RECT bandBox{};  // the segments' boxes widened to multiples of 8, in common
};

// The region of the current level's clip path (the level must have one), made again
// only when the path or the settings it is made with have changed.
const ClipRegion& CurrentClipRegion(EngineContext& c);

// Frees the regions kept for c.
void ReleaseClipRegions(EngineContext& c);

}  // namespace vx
