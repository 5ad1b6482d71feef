// Where the painting calls go: a table of routines per output, one for the raster
// device and one for EPS. A context paints through the raster table until EPS output
// starts, and through the EPS table until it ends.
#pragma once

#include <cstdint>
#include <new>

#include "core/context.h"
#include "plat/types.h"

namespace vx {

class ImageSource;
struct ImageJob;

// Every slot is set in both tables; dc is the caller's device (EPS ignores it).
struct OutputOps {
  const char* name;
  // Closes and fills the current path with rule (1 even-odd, 2 non-zero winding).
  void (*fill)(EngineContext& c, plat::HDC dc, int16_t rule);
  // Strokes the current path with the current line width and colour.
  void (*stroke)(EngineContext& c, plat::HDC dc);
  // Fills as fill does, then outlines with the remembered stroke colour and width.
  void (*fillStroke)(EngineContext& c, plat::HDC dc, int16_t rule);
  // Whitens the page: on a device the clip rectangle, or the whole surface without one.
  void (*erasePage)(EngineContext& c, plat::HDC dc);
  // Paints the bitmap of source into the unit square of user space.
  void (*image)(EngineContext& c, plat::HDC dc, const ImageSource& source, const ImageJob& job);
};

extern const OutputOps kRasterOutput;
extern const OutputOps kEpsOutput;

// Runs one call of the context's output, or the body of another export that
// allocates: memory that runs out leaves the call unfinished rather than escaping the
// export, and fails the EPS file of ctx, which VX_ENDEPSOUTPUT then reports. False
// then. The context is looked up again: a client procedure may have quit it.
template <class Paint>
bool PaintOrRunShort(int16_t ctx, Paint&& paint) {
  try {
    paint();
    return true;
  } catch (const std::bad_alloc&) {
    EngineContext* c = ContextOf(ctx);
    if (c && plat::IsOpen(c->EpsFile)) c->EpsFile.failed = true;
    return false;
  }
}

// The line width in whole device units through the CTM's scale twin, in [0, MaxInt]:
// the pen of both outputs.
int DeviceLineWidth(const GState& g, double lineWidth);

}  // namespace vx
