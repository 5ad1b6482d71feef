/*
 * Turns the current level's clip path into a device region and keeps it, one per level, so an
 * unchanged clip costs a comparison instead of a rebuild. CurrentClipRegion compares the path's
 * bytes and the flattening and coordinate settings with those the kept region was made from; on a
 * difference it intersects the segments' regions anew. The kept regions belong to the context
 * until ReleaseClipRegions deletes them.
 */
#include "core/clip_region.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/polygons.h"
#include "plat/gdi.h"

namespace vx {

namespace {

// A level's region and what it was made from.
struct LevelClip {
  std::vector<uint8_t> elements;  // the clip store's bytes of the level's clip path
  double flatness = 0, increment = 0;
  int16_t minInt = 0, maxInt = 0;
  ClipRegion clip;
};

bool MadeFrom(const LevelClip& kept, const ElementStore& store, const GState& g) {
  // ClipStart is the position just before the first byte, hence the + 1 when comparing below. A
  // level whose region is null never matches, so a failed build is tried again at the next call.
  const size_t bytes = static_cast<size_t>(g.ClipEnd - g.ClipStart);
  return kept.clip.region && kept.elements.size() == bytes && kept.flatness == g.Flatness &&
         kept.increment == g.Increment && kept.minInt == g.MinInt && kept.maxInt == g.MaxInt &&
         std::memcmp(kept.elements.data(), store.bytes + g.ClipStart + 1, bytes) == 0;
}

// One segment filled with its rule; an empty region when its polygons fill nothing.
plat::HRGN SegmentRegion(const ClipSegment& segment) {
  const PolygonList& p = segment.polygons;
  const int mode = segment.marker == kClipEvenOdd ? plat::ALTERNATE : plat::WINDING;
  plat::HRGN r;
  if (!p.empty()) r = plat::CreatePolyPolygonRgn(p.points.data(), p.counts.data(), static_cast<int>(p.counts.size()), mode);
  // The empty region keeps a segment without area effective: intersecting with it clips everything
  // away, whereas skipping the segment would clip nothing.
  return r ? r : plat::CreateRectRgn(0, 0, 0, 0);
}

ClipRegion MakeClipRegion(EngineContext& c) {
  const GState& g = c.current();
  ClipRegion made;
  made.bandBox = {0, 0, 0x7FFF, 0x7FFF};
  made.region = plat::CreateRectRgn(0, 0, 0, 0);
  bool first = true;
  for (const ClipSegment& segment : ClipSegments(c)) {
    made.bandBox = IntersectRects(made.bandBox, BandBox(PolygonBounds(segment.polygons, 0), g.MinInt, g.MaxInt));
    const plat::HRGN part = SegmentRegion(segment);
    // The region starts empty and intersecting with it would stay empty, so the first segment is
    // copied. With no segments it remains empty.
    plat::CombineRgn(made.region, part, made.region, first ? plat::RGN_COPY : plat::RGN_AND);
    plat::DeleteObject(part);
    first = false;
  }
  if (made.region) plat::GetRgnBox(made.region, &made.box);
  return made;
}

}  // namespace

struct ClipRegions {
  LevelClip levels[kMaxLevels];
};

// Rounds down for negative values too, where plain division would round towards 0. If kBandAlign
// were 8, 13 would give 8 and −3 would give −8; AlignUp turns the signs around, so 13 gives 16.
int AlignDown(int v) { return v >= 0 ? v / kBandAlign * kBandAlign : -((-v + kBandAlign - 1) / kBandAlign * kBandAlign); }
int AlignUp(int v) { return -AlignDown(-v); }

plat::RECT BandBox(plat::RECT r, int lo, int hi) {
  // Needs lo ≤ hi, as std::clamp does. Edges are limited first and aligned outwards after, so the
  // box covers the limited rectangle but may reach past hi.
  const auto limit = [&](plat::LONG v) { return std::max<plat::LONG>(0, std::clamp<plat::LONG>(v, lo, hi)); };
  return {AlignDown(limit(r.left)), AlignDown(limit(r.top)), AlignUp(limit(r.right)), AlignUp(limit(r.bottom))};
}

const ClipRegion& CurrentClipRegion(EngineContext& c) {
  if (!c.KeptClips) c.KeptClips = new ClipRegions;
  // Levels count from 1. The reference answered stays valid only until this level is rebuilt or
  // the regions are released.
  LevelClip& kept = c.KeptClips->levels[c.Level - 1];
  const GState& g = c.current();
  if (MadeFrom(kept, c.clips(), g)) return kept.clip;
  // The old handle must go before the assignment overwrites it, or it would leak.
  if (kept.clip.region) plat::DeleteObject(kept.clip.region);
  kept.clip = MakeClipRegion(c);
  const uint8_t* bytes = c.clips().bytes + g.ClipStart + 1;
  kept.elements.assign(bytes, bytes + (g.ClipEnd - g.ClipStart));
  kept.flatness = g.Flatness;
  kept.increment = g.Increment;
  kept.minInt = g.MinInt;
  kept.maxInt = g.MaxInt;
  return kept.clip;
}

void ReleaseClipRegions(EngineContext& c) {
  if (!c.KeptClips) return;
  for (LevelClip& level : c.KeptClips->levels)
    if (level.clip.region) plat::DeleteObject(level.clip.region);
  delete c.KeptClips;
  // Clearing the pointer makes a second release harmless and lets CurrentClipRegion start afresh.
  c.KeptClips = nullptr;
}

}  // namespace vx
