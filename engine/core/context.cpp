// Starting and quitting contexts, the graphics-state stack and the state setters.
#include <cmath>

#include "core/clip_region.h"
#include "core/device.h"
#include "core/eps.h"
#include "core/library.h"
#include "core/path.h"

namespace vx {

namespace {

constexpr double kDefaultFlatness = 12.5;
constexpr double kMinFlatness = 0.0000001;
constexpr double kMaxFlatness = 100;
constexpr int16_t kDefaultMinInt = -16000;
constexpr int16_t kDefaultMaxInt = 16000;
constexpr int16_t kDefaultGBuffer = 64;
constexpr double kGlyphUnits = 0.001;
constexpr double kDefaultFontStrokeWidth = 1000.0 / 36;

void IdentityCurve(int16_t, double k, double* result, void*) { *result = k; }

// Resets only the current level, and leaves its flatness, curves, coordinate limits and font
// alone. DefaultMatrix must be set before, since the CTM is copied from it; StartContext therefore
// calls SetLevelOneDefaults first.
void InitGraphics(EngineContext& c) {
  GState& g = c.current();
  g.LineWidth = 1;
  g.ColorModel = VX_MODEL_RGB;
  g.Gray = g.Red = g.Green = g.Blue = 0;
  g.Cyan = g.Magenta = g.Yellow = g.Black = 0;
  g.CTM = g.DefaultMatrix;
  Path(c).clear();
  // Bringing the end back to the start leaves just the header byte of this level's clip run; the
  // runs of lower levels, stored before it, stay.
  g.ClipEnd = g.ClipStart;
  g.ClipLastElement = kNoElement;
}

void SetLevelOneDefaults(GState& g) {
  g.DefaultMatrix = IdentityMatrix();
  g.Flatness = kDefaultFlatness;
  g.GBuffer = kDefaultGBuffer;
  g.Increment = 1;
  g.UcrProc = g.BgProc = IdentityCurve;
  g.UcrData = g.BgData = nullptr;
  g.MinInt = kDefaultMinInt;
  g.MaxInt = kDefaultMaxInt;
  g.FontMatrix = ScaleMatrix(kGlyphUnits, kGlyphUnits);
  g.FontPaintType = 1;
  g.FontStrokeWidth = kDefaultFontStrokeWidth;
}

// Pixels per point of the measuring device along one axis, 1 without a device.
double PixelsPerPoint(plat::HDC dc, int cap) {
  const double perPoint = LogicalPixelsPerPoint(dc, cap);
  return perPoint > 0 ? perPoint : 1.0;
}

void OpenMeasuringDevice(EngineContext& c) {
  c.MeasuringDevice = Device().createMeasuringDc();
  const double rx = PixelsPerPoint(c.MeasuringDevice, LOGPIXELSX);
  const double ry = PixelsPerPoint(c.MeasuringDevice, LOGPIXELSY);
  // The axis with more pixels per point is scaled down to match the other, so neither factor
  // exceeds 1: 100 by 200 pixels per inch gives 1 and 0.5. The matrix sits in the library, so each
  // start replaces it for the contexts already running too.
  TheLibrary().aspectMatrix = rx < ry ? ScaleMatrix(1, rx / ry) : ScaleMatrix(ry / rx, 1);
}

int16_t FreeSlot() {
  const Library& lib = TheLibrary();
  // Handles count from 1 and slots from 0, which leaves 0 free to mean none. The lowest free slot
  // is taken, so the handle of a quit context comes back into use.
  for (int16_t k = 1; k <= kMaxContexts; ++k)
    if (!lib.table[k - 1].block) return k;
  return 0;
}

// Allocates the context block and its two work blocks: 0 or -9 (nothing kept).
int16_t AllocateContext(LockedBlock* block) {
  if (AllocateLocked(kSharedBlock, sizeof(EngineContext), block) != VX_OK) return VX_ERR_MEMORY;
  EngineContext* c = new (block->data) EngineContext{};
  if (AllocateLocked(kSharedBlock, kGlyphBufferBytes, &c->GlyphBuffer) != VX_OK) {
    FreeLocked(block);
    return VX_ERR_MEMORY;
  }
  if (AllocateLocked(kSharedBlock, sizeof(ElementStore), &c->ClipStore) != VX_OK) {
    // GlyphBuffer is recorded inside the block, so it has to be freed before the block is.
    FreeLocked(&c->GlyphBuffer);
    FreeLocked(block);
    return VX_ERR_MEMORY;
  }
  return VX_OK;
}

int16_t StartContext(int16_t ctx, EngineContext& c) {
  c.Handle = ctx;
  c.Level = 1;
  GState& g = c.current();
  c.PathStore.bytes[0] = kNoElement;
  c.clips().bytes[0] = kNoElement;
  SetLevelOneDefaults(g);
  InitGraphics(c);
  OpenMeasuringDevice(c);
  const FontFrame* fonts = TheLibrary().fonts;
  const int16_t result = fonts && fonts->startContext ? fonts->startContext(ctx, c) : VX_OK;
  c.StartTime = plat::GetTickCount();
  return result;
}

// Frees what a context holds, clearing each part as it goes so that a call after a
// failure finishes the job.
int16_t ReleaseContext(int16_t ctx, ContextSlot& slot) {
  EngineContext& c = *slot.context;
  slot.quitting = true;
  const FontFrame* fonts = TheLibrary().fonts;
  // A quit that fails further down can be repeated by the caller, so this procedure may be called
  // more than once for one context.
  if (fonts && fonts->quitContext) fonts->quitContext(ctx, c);
  if (c.MeasuringDevice) Device().deleteDc(c.MeasuringDevice);
  c.MeasuringDevice = plat::HDC{};
  // An output that was never ended leaves its file as it was.
  if (EpsActive(c)) AbandonEpsOutput(c);
  ReleaseClipRegions(c);
  if (FreeLocked(&c.GlyphBuffer) != VX_OK || FreeLocked(&c.ClipStore) != VX_OK) return VX_ERR_MEMORY;
  // The context lives in this block, so c is invalid once it is freed. The slot is cleared only
  // after that, which keeps the handle usable for another VX_QUIT if freeing fails.
  LockedBlock block{slot.block, slot.context};
  if (FreeLocked(&block) != VX_OK) return VX_ERR_MEMORY;
  slot = ContextSlot{};
  return VX_OK;
}

int16_t Restore(int16_t ctx, EngineContext& c) {
  if (c.Level <= 1) return VX_ERR_RESTORE;
  const FontFrame* fonts = TheLibrary().fonts;
  // Called while the level being left is still the current one.
  if (fonts && fonts->restoreLevel) fonts->restoreLevel(ctx, c);
  // Nothing is copied back: the level below still has its own state and its own runs in both
  // stores.
  --c.Level;
  return VX_OK;
}

// The size of a level's run, header byte included.
int RunBytes(int16_t start, int16_t end) { return end - start + 1; }

// A copy starts right after end: a run from 0 to 99 has 100 bytes and its copy fills 100 to 199,
// so 200 must be below kStoreLast.
bool CopyFits(int16_t start, int16_t end) { return end + RunBytes(start, end) + 1 < kStoreLast; }

// A 16-bit field of the current level, or -1 for a refused handle.
int16_t LevelField(int16_t ctx, int16_t GState::*field) {
  const GState* g = CurrentGState(ctx);
  return g ? g->*field : VX_ERR_NOCONTEXT;
}

void SetLevelField(int16_t ctx, int16_t GState::*field, int16_t v) {
  if (GState* g = CurrentGState(ctx)) g->*field = v;
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" {

int16_t VX_START(int16_t* handle) {
  *handle = 0;
  Library& lib = TheLibrary();
  if (!lib.loaded) return VX_ERR_MEMORY;
  const int16_t ctx = FreeSlot();
  if (ctx == 0) return VX_ERR_NOSLOT;
  LockedBlock block;
  if (AllocateContext(&block) != VX_OK) return VX_ERR_MEMORY;
  auto* context = static_cast<EngineContext*>(block.data);
  // The slot is filled before StartContext passes the handle to the fonts. If their start-up
  // fails, slot and handle stay set, and the context lives until VX_QUIT.
  lib.table[ctx - 1] = ContextSlot{block.handle, context};
  *handle = ctx;
  return StartContext(ctx, *context);
}

int16_t VX_QUIT(int16_t* handle) {
  const Library& lib = TheLibrary();
  const int16_t ctx = *handle;
  if (!lib.loaded || ctx < 1 || ctx > kMaxContexts || !lib.table[ctx - 1].block) return VX_ERR_NOCONTEXT;
  const int16_t result = ReleaseContext(ctx, lib.table[ctx - 1]);
  if (result == VX_OK) *handle = 0;
  return result;
}

void VX_INITGRAPHICS(int16_t ctx) {
  if (EngineContext* c = ContextOf(ctx)) InitGraphics(*c);
}

int16_t VX_GSAVE(int16_t ctx) {
  EngineContext* c = ContextOf(ctx);
  if (!c) return VX_ERR_NOCONTEXT;
  const GState& cur = c->current();
  // The limits are tested before anything is written, so a refused save leaves the level and both
  // stores as they were. At level 32 GStates has no entry left.
  if (!CopyFits(cur.PathStart, cur.PathEnd) || !CopyFits(cur.ClipStart, cur.ClipEnd) || c->Level >= kMaxLevels)
    return VX_ERR_LIMIT;
  GState& next = c->GStates[c->Level];
  next = cur;
  // Level is raised only at the end, so current() still gives the level being saved while its path
  // and clip are copied.
  Path(*c).copyAfter(next);
  next.ClipStart = static_cast<int16_t>(cur.ClipEnd + 1);
  next.ClipEnd = CopyRun(c->clips(), cur.ClipStart, cur.ClipEnd, c->clips(), next.ClipStart);
  ++c->Level;
  return VX_OK;
}

int16_t VX_GRESTORE(int16_t ctx) {
  EngineContext* c = ContextOf(ctx);
  return c ? Restore(ctx, *c) : VX_ERR_NOCONTEXT;
}

int16_t VX_GRESTOREALL(int16_t ctx) {
  EngineContext* c = ContextOf(ctx);
  if (!c) return VX_ERR_NOCONTEXT;
  if (c->Level <= 1) return VX_ERR_RESTORE;
  while (c->Level > 1) Restore(ctx, *c);
  return VX_OK;
}

void VX_SETLINEWIDTH(int16_t ctx, double w) {
  GState* g = CurrentGState(ctx);
  if (!g) return;
  // Written as a negated test so that NaN, too, becomes 0.
  if (!(w >= 0)) w = 0;
  if (w > g->MaxInt) w = g->MaxInt;
  g->LineWidth = w;
}

void VX_CURRENTLINEWIDTH(int16_t ctx, double* w) {
  if (const GState* g = CurrentGState(ctx)) *w = g->LineWidth;
}

void VX_SETFLAT(int16_t ctx, double f) {
  GState* g = CurrentGState(ctx);
  if (!g) return;
  // NaN, zero and negative values end at the smallest flatness, which keeps Flatness above 0.
  if (!(f >= kMinFlatness)) f = kMinFlatness;
  if (f > kMaxFlatness) f = kMaxFlatness;
  g->Flatness = f;
}

void VX_CURRENTFLAT(int16_t ctx, double* f) {
  if (const GState* g = CurrentGState(ctx)) *f = g->Flatness;
}

void VX_SETINCREMENT(int16_t ctx, double d) {
  if (GState* g = CurrentGState(ctx)) g->Increment = d;
}

void VX_CURRENTINCREMENT(int16_t ctx, double* d) {
  if (const GState* g = CurrentGState(ctx)) *d = g->Increment;
}

void VX_SETMININT(int16_t ctx, int16_t v) { SetLevelField(ctx, &GState::MinInt, v); }

void VX_SETMAXINT(int16_t ctx, int16_t v) { SetLevelField(ctx, &GState::MaxInt, v); }

int16_t VX_GETMININT(int16_t ctx) { return LevelField(ctx, &GState::MinInt); }

int16_t VX_GETMAXINT(int16_t ctx) { return LevelField(ctx, &GState::MaxInt); }

void VX_SETGBUFFER(int16_t ctx, int16_t kb) { SetLevelField(ctx, &GState::GBuffer, kb); }

int16_t VX_CURRENTGBUFFER(int16_t ctx) { return LevelField(ctx, &GState::GBuffer); }

void VX_SETCLIPRECT(int16_t ctx, const IntRect* r) {
  if (GState* g = CurrentGState(ctx)) g->ClipRect = *r;
}

void VX_GETCLIPRECT(int16_t ctx, IntRect* r) {
  if (const GState* g = CurrentGState(ctx)) *r = g->ClipRect;
}

// The stores have a fixed size, so this is the capacity and not the bytes in use;
// VX_CURRENTGSTACKPTR gives the end of the current run.
int32_t VX_GETGSTACKSIZE(int16_t ctx) { return ContextOf(ctx) ? kStoreBytes : VX_ERR_NOCONTEXT; }

int32_t VX_GETCSTACKSIZE(int16_t ctx) { return ContextOf(ctx) ? kStoreBytes : VX_ERR_NOCONTEXT; }

int32_t VX_CURRENTGSTACKPTR(int16_t ctx) { return LevelField(ctx, &GState::PathEnd); }

int32_t VX_CURRENTCSTACKPTR(int16_t ctx) { return LevelField(ctx, &GState::ClipEnd); }

// The pointer leads to the live context block, which VX_QUIT frees.
void* VX_GETBACKDOOR(int16_t ctx) { return ContextOf(ctx); }

}  // extern "C"
