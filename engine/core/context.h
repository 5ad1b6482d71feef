// The engine context and its graphics states, and the lookups every export starts with.
#pragma once

#include <cstdint>

#include "core/element_store.h"
#include "core/geometry.h"
#include "plat/textfile.h"
#include "plat/types.h"

namespace vx {

constexpr int kMaxLevels = 32;
constexpr int kMaxContexts = 256;

// Under-colour removal and black generation: result := f(k).
using ColorCurveProc = void (*)(int16_t ctx, double k, double* result, void* data);

// A block of global memory, locked while the context lives.
struct LockedBlock {
  plat::HGLOBAL handle;
  void* data = nullptr;
};

struct GState {
  int16_t PathEnd = 0;
  int16_t PathStart = 0;
  uint8_t LastElement = kNoElement;
  Point SubpathStart;
  Point CurrentPoint;
  Matrix DefaultMatrix{};
  Matrix CTM{};
  double LineWidth = 0;
  double Flatness = 0;
  double Increment = 0;
  int16_t ColorModel = 0;
  double Gray = 0;
  double Red = 0, Green = 0, Blue = 0;
  double Cyan = 0, Magenta = 0, Yellow = 0, Black = 0;
  ColorCurveProc UcrProc = nullptr;
  void* UcrData = nullptr;
  ColorCurveProc BgProc = nullptr;
  void* BgData = nullptr;
  int16_t MinInt = 0, MaxInt = 0;
  uint8_t FontName[256] = {};  // counted: a length byte, then the characters
  plat::HFONT DeviceFont, SavedDeviceFont;
  uint8_t FontKind = 0;
  Matrix FontMatrix{};
  uint8_t FontPaintType = 0;
  double FontStrokeWidth = 0;
  int16_t ClipEnd = 0;
  int16_t ClipStart = 0;
  uint8_t ClipLastElement = kNoElement;
  int16_t GBuffer = 0;
  IntRect ClipRect{};

  bool hasCurrentPoint() const { return LastElement != kNoElement; }
};

struct OutputOps;
extern const OutputOps kRasterOutput;
struct GlyphCache;
struct ClipRegions;

struct EngineContext {
  int16_t Handle = 0;          // the context's own handle, for the client procedures
  GState GStates[kMaxLevels];  // GStates[Level - 1] is the current level
  uint8_t Level = 1;
  ElementStore PathStore;
  plat::HDC MeasuringDevice;
  LockedBlock GlyphBuffer;  // also the work store of path flattening
  plat::TextFile EpsFile;
  uint8_t EpsDigits = 0;
  double StrokeLineWidth = 0;
  double StrokeRed = 0, StrokeGreen = 0, StrokeBlue = 0;
  double StrokeCyan = 0, StrokeMagenta = 0, StrokeYellow = 0, StrokeBlack = 0;
  int16_t StrokeModel = 0;
  LockedBlock ClipStore;  // an ElementStore
  double StartTime = 0;
  LockedBlock EpsFileBuffer;
  plat::RECT LastPolygonBox{};  // box of the device polygons last painted
  const OutputOps* Output = &kRasterOutput;  // EPS from VX_OUTPUTEPSFILE to VX_ENDEPSOUTPUT
  uint32_t RefusedElements = 0;  // path elements the path store could not take, ever
  GlyphCache* Glyphs = nullptr;  // the character shapes kept between shows (text/glyph_cache.h)
  ClipRegions* KeptClips = nullptr;  // the clip regions of the levels (core/clip_region.h)

  GState& current() { return GStates[Level - 1]; }
  const GState& current() const { return GStates[Level - 1]; }
  ElementStore& clips() { return *static_cast<ElementStore*>(ClipStore.data); }
  ElementStore& workStore() { return *static_cast<ElementStore*>(GlyphBuffer.data); }
};

// The glyph buffer is at least its 32 KB and holds a whole work store.
constexpr uint32_t kGlyphBufferBytes = sizeof(ElementStore);
static_assert(kGlyphBufferBytes >= 32768);

// The context of a started handle; null for a handle that was never started, was
// quit, or when the library is not loaded.
EngineContext* ContextOf(int16_t ctx);
// The current graphics state of a started handle, or null.
GState* CurrentGState(int16_t ctx);

}  // namespace vx
