// The clip path: adding segments, emptying it, and appending it to the current path.
#include "core/path.h"
#include "plat/gdi.h"
#include "core/polygons.h"

namespace vx {

namespace {

// Appends the current path to the level's clip store as one segment ending in marker;
// a segment that would not fit the store is ignored.
void AddClipSegment(EngineContext& c, uint8_t marker) {
  GState& g = c.current();
  const bool needsClose = g.LastElement != kClosePath && g.LastElement != kNoElement;
  const int bytes = (g.PathEnd - g.PathStart) + (needsClose ? 1 : 0) + 1;
  if (g.ClipEnd + bytes > kStoreLast) return;
  ElementStore& clips = c.clips();
  int16_t end = g.ClipEnd;
  c.PathStore.forEach(g.PathStart, g.PathEnd, [&](const PathElement& e) { end = clips.append(end, e); });
  if (needsClose) end = clips.append(end, {kClosePath, {}});
  clips.bytes[end + 1] = marker;
  g.ClipEnd = static_cast<int16_t>(end + 1);
  g.ClipLastElement = kClosePath;
}

// The clip path's elements, in device space, added to the current path.
void AppendClipElements(EngineContext& c) {
  const GState& g = c.current();
  const int16_t clipStart = g.ClipStart, clipEnd = g.ClipEnd;
  int at = clipStart + 1;
  const ElementStore& clips = c.clips();
  while (at <= clipEnd) {
    const uint8_t kind = clips.bytes[at];
    const int cost = ElementCost(kind);
    if (kind != kClipNonZero && kind != kClipEvenOdd) Path(c).append(clips.read(at));
    at += cost;
  }
}

// The clip rectangle, or the device's surface, added to the current path in user space.
void AppendSurfaceRectangle(EngineContext& c, plat::HDC dc) {
  const GState& g = c.current();
  IntRect r = g.ClipRect;
  if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) {
    r.right = static_cast<int16_t>(plat::GetDeviceCaps(dc, plat::HORZRES));
    r.bottom = static_cast<int16_t>(plat::GetDeviceCaps(dc, plat::VERTRES));
  }
  const VxMat3 toUser = InverseOrSelf(g.CTM.M);
  const Point a = Transform(toUser, {static_cast<double>(r.left), static_cast<double>(r.bottom)});
  const Point b = Transform(toUser, {static_cast<double>(r.right), static_cast<double>(r.top)});
  AppendMoveTo(c, a);
  AppendLineTo(c, {b.x, a.y});
  AppendLineTo(c, b);
  AppendLineTo(c, {a.x, b.y});
  Path(c).append({kClosePath, {}});
}

}  // namespace

}  // namespace vx

using namespace vx;

extern "C" {

void VX_CLIP(int16_t ctx) {
  if (EngineContext* c = ContextOf(ctx)) AddClipSegment(*c, kClipNonZero);
}

void VX_EOCLIP(int16_t ctx) {
  if (EngineContext* c = ContextOf(ctx)) AddClipSegment(*c, kClipEvenOdd);
}

void VX_INITCLIP(int16_t ctx) {
  if (GState* g = CurrentGState(ctx)) {
    g->ClipEnd = g->ClipStart;
    g->ClipLastElement = kNoElement;
  }
}

void VX_CLIPPATH(int16_t ctx, plat::HDC dc) {
  EngineContext* c = ContextOf(ctx);
  if (!c) return;
  if (c->current().ClipEnd != c->current().ClipStart) {
    AppendClipElements(*c);
  } else {
    AppendSurfaceRectangle(*c, dc);
  }
}

}  // extern "C"
