// The shapes of TrueType characters kept between shows, per context: per font each
// character's outline as decoded, and per font, matrices, flatness and device limits (a
// strike) its outline under the font matrix, with its device polygons and their spans
// for each user origin it has been shown at.
//
// A strike's elements are the decoded ones through FontMatrix; placed at a user origin
// they go through the CTM, and their polygons are built, exactly as the outline read
// afresh into the path would be: what is painted from the cache is what the path
// paints, pixel for pixel.
//
// The cache holds at most kCachedFonts fonts and kCachedStrikes strikes, the least
// recently used going first, and is emptied when what it holds grows beyond
// kGlyphCacheBytes; it is trimmed only when a strike is looked up, so a strike and its
// characters stay valid until the next lookup. It goes with the context.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/context.h"
#include "core/polygons.h"
#include "plat/gdi.h"

namespace vx {

constexpr size_t kCachedFonts = 4;
constexpr size_t kCachedStrikes = 8;
constexpr size_t kCachedPlacements = 32;  // origins kept per character
constexpr size_t kGlyphCacheBytes = size_t{8} << 20;

// A character's device polygons at one user origin, and their spans.
struct GlyphPlacement {
  Point origin;
  PolygonList polygons;
  plat::RECT box{};  // PolygonBounds of the polygons
  plat::POLYGONSPANS spans;
};

struct StrikeGlyph {
  double advance = 0;             // along user x
  bool drawn = false;             // its outline was read and decoded whole
  bool paints = false;            // filled alone it paints: drawn, and more than a dot
  int storedBytes = 0;            // what its elements take in the path store
  std::vector<PathElement> user;  // user space, relative to the origin
  std::vector<GlyphPlacement> placements;
  size_t nextReplaced = 0;
};

struct Strike;
struct GlyphCache;

// The strike of the current level (TrueType only), made when missing; null for any
// other font. Trims the cache first.
Strike* CurrentStrike(EngineContext& c);

// The character in the strike, read, decoded and flattened when first asked for.
StrikeGlyph& StrikeCharacter(EngineContext& c, Strike& strike, uint8_t ch);

// The strike character's polygons at the user origin, made when missing.
const GlyphPlacement& PlaceGlyph(EngineContext& c, Strike& strike, StrikeGlyph& glyph, Point origin);

// Frees the context's cache.
void FreeGlyphCache(EngineContext& c);

// The bytes the context's cache holds, about (for tests).
size_t GlyphCacheBytes(const EngineContext& c);

}  // namespace vx
