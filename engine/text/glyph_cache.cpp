// The context's cache of character shapes: fonts, strikes and placements.
#include "text/glyph_cache.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>

#include "text/font_list.h"
#include "text/font_select.h"
#include "text/glyph.h"
#include "text/outline.h"

namespace vx {

namespace {

// Keeps TrueType character shapes in three stages, so that repeated text skips work already done:
// outlines in glyph units per font, outlines in user space per strike, and device polygons with
// spans per origin. A caller takes a strike from CurrentStrike, a character from StrikeCharacter
// and its polygons from PlaceGlyph, in that order. The last two read the matrices from the current
// graphics state, not from the strike, so that state must still match the one the strike was
// looked up for. The byte counts of fonts and strikes are mirrored in the cache's total, which
// decides when everything is dropped.
constexpr int kCharacters = 256;

// A character as the font gives it: its extent and its outline in glyph units.
struct FontGlyph {
  // Set even when no outline could be had, so a blank is not asked for again.
  bool loaded = false;
  bool drawn = false;
  int32_t extent = 0;
  std::vector<PathElement> elements;
};

struct CachedFont {
  std::string name;
  uint8_t kind = 0;
  uint64_t used = 0;
  size_t bytes = 0;
  std::array<FontGlyph, kCharacters> glyphs;
};

// What a strike's shapes depend on besides the font, compared bit for bit.
struct StrikeKey {
  VxMat3 fontMatrix;
  VxMat3 ctm;
  double flatness, increment;
  int32_t minInt, maxInt;
};

StrikeKey KeyOf(const GState& g) {
  StrikeKey k{};
  k.fontMatrix = g.FontMatrix.M;
  k.ctm = g.CTM.M;
  k.flatness = g.Flatness;
  k.increment = g.Increment;
  k.minInt = g.MinInt;
  k.maxInt = g.MaxInt;
  return k;
}

// Bits, not values: 0.0 and -0.0 differ here, which costs only a second strike.
bool SameKey(const StrikeKey& a, const StrikeKey& b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SamePoint(Point a, Point b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

struct Strike {
  std::string fontName;
  uint8_t fontKind = 0;
  StrikeKey key{};
  uint64_t used = 0;
  size_t bytes = 0;
  // Not owned. Looking up another strike may drop this font, so the pointer counts only for the
  // strike looked up last.
  CachedFont* font = nullptr;  // set by every lookup
  std::array<std::unique_ptr<StrikeGlyph>, kCharacters> glyphs;
};

struct GlyphCache {
  std::vector<PathElement> placing;  // a character's device elements while it is placed
  // Held by pointer, so a font or strike keeps its address when the vector grows or another entry
  // is erased.
  std::vector<std::unique_ptr<CachedFont>> fonts;
  std::vector<std::unique_ptr<Strike>> strikes;
  size_t bytes = 0;
  uint64_t clock = 0;
};

namespace {

constexpr plat::MAT2 kIdentityTransform{};

GlyphCache& CacheOf(EngineContext& c) {
  if (!c.Glyphs) c.Glyphs = new GlyphCache;
  return *c.Glyphs;
}

// Must run before a lookup takes any pointer, as it destroys all strikes and fonts together. A
// total of exactly kGlyphCacheBytes is still kept.
void Trim(GlyphCache& cache) {
  if (cache.bytes <= kGlyphCacheBytes) return;
  cache.strikes.clear();
  cache.fonts.clear();
  cache.bytes = 0;
}

// Drops the least recently used of the entries when they are as many as limit.
template <class Entry>
void MakeRoom(GlyphCache& cache, std::vector<std::unique_ptr<Entry>>& entries, size_t limit) {
  if (entries.size() < limit) return;
  const auto oldest = std::min_element(entries.begin(), entries.end(),
                                       [](const auto& a, const auto& b) { return a->used < b->used; });
  // The entry's own count leaves the total before the entry is destroyed.
  cache.bytes -= (*oldest)->bytes;
  entries.erase(oldest);
}

template <class Entry>
void Count(GlyphCache& cache, Entry& entry, size_t bytes) {
  entry.bytes += bytes;
  cache.bytes += bytes;
}

// A new font has a use stamp of 0 until CurrentStrike stamps it. Making room comes before the
// push, so the new entry cannot be the one dropped.
CachedFont& FontFor(GlyphCache& cache, std::string_view name, uint8_t kind) {
  for (const std::unique_ptr<CachedFont>& f : cache.fonts)
    if (f->kind == kind && f->name == name) return *f;
  auto font = std::make_unique<CachedFont>();
  font->name = std::string(name);
  font->kind = kind;
  MakeRoom(cache, cache.fonts, kCachedFonts);
  cache.fonts.push_back(std::move(font));
  return *cache.fonts.back();
}

// The outline of ch on the measuring device in glyph units; false when it cannot be had.
bool ReadOutline(EngineContext& c, uint8_t ch, std::vector<PathElement>& elements) {
  plat::GLYPHMETRICS metrics;
  // The first call, without a buffer, only asks for the size; it is checked against the limit
  // before the second call writes to the shared buffer. A blank has size 0 and ends here.
  const plat::DWORD size =
      plat::GetGlyphOutline(c.MeasuringDevice, ch, plat::GGO_NATIVE, &metrics, 0, nullptr, &kIdentityTransform);
  if (size == plat::GDI_ERROR || size == 0 || size > kGlyphOutlineLimit) return false;
  auto* buffer = static_cast<uint8_t*>(c.GlyphBuffer.data);
  const plat::DWORD got =
      plat::GetGlyphOutline(c.MeasuringDevice, ch, plat::GGO_NATIVE, &metrics, size, buffer, &kIdentityTransform);
  if (got == plat::GDI_ERROR || got > size) return false;
  return DecodeNativeOutline(buffer, got, [&](const PathElement& e) { elements.push_back(e); });
}

FontGlyph& FontCharacter(EngineContext& c, GlyphCache& cache, CachedFont& font, uint8_t ch) {
  FontGlyph& glyph = font.glyphs[ch];
  if (glyph.loaded) return glyph;
  // Decoding may fail after emitting some elements, so they gather here and reach the glyph only
  // if the outline was decoded whole.
  std::vector<PathElement> elements;
  const bool drawn = ReadOutline(c, ch, elements);
  glyph.extent = GlyphExtent(c, &ch, 1).cx;
  glyph.drawn = drawn;
  if (drawn) glyph.elements = std::move(elements);
  glyph.loaded = true;
  Count(cache, font, glyph.elements.size() * sizeof(PathElement));
  return glyph;
}

// The bytes a path of the elements takes in the path store.
int StoredBytes(const std::vector<PathElement>& elements) {
  int bytes = 0;
  for (const PathElement& e : elements) bytes += ElementCost(e.kind);
  return bytes;
}

size_t PlacementBytes(const GlyphPlacement& p) {
  return sizeof p + p.polygons.points.size() * sizeof(plat::POINT) + p.polygons.counts.size() * sizeof(int) +
         p.spans.runs.size() * sizeof(plat::POLYGONSPANS::Run) + p.spans.xs.size() * sizeof(int32_t);
}

}  // namespace

Strike* CurrentStrike(EngineContext& c) {
  const GState& g = c.current();
  if (g.FontKind != kTrueTypeFont) return nullptr;
  GlyphCache& cache = CacheOf(c);
  Trim(cache);
  const std::string_view name = FontNameOf(g);
  const StrikeKey key = KeyOf(g);
  Strike* strike = nullptr;
  // At most one strike matches, since one is added only when none does.
  for (const std::unique_ptr<Strike>& s : cache.strikes)
    if (s->fontKind == g.FontKind && SameKey(s->key, key) && s->fontName == name) strike = s.get();
  if (!strike) {
    auto made = std::make_unique<Strike>();
    made->fontName = std::string(name);
    made->fontKind = g.FontKind;
    made->key = key;
    MakeRoom(cache, cache.strikes, kCachedStrikes);
    cache.strikes.push_back(std::move(made));
    strike = cache.strikes.back().get();
  }
  // Repeated for a strike that was found, because its font may have been dropped since. The
  // characters already in the strike stay usable; only new ones need the font.
  strike->font = &FontFor(cache, name, g.FontKind);
  strike->used = strike->font->used = ++cache.clock;
  return strike;
}

StrikeGlyph& StrikeCharacter(EngineContext& c, Strike& strike, uint8_t ch) {
  if (strike.glyphs[ch]) return *strike.glyphs[ch];
  GlyphCache& cache = CacheOf(c);
  const FontGlyph& source = FontCharacter(c, cache, *strike.font, ch);
  const GState& g = c.current();
  auto glyph = std::make_unique<StrikeGlyph>();
  // Only the x part of the extent's transform is kept: an extent of 600 under a plain scale of
  // 0.02 advances 12.
  glyph->advance = TransformDistance(WidthMatrix(g), {static_cast<double>(source.extent), 0}).x;
  glyph->drawn = source.drawn;
  glyph->storedBytes = StoredBytes(source.elements);
  // A path longer than a moveto and one segment paints.
  glyph->paints = source.drawn && glyph->storedBytes > ElementCost(kMoveTo) + ElementCost(kLineTo) - 1;
  glyph->user = source.elements;
  for (PathElement& e : glyph->user)
    for (int k = 0; k < PointCount(e.kind); ++k) e.points[k] = Transform(g.FontMatrix.M, e.points[k]);
  Count(cache, strike, sizeof(StrikeGlyph) + glyph->user.size() * sizeof(PathElement));
  strike.glyphs[ch] = std::move(glyph);
  return *strike.glyphs[ch];
}

const GlyphPlacement& PlaceGlyph(EngineContext& c, Strike& strike, StrikeGlyph& glyph, Point origin) {
  // Origins must match exactly, as a slight shift can change the device polygons. The reference
  // returned lasts only until this character is next placed, which may move or rebuild the entry.
  for (const GlyphPlacement& p : glyph.placements)
    if (SamePoint(p.origin, origin)) return p;
  GlyphCache& cache = CacheOf(c);
  const GState& g = c.current();
  std::vector<PathElement>& device = cache.placing;
  // Copying into the shared vector reuses its storage and leaves the user outline untouched for
  // other origins.
  device = glyph.user;
  for (PathElement& e : device)
    for (int k = 0; k < PointCount(e.kind); ++k)
      e.points[k] = Transform(g.CTM.M, {e.points[k].x + origin.x, e.points[k].y + origin.y});
  // A new placement, or one in turn made again in its own storage.
  size_t replacedBytes = 0;
  if (glyph.placements.size() < kCachedPlacements) {
    glyph.placements.emplace_back();
  } else {
    // The entry to rebuild is swapped to the back, where a new one would be. With 32 kept, the
    // first replacement steps nextReplaced from 0 to 1, swaps entries 1 and 31, and rebuilds the
    // last.
    glyph.nextReplaced = (glyph.nextReplaced + 1) % kCachedPlacements;
    std::swap(glyph.placements[glyph.nextReplaced], glyph.placements.back());
    // Measured before the rebuild overwrites the vectors, so it equals what was counted when the
    // entry was made.
    replacedBytes = PlacementBytes(glyph.placements.back());
  }
  GlyphPlacement& placed = glyph.placements.back();
  placed.origin = origin;
  BuildPolygons(device, g, placed.polygons);
  placed.box = PolygonBounds(placed.polygons, 0);
  const PolygonList& list = placed.polygons;
  // The spans are fixed to the winding rule, the one Show uses for its fill job.
  plat::MakePolygonSpans(list.points.data(), list.counts.data(), static_cast<int>(list.counts.size()), plat::WINDING,
                         &placed.spans);
  Count(cache, strike, PlacementBytes(placed));
  strike.bytes -= replacedBytes;
  cache.bytes -= replacedBytes;
  return placed;
}

void FreeGlyphCache(EngineContext& c) {
  delete c.Glyphs;
  // Cleared so that a later CacheOf starts a new cache.
  c.Glyphs = nullptr;
}

size_t GlyphCacheBytes(const EngineContext& c) { return c.Glyphs ? c.Glyphs->bytes : 0; }

}  // namespace vx
